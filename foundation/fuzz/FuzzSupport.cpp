/*
 * Converts fuzz input to a storage tree and back, reports broken checks, and manages the seed and
 * scratch files of the targets. fnTreeFromBytes reads records (path, zero byte, 32-bit length,
 * content) into a new root, creating storages along each path through fnStorageAt. fnTreeToBytes
 * and fnTreeToSortedBytes walk a tree with fnWalkTree and emit that same record form, either in
 * stored order or ordered by case-folded path. fnFail prints the first differing byte and hex
 * dumps, can write both strings to files, then aborts. fnInitialize writes seeds only when
 * MOVIK_FUZZ_SEEDS is set, and fnScratchDir keeps one temporary folder for the whole process.
 */
#include "foundation/fuzz/FuzzSupport.h"
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>

namespace fuzz {

namespace {
// Little-endian: bytes 01 02 00 00 give 0x201 = 513. The caller must make sure four bytes remain.
std::uint32_t fnGet32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Appends v as four little-endian bytes, the inverse of fnGet32.
void fnPut32(QByteArray& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// The storage at the names, created where missing; null when a name is invalid or names a stream.
CStoragePtr fnStorageAt(const CStoragePtr& root, const QStringList& names) {
    CStoragePtr cur = root;
    for (const QString& name : names) {
        CStoragePtr next;
        // A name that does not open as a storage is either an existing stream (compared without
        // regard to case), which returns null so one name never serves both kinds, or a missing
        // name, which is created.
        if (cur->fnOpenStorage(name, STGM_OPEN_READ, next) != S_OK) {
            for (const CStorageChild& c : cur->fnListChildren())
                if (!c.bStorage && c.strName.compare(name, Qt::CaseInsensitive) == 0)
                    return nullptr;
            if (cur->fnCreateStorage(name, STGM_CREATE_RW, next) != S_OK)
                return nullptr;
        } else {
            // Opened for reading: open again through the writable parent for the children to come.
            if (cur->fnOpenStorage(name, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, next) != S_OK)
                return nullptr;
        }
        cur = next;
    }
    return cur;
}

// Calls fnRecord(path, record) for every element, storages before their content.
template <typename Fn> void fnWalkTree(const CStoragePtr& storage, const QString& prefix, Fn&& fnRecord) {
    for (const CStorageChild& c : storage->fnListChildren()) {
        const QString path = prefix + c.strName;
        QByteArray record;
        // A storage's record is its path with a trailing '/', a zero byte and length 0 with no
        // content, which fnTreeFromBytes reads back as a storage.
        if (c.bStorage) {
            record.append((path + QLatin1Char('/')).toUtf8());
            record.append('\0');
            fnPut32(record, 0);
            fnRecord(path, record);
            CStoragePtr sub;
            if (storage->fnOpenStorage(c.strName, STGM_OPEN_READ, sub) != S_OK)
                fnFail("a listed storage did not open");
            // Recurses once per level, so the recursion is as deep as the tree.
            fnWalkTree(sub, path + QLatin1Char('/'), fnRecord);
        } else {
            QByteArray bytes;
            if (storage->fnReadStream(c.strName, bytes) != S_OK)
                fnFail("a listed stream did not read");
            record.append(path.toUtf8());
            record.append('\0');
            fnPut32(record, static_cast<std::uint32_t>(bytes.size()));
            record.append(bytes);
            fnRecord(path, record);
        }
    }
}

void fnDumpHex(const char* label, const QByteArray& bytes) {
    std::fprintf(stderr, "%s (%lld bytes): %s\n", label, static_cast<long long>(bytes.size()),
                 bytes.left(512).toHex(' ').constData());
}
} // namespace

CStoragePtr fnTreeFromBytes(const std::uint8_t* data, std::size_t size) {
    CStoragePtr root = CStorage::fnCreateRoot();
    std::size_t pos = 0;
    // Each pass reads one record. A path with no zero byte after it runs to the end of the input,
    // which leaves pos at size + 1 until the length step below.
    while (pos < size) {
        std::size_t end = pos;
        while (end < size && data[end] != 0)
            ++end;
        const QString path =
            QString::fromUtf8(reinterpret_cast<const char*>(data + pos), static_cast<qsizetype>(end - pos));
        pos = end + 1;
        std::size_t length = 0;
        // With fewer than four bytes after the path, the record gets empty content and pos moves
        // to the end, so this is the last record.
        if (pos + 4 <= size) {
            length = fnGet32(data + pos);
            pos += 4;
        } else {
            pos = size;
        }
        // Example: a length of 100 with 10 bytes left gives 10 bytes of content.
        if (length > size - pos)
            length = size - pos;
        const QByteArray content(reinterpret_cast<const char*>(data + pos), static_cast<qsizetype>(length));
        pos += length;

        // "a/b/" splits into "a", "b" and an empty last name, which is dropped. "a/b" names stream
        // b in storage a.
        const bool bStorage = path.endsWith(QLatin1Char('/'));
        QStringList names = path.split(QLatin1Char('/'));
        if (bStorage)
            names.removeLast();
        if (names.isEmpty() || names.size() > kMaxTreeDepth)
            continue;
        bool valid = true;
        for (const QString& name : names)
            valid = valid && CStorage::fnCheckName(name) == S_OK;
        if (!valid)
            continue;
        // For a storage record, fnStorageAt has already created the whole path, so nothing more is
        // written.
        const QString leaf = bStorage ? QString() : names.takeLast();
        CStoragePtr parent = fnStorageAt(root, names);
        if (!parent || bStorage)
            continue;
        CStoragePtr existing;
        // A stream whose name is already used by a storage is skipped, so a stream never replaces
        // a storage.
        if (parent->fnOpenStorage(leaf, STGM_OPEN_READ, existing) == S_OK)
            continue;
        parent->fnWriteStream(leaf, content);
    }
    return root;
}

QByteArray fnTreeToBytes(const CStorage& root) {
    QByteArray out;
    // The walk needs shared pointers; the root's node is shared, not copied.
    fnWalkTree(std::make_shared<CStorage>(root), QString(),
               [&out](const QString&, const QByteArray& record) { out.append(record); });
    return out;
}

QByteArray fnTreeToSortedBytes(const CStorage& root) {
    std::map<QString, QByteArray> records;
    fnWalkTree(
        std::make_shared<CStorage>(root), QString(),
        [&records](const QString& path, const QByteArray& record) { records[path.toCaseFolded()] = record; });
    QByteArray out;
    for (const auto& entry : records)
        out.append(entry.second);
    return out;
}

void fnFail(const char* what, const QByteArray& expected, const QByteArray& actual) {
    std::fprintf(stderr, "\n*** fuzz check failed: %s\n", what);
    // Only fnCheckSame passes byte strings. A plain fnCheck failure prints just its message.
    if (!expected.isEmpty() || !actual.isEmpty()) {
        qsizetype i = 0;
        // When one string is a prefix of the other, the first difference is the shorter one's
        // length.
        while (i < expected.size() && i < actual.size() && expected[i] == actual[i])
            ++i;
        std::fprintf(stderr, "first difference at byte %lld\n", static_cast<long long>(i));
        fnDumpHex("expected", expected);
        fnDumpHex("actual", actual);
        // The whole of both, for a look beyond the dump's first bytes.
        if (const QByteArray dump = qgetenv("MOVIK_FUZZ_DUMP"); !dump.isEmpty())
            for (const auto& [suffix, bytes] :
                 {std::pair{".expected", &expected}, std::pair{".actual", &actual}}) {
                QFile f(QString::fromLocal8Bit(dump) + QLatin1String(suffix));
                if (!f.open(QIODevice::WriteOnly) || f.write(*bytes) != bytes->size() || !f.flush())
                    std::fprintf(stderr, "could not write %s\n", qPrintable(f.fileName()));
            }
    }
    std::fflush(stderr);
    std::abort();
}

void fnInitialize(const std::function<void()>& fnWriteSeeds) {
    // Outside seed mode this returns and fuzzing goes on. In seed mode the process exits after
    // writing, so it never fuzzes.
    if (qEnvironmentVariableIsEmpty("MOVIK_FUZZ_SEEDS"))
        return;
    fnWriteSeeds();
    std::exit(0);
}

void fnWriteSeed(const QString& name, const QByteArray& bytes) {
    const QString folder = qEnvironmentVariable("MOVIK_FUZZ_SEEDS");
    // The result of mkpath is not checked. A missing folder shows up as the write failure below.
    QDir().mkpath(folder);
    fnWriteFileOrFail(folder + QLatin1Char('/') + name, bytes);
}

void fnWriteFileOrFail(const QString& path, const QByteArray& bytes) {
    // Written in place and never synced: these files are the harness's own and die with the
    // run, and a sync per input would be most of the run's time. Every step is still checked.
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size() || !f.flush())
        fnFail(("a file of the harness could not be written: " + path + ": " + f.errorString())
                   .toLocal8Bit()
                   .constData());
    // Closing can still fail after the flush, so the error is checked again after close.
    f.close();
    if (f.error() != QFileDevice::NoError)
        fnFail(("a file of the harness could not be written: " + path).toLocal8Bit().constData());
}

QString fnWriteScratch(const QString& name, const QByteArray& bytes) {
    const QString path = fnScratchDir() + QLatin1Char('/') + name;
    fnWriteFileOrFail(path, bytes);
    return path;
}

QString fnSourceDir() {
    return qEnvironmentVariable("MOVIK_SOURCE_DIR");
}

QString fnScratchDir() {
    // Function-local static: the folder is made on the first call and removed with its contents at
    // exit. Every scratch file shares it, so reusing a name overwrites the previous input.
    static QTemporaryDir dir;
    if (!dir.isValid())
        fnFail("no private folder for the scratch files");
    return dir.path();
}

} // namespace fuzz
