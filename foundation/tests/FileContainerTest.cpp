/*
 * Tests for a container file layer: a CRC-32, a 16-byte block with magic, size field, type, kind
 * and CRC that sits either at the front as a header or at the end as a trailer, a byte scramble
 * with a three-byte key read from settings, and gzip compression. The file functions
 * (AppendHeader, RemoveHeader, XORFile, XOREncode, XORDecode) work path to path, also in place,
 * and the in-memory layers (fnCheckHeader, fnRemoveHeader, fnWriteContainerFile,
 * fnSaveStorageFile) are checked against them in both directions. KeySetting points QSettings at a
 * private folder for the rest of the process and removes its key again, so later tests read the
 * default scramble key.
 */
#include "foundation/FileContainer.h"
#include "foundation/FileIO.h"
#include "foundation/KeySettings.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zlib.h>

#include <sys/stat.h>

namespace {
// Gives the marker text instead of failing when the file cannot be opened, so a missing file
// simply compares unequal to any expected content.
QByteArray fnReadFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return f.readAll();
}

// The ASSERTs here return only from this helper, not from the calling test; the caller goes on
// with whatever was written.
void fnWriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Deterministic for a given seed: every seventh byte (i % 7 == 0) is random and the others cycle
// through 'a' + i % 13, so the data is partly compressible; byte 1 is always 'b', byte 13 always
// 'a'.
QByteArray fnSomeBytes(int n, quint32 seed) {
    QRandomGenerator g(seed);
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i)
        b[i] = static_cast<char>(i % 7 == 0 ? g.bounded(256) : 'a' + (i % 13));
    return b;
}

// The block with its CRC recomputed over the first `size` bytes, as a writer would.
void fnResealHeader(QByteArray& block) {
    // Fits only the header layout, whose CRC field is bytes 12 to 15; a trailer keeps its CRC in
    // bytes 0 to 3.
    auto* b = reinterpret_cast<unsigned char*>(block.data());
    b[12] = b[13] = b[14] = b[15] = 0;
    // The CRC spans all 16 bytes with its own field zeroed, then is stored low byte first.
    const std::uint32_t crc = fnCrc32(b, 16);
    for (int i = 0; i < 4; ++i)
        b[12 + i] = static_cast<unsigned char>(crc >> (8 * i));
}
} // namespace

// The result codes index this table directly; any code past the last one falls back to the same
// text as code 0.
TEST(FileContainer, ResultTexts) {
    const char* expected[] = {"Fail",
                              "OK",
                              "ID match",
                              "ID is not match",
                              "Open file error",
                              "Allocate memory fail",
                              "The Content is error",
                              "File format error",
                              "CRC error",
                              "Version error"};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(fnGetContainerResultText(i), QString::fromLatin1(expected[i]));
    EXPECT_EQ(fnGetContainerResultText(10), QStringLiteral("Fail"));
}

// Table entries, the well-known CRC-32 check value of "123456789" and a 10000-byte buffer compared
// with zlib's crc32 all tie fnCrc32 to the standard polynomial; an empty input gives 0.
TEST(FileContainer, Crc32IsTheStandardOne) {
    EXPECT_EQ(g_crc32Table[1], 0x77073096u);
    EXPECT_EQ(g_crc32Table[255], 0x2D02EF8Du);
    EXPECT_EQ(fnCrc32("123456789", 9), 0xCBF43926u);
    EXPECT_EQ(fnCrc32("", 0), 0u);
    const QByteArray data = fnSomeBytes(10000, 3);
    EXPECT_EQ(fnCrc32(data.constData(), data.size()),
              crc32(0, reinterpret_cast<const Bytef*>(data.constData()), data.size()));
}

