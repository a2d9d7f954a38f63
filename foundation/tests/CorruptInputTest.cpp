// Damaged inputs for every reader of this folder: each must be refused or read without touching
// memory outside its data. The same tests run in a build with the address and undefined
// behaviour sanitizers.
#include "foundation/CsvReader.h"
#include "foundation/FileContainer.h"
#include "foundation/FileIO.h"
#include "foundation/StringListMap.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
QByteArray fnGoodCompound() {
    CStoragePtr root = CStorage::fnCreateRoot();
    CStoragePtr sub;
    fnWriteVersionRecord(root.get(), 1, 0, 0, 1);
    fnCreateStorage(root.get(), QStringLiteral("000"), sub);
    sub->fnWriteStream(QStringLiteral("Small"), QByteArray(100, 's'));
    sub->fnWriteStream(QStringLiteral("Large"), QByteArray(5000, 'l'));
    CStringListMap pool;
    pool.fnInit(40, 0, nullptr, nullptr);
    pool.fnAddString(QStringLiteral("A"), 1, -1, 0, false);
    pool.fnSave(sub.get());
    QByteArray file;
    EXPECT_EQ(root->fnSaveToMemory(file), S_OK);
    return file;
}

// Reads everything that a parsed storage offers, as a loader would.
void fnWalk(CStorage* stg, int depth = 0) {
    ASSERT_LT(depth, 300);
    for (const CStorageChild& c : stg->fnListChildren()) {
        if (c.bStorage) {
            CStoragePtr sub;
            if (fnSucceeded(fnOpenStorage(stg, c.strName, sub)))
                fnWalk(sub.get(), depth + 1);
        } else {
            CStreamPtr s;
            if (fnSucceeded(fnOpenStream(stg, c.strName, s))) {
                QString t;
                QByteArray b;
                std::int32_t v;
                while (fnSucceeded(fnReadString(s.get(), t)) && s->fnGetRemaining() > 0) {
                }
                s->fnSeek(0);
                fnReadBlob(s.get(), b);
                s->fnSeek(0);
                while (fnSucceeded(fnReadInt(s.get(), v))) {
                }
            }
        }
    }
    CStringListMap pool;
    pool.fnLoad(stg, nullptr);
}

void fnTryCompound(const QByteArray& bytes) {
    CStoragePtr root;
    if (fnSucceeded(CStorage::fnOpenMemory(bytes, root)))
        fnWalk(root.get());
}

void fnPut32(QByteArray& b, int off, quint32 v) {
    if (off + 4 <= b.size())
        for (int i = 0; i < 4; ++i)
            b[off + i] = static_cast<char>(v >> (8 * i));
}
} // namespace

TEST(CorruptInput, TruncatedCompoundFiles) {
    const QByteArray good = fnGoodCompound();
    fnTryCompound(good);
    for (int n = 0; n < good.size(); n += (n < 1024 ? 37 : 509))
        fnTryCompound(good.left(n));
}

TEST(CorruptInput, FlippedBytesInCompoundFiles) {
    const QByteArray good = fnGoodCompound();
    for (int off = 0; off < good.size(); off += (off < 512 ? 3 : 97)) {
        QByteArray bad = good;
        bad[off] = static_cast<char>(bad[off] ^ 0xA5);
        fnTryCompound(bad);
    }
}

TEST(CorruptInput, HugeCountsInCompoundFiles) {
    const QByteArray good = fnGoodCompound();
    // Header fields: sector shift, FAT count, directory start, mini FAT start and count, DIFAT
    // start and count; then the size, start and sibling fields of the first directory entries.
    QList<int> offsets = {0x1E, 0x2C, 0x30, 0x3C, 0x40, 0x44, 0x48, 0x4C};
    const int dirSector =
        static_cast<unsigned char>(good[0x30]) | (static_cast<unsigned char>(good[0x31]) << 8);
    const int dirAt = 512 * (dirSector + 1);
    for (int e = 0; e < 4; ++e)
        for (int f : {0x40, 0x44, 0x48, 0x4C, 0x74, 0x78, 0x7C})
            offsets << dirAt + 128 * e + f;
    for (int off : offsets)
        for (quint32 v : {0xFFFFFFFFu, 0x7FFFFFFFu, 0xFFFFFFFAu, 0x00010000u, 0u}) {
            QByteArray bad = good;
            fnPut32(bad, off, v);
            fnTryCompound(bad);
        }
}

