// The compound file writer against two other implementations: libgsf and olefile read what it
// writes, and files written by libgsf (as the earlier versions of the programs wrote them) read
// back the same through our reader. Its sibling trees are checked as the format requires them
// (ordered, red-black), since other readers look names up by that order.
#include "foundation/CompoundReader.h"
#include "foundation/CompoundWriter.h"
#include "foundation/FileIO.h"
#include "foundation/Storage.h"
#include "foundation/tests/StorageRoundTrip.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QTemporaryDir>

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-utils.h>

#include <gtest/gtest.h>

#include <functional>
#include <mutex>

using storage_detail::StorageNode;

namespace {

// One line per element, "<path joined with '/'>\t<size>\t<sha256>" for a stream and
// "<path>/" for a storage, sorted: what two readers must agree on.
QString fnLine(const QString& path, const QByteArray& data) {
    // Formats the line of one stream. For example, a path "專案/M64" with 64 bytes of data gives
    // "專案/M64\t64\t" followed by the 64-character hex SHA-256 of those bytes.
    return QStringLiteral("%1\t%2\t%3")
        .arg(path)
        .arg(data.size())
        .arg(QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex()));
}

// Walks our reader's tree depth first. Each storage adds its own "<path>/" line before its
// children, so an empty storage still shows up. An ASSERT inside this void helper stops only the
// current call, which leaves a shorter list that the later comparison then fails on.
void fnListOurs(const CStoragePtr& stg, const QString& prefix, QStringList& out) {
    for (const CStorageChild& c : stg->fnListChildren()) {
        const QString path = prefix + c.strName;
        if (c.bStorage) {
            out << path + QLatin1Char('/');
            CStoragePtr sub;
            ASSERT_EQ(fnOpenStorage(stg.get(), c.strName, sub), S_OK);
            fnListOurs(sub, path + QLatin1Char('/'), out);
        } else {
            QByteArray data;
            ASSERT_EQ(stg->fnReadStream(c.strName, data), S_OK);
            out << fnLine(path, data);
        }
    }
}

// Uses EXPECT rather than ASSERT because the function returns a value. If the file does not open,
// root stays null and the empty list that comes back makes the comparison in the test fail.
QStringList fnListOurs(const QByteArray& file) {
    CStoragePtr root;
    QString reason;
    EXPECT_EQ(CStorage::fnOpenMemory(file, root, STGM_OPEN_READ, &reason), S_OK) << reason.toStdString();
    QStringList out;
    if (root)
        fnListOurs(root, QString(), out);
    // Sorting removes the sibling order, which each reader may report differently, so only names,
    // sizes and contents are compared.
    out.sort();
    return out;
}

// libgsf must be initialised before use. call_once makes this happen a single time however many
// tests and threads call in.
void fnInitGsf() {
    static std::once_flag once;
    std::call_once(once, [] { gsf_init(); });
}

void fnListGsf(GsfInfile* dir, const QString& prefix, QStringList& out) {
    const int n = gsf_infile_num_children(dir);
    for (int i = 0; i < n; ++i) {
        GsfInput* child = gsf_infile_child_by_index(dir, i);
        ASSERT_NE(child, nullptr);
        const QString path = prefix + QString::fromUtf8(gsf_infile_name_by_index(dir, i));
        // A non-negative child count is what marks a storage here. Anything else is read as a
        // stream.
        if (GSF_IS_INFILE(child) && gsf_infile_num_children(GSF_INFILE(child)) >= 0) {
            out << path + QLatin1Char('/');
            fnListGsf(GSF_INFILE(child), path + QLatin1Char('/'), out);
        } else {
            const gsf_off_t size = gsf_input_size(child);
            // The buffer is zero-filled to the stream's size. An empty stream skips the read and
            // is listed with size 0 and the hash of no bytes.
            QByteArray data(static_cast<qsizetype>(size), '\0');
            if (size > 0) {
                EXPECT_NE(
                    gsf_input_read(child, static_cast<size_t>(size), reinterpret_cast<guint8*>(data.data())),
                    nullptr);
            }
            out << fnLine(path, data);
        }
        // The child returned by index is a reference this loop owns, so it is released after each
        // element.
        g_object_unref(child);
    }
}