TEST(FileContainer, BlockLayouts) {
    // A header block starts with the magic; the trailer of kind 5 keeps the magic in its last four
    // bytes and its CRC in its first four.
    const QByteArray header = fnMakeContainerBlock(3, false);
    EXPECT_EQ(header.left(12), QByteArray::fromHex("494153480100020003001000"));
    const QByteArray trailer = fnMakeContainerBlock(5, true);
    EXPECT_EQ(trailer.mid(4), QByteArray::fromHex("1000050002000001") + "IASH");
    // The CRC covers the block with its CRC field zeroed.
    QByteArray zeroed = header;
    zeroed.replace(12, 4, QByteArray(4, '\0'));
    const std::uint32_t crc = fnCrc32(zeroed.constData(), 16);
    EXPECT_EQ(header.mid(12), QByteArray(reinterpret_cast<const char*>(&crc), 4));
    zeroed = trailer;
    // For a trailer the zeroed CRC field is at the front, bytes 0 to 3.
    zeroed.replace(0, 4, QByteArray(4, '\0'));
    const std::uint32_t crc2 = fnCrc32(zeroed.constData(), 16);
    EXPECT_EQ(trailer.left(4), QByteArray(reinterpret_cast<const char*>(&crc2), 4));
}

TEST(FileContainer, HeaderChecksOnFiles) {
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("f"));
    int type = 9, kind = 9;

    // A file that is just a valid header block passes, and stripping it leaves an empty file.
    fnWriteFile(p, fnMakeContainerBlock(1, false));
    // The last argument selects the trailer layout; false reads the block at the front of the
    // file.
    EXPECT_EQ(CheckHeader(p, type, kind, false), CR_OK);
    EXPECT_EQ(type, 2);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(CheckHeaderID(p, 1), CR_ID_MATCH);
    // Stripping writes the bytes after the block to the second path; with nothing after it the
    // result is a zero-length file.
    EXPECT_EQ(RemoveHeader(p, dir.filePath(QStringLiteral("g")), false), CR_OK);
    EXPECT_EQ(QFileInfo(dir.filePath(QStringLiteral("g"))).size(), 0);

    // A lower-case magic passes.
    QByteArray lower = fnMakeContainerBlock(1, false);
    lower.replace(0, 4, "iash");
    fnResealHeader(lower);
    fnWriteFile(p, lower + "data");
    EXPECT_EQ(CheckHeader(p, type, kind, false), CR_OK);

    // Format version 1.1, sealed with its CRC, is a version error.
    QByteArray v11 = fnMakeContainerBlock(1, false);
    // Only the version byte changes and the CRC is resealed, so the version test alone must refuse
    // the block.
    v11[5] = 1;
    fnResealHeader(v11);
    fnWriteFile(p, v11);
    EXPECT_EQ(CheckHeader(p, type, kind, false), CR_VERSION_ERROR);
    // On a version error both outputs are reset to 0, overwriting the 2 and 1 the earlier check
    // left in them.
    EXPECT_EQ(type, 0);
    EXPECT_EQ(kind, 0);

    // An image file checked against the POU kind.
    fnWriteFile(p, fnMakeContainerBlock(3, false) + "image");
    EXPECT_EQ(CheckHeaderID(p, 1), CR_ID_NOT_MATCH);
    EXPECT_EQ(CheckHeaderID(p, 3), CR_ID_MATCH);

    // 15 bytes are too short for a block.
    fnWriteFile(p, fnMakeContainerBlock(1, false).left(15));
    EXPECT_EQ(CheckHeader(p, type, kind, false), CR_CONTENT_ERROR);
    EXPECT_EQ(RemoveHeader(p, dir.filePath(QStringLiteral("g")), false), CR_CONTENT_ERROR);

    // No magic.
    fnWriteFile(p, QByteArray(40, 'x'));
    // Checked as a trailer this time: 40 bytes of 'x' hold no magic at either end.
    EXPECT_EQ(CheckHeader(p, type, kind, true), CR_FORMAT_ERROR);
    EXPECT_EQ(RemoveHeader(p, dir.filePath(QStringLiteral("g")), true), CR_FORMAT_ERROR);

    // Missing file.
    EXPECT_EQ(CheckHeader(dir.filePath(QStringLiteral("none")), type, kind, false), CR_OPEN_FILE_ERROR);
    EXPECT_EQ(CheckHeaderID(dir.filePath(QStringLiteral("none")), 1), CR_OPEN_FILE_ERROR);
    EXPECT_EQ(AppendHeader(dir.filePath(QStringLiteral("none")), p, 1, false), CR_OPEN_FILE_ERROR);
    EXPECT_EQ(XORFile(dir.filePath(QStringLiteral("none")), p), CR_OPEN_FILE_ERROR);
}

