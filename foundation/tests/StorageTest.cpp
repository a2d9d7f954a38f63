/*
 * Tests the compound-file storage tree: building storages and streams in memory, saving them to
 * bytes or a file, opening them again, and checking contents, names, open modes and errors. fnTree
 * lists stream paths and sizes, and fnBuildTree writes each one with fnPatternBytes seeded by its
 * position. The tests that read back walk the same list with the same seeds, so each stream is
 * compared with bytes made again rather than kept. One test also runs an outside Python script
 * over the saved file as a second reader. Other tests check that parsed streams stay apart from
 * the source buffer and that only regular files are opened.
 */
#include "foundation/FileIO.h"
#include "foundation/Storage.h"
#include "foundation/tests/StorageRoundTrip.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstring>
#include <memory>

#include <gtest/gtest.h>

#include <sys/stat.h>

TEST(Storage, NestedTreeRoundTripsThroughMemory) {
    CStoragePtr root = CStorage::fnCreateRoot();
    CStoragePtr sub, subsub;
    ASSERT_EQ(fnCreateStorage(root.get(), QStringLiteral("000"), sub), S_OK);
    // A non-ASCII name nested two levels down must survive the save and the parse.
    ASSERT_EQ(fnCreateStorage(sub.get(), QStringLiteral("程式"), subsub), S_OK);
    // 5000 bytes lies above the 4096-byte mini-stream cutoff, while "abc" below it lies under it,
    // so one tree covers both kinds of stream.
    ASSERT_EQ(subsub->fnWriteStream(QStringLiteral("Data"), QByteArray(5000, 'x')), S_OK);
    ASSERT_EQ(sub->fnWriteStream(QStringLiteral("Small"), QByteArray("abc")), S_OK);
    ASSERT_EQ(root->fnWriteStream(QStringLiteral("Empty"), QByteArray()), S_OK);
    QByteArray file;
    ASSERT_EQ(root->fnSaveToMemory(file), S_OK);
    EXPECT_TRUE(CStorage::fnIsCompoundFile(file));

    CStoragePtr back;
    // Without a mode fnOpenMemory opens read-only, which the next check and the refused create at
    // the end rely on.
    ASSERT_EQ(CStorage::fnOpenMemory(file, back), S_OK);
    EXPECT_FALSE(back->fnIsWritable());
    CStoragePtr s1, s2;
    ASSERT_EQ(fnOpenStorage(back.get(), QStringLiteral("000"), s1), S_OK);
    ASSERT_EQ(fnOpenStorage(s1.get(), QStringLiteral("程式"), s2), S_OK);
    QByteArray data;
    ASSERT_EQ(s2->fnReadStream(QStringLiteral("Data"), data), S_OK);
    EXPECT_EQ(data, QByteArray(5000, 'x'));
    // "small" finds the stream written as "Small" because names compare without regard to case.
    ASSERT_EQ(s1->fnReadStream(QStringLiteral("small"), data), S_OK);
    EXPECT_EQ(data, QByteArray("abc"));
    ASSERT_EQ(back->fnReadStream(QStringLiteral("Empty"), data), S_OK);
    EXPECT_TRUE(data.isEmpty());
    CStreamPtr w;
    EXPECT_EQ(fnCreateStream(back.get(), QStringLiteral("New"), w), STG_E_ACCESSDENIED);
}