QStringList fnListGsf(const QByteArray& file) {
    fnInitGsf();
    GsfInput* in =
        gsf_input_memory_new(reinterpret_cast<const guint8*>(file.constData()), file.size(), FALSE);
    GError* error = nullptr;
    GsfInfile* ole = gsf_infile_msole_new(in, &error);
    // The infile keeps its own reference to the input, so this reference can be dropped at once.
    g_object_unref(in);
    QStringList out;
    EXPECT_NE(ole, nullptr) << (error ? error->message : "");
    if (error)
        g_error_free(error);
    if (ole) {
        fnListGsf(ole, QString(), out);
        g_object_unref(ole);
    }
    out.sort();
    return out;
}

// The same tree written by libgsf, as the programs wrote their files before.
bool fnWriteGsfNode(GsfOutfile* parent, const StorageNode& node) {
    for (const StorageNode::Child& c : node.children) {
        // The third argument tells libgsf whether to create a storage or a stream, judged by
        // whether the child holds a storage node.
        GsfOutput* child = gsf_outfile_new_child(parent, c.name.toUtf8().constData(), c.storage != nullptr);
        if (!child)
            return false;
        bool ok = true;
        if (c.storage)
            ok = fnWriteGsfNode(GSF_OUTFILE(child), *c.storage);
        else if (!c.stream->data.isEmpty())
            ok = gsf_output_write(child, static_cast<size_t>(c.stream->data.size()),
                                  reinterpret_cast<const guint8*>(c.stream->data.constData()));
        // Close comes first in the expression so that every child is closed even after a failed
        // write. Only then is the write's result folded in.
        ok = gsf_output_close(child) && ok;
        g_object_unref(child);
        if (!ok)
            return false;
    }
    return true;
}

QByteArray fnWriteWithGsf(const StorageNode& root) {
    fnInitGsf();
    GsfOutput* sink = gsf_output_memory_new();
    // The file is written with 512-byte sectors and 64-byte mini sectors, matching the sector size
    // that fnDirectory assumes.
    GsfOutfile* ole = gsf_outfile_msole_new_full(sink, 512, 64);
    // The outfile is closed only when the whole tree was written. A failure leaves bytes empty,
    // which the tests assert against.
    const bool ok = fnWriteGsfNode(ole, root) && gsf_output_close(GSF_OUTPUT(ole));
    g_object_unref(ole);
    QByteArray bytes;
    // The bytes are copied out of the memory sink before the sink is released.
    if (ok)
        bytes =
            QByteArray(reinterpret_cast<const char*>(gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink))),
                       static_cast<qsizetype>(gsf_output_size(sink)));
    g_object_unref(sink);
    return bytes;
}

// Returns the node the shared_ptr owns, not the Child entry. Later push_backs on parent may move
// the Child entries, but the reference stays valid.
StorageNode& fnAddStorage(StorageNode& parent, const QString& name) {
    StorageNode::Child c;
    c.name = name;
    c.storage = std::make_shared<StorageNode>();
    parent.children.push_back(c);
    return *parent.children.back().storage;
}

void fnAddStream(StorageNode& parent, const QString& name, QByteArray data) {
    StorageNode::Child c;
    c.name = name;
    c.stream = std::make_shared<storage_detail::StreamNode>();
    c.stream->data = std::move(data);
    parent.children.push_back(c);
}

// Names of every length and case, some Chinese, in no order.
QString fnMixedName(int i) {
    static const QString stems[] = {QStringLiteral("a"),    QStringLiteral("Motor"),
                                    QStringLiteral("程式"), QStringLiteral("VAR_DEF"),
                                    QStringLiteral("z"),    QStringLiteral("PouProp")};
    return stems[(i * 7) % 6] + QString::number(i * 37 % 1000) +
           (i % 2 ? QStringLiteral("x") : QStringLiteral("Y"));
}

struct TreeCase {
    const char* name;
    std::function<void(StorageNode&)> build;
};