// Any changed byte outside the CRC field is found: by the magic test, by the size test (a size
// beyond the block) or by the CRC.
TEST(FileContainer, EveryChangedByteIsFound) {
    // Each layout is damaged the same way: 12 offsets outside the CRC field, two masks each, so 48
    // checks in all.
    for (bool trailer : {false, true}) {
        const QByteArray good = QByteArray("payload") + fnMakeContainerBlock(0, trailer);
        const QByteArray data = trailer ? good : fnMakeContainerBlock(0, false) + "payload";
        // The trailer block is the last 16 bytes of the data, the header block the first 16.
        const int base = trailer ? data.size() - 16 : 0;
        const int crcAt = trailer ? 0 : 12, magicAt = trailer ? 12 : 0, sizeAt = trailer ? 4 : 10;
        for (int off = 0; off < 16; ++off) {
            // Bytes of the CRC field itself are left out of the sweep.
            if (off >= crcAt && off < crcAt + 4)
                continue;
            for (unsigned char mask : {0x01, 0x80}) {
                QByteArray bad = data;
                bad[base + off] = static_cast<char>(bad[base + off] ^ mask);
                int type = 0, kind = 0;
                const int r = fnCheckHeader(bad, type, kind, trailer);
                // The size is read low byte first from the damaged data, so a flip inside the size
                // field that yields a value over 16 is expected as a format error, while any other
                // flip outside the magic leaves only the CRC to catch it.
                const int size = static_cast<unsigned char>(bad[base + sizeAt]) |
                                 (static_cast<unsigned char>(bad[base + sizeAt + 1]) << 8);
                int expected = CR_CRC_ERROR;
                if (off >= magicAt && off < magicAt + 4)
                    expected = CR_FORMAT_ERROR;
                else if (size > 16)
                    expected = CR_FORMAT_ERROR;
                EXPECT_EQ(r, expected) << "trailer " << trailer << " offset " << off << " mask " << int(mask);
            }
        }
    }
}

// A size field beyond the block is refused by the check and by the strip; nothing past the
// block is taken as part of it.
TEST(FileContainer, OversizedBlockIsRefused) {
    for (bool trailer : {false, true}) {
        QByteArray block = fnMakeContainerBlock(1, trailer);
        const int sizeAt = trailer ? 4 : 10;
        // Both size bytes set to 0xFF name 65535 bytes, far more than the 19 bytes of data.
        block[sizeAt] = static_cast<char>(0xFF);
        block[sizeAt + 1] = static_cast<char>(0xFF);
        const QByteArray data = trailer ? QByteArray(3, 'd') + block : block + QByteArray(3, 'd');
        int type = 0, kind = 0;
        // Preset so the test shows that a refused strip writes nothing into the output.
        QByteArray out("unchanged");
        EXPECT_EQ(fnCheckHeader(data, type, kind, trailer), CR_FORMAT_ERROR);
        EXPECT_EQ(fnRemoveHeader(data, out, trailer), CR_FORMAT_ERROR);
        EXPECT_EQ(out, QByteArray("unchanged"));
    }
}