namespace {

// path ends in the stream's own name; the parts before it are the storages that hold it, and size
// is the stream's length in bytes.
struct TreeItem {
    QString path; // storages joined with '/'
    int size;
};

// Streams of 0 B to 1 MiB on both sides of the 4096-byte mini-stream cutoff, in nested
// storages with Chinese names.
const QList<TreeItem>& fnTree() {
    // Built once, so fnBuildTree and the readers walk the items in the same order and hand out the
    // same seed to each. 4095/4096/4097 straddle the mini-stream cutoff and 511/513 straddle 512
    // bytes. 專案 and 专案 differ in their first character, so they are two sibling storages. The last
    // name is 31 units, the longest allowed.
    static const QList<TreeItem> items = {
        {QStringLiteral("Version"), 16},
        {QStringLiteral("Empty"), 0},
        {QStringLiteral("One"), 1},
        {QStringLiteral("專案/程式清單/Mini4095"), 4095},
        {QStringLiteral("專案/程式清單/Cut4096"), 4096},
        {QStringLiteral("專案/程式清單/Big4097"), 4097},
        {QStringLiteral("專案/Sector511"), 511},
        {QStringLiteral("專案/Sector513"), 513},
        {QStringLiteral("专案/000/001/资料"), 65536},
        {QStringLiteral("专案/000/Huge"), 1 << 20},
        {QStringLiteral("A234567890123456789012345678901"), 77},
    };
    return items;
}

// Builds a fresh writable tree from fnTree, seeding each stream with its list position, plus one
// empty storage.
CStoragePtr fnBuildTree() {
    CStoragePtr root = CStorage::fnCreateRoot();
    int seed = 0;
    for (const TreeItem& it : fnTree()) {
        const QStringList parts = it.path.split(QLatin1Char('/'));
        CStoragePtr stg = root;
        for (int i = 0; i + 1 < parts.size(); ++i) {
            CStoragePtr next;
            // Opens the storage first and creates it only when that fails, because create replaces
            // an existing element: creating "專案" again would throw away the streams already
            // written under it.
            if (fnFailed(stg->fnOpenStorage(parts[i], STGM_CREATE_RW, next))) {
                EXPECT_EQ(stg->fnCreateStorage(parts[i], STGM_CREATE_RW, next), S_OK);
            }
            stg = next;
        }
        // seed++ runs in list order, matching the seeds the readers regenerate.
        EXPECT_EQ(stg->fnWriteStream(parts.last(), fnPatternBytes(it.size, seed++)), S_OK)
            << it.path.toStdString();
    }
    // An empty storage is kept as well.
    CStoragePtr empty;
    EXPECT_EQ(root->fnCreateStorage(QStringLiteral("空"), STGM_CREATE_RW, empty), S_OK);
    return root;
}
} // namespace

// Saves the tree to a real file and reads it back two ways: through CStorage, comparing size and
// regenerated bytes, and through the ole_list.py script, comparing SHA-256 digests.
TEST(Storage, TreeRoundTripsAndOlefileReadsIt) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tree.cfb"));
    CStoragePtr root = fnBuildTree();
    ASSERT_EQ(root->fnSaveToFile(path), S_OK);

    CStoragePtr back;
    ASSERT_EQ(CStorage::fnOpenFile(path, back), S_OK);
    int seed = 0;
    for (const TreeItem& it : fnTree()) {
        const QStringList parts = it.path.split(QLatin1Char('/'));
        CStoragePtr stg = back;
        for (int i = 0; i + 1 < parts.size(); ++i) {
            CStoragePtr next;
            ASSERT_EQ(fnOpenStorage(stg.get(), parts[i], next), S_OK) << it.path.toStdString();
            stg = next;
        }
        CStreamPtr s;
        // Each stream is reached by opening every storage on its path in turn with the read-only
        // free helpers.
        ASSERT_EQ(fnOpenStream(stg.get(), parts.last(), s), S_OK) << it.path.toStdString();
        EXPECT_EQ(s->fnGetSize(), it.size);
        EXPECT_TRUE(s->fnReadAll() == fnPatternBytes(it.size, seed++)) << it.path.toStdString();
    }
    CStoragePtr empty;
    ASSERT_EQ(fnOpenStorage(back.get(), QStringLiteral("空"), empty), S_OK);
    EXPECT_TRUE(empty->fnListChildren().isEmpty());

    // The second opinion.
    QProcess py;
    // The script prints one line per element: "storage\t<path>", "sector\t..." or, for a stream,
    // "<path>\t<size>\t<sha256 hex>".
    py.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(MOVIK_FIXTURES "/ole_list.py"), path});
    ASSERT_TRUE(py.waitForFinished(60000));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    QStringList expected;
    seed = 0;
    for (const TreeItem& it : fnTree()) {
        const QByteArray hash =
            QCryptographicHash::hash(fnPatternBytes(it.size, seed++), QCryptographicHash::Sha256);
        // Built in the script's stream-line format so the two lists can be compared line for line.
        expected
            << QStringLiteral("%1\t%2\t%3").arg(it.path).arg(it.size).arg(QString::fromLatin1(hash.toHex()));
    }
    QStringList lines =
        QString::fromUtf8(py.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList streams, storages;
    for (const QString& l : lines) {
        if (l.startsWith(QStringLiteral("storage\t")))
            storages << l.mid(8);
        else if (!l.startsWith(QStringLiteral("sector\t")))
            streams << l;
    }
    // Both lists are sorted, so the order in which the script walks the tree does not matter.
    expected.sort();
    streams.sort();
    EXPECT_EQ(streams, expected);
    EXPECT_TRUE(storages.contains(QStringLiteral("空")));
    EXPECT_TRUE(storages.contains(QStringLiteral("专案/000/001")));
    EXPECT_TRUE(lines.contains(QStringLiteral("sector\t512\t4096")));
}