// Built once on first use. SiblingTreesAreOrderedRedBlackTrees reaches the 300-children tree by
// its index, 2, so the order of these cases matters.
const std::vector<TreeCase>& fnTrees() {
    static const std::vector<TreeCase> cases = {
        {"empty root", [](StorageNode&) {}},
        {"streams on both sides of the mini-stream cutoff, empty ones, nested storages",
         [](StorageNode& r) {
             fnAddStream(r, QStringLiteral("Version"), fnPatternBytes(16, 1));
             fnAddStream(r, QStringLiteral("Empty"), QByteArray());
             StorageNode& a = fnAddStorage(r, QStringLiteral("專案"));
             // 4095, 4096 and 4097 bytes straddle the 4096-byte mini-stream cutoff. 64 and 65
             // straddle one mini sector.
             fnAddStream(a, QStringLiteral("Mini4095"), fnPatternBytes(4095, 2));
             fnAddStream(a, QStringLiteral("Cut4096"), fnPatternBytes(4096, 3));
             fnAddStream(a, QStringLiteral("Big4097"), fnPatternBytes(4097, 4));
             fnAddStream(a, QStringLiteral("M64"), fnPatternBytes(64, 5));
             fnAddStream(a, QStringLiteral("M65"), fnPatternBytes(65, 6));
             StorageNode& b = fnAddStorage(fnAddStorage(a, QStringLiteral("000")), QStringLiteral("001"));
             // A name of 31 units, the longest accepted. The refusal cases show that 32 units are
             // refused.
             fnAddStream(b, QStringLiteral("A234567890123456789012345678901"), fnPatternBytes(513, 7));
             fnAddStorage(r, QStringLiteral("空"));
         }},
        {"storages of 1 to 300 children",
         [](StorageNode& r) {
             // The counts cover small trees of every shape and one large storage. Stream sizes
             // cycle through 0, 50, 100, 150 and 200 bytes.
             for (int n : {1, 2, 3, 4, 5, 7, 8, 9, 16, 17, 300}) {
                 StorageNode& s = fnAddStorage(r, QStringLiteral("S%1").arg(n));
                 for (int i = 0; i < n; ++i)
                     fnAddStream(s, fnMixedName(i), fnPatternBytes(i % 5 * 50, i));
             }
         }},
        {"a file past 109 allocation table sectors",
         [](StorageNode& r) {
             // 8 MiB is 16384 sectors of 512 bytes. At 128 entries per allocation table sector
             // that needs 128 table sectors, more than the header's 109 slots list, so the writer
             // must chain further table-list sectors.
             fnAddStream(r, QStringLiteral("Huge"), fnPatternBytes(qsizetype(8) << 20, 8));
             for (int i = 0; i < 200; ++i)
                 fnAddStream(r, QStringLiteral("Small%1").arg(i), fnPatternBytes(100 + i, i));
         }},
    };
    return cases;
}

QByteArray fnWrite(const StorageNode& root) {
    QByteArray file;
    QString reason;
    // On failure the test is marked but still goes on, with whatever file holds.
    EXPECT_EQ(fnWriteCompoundFile(root, file, reason), S_OK) << reason.toStdString();
    return file;
}

// --- the directory as another reader sees it ---
std::uint32_t fnGet32(const QByteArray& b, qint64 at) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData() + at);
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

struct DirEntry {
    QString name;
    int type = 0, colour = 0;
    std::uint32_t left = 0, right = 0, child = 0;
};