TEST(FileContainer, ScrambleAndSamePathOperations) {
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("x"));
    const QByteArray original = fnSomeBytes(1001, 5);
    fnWriteFile(p, original);
    // Same path for input and output: the file is scrambled in place.
    ASSERT_EQ(XORFile(p, p), CR_OK);
    const QByteArray once = fnReadFile(p);
    EXPECT_NE(once, original);
    const QByteArray key = fnGetScrambleKey();
    ASSERT_EQ(key.size(), 3);
    // Index 1000 uses key byte 1000 % 3 = 1, so the key keeps repeating across the whole file.
    for (int i : {0, 1, 2, 3, 1000})
        EXPECT_EQ(static_cast<char>(once[i] ^ key[i % 3]), original[i]) << i;
    ASSERT_EQ(XORFile(p, p), CR_OK);
    EXPECT_EQ(fnReadFile(p), original);

    // Adding and stripping the block in place, first as header, then as trailer, must give back
    // the original bytes each time.
    ASSERT_EQ(AppendHeader(p, p, 1, false), CR_OK);
    EXPECT_EQ(fnReadFile(p).left(4), QByteArray("IASH"));
    ASSERT_EQ(RemoveHeader(p, p, false), CR_OK);
    EXPECT_EQ(fnReadFile(p), original);
    ASSERT_EQ(AppendHeader(p, p, 5, true), CR_OK);
    EXPECT_EQ(fnReadFile(p).right(4), QByteArray("IASH"));
    ASSERT_EQ(RemoveHeader(p, p, true), CR_OK);
    EXPECT_EQ(fnReadFile(p), original);

    // With compression on, XOREncode returns the source's byte count (1001 here); without it, 1;
    // XORDecode returns 1 on success.
    EXPECT_EQ(XOREncode(true, p, p), original.size());
    EXPECT_EQ(XORDecode(p, p, true), 1);
    EXPECT_EQ(fnReadFile(p), original);
    EXPECT_EQ(XOREncode(false, p, p), 1);
    EXPECT_EQ(XORDecode(p, p, false), 1);
    EXPECT_EQ(fnReadFile(p), original);

    QByteArray b = original;
    fnXORBuffer(b, QByteArray::fromHex("010203"));
    // Byte 4 meets key byte 4 % 3 = 1, which is 0x02.
    EXPECT_EQ(static_cast<unsigned char>(b[4] ^ original[4]), 0x02);
}

// The scramble is the key repeated byte by byte, whatever the length: across the wide steps, their
// seams and the tail after them.
TEST(FileContainer, ScrambleIsTheRepeatedKeyAtEveryLength) {
    const QByteArray key = QByteArray::fromHex("a15c3e");
    // Length 0 is included, so an empty buffer must pass through unchanged.
    for (int n = 0; n <= 400; ++n) {
        QByteArray data(n, Qt::Uninitialized);
        for (int i = 0; i < n; ++i)
            data[i] = static_cast<char>(i * 7 + 1);
        QByteArray expected = data;
        for (int i = 0; i < n; ++i)
            expected[i] = static_cast<char>(expected[i] ^ key[i % 3]);
        fnXORBuffer(data, key);
        ASSERT_EQ(data, expected) << n << " bytes";
    }
}

TEST(FileContainer, KeySetting) {
    // The profile of this test program lives in a private folder.
    static QTemporaryDir profile;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, profile.path());
    QSettings settings(QString::fromLatin1(kSettingsOrganisation), QString::fromLatin1(kSettingsApplication));
    // The key is removed first so the default is what a fresh profile gives.
    settings.remove(QString::fromLatin1(kScrambleKeySetting));
    settings.sync();
    EXPECT_EQ(fnGetScrambleKey(), QByteArray(reinterpret_cast<const char*>(kDefaultScrambleKey), 3));
    settings.setValue(QString::fromLatin1(kScrambleKeySetting), QStringLiteral("010203"));
    settings.sync();
    EXPECT_EQ(fnGetScrambleKey(), QByteArray::fromHex("010203"));
    QByteArray data("abcd");
    fnXORBuffer(data);
    // Each byte meets key byte i % 3: 0x61^0x01, 0x62^0x02 and 0x63^0x03 give 0x60, and 0x64 meets
    // 0x01 again to give 0x65.
    EXPECT_EQ(data, QByteArray("\x60\x60\x60\x65"));
    settings.setValue(QString::fromLatin1(kScrambleKeySetting), QStringLiteral("not a key"));
    settings.sync();
    // A setting that does not parse falls back to the default key rather than failing.
    EXPECT_EQ(fnGetScrambleKey(), QByteArray(reinterpret_cast<const char*>(kDefaultScrambleKey), 3));
    settings.remove(QString::fromLatin1(kScrambleKeySetting));

    QByteArray key;
    EXPECT_TRUE(fnParseScrambleKey(QStringLiteral("a73C59"), key));
    EXPECT_EQ(key, QByteArray::fromHex("a73c59"));
    // Only exactly six hex digits are taken, in either case: empty, five digits, eight digits and
    // non-hex text are all refused.
    for (const char* bad : {"", "a73c5", "a73c5900", "zz3c59"})
        EXPECT_FALSE(fnParseScrambleKey(QString::fromLatin1(bad), key)) << bad;
}