// Covers name limits, create-versus-open flags, case folding, read-only refusals, stale handles
// and seek bounds.
TEST(Storage, NamesModesAndReplacing) {
    CStoragePtr root = CStorage::fnCreateRoot();
    CStreamPtr s;
    CStoragePtr g;
    // 31 UTF-16 units are the most a name may hold; a character outside the basic plane
    // counts as two.
    EXPECT_EQ(root->fnCreateStream(QString(31, QLatin1Char('n')), STGM_CREATE_RW, s), S_OK);
    EXPECT_EQ(root->fnCreateStream(QString(32, QLatin1Char('n')), STGM_CREATE_RW, s), STG_E_INVALIDNAME);
    // 30 units plus one emoji (a surrogate pair) makes 32 units, one over the limit.
    EXPECT_EQ(root->fnCreateStorage(QString(30, QLatin1Char('n')) + QStringLiteral("\U0001F600"),
                                    STGM_CREATE_RW, g),
              STG_E_INVALIDNAME);
    EXPECT_EQ(root->fnCreateStream(QString(), STGM_CREATE_RW, s), STG_E_INVALIDNAME);
    // On failure the out pointer is left null, not pointing at the element from the earlier call.
    EXPECT_EQ(s, nullptr);

    // Create replaces, whatever the element was; names compare without regard to case.
    ASSERT_EQ(root->fnWriteStream(QStringLiteral("Item"), QByteArray("old")), S_OK);
    ASSERT_EQ(root->fnCreateStorage(QStringLiteral("ITEM"), STGM_CREATE_RW, g), S_OK);
    EXPECT_EQ(root->fnOpenStream(QStringLiteral("item"), STGM_OPEN_READ, s), STG_E_FILENOTFOUND);
    ASSERT_EQ(root->fnOpenStorage(QStringLiteral("item"), STGM_OPEN_READ, g), S_OK);
    // Two children: the 31-unit stream from the first check and the storage "ITEM" that replaced
    // stream "Item".
    EXPECT_EQ(root->fnListChildren().size(), 2);
    // A name that only folds onto the stored one is the same name.
    ASSERT_EQ(root->fnWriteStream(QStringLiteral("Speed k"), QByteArray("kelvin")), S_OK);
    QByteArray folded;
    // U+212A, the Kelvin sign, folds onto the stored "k", so the lookup matches.
    EXPECT_EQ(root->fnReadStream(QStringLiteral("SPEED \u212A"), folded), S_OK);
    EXPECT_EQ(folded, QByteArray("kelvin"));
    // Only letters fold: "[" is not "{" (they differ in the same bit as "A" and "a"), and a name
    // that differs before its folding unit is another name.
    ASSERT_EQ(root->fnWriteStream(QStringLiteral("a[1]"), QByteArray("bracket")), S_OK);
    EXPECT_EQ(root->fnReadStream(QStringLiteral("A{1]"), folded), STG_E_FILENOTFOUND);
    EXPECT_EQ(root->fnReadStream(QStringLiteral("A[1]"), folded), S_OK);
    EXPECT_EQ(root->fnReadStream(QStringLiteral("SPEEX \u212A"), folded), STG_E_FILENOTFOUND);
    // Without the create flag an existing element is not replaced.
    EXPECT_EQ(root->fnCreateStream(QStringLiteral("Item"), STGM_READWRITE | STGM_SHARE_EXCLUSIVE, s),
              STG_E_FILEALREADYEXISTS);
    // Asking create for a read-only mode is a bad flag, not an access error.
    EXPECT_EQ(root->fnCreateStream(QStringLiteral("X"), STGM_OPEN_READ, s), STG_E_INVALIDFLAG);

    // Whatever is opened for reading refuses writes.
    ASSERT_EQ(root->fnWriteStream(QStringLiteral("R"), QByteArray("abc")), S_OK);
    // The free helpers open for reading, so writes through what they return are refused.
    ASSERT_EQ(fnOpenStream(root.get(), QStringLiteral("R"), s), S_OK);
    EXPECT_EQ(fnWriteInt(s.get(), 1), STG_E_ACCESSDENIED);
    ASSERT_EQ(fnOpenStorage(root.get(), QStringLiteral("Item"), g), S_OK);
    EXPECT_EQ(fnCreateStream(g.get(), QStringLiteral("S"), s), STG_E_ACCESSDENIED);
    // Even the create mode is refused inside a storage that was opened for reading.
    EXPECT_EQ(g->fnOpenStream(QStringLiteral("S"), STGM_CREATE_RW, s), STG_E_ACCESSDENIED);

    // A stream handle keeps working on its own stream after the name was replaced.
    CStreamPtr w;
    ASSERT_EQ(fnCreateStream(root.get(), QStringLiteral("W"), w), S_OK);
    ASSERT_EQ(root->fnWriteStream(QStringLiteral("W"), QByteArray("new")), S_OK);
    // The old handle w still writes to the stream it was created on; the name now leads to the
    // replacement, which keeps "new".
    EXPECT_EQ(fnWriteInt(w.get(), 5), S_OK);
    QByteArray b;
    ASSERT_EQ(root->fnReadStream(QStringLiteral("W"), b), S_OK);
    EXPECT_EQ(b, QByteArray("new"));

    // Seeking stays inside the stream.
    EXPECT_EQ(w->fnSeek(5), STG_E_INVALIDFUNCTION);
    EXPECT_EQ(w->fnSeek(-1), STG_E_INVALIDFUNCTION);
    EXPECT_EQ(w->fnSeek(4), S_OK);
}