// Decodes the directory straight from the bytes, independent of any reader. Sector s starts at
// (s+1)*512 because the header takes the first 512 bytes. The allocation table is gathered from
// the sectors the header lists at 0x4C (count at 0x2C), 128 entries each, and the directory chain
// is then followed from the sector at 0x30.
std::vector<DirEntry> fnDirectory(const QByteArray& file) {
    std::vector<std::uint32_t> fat;
    const std::uint32_t fatSectors = fnGet32(file, 0x2C);
    for (std::uint32_t i = 0; i < fatSectors && i < 109; ++i) {
        const std::uint32_t s = fnGet32(file, 0x4C + 4 * i);
        for (int k = 0; k < 128; ++k)
            fat.push_back(fnGet32(file, (qint64(s) + 1) * 512 + 4 * k));
    }
    std::vector<DirEntry> dir;
    // The chain ends at the first value that is not a table index, such as the end-of-chain
    // marker, which is far above fat.size().
    for (std::uint32_t s = fnGet32(file, 0x30); s < fat.size(); s = fat[s]) {
        // Each 512-byte sector holds four 128-byte directory entries.
        for (int k = 0; k < 4; ++k) {
            const qint64 at = (qint64(s) + 1) * 512 + k * 128;
            DirEntry e;
            // The length field at 0x40 counts bytes including the terminating zero, so 10 gives
            // 10/2-1 = 4 units. An unused entry stores 0, which gives -1 units and an empty name.
            const int units = (file[at + 0x40] & 0xFF) / 2 - 1;
            for (int u = 0; u < units; ++u)
                e.name += QChar(
                    static_cast<char16_t>((file[at + 2 * u] & 0xFF) | ((file[at + 2 * u + 1] & 0xFF) << 8)));
            // Type 1 is a storage, 2 a stream and 5 the root. Colour 0 is red and 1 is black.
            e.type = file[at + 0x42];
            e.colour = file[at + 0x43];
            e.left = fnGet32(file, at + 0x44);
            e.right = fnGet32(file, at + 0x48);
            e.child = fnGet32(file, at + 0x4C);
            dir.push_back(e);
        }
    }
    return dir;
}

// Shorter names first, then unit by unit in upper case.
bool fnFormatLess(const QString& a, const QString& b) {
    if (a.size() != b.size())
        return a.size() < b.size();
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].toUpper() != b[i].toUpper())
            return a[i].toUpper().unicode() < b[i].toUpper().unicode();
    return false;
}

// Walks one sibling tree: its names in order, and its black height (-1 when a rule is broken).
int fnWalk(const std::vector<DirEntry>& dir, std::uint32_t at, bool parentRed, QStringList& names) {
    // 0xFFFFFFFF marks no sibling. An empty subtree has a black height of 0.
    if (at == 0xFFFFFFFFu)
        return 0;
    if (at >= dir.size())
        return -1;
    const DirEntry& e = dir[at];
    const bool red = e.colour == 0;
    // Two reds in a row break the red-black rules.
    if (red && parentRed)
        return -1;
    const int left = fnWalk(dir, e.left, red, names);
    names << e.name;
    const int right = fnWalk(dir, e.right, red, names);
    // Both subtrees must hold the same number of black entries. For example, a black entry with
    // two red leaves gets 0 from each side and returns 1.
    if (left < 0 || right < 0 || left != right)
        return -1;
    return left + (red ? 0 : 1);
}
} // namespace

TEST(CompoundWriter, OtherReadersReadWhatItWrites) {
    QTemporaryDir dir;
    for (const TreeCase& c : fnTrees()) {
        SCOPED_TRACE(c.name);
        StorageNode root;
        c.build(root);
        const QByteArray file = fnWrite(root);
        // The list our reader produces is the reference that both other readers are compared with.
        const QStringList ours = fnListOurs(file);
        EXPECT_EQ(fnListGsf(file), ours);

        const QString path = dir.filePath(QStringLiteral("tree.cfb"));
        ASSERT_EQ(fnWriteFileSafely(path, file), S_OK);
        QProcess py;
        // ole_list.py prints the file as olefile sees it. The path comes from the MOVIK_FIXTURES
        // macro, and the wait is capped at 60 seconds.
        py.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(MOVIK_FIXTURES "/ole_list.py"), path});
        ASSERT_TRUE(py.waitForFinished(60000));
        ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
        QStringList streams;
        // Only stream lines are kept, dropping the "sector" and "storage" lines.
        for (const QString& l :
             QString::fromUtf8(py.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            if (!l.startsWith(QStringLiteral("sector\t")) && !l.startsWith(QStringLiteral("storage\t")))
                streams << l;
        streams.sort();
        // Our storage lines "<path>/" have no tab, so filtering on a tab leaves just the stream
        // lines to compare with olefile.
        QStringList oursStreams = ours.filter(QStringLiteral("\t"));
        EXPECT_EQ(streams, oursStreams);
    }
}

