// Crafted files, generated here: a directory of one long sibling chain, thousands of streams
// sharing one sector chain, a gzip bomb. Each must be refused with its reason before the reader
// allocates for what the file claims.
#include "foundation/CompoundReader.h"
#include "foundation/FileContainer.h"
#include "foundation/Storage.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <zlib.h>

namespace {
constexpr quint32 kNone = 0xFFFFFFFFu;
constexpr quint32 kEnd = 0xFFFFFFFEu;
constexpr quint32 kFatSector = 0xFFFFFFFDu;

void fnCraftedPut32(QByteArray& b, qsizetype off, quint32 v) {
    for (int i = 0; i < 4; ++i)
        b[off + i] = static_cast<char>(v >> (8 * i));
}
void fnPut16(QByteArray& b, qsizetype off, quint16 v) {
    b[off] = static_cast<char>(v & 0xFF);
    b[off + 1] = static_cast<char>(v >> 8);
}

struct CraftedDirEntry {
    QString name;
    int type; // 1 storage, 2 stream, 5 root
    quint32 left = kNone, right = kNone, child = kNone;
    quint32 start = kEnd;
    quint32 size = 0;
};

// A compound file of 512-byte sectors: the FAT sectors first, then the directory, then
// dataSectors sectors chained in order (the data chain starts at the returned sector).
QByteArray fnBuildCompound(const std::vector<CraftedDirEntry>& entries, int dataSectors,
                           quint32* pDataStart = nullptr) {
    const int dirSectors = static_cast<int>((entries.size() + 3) / 4);
    int fatSectors = 1;
    while (fatSectors * 128 < fatSectors + dirSectors + dataSectors)
        ++fatSectors;
    EXPECT_LE(fatSectors, 109) << "the builder keeps the FAT in the header's list";
    const int total = fatSectors + dirSectors + dataSectors;
    QByteArray file(512 * (total + 1), '\0');
    static const char sig[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    file.replace(0, 8, QByteArray(sig, 8));
    fnPut16(file, 0x18, 0x3E);
    fnPut16(file, 0x1A, 3);
    fnPut16(file, 0x1C, 0xFFFE);
    fnPut16(file, 0x1E, 9);
    fnPut16(file, 0x20, 6);
    fnCraftedPut32(file, 0x2C, static_cast<quint32>(fatSectors));
    fnCraftedPut32(file, 0x30, static_cast<quint32>(fatSectors));
    fnCraftedPut32(file, 0x38, 4096);
    fnCraftedPut32(file, 0x3C, kEnd);
    fnCraftedPut32(file, 0x44, kEnd);
    for (int i = 0; i < 109; ++i)
        fnCraftedPut32(file, 0x4C + 4 * i, i < fatSectors ? static_cast<quint32>(i) : kNone);
    std::vector<quint32> fat(static_cast<size_t>(fatSectors) * 128, kNone);
    for (int i = 0; i < fatSectors; ++i)
        fat[static_cast<size_t>(i)] = kFatSector;
    const auto chain = [&fat](int first, int count) {
        for (int i = 0; i < count; ++i)
            fat[static_cast<size_t>(first + i)] = i + 1 < count ? static_cast<quint32>(first + i + 1) : kEnd;
    };
    chain(fatSectors, dirSectors);
    chain(fatSectors + dirSectors, dataSectors);
    if (pDataStart)
        *pDataStart = static_cast<quint32>(fatSectors + dirSectors);
    for (size_t i = 0; i < fat.size(); ++i)
        fnCraftedPut32(file, 512 + static_cast<qsizetype>(4 * i), fat[i]);
    const qsizetype dirAt = 512 * (fatSectors + 1);
    for (size_t i = 0; i < entries.size(); ++i) {
        const CraftedDirEntry& e = entries[i];
        const qsizetype at = dirAt + 128 * static_cast<qsizetype>(i);
        for (int u = 0; u < e.name.size(); ++u)
            fnPut16(file, at + 2 * u, e.name[u].unicode());
        fnPut16(file, at + 0x40, static_cast<quint16>(2 * (e.name.size() + 1)));
        file[at + 0x42] = static_cast<char>(e.type);
        fnCraftedPut32(file, at + 0x44, e.left);
        fnCraftedPut32(file, at + 0x48, e.right);
        fnCraftedPut32(file, at + 0x4C, e.child);
        fnCraftedPut32(file, at + 0x74, e.start);
        fnCraftedPut32(file, at + 0x78, e.size);
    }
    return file;
}

// The root and n empty streams, each the right sibling of the one before: the shape that
// overflowed a recursive reader.
QByteArray fnSiblingChain(int n) {
    std::vector<CraftedDirEntry> entries{{QStringLiteral("Root Entry"), 5}};
    entries[0].child = 1;
    for (int i = 1; i <= n; ++i) {
        CraftedDirEntry e{QStringLiteral("S%1").arg(i), 2};
        e.right = i < n ? static_cast<quint32>(i + 1) : kNone;
        entries.push_back(e);
    }
    return fnBuildCompound(entries, 0);
}

// n streams of the root, all claiming the same chain of `sectors` sectors (each stream the first
// streamSectors of them).
QByteArray fnSharedChain(int n, int sectors, int streamSectors) {
    std::vector<CraftedDirEntry> entries{{QStringLiteral("Root Entry"), 5}};
    entries[0].child = 1;
    for (int i = 1; i <= n; ++i) {
        CraftedDirEntry e{QStringLiteral("S%1").arg(i), 2};
        e.right = i < n ? static_cast<quint32>(i + 1) : kNone;
        e.size = static_cast<quint32>(streamSectors * 512);
        entries.push_back(e);
    }
    quint32 start = 0;
    fnBuildCompound(entries, sectors, &start);
    for (size_t i = 1; i < entries.size(); ++i)
        entries[i].start = start;
    return fnBuildCompound(entries, sectors);
}

// A gzip member whose deflate data repeat one piece that expands 1 MB of zeros, `megabytes`
// times: a small file that claims a huge output.
QByteArray fnGzipBomb(int megabytes) {
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY), Z_OK);
    QByteArray zeros(1 << 20, '\0');
    QByteArray piece(64 * 1024, '\0');
    z.next_in = reinterpret_cast<Bytef*>(zeros.data());
    z.avail_in = static_cast<uInt>(zeros.size());
    z.next_out = reinterpret_cast<Bytef*>(piece.data());
    z.avail_out = static_cast<uInt>(piece.size());
    EXPECT_EQ(deflate(&z, Z_FULL_FLUSH), Z_OK);
    piece.resize(piece.size() - z.avail_out);
    deflateEnd(&z);
    QByteArray bomb = QByteArray::fromHex("1f8b0800000000000003");
    for (int i = 0; i < megabytes; ++i)
        bomb.append(piece);
    bomb.append(QByteArray::fromHex("0300")); // an empty final block
    bomb.append(QByteArray(8, '\0'));         // a trailer that is never reached
    return bomb;
}