TEST(Storage, OpenModesOfParsedFiles) {
    CStoragePtr root = fnBuildTree();
    QByteArray file;
    ASSERT_EQ(root->fnSaveToMemory(file), S_OK);
    CStoragePtr rw;
    // Passing STGM_CREATE_RW makes a parsed tree writable, and it can be saved again.
    ASSERT_EQ(CStorage::fnOpenMemory(file, rw, STGM_CREATE_RW), S_OK);
    EXPECT_TRUE(rw->fnIsWritable());
    ASSERT_EQ(rw->fnWriteStream(QStringLiteral("Added"), QByteArray("x")), S_OK);
    QByteArray again;
    ASSERT_EQ(rw->fnSaveToMemory(again), S_OK);
    CStoragePtr ro;
    ASSERT_EQ(CStorage::fnOpenMemory(again, ro), S_OK);
    QByteArray b;
    EXPECT_EQ(ro->fnReadStream(QStringLiteral("Added"), b), S_OK);
    // "Huge" lives under 专案/000, so the root does not find it: lookup covers only direct children.
    EXPECT_EQ(ro->fnReadStream(QStringLiteral("Huge"), b), STG_E_FILENOTFOUND);

    EXPECT_EQ(CStorage::fnOpenFile(QStringLiteral("/nonexistent/x.cfb"), ro), STG_E_FILENOTFOUND);
    EXPECT_EQ(ro, nullptr);
    // Bytes without a compound-file header are refused as such.
    EXPECT_EQ(CStorage::fnOpenMemory(QByteArray("not a compound file"), ro), STG_E_INVALIDHEADER);
    EXPECT_FALSE(fnGetStorageErrorText(STG_E_INVALIDNAME).isEmpty());
}