// Compressing never touches the source, and a failed write or a failed decompression leaves
// the existing target as it was.
TEST(FileContainer, FailuresLeaveFilesUntouched) {
    QTemporaryDir dir;
    const QString src = dir.filePath(QStringLiteral("src"));
    const QString dst = dir.filePath(QStringLiteral("dst"));
    const QByteArray original = fnSomeBytes(5000, 7);
    fnWriteFile(src, original);
    fnWriteFile(dst, "old target");

    EXPECT_GT(XOREncode(true, src, dst), 0);
    EXPECT_EQ(fnReadFile(src), original);

    // Empty source: nothing compressed, a failure.
    const QString empty = dir.filePath(QStringLiteral("empty"));
    fnWriteFile(empty, QByteArray());
    fnWriteFile(dst, "old target");
    // An empty source yields 0 and the old target is left as it was.
    EXPECT_EQ(XOREncode(true, empty, dst), 0);
    EXPECT_EQ(fnReadFile(dst), QByteArray("old target"));

    // A damaged gzip stream: failure, target unchanged, no temporary left behind.
    QByteArray gz;
    ASSERT_TRUE(fnGzipCompress(original, gz));
    for (const QByteArray& bad :
         {gz.left(gz.size() / 2), QByteArray(gz).replace(100, 1, "\xff"), QByteArray("junk")}) {
        fnWriteFile(src, bad);
        EXPECT_EQ(XORDecode(src, dst, true), 0);
        EXPECT_EQ(fnReadFile(dst), QByteArray("old target"));
    }
    // Only src, dst and empty remain, so no failed decompression left a temporary file behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3);

    // A target that cannot be created: failure reported.
    fnWriteFile(src, original);
    // A path below a regular file can never be created, whoever runs the test.
    const QString underFile = src + QStringLiteral("/below");
    EXPECT_EQ(AppendHeader(src, underFile, 1, false), CR_OPEN_FILE_ERROR);
    const QString withHeader = dir.filePath(QStringLiteral("withHeader"));
    fnWriteFile(withHeader, fnMakeContainerBlock(1, false) + "body");
    EXPECT_EQ(RemoveHeader(withHeader, underFile, false), CR_OPEN_FILE_ERROR);
    EXPECT_EQ(XOREncode(true, src, underFile), 0);
    EXPECT_EQ(XORDecode(src, underFile, false), 0);
    EXPECT_EQ(fnReadFile(src), original);

    // A target in a folder that cannot be written: failure, the old file stays.
    const QString locked = dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkdir(locked));
    const QString inLocked = locked + QStringLiteral("/file");
    fnWriteFile(inLocked, "keep me");
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // When the owner can still write the locked folder (as root can), these checks are skipped.
    if (!QFileInfo(locked).isWritable()) {
        fnWriteFile(src, original);
        EXPECT_EQ(AppendHeader(src, inLocked, 1, false), CR_OPEN_FILE_ERROR);
        EXPECT_EQ(XORFile(src, inLocked), CR_OPEN_FILE_ERROR);
        EXPECT_EQ(XOREncode(true, src, inLocked), 0);
        EXPECT_EQ(fnWriteContainerFile(inLocked, 0, original), CR_OPEN_FILE_ERROR);
        EXPECT_EQ(fnReadFile(inLocked), QByteArray("keep me"));
    }
    // Write permission is given back so the temporary folder can be removed.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST(FileContainer, EveryKindRoundTripsWithItsLayers) {
    QTemporaryDir dir;
    CStoragePtr root = CStorage::fnCreateRoot();
    ASSERT_EQ(fnWriteVersionRecord(root.get(), 1, 2, 3, 4), S_OK);
    ASSERT_EQ(root->fnWriteStream(QStringLiteral("Body"), fnSomeBytes(20000, 11)), S_OK);
    QByteArray compound;
    ASSERT_EQ(root->fnSaveToMemory(compound), S_OK);

    struct Case {
        int kind;
        bool gzip;
        bool trailer;
    } cases[] = {{0, true, true}, {1, false, false}, {2, true, true}, {3, false, false}, {5, true, true}};
    for (const Case& c : cases) {
        const QString path = dir.filePath(QStringLiteral("kind%1").arg(c.kind));
        ASSERT_EQ(fnSaveStorageFile(path, c.kind, *root), CR_OK);
        const QByteArray file = fnReadFile(path);
        int type = 0, kind = 0;
        ASSERT_EQ(fnCheckHeader(file, type, kind, c.trailer), CR_OK) << c.kind;
        EXPECT_EQ(type, 2);
        EXPECT_EQ(kind, c.kind);
        if (c.trailer)
            EXPECT_EQ(file.right(4), QByteArray("IASH"));
        else
            EXPECT_EQ(file.left(4), QByteArray("IASH"));
        QByteArray body;
        ASSERT_EQ(fnRemoveHeader(file, body, c.trailer), CR_OK);
        EXPECT_EQ(body.startsWith("\x1f\x8b"), c.gzip) << c.kind;
        if (c.gzip) {
            // The gzip layer is an ordinary gzip stream.
            const QString gzPath = path + QStringLiteral(".gz");
            fnWriteFile(gzPath, body);
            QProcess gunzip;
            // The system gzip tool must unpack the body, showing the gzip layer is standard; it
            // waits up to 30 seconds.
            gunzip.start(QStringLiteral("gzip"), {QStringLiteral("-dc"), gzPath});
            ASSERT_TRUE(gunzip.waitForFinished(30000));
            ASSERT_EQ(gunzip.exitCode(), 0);
            QByteArray plain = gunzip.readAllStandardOutput();
            fnXORBuffer(plain);
            EXPECT_EQ(plain, compound);
        } else {
            fnXORBuffer(body);
            EXPECT_EQ(body, compound);
        }
        CStoragePtr back;
        ASSERT_EQ(fnLoadStorageFile(path, c.kind, back), CR_OK) << c.kind;
        int a = 0, b = 0, cc = 0, d = 0;
        ASSERT_EQ(fnReadVersionRecord(back.get(), a, b, cc, d), S_OK);
        EXPECT_EQ(d, 4);
        QByteArray bodyStream;
        ASSERT_EQ(back->fnReadStream(QStringLiteral("Body"), bodyStream), S_OK);
        EXPECT_EQ(bodyStream, fnSomeBytes(20000, 11));

        // Read as another kind: the block names another kind.
        const int other = c.kind == 0 ? 2 : (c.kind == 1 ? 3 : (c.kind == 2 ? 5 : (c.kind == 3 ? 1 : 0)));
        EXPECT_EQ(fnLoadStorageFile(path, other, back), CR_ID_NOT_MATCH) << c.kind;
        // A failed load leaves the output pointer null, not holding the earlier storage.
        EXPECT_EQ(back, nullptr);
    }
    // Kind 4 has no layout, so saving it fails outright.
    EXPECT_EQ(fnSaveStorageFile(dir.filePath(QStringLiteral("k4")), 4, *root), CR_FAIL);
}