bool fnCraftedWriteRaw(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QString fnOpenReason(const QByteArray& compound, HRESULT& hr) {
    CStoragePtr root;
    QString reason;
    hr = CStorage::fnOpenMemory(compound, root, STGM_OPEN_READ, &reason);
    EXPECT_EQ(fnFailed(hr), root == nullptr);
    return reason;
}
} // namespace

TEST(CraftedFile, ForgedDirectoriesAreRefusedWithTheirReason) {
    struct Case {
        const char* name;
        QByteArray compound;
        const char* reason;
    };
    const Case cases[] = {
        {"a sibling chain of 40,000 entries", fnSiblingChain(40000), "holds more than 32768 elements"},
        {"2,000 streams sharing one 512 KB chain", fnSharedChain(2000, 1024, 1024),
         "claim more bytes than the file"},
        {"two streams sharing a sector", fnSharedChain(2, 16, 8), "share a sector"},
    };
    for (const Case& c : cases) {
        HRESULT hr = S_OK;
        const QString reason = fnOpenReason(c.compound, hr);
        EXPECT_EQ(hr, STG_E_DOCFILECORRUPT) << c.name;
        EXPECT_TRUE(reason.contains(QLatin1String(c.reason))) << c.name << ": " << reason.toStdString();

        // The same inside a project file: the load says why.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("crafted.prj"));
        ASSERT_EQ(fnWriteContainerFile(path, FK_PROJECT, c.compound), CR_OK);
        CStoragePtr root;
        QString loadReason;
        EXPECT_EQ(fnLoadStorageFile(path, FK_PROJECT, root, &hr, STGM_OPEN_READ, &loadReason), CR_FAIL);
        EXPECT_EQ(hr, STG_E_DOCFILECORRUPT);
        EXPECT_EQ(loadReason, reason);
    }
}