// The streams of a parsed file share the file's buffer: what a reader takes out, and a write into
// one stream, must not reach the caller's buffer, the other streams, or memory the caller frees.
TEST(Storage, ParsedStreamsStayApartFromTheFileBuffer) {
    CStoragePtr root = CStorage::fnCreateRoot();
    ASSERT_EQ(root->fnWriteStream(QStringLiteral("Small"), QByteArray("abcdef")), S_OK);
    ASSERT_EQ(root->fnWriteStream(QStringLiteral("Other"), QByteArray("uvwxyz")), S_OK);
    ASSERT_EQ(root->fnWriteStream(QStringLiteral("Large"), QByteArray(6000, 'L')), S_OK);
    QByteArray file;
    ASSERT_EQ(root->fnSaveToMemory(file), S_OK);
    // Built from pointer and size, so original is a separate copy that later writes and frees
    // cannot touch.
    const QByteArray original = QByteArray(file.constData(), file.size());

    // Runs once with a QByteArray of its own and once with fromRawData over bytes the test owns,
    // then zeroes and frees.
    for (const bool bRawBuffer : {false, true}) {
        SCOPED_TRACE(bRawBuffer ? "bytes the caller owns and frees" : "an array of its own");
        auto buffer = std::make_unique<QByteArray>(original);
        const QByteArray view =
            bRawBuffer ? QByteArray::fromRawData(buffer->constData(), buffer->size()) : *buffer;
        CStoragePtr rw;
        ASSERT_EQ(CStorage::fnOpenMemory(view, rw, STGM_CREATE_RW), S_OK);
        QByteArray small, large;
        // Read before any write, to prove later that values already handed out do not change.
        ASSERT_EQ(rw->fnReadStream(QStringLiteral("Small"), small), S_OK);
        CStreamPtr s;
        ASSERT_EQ(rw->fnOpenStream(QStringLiteral("Large"), STGM_CREATE_RW, s), S_OK);
        large = s->fnReadAll();
        // Each size of stream (mini stream and regular sectors) takes a write in place.
        for (const QString& name : {QStringLiteral("Small"), QStringLiteral("Large")}) {
            ASSERT_EQ(rw->fnOpenStream(name, STGM_CREATE_RW, s), S_OK);
            // Overwrites byte 1 with 'Z' in each stream, giving "aZcdef" and 'L','Z' then 5998
            // 'L'.
            ASSERT_EQ(s->fnSeek(1), S_OK);
            ASSERT_EQ(s->fnWrite("Z", 1), S_OK);
        }
        if (bRawBuffer)
            std::memset(buffer->data(), 0, static_cast<size_t>(buffer->size()));
        buffer.reset();
        QByteArray b;
        ASSERT_EQ(rw->fnReadStream(QStringLiteral("Small"), b), S_OK);
        EXPECT_EQ(b, QByteArray("aZcdef"));
        ASSERT_EQ(rw->fnReadStream(QStringLiteral("Other"), b), S_OK);
        // "Other" sits next to "Small" in the mini stream and must not pick up the write.
        EXPECT_EQ(b, QByteArray("uvwxyz"));
        ASSERT_EQ(rw->fnReadStream(QStringLiteral("Large"), b), S_OK);
        EXPECT_EQ(b, QByteArray(1, 'L') + 'Z' + QByteArray(5998, 'L'));
        EXPECT_EQ(small, QByteArray("abcdef"));
        EXPECT_EQ(large, QByteArray(6000, 'L'));
        // Drops the whole tree; the arrays read out earlier must still hold their bytes.
        rw.reset();
        EXPECT_EQ(small, QByteArray("abcdef")) << "a stream read out outlives its tree";
        EXPECT_EQ(large, QByteArray(6000, 'L'));
        if (!bRawBuffer) {
            // The caller's own array, shared with the tree on open, must not have taken the
            // in-place writes.
            EXPECT_EQ(view, original);
        }
    }
}

// A compound file is read only from a regular file: a device that never ends (its size says 0)
// and a FIFO nobody writes are refused at once, with the reason, instead of being read on or
// waited for.
TEST(Storage, OpenFileReadsOnlyRegularFiles) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe.cfb"));
    // A FIFO with no writer, which a blocking read would wait on for ever.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // A device, a FIFO and a directory: none is a regular file.
    for (const QString& path : {QStringLiteral("/dev/zero"), fifo, dir.path()}) {
        SCOPED_TRACE(path.toStdString());
        CStoragePtr root;
        QString reason;
        EXPECT_TRUE(fnFailed(CStorage::fnOpenFile(path, root, STGM_OPEN_READ, &reason)));
        EXPECT_EQ(root, nullptr);
        // The reason passed in must name the refused path.
        EXPECT_TRUE(reason.contains(path)) << reason.toStdString();
    }
}