// The layers accept the same file written by the file operations in the documented order.
TEST(FileContainer, FileOperationsInWriterOrderMatchTheLayers) {
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("proj"));
    const QByteArray compound = fnSomeBytes(3000, 13);
    fnWriteFile(p, compound);
    // The writer's order is compress-and-scramble, then add a trailer; fnReadContainerFile must
    // undo both in one call.
    ASSERT_GT(XOREncode(true, p, p), 0);
    ASSERT_EQ(AppendHeader(p, p, 0, true), CR_OK);
    QByteArray back;
    ASSERT_EQ(fnReadContainerFile(p, 0, back), CR_OK);
    EXPECT_EQ(back, compound);

    // And the readers' order over a file that the layers wrote.
    ASSERT_EQ(fnWriteContainerFile(p, 3, compound), CR_OK);
    ASSERT_EQ(CheckHeaderID(p, 3), CR_ID_MATCH);
    // Readers strip the header first and then unscramble without decompression, since kind 3 has
    // no gzip layer.
    ASSERT_EQ(RemoveHeader(p, p, false), CR_OK);
    ASSERT_EQ(XORDecode(p, p, false), 1);
    EXPECT_EQ(fnReadFile(p), compound);
}

// Large buffers are compressed in pieces; whatever the size, the result is one ordinary gzip
// member, with the header zlib itself writes at that level.
TEST(FileContainer, GzipOfAnySizeIsOneMember) {
    struct Case {
        qsizetype size;
        int level;
    } cases[] = {{1, 6},
                 {4095, 6},
                 {(128 << 10) - 1, 6},
                 {128 << 10, 6},
                 {(128 << 10) + 1, 6},
                 {(1 << 20) + 3, 6},
                 {(7 << 19) + 5, 6},
                 {9 << 20, 6},
                 {(3 << 20) + 1, 1},
                 {(3 << 20) + 1, 9}};
    // Text repeating at a short distance, so matches run across the places where pieces join,
    // with random stretches between.
    const QByteArray noise = fnSomeBytes(300000, 5);
    QByteArray source;
    // The source grows past the largest case (9 MiB + 1), so left(c.size) always yields exactly
    // c.size bytes.
    for (int i = 0; source.size() < (9 << 20) + 1; ++i)
        source += QByteArray("MOV AX, ") + QByteArray::number(i % 977) + "\r\n" +
                  (i % 5000 == 0 ? noise.mid(i % 1000, 5000) : QByteArray());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " bytes at level " << c.level);
        const QByteArray data = source.left(c.size);
        QByteArray gz;
        ASSERT_TRUE(fnGzipCompress(data, gz, c.level));

        QByteArray back;
        ASSERT_TRUE(fnGzipDecompress(gz, back));
        EXPECT_TRUE(back == data);

        // zlib alone: one member that ends exactly at the end.
        z_stream z{};
        // Window bits 15 + 16 make zlib expect a gzip wrapper.
        ASSERT_EQ(inflateInit2(&z, 15 + 16), Z_OK);
        // One byte larger than needed, so any extra output would show in total_out.
        QByteArray plain(c.size + 1, '\0');
        z.next_in = reinterpret_cast<Bytef*>(gz.data());
        z.avail_in = static_cast<uInt>(gz.size());
        z.next_out = reinterpret_cast<Bytef*>(plain.data());
        z.avail_out = static_cast<uInt>(plain.size());
        EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END);
        // Nothing left over means the member ends exactly at the end of the buffer, with no
        // trailing bytes and no second member.
        EXPECT_EQ(z.avail_in, 0u);
        EXPECT_EQ(static_cast<qsizetype>(z.total_out), c.size);
        inflateEnd(&z);
        plain.truncate(c.size);
        EXPECT_TRUE(plain == data);

        z_stream d{};
        ASSERT_EQ(deflateInit2(&d, c.level, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY), Z_OK);
        unsigned char header[64];
        d.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
        // Compressing a single byte is enough to make zlib write its gzip header for this level;
        // its first 10 bytes must match the program's output.
        d.avail_in = 1;
        d.next_out = header;
        d.avail_out = sizeof header;
        deflate(&d, Z_FINISH);
        deflateEnd(&d);
        EXPECT_EQ(gz.left(10), QByteArray(reinterpret_cast<const char*>(header), 10));
    }
}