TEST(CompoundWriter, FilesOfTheEarlierWriterReadTheSame) {
    for (const TreeCase& c : fnTrees()) {
        SCOPED_TRACE(c.name);
        StorageNode root;
        c.build(root);
        // The same tree written by libgsf must list exactly as our reader lists our writer's file.
        const QByteArray before = fnWriteWithGsf(root);
        ASSERT_FALSE(before.isEmpty());
        EXPECT_EQ(fnListOurs(before), fnListOurs(fnWrite(root)));
    }
}

TEST(CompoundWriter, SiblingTreesAreOrderedRedBlackTrees) {
    StorageNode root;
    // Case 2 is the storages of 1 to 300 children.
    fnTrees()[2].build(root);
    const std::vector<DirEntry> dir = fnDirectory(fnWrite(root));
    ASSERT_FALSE(dir.empty());
    QStringList walked;
    for (const DirEntry& e : dir) {
        // Only storages (1) and the root (5) own a sibling tree through their child link.
        if (e.type != 1 && e.type != 5)
            continue;
        walked << e.name;
        QStringList names;
        EXPECT_GE(fnWalk(dir, e.child, false, names), 0) << e.name.toStdString();
        // The root of a tree is black.
        EXPECT_TRUE(e.child == 0xFFFFFFFFu || dir[e.child].colour == 1) << "the root of a tree is black";
        for (qsizetype i = 1; i < names.size(); ++i)
            EXPECT_TRUE(fnFormatLess(names[i - 1], names[i]))
                << e.name.toStdString() << ": " << names[i - 1].toStdString() << " before "
                << names[i].toStdString();
    }
    // Proves the walk actually reached the large storage.
    EXPECT_TRUE(walked.contains(QStringLiteral("S300")));
}