TEST(CraftedFile, LinksInCirclesAndOutOfRange) {
    std::vector<CraftedDirEntry> entries{
        {QStringLiteral("Root Entry"), 5}, {QStringLiteral("A"), 2}, {QStringLiteral("B"), 1}};
    entries[0].child = 1;
    entries[1].right = 2;
    struct Case {
        const char* name;
        std::function<void(std::vector<CraftedDirEntry>&)> damage;
        const char* reason;
    };
    const Case cases[] = {
        {"a sibling back to the first", [](auto& e) { e[2].left = 1; }, "circle"},
        {"a storage holding its parent", [](auto& e) { e[2].child = 0; }, "circle"},
        {"a storage holding itself", [](auto& e) { e[2].child = 2; }, "circle"},
        {"a link past the directory", [](auto& e) { e[1].left = 4000; }, "outside the directory"},
        {"a stream larger than the file", [](auto& e) { e[1].size = 1u << 30; }, "more bytes than the file"},
        {"no root entry", [](auto& e) { e[0].type = 1; }, "no root entry"},
        {"an entry of an unknown kind", [](auto& e) { e[1].type = 3; }, "unknown kind"},
    };
    for (const Case& c : cases) {
        std::vector<CraftedDirEntry> bad = entries;
        c.damage(bad);
        HRESULT hr = S_OK;
        const QString reason = fnOpenReason(fnBuildCompound(bad, 0), hr);
        EXPECT_TRUE(fnFailed(hr)) << c.name;
        EXPECT_TRUE(reason.contains(QLatin1String(c.reason))) << c.name << ": " << reason.toStdString();
    }

    // Storages nested deeper than the limit.
    std::vector<CraftedDirEntry> deep{{QStringLiteral("Root Entry"), 5}};
    for (int i = 1; i <= kMaxCompoundDepth + 2; ++i) {
        deep[static_cast<size_t>(i - 1)].child = static_cast<quint32>(i);
        deep.push_back({QStringLiteral("D%1").arg(i), 1});
    }
    HRESULT hr = S_OK;
    EXPECT_TRUE(fnOpenReason(fnBuildCompound(deep, 0), hr).contains(QLatin1String("nest deeper")));
}

// A long chain below the limit is a legal file (the compound writer itself makes such chains):
// it reads, without recursion, in the stored order.
TEST(CraftedFile, LongSiblingChainsBelowTheLimitRead) {
    CStoragePtr root;
    ASSERT_EQ(CStorage::fnOpenMemory(fnSiblingChain(20000), root), S_OK);
    const QList<CStorageChild> children = root->fnListChildren();
    ASSERT_EQ(children.size(), 20000);
    EXPECT_EQ(children.first().strName, QStringLiteral("S1"));
    EXPECT_EQ(children.last().strName, QStringLiteral("S20000"));
}

TEST(CraftedFile, GzipBombStopsAtTheLimit) {
    const QByteArray bomb = fnGzipBomb(2048);
    QByteArray out;
    QString reason;
    EXPECT_FALSE(fnGzipDecompress(bomb, out, &reason));
    EXPECT_EQ(reason, QStringLiteral("The file expands beyond 64 MB"));
    EXPECT_TRUE(out.isEmpty());

    // As a project file, and through the file operation.
    QByteArray file = bomb;
    ASSERT_EQ(fnAppendHeader(file, FK_PROJECT, true), CR_OK);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bomb.prj"));
    ASSERT_TRUE(fnCraftedWriteRaw(path, file));
    CStoragePtr root;
    HRESULT hr = S_OK;
    reason.clear();
    EXPECT_EQ(fnLoadStorageFile(path, FK_PROJECT, root, &hr, STGM_OPEN_READ, &reason), CR_FAIL);
    EXPECT_EQ(reason, QStringLiteral("The file expands beyond 64 MB"));

    const QString target = dir.filePath(QStringLiteral("out.bin"));
    ASSERT_TRUE(fnCraftedWriteRaw(target, "kept"));
    const QString source = dir.filePath(QStringLiteral("bomb.gz"));
    ASSERT_TRUE(fnCraftedWriteRaw(source, bomb));
    reason.clear();
    EXPECT_EQ(XORDecode(source, target, true, nullptr, &reason), 0);
    EXPECT_EQ(reason, QStringLiteral("The file expands beyond 64 MB"));
    QFile t(target);
    ASSERT_TRUE(t.open(QIODevice::ReadOnly));
    EXPECT_EQ(t.readAll(), QByteArray("kept"));

    // A real file just below the limit still opens.
    QByteArray big(kMaxExpandedBytes - 1, 'a'), packed, back;
    ASSERT_TRUE(fnGzipCompress(big, packed, 1));
    EXPECT_TRUE(fnGzipDecompress(packed, back));
    EXPECT_EQ(back.size(), big.size());
}

// A file larger than any container or compound file is refused before it is read.
TEST(CraftedFile, OversizedFilesAreNotRead) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("huge.prj"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.resize(kMaxCompoundFileBytes + 4096)); // sparse: no disk space is used
    f.close();
    int type = 0, kind = 0;
    EXPECT_EQ(CheckHeader(path, type, kind, true), CR_ALLOCATE_FAIL);
    CStoragePtr root;
    QString reason;
    EXPECT_EQ(CStorage::fnOpenFile(path, root, STGM_OPEN_READ, &reason), STG_E_INSUFFICIENTMEMORY);
    EXPECT_EQ(reason, QStringLiteral("The compound file is larger than 64 MB"));
}