// A directory entry whose name the storage cannot open it by (empty, or the name of a sibling)
// would be listed but unreadable, and lost on the next save.
TEST(CorruptInput, UnopenableElementNamesInCompoundFiles) {
    CStoragePtr root = CStorage::fnCreateRoot();
    root->fnWriteStream(QStringLiteral("Lost"), QByteArray(10, 'l'));
    root->fnWriteStream(QStringLiteral("Kept"), QByteArray(10, 'k'));
    QByteArray good;
    ASSERT_EQ(root->fnSaveToMemory(good), S_OK);
    const QByteArray lost = QStringLiteral("Lost").toUtf8(), kept = QStringLiteral("Kept").toUtf8();
    auto utf16 = [](const QByteArray& ascii) {
        QByteArray b;
        for (char ch : ascii)
            b.append(ch).append('\0');
        return b;
    };
    const qsizetype at = good.indexOf(utf16(lost));
    const qsizetype keptAt = good.indexOf(utf16(kept));
    ASSERT_GT(at, 0);
    ASSERT_GT(keptAt, 0);
    struct Case {
        const char* what;
        qsizetype offset;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"empty name", at, QByteArray(2, '\0')},
        {"name of a sibling", keptAt, utf16(lost)},
    };
    for (const Case& c : cases) {
        QByteArray bad = good;
        bad.replace(c.offset, c.bytes.size(), c.bytes);
        CStoragePtr out;
        EXPECT_TRUE(fnFailed(CStorage::fnOpenMemory(bad, out))) << c.what;
        EXPECT_EQ(out, nullptr) << c.what;
    }
}

TEST(CorruptInput, DamagedContainerFiles) {
    const QByteArray compound = fnGoodCompound();
    for (int kind : {0, 1, 2, 3, 5}) {
        QByteArray file;
        ASSERT_EQ(fnEncodeContainer(kind, compound, file), CR_OK);
        QByteArray back;
        ASSERT_EQ(fnDecodeContainer(kind, file, back), CR_OK);
        ASSERT_EQ(back, compound);
        for (int n :
             {0, 1, 15, 16, 17, 40, static_cast<int>(file.size()) / 2, static_cast<int>(file.size()) - 1}) {
            // Truncated from either end: the container or, for the kinds without a gzip layer
            // (which carry no check of their data), the compound file refuses it.
            for (const QByteArray& part : {file.left(n), file.right(n)}) {
                QByteArray out;
                CStoragePtr root;
                const bool refused = fnDecodeContainer(kind, part, out) != CR_OK ||
                                     fnFailed(CStorage::fnOpenMemory(out, root));
                EXPECT_TRUE(refused) << kind << " " << n;
            }
        }
        for (int off = 0; off < file.size(); off += 53) {
            QByteArray bad = file;
            bad[off] = static_cast<char>(bad[off] ^ 0x5A);
            QByteArray out;
            if (fnDecodeContainer(kind, bad, out) == CR_OK)
                fnTryCompound(out);
        }
    }
    QByteArray out;
    EXPECT_FALSE(fnGzipDecompress(QByteArray::fromHex("1f8b08000000000000ff"), out));
    EXPECT_FALSE(fnGzipDecompress(QByteArray(), out));
}

TEST(CorruptInput, DamagedTablesAndStreams) {
    QTemporaryDir dir;
    QByteArray noise(4096, '\0');
    quint32 x = 12345;
    for (char& c : noise) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 16);
    }
    const QString path = dir.filePath(QStringLiteral("noise.csv"));
    for (int n : {0, 1, 2, 3, 1500, 4096}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(noise.left(n));
        f.close();
        CCsvReader r(path, CCsvReader::READ_AS_STRING | CCsvReader::RF_READ_AS_DOUBLE);
        for (int c = -1; c < r.GetColumnCount() + 1; ++c) {
            QString t;
            r.GetString(c, r.GetRowCount(c < 0 ? 0 : c) - 1, t);
        }
        CWideCsvTable w(path);
        QString t;
        for (int row = -1; row <= w.fnGetRowCount(); ++row)
            for (const QString& h : w.fnGetHeader())
                w.fnGetText(row, h, t);
    }

    // Streams full of noise read as texts, blobs and pools.
    CStoragePtr root = CStorage::fnCreateRoot();
    root->fnWriteStream(QStringLiteral("InfoMap"), noise.left(8));
    root->fnWriteStream(QStringLiteral("StringMap"), noise);
    root->fnWriteStream(QStringLiteral("Noise"), noise);
    fnWalk(root.get());
}