// A single member as the program writes it is inflated at once into the size its trailer names;
// everything else takes the general way, with the same results as ever.
TEST(FileContainer, GzipMembersTrailersAndSizesReadAsBefore) {
    const QByteArray one = fnSomeBytes(70000, 3) + QByteArray(200000, 'x');
    const QByteArray two = QByteArray("second member");
    QByteArray gzOne, gzTwo;
    ASSERT_TRUE(fnGzipCompress(one, gzOne));
    ASSERT_TRUE(fnGzipCompress(two, gzTwo));
    QByteArray wrongSize = gzOne;
    // The last four bytes of a gzip member hold the uncompressed size; flipping one bit names
    // another size.
    wrongSize[wrongSize.size() - 4] = static_cast<char>(wrongSize[wrongSize.size() - 4] ^ 1);
    QByteArray hugeSize = gzOne;
    hugeSize.replace(hugeSize.size() - 4, 4, QByteArray("\xff\xff\xff\x0f", 4));
    QByteArray badCrc = gzOne;
    // The four bytes before the size hold the CRC-32 of the plain data.
    badCrc[badCrc.size() - 8] = static_cast<char>(badCrc[badCrc.size() - 8] ^ 1);
    struct Case {
        const char* name;
        QByteArray gz;
        bool ok;
        QByteArray plain;
    } cases[] = {
        {"one member", gzOne, true, one},
        {"two members", gzOne + gzTwo, true, one + two},
        {"bytes after the member", gzOne + QByteArray("tail"), true, one},
        {"a trailer naming another size", wrongSize, false, {}},
        {"a trailer naming more than the bytes can hold", hugeSize, false, {}},
        {"a damaged check sum", badCrc, false, {}},
        {"a member cut short", gzOne.left(gzOne.size() - 1), false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Preset so a failure can be shown to leave the output as it was.
        QByteArray back("previous");
        QString reason;
        EXPECT_EQ(fnGzipDecompress(c.gz, back, &reason), c.ok) << reason.toStdString();
        EXPECT_TRUE(back == (c.ok ? c.plain : QByteArray("previous")));
        // A reason is written exactly when decompression fails.
        EXPECT_EQ(reason.isEmpty(), c.ok);
    }
}

// The scramble works a word at a time; every byte of every length must still meet its key byte.
TEST(FileContainer, ScrambleMeetsEveryByteWithItsKeyByte) {
    const QByteArray key = QByteArray::fromHex("A1B2C3");
    // The lengths sit on and beside 8, 24 and 48; 24 is the least common multiple of 8 and the key
    // length 3.
    for (int n : {1, 2, 3, 7, 8, 23, 24, 25, 47, 48, 49, 1001}) {
        const QByteArray original = fnSomeBytes(n, static_cast<quint32>(n));
        QByteArray b = original;
        fnXORBuffer(b, key);
        ASSERT_EQ(b.size(), n);
        for (int i = 0; i < n; ++i)
            ASSERT_EQ(static_cast<char>(b[i] ^ key[i % 3]), original[i]) << "length " << n << ", byte " << i;
    }
}

// A container is read only from a regular file: a FIFO nobody writes is refused at once instead
// of the open waiting for a writer, and a device or a folder is no container either.
TEST(FileContainer, OnlyRegularFilesAreRead) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe.pou"));
    // A FIFO with no writer would make a plain open block; the read must refuse it before that.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // A FIFO, a character device that never ends and a folder: each must give an open error naming
    // the path.
    for (const QString& path : {fifo, QStringLiteral("/dev/zero"), dir.path()}) {
        SCOPED_TRACE(path.toStdString());
        QByteArray compound;
        QString reason;
        EXPECT_EQ(fnReadContainerFile(path, 0, compound, &reason), CR_OPEN_FILE_ERROR);
        EXPECT_TRUE(reason.contains(path)) << reason.toStdString();
        CStoragePtr root;
        EXPECT_EQ(fnLoadStorageFile(path, 0, root), CR_OPEN_FILE_ERROR);
        EXPECT_EQ(root, nullptr);
    }
    const QString regular = dir.filePath(QStringLiteral("plain.bin"));
    // A regular file written by the same layer reads back, showing the refusals above come from
    // the file type alone.
    ASSERT_EQ(fnWriteContainerFile(regular, 0, QByteArray("data")), CR_OK);
    QByteArray back;
    EXPECT_EQ(fnReadContainerFile(regular, 0, back), CR_OK);
}