TEST(CompoundWriter, RefusesWhatTheReaderWouldRefuse) {
    struct Case {
        const char* name;
        std::function<void(StorageNode&)> build;
        HRESULT hr; // S_OK: written and read back
    };
    // Builds a chain of depth storages named "D", with a one-byte stream at the bottom.
    const auto nest = [](StorageNode& r, int depth) {
        StorageNode* s = &r;
        for (int i = 0; i < depth; ++i)
            s = &fnAddStorage(*s, QStringLiteral("D"));
        fnAddStream(*s, QStringLiteral("Leaf"), QByteArray("x"));
    };
    // Adds n empty streams named E0, E1 and so on.
    const auto children = [](StorageNode& r, int n) {
        for (int i = 0; i < n; ++i)
            fnAddStream(r, QStringLiteral("E%1").arg(i), QByteArray());
    };
    const Case cases[] = {
        {"storages nested to the limit", [&](StorageNode& r) { nest(r, kMaxCompoundDepth); }, S_OK},
        {"one storage deeper", [&](StorageNode& r) { nest(r, kMaxCompoundDepth + 1); }, STG_E_WRITEFAULT},
        {"a storage full to the limit", [&](StorageNode& r) { children(r, kMaxCompoundChildren); }, S_OK},
        {"one element more", [&](StorageNode& r) { children(r, kMaxCompoundChildren + 1); },
         STG_E_WRITEFAULT},
        {"a name holding a zero unit",
         [](StorageNode& r) {
             fnAddStream(r, QStringLiteral("ab") + QChar(0) + QStringLiteral("c"), QByteArray());
         },
         STG_E_INVALIDNAME},
        {"an empty name",
         [](StorageNode& r) { fnAddStream(fnAddStorage(r, QStringLiteral("S")), QString(), {}); },
         STG_E_INVALIDNAME},
        {"a name of 32 units", [](StorageNode& r) { fnAddStream(r, QString(32, QLatin1Char('n')), {}); },
         STG_E_INVALIDNAME},
        {"two names differing in case",
         [](StorageNode& r) {
             fnAddStream(r, QStringLiteral("Item"), {});
             fnAddStorage(r, QStringLiteral("ITEM"));
         },
         STG_E_INVALIDNAME},
        {"a large storage holding two names differing in case",
         [&](StorageNode& r) {
             // E0 to E39 plus "e27" gives two names differing only in case, hidden among 40
             // others.
             children(r, 40);
             fnAddStream(r, QStringLiteral("e27"), {});
         },
         STG_E_INVALIDNAME},
        {"a large storage of names alike but for one letter",
         [](StorageNode& r) {
             // Produces "Name_A0" to "Name_Z0" and then "Name_A1" to "Name_N1": distinct names
             // that differ in a single letter or digit.
             for (int i = 0; i < 40; ++i)
                 fnAddStream(r, QStringLiteral("Name_%1").arg(QChar(u'A' + i % 26)) + QString::number(i / 26),
                             {});
         },
         S_OK},
        {"a name that folds onto a plain one (the Kelvin sign onto k)",
         [](StorageNode& r) {
             fnAddStream(r, QStringLiteral("Speed k"), {});
             // The Kelvin sign upper- and lowercases onto a plain k, so the two names collide.
             fnAddStream(r, QStringLiteral("Speed \u212A"), {});
         },
         STG_E_INVALIDNAME},
        {"names that differ in more than case, plain and not",
         [](StorageNode& r) {
             // Accented and plain letters stay distinct, as do "000" and "001".
             for (const char16_t* name : {u"Cafe", u"Caf\u00E9", u"CAF\u00C8", u"000", u"001", u"Z"})
                 fnAddStream(r, QString::fromUtf16(name), {});
         },
         S_OK},
        {"a file past the reader's size limit",
         [](StorageNode& r) {
             // Two halves of the limit plus the header and tables go past it.
             fnAddStream(r, QStringLiteral("A"), QByteArray(kMaxCompoundFileBytes / 2, 'a'));
             fnAddStream(r, QStringLiteral("B"), QByteArray(kMaxCompoundFileBytes / 2, 'b'));
         },
         STG_E_INSUFFICIENTMEMORY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StorageNode root;
        c.build(root);
        // Seeded with known bytes, so a refused write can be shown to leave the output untouched.
        QByteArray file("previous");
        QString reason;
        EXPECT_EQ(fnWriteCompoundFile(root, file, reason), c.hr) << reason.toStdString();
        if (c.hr == S_OK) {
            StorageNode back;
            EXPECT_EQ(fnReadCompoundFile(file, back, reason), S_OK) << reason.toStdString();
        } else {
            EXPECT_FALSE(reason.isEmpty());
            EXPECT_EQ(file, QByteArray("previous"));
        }
    }
}

// A tree read from a file (its streams views into the file's buffer where they can be, copies
// where another writer scattered their sectors) saves to the same bytes whichever writer wrote the
// file, and those bytes read and saved again stay the same.
TEST(CompoundWriter, AReadTreeSavesToTheSameBytes) {
    // Reads a file with our reader and saves it again. An empty result marks a failure.
    const auto fnReadAndSave = [](const QByteArray& source) {
        CStoragePtr back;
        QByteArray again;
        EXPECT_EQ(CStorage::fnOpenMemory(source, back), S_OK);
        if (back) {
            EXPECT_EQ(back->fnSaveToMemory(again), S_OK);
        }
        return again;
    };
    for (const TreeCase& c : fnTrees()) {
        SCOPED_TRACE(c.name);
        StorageNode root;
        c.build(root);
        const QByteArray once = fnReadAndSave(fnWrite(root));
        ASSERT_FALSE(once.isEmpty());
        // Both the streams kept as views into the buffer and the copies made where libgsf
        // scattered sectors must save to the same bytes.
        EXPECT_EQ(fnReadAndSave(fnWriteWithGsf(root)), once);
        // Saving what was just saved changes nothing.
        EXPECT_EQ(fnReadAndSave(once), once);
    }
}
