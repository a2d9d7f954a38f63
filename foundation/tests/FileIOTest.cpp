/*
 * Checks the stream helpers that write and read numbers, texts and blobs, and the storage,
 * version-record and checksum helpers built on them. Each test writes through the helpers, rereads
 * the bytes or seeks back and reads through the matching helpers, then compares values, stream
 * position and remaining size. Failure cases check the returned code and that the reader position
 * and the caller's target stay unchanged. The version test changes the process-wide application
 * version and restores it before it returns.
 */
#include "foundation/FileIO.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {
QByteArray fnHex(const char* text) {
    return QByteArray::fromHex(text);
}

// The root storage is created on the first call and reused for every later stream; a failed create
// is only flagged with EXPECT, so the returned pointer can then be null.
CStreamPtr fnNewStream() {
    static CStoragePtr root = CStorage::fnCreateRoot();
    CStreamPtr s;
    EXPECT_EQ(fnCreateStream(root.get(), QStringLiteral("S"), s), S_OK);
    return s;
}
} // namespace

TEST(FileIO, EncodingsAreLittleEndianWithoutPadding) {
    CStreamPtr s = fnNewStream();
    ASSERT_EQ(fnWriteInt(s.get(), 0x12345678), S_OK);
    ASSERT_EQ(fnWriteShort(s.get(), -2), S_OK);
    ASSERT_EQ(fnWriteByte(s.get(), 0xAB), S_OK);
    ASSERT_EQ(fnWriteBool(s.get(), true), S_OK);
    ASSERT_EQ(fnWriteString(s.get(), QStringLiteral("abc")), S_OK);
    ASSERT_EQ(fnWriteString(s.get(), QString()), S_OK);
    ASSERT_EQ(fnWriteBlob(s.get(), QByteArray("\x01\x02", 2)), S_OK);
    // Traced: 0x12345678 gives 78 56 34 12, -2 as a short gives fe ff, and true is one byte 01;
    // "abc" is a 32-bit count of 3 followed by three 16-bit units; the empty text is a bare count
    // of 0; the blob is a count of 2 followed by its raw bytes.
    EXPECT_EQ(s->fnReadAll(), fnHex("78563412"
                                    "feff"
                                    "ab"
                                    "01"
                                    "03000000610062006300"
                                    "00000000"
                                    "020000000102"));

    ASSERT_EQ(s->fnSeek(0), S_OK);
    std::int32_t i = 0;
    std::int16_t h = 0;
    std::uint8_t b = 0;
    bool f = false;
    // t2 is preset so the test can see whether reading the empty text overwrites it.
    QString t1, t2 = QStringLiteral("kept");
    QByteArray blob;
    EXPECT_EQ(fnReadInt(s.get(), i), S_OK);
    EXPECT_EQ(fnReadShort(s.get(), h), S_OK);
    EXPECT_EQ(fnReadByte(s.get(), b), S_OK);
    EXPECT_EQ(fnReadBool(s.get(), f), S_OK);
    EXPECT_EQ(fnReadString(s.get(), t1), S_OK);
    EXPECT_EQ(fnReadString(s.get(), t2), S_OK);
    EXPECT_EQ(fnReadBlob(s.get(), blob), S_OK);
    EXPECT_EQ(i, 0x12345678);
    EXPECT_EQ(h, -2);
    EXPECT_EQ(b, 0xAB);
    EXPECT_TRUE(f);
    EXPECT_EQ(t1, QStringLiteral("abc"));
    // The empty text reads as no text: the target keeps its value.
    EXPECT_EQ(t2, QStringLiteral("kept"));
    EXPECT_EQ(blob, QByteArray("\x01\x02", 2));
    // Zero remaining shows that the reads used exactly as many bytes as the writes produced.
    EXPECT_EQ(s->fnGetRemaining(), 0);
    // Nothing is read past the end.
    EXPECT_EQ(fnReadInt(s.get(), i), STG_E_READFAULT);
    // The failed read must leave its target as it was.
    EXPECT_EQ(i, 0x12345678);
}

TEST(FileIO, NonBmpAndChineseTextsRoundTrip) {
    CStreamPtr s = fnNewStream();
    const QString text = QStringLiteral("程式\U0001F600x");
    ASSERT_EQ(fnWriteString(s.get(), text), S_OK);
    // The size is the 4-byte count plus two bytes per UTF-16 unit; the emoji is a surrogate pair,
    // so text.size() is 4 and the size is 4 + 8 = 12.
    EXPECT_EQ(s->fnGetSize(), 4 + 2 * text.size());
    s->fnSeek(0);
    QString back;
    ASSERT_EQ(fnReadString(s.get(), back), S_OK);
    EXPECT_EQ(back, text);
}

TEST(FileIO, TextEndsAtFirstZeroUnit) {
    CStreamPtr s = fnNewStream();
    // The count says 3 but the second unit is zero, so reading stops there and returns "a" with
    // S_OK.
    s->fnWriteAll(fnHex("0300000061000000630000"));
    s->fnSeek(0);
    QString t;
    EXPECT_EQ(fnReadString(s.get(), t), S_OK);
    EXPECT_EQ(t, QStringLiteral("a"));
}

// Texts read through a pool: equal texts share one copy, other texts are their own, a stored text
// ends at its first zero unit as always, and a kept text does not follow later changes of the
// stream it came from.
TEST(FileIO, PooledTextsShareOneCopy) {
    CStreamPtr s = fnNewStream();
    for (const QString& t : {QStringLiteral("INT"), QStringLiteral("BOOL"), QStringLiteral("INT")})
        ASSERT_EQ(fnWriteString(s.get(), t), S_OK);
    // The count of 4 includes the zero unit, so this reads as "INT" and must map to the same
    // pooled copy as the first "INT".
    const QByteArray tail = fnHex("0400000049004e0054000000" // "INT" and a zero unit
                                  "00000000");               // the empty text
    ASSERT_EQ(s->fnWrite(tail.constData(), tail.size()), S_OK);
    s->fnSeek(0);
    CTextPool pool;
    QString a, b, c, d, e = QStringLiteral("kept");
    ASSERT_EQ(fnReadString(s.get(), a, pool), S_OK);
    ASSERT_EQ(fnReadString(s.get(), b, pool), S_OK);
    ASSERT_EQ(fnReadString(s.get(), c, pool), S_OK);
    ASSERT_EQ(fnReadString(s.get(), d, pool), S_OK);
    ASSERT_EQ(fnReadString(s.get(), e, pool), S_OK);
    EXPECT_EQ(a, QStringLiteral("INT"));
    EXPECT_EQ(b, QStringLiteral("BOOL"));
    EXPECT_EQ(c, QStringLiteral("INT"));
    EXPECT_EQ(d, QStringLiteral("INT"));
    EXPECT_EQ(e, QStringLiteral("kept")) << "a count below 1 leaves the target as it was";
    EXPECT_TRUE(a.isSharedWith(c));
    EXPECT_TRUE(a.isSharedWith(d));

    // Overwriting the start of the stream checks that pooled texts do not alias the stream's data.
    s->fnSeek(0);
    ASSERT_EQ(fnWriteString(s.get(), QStringLiteral("DINT")), S_OK);
    s->fnSeek(0);
    QString again;
    ASSERT_EQ(fnReadString(s.get(), again, pool), S_OK);
    EXPECT_EQ(again, QStringLiteral("DINT"));
    EXPECT_EQ(a, QStringLiteral("INT"));
    QString fresh;
    s->fnSeek(0);
    // The rewritten "INT" must come back as the copy already held in the pool.
    fnWriteString(s.get(), QStringLiteral("INT"));
    s->fnSeek(0);
    ASSERT_EQ(fnReadString(s.get(), fresh, pool), S_OK);
    EXPECT_TRUE(fresh.isSharedWith(a));
}

// Stored counts larger than the data (or the caller's buffer) are refused; nothing is copied
// and the reader stays where it was.
TEST(FileIO, StoredCountsAreCheckedAgainstTheData) {
    struct Case {
        const char* bytes;
    } cases[] = {{"ffffff7f6100"}, {"0500000061006200"}, {"00000080"}, {"020000"}};
    for (const Case& c : cases) {
        CStreamPtr s = fnNewStream();
        s->fnWriteAll(fnHex(c.bytes));
        s->fnSeek(0);
        QString t = QStringLiteral("old");
        const HRESULT hr = fnReadString(s.get(), t);
        // Only the negative-count case may succeed, and it must leave the target untouched.
        if (fnSucceeded(hr)) {
            // A negative count is no text.
            EXPECT_EQ(QByteArray(c.bytes), QByteArray("00000080"));
        } else {
            EXPECT_EQ(hr, STG_E_READFAULT) << c.bytes;
            EXPECT_EQ(s->fnGetPos(), 0) << c.bytes;
        }
        EXPECT_EQ(t, QStringLiteral("old")) << c.bytes;
    }

    CStreamPtr s = fnNewStream();
    s->fnWriteAll(fnHex("04000000a1a2a3a4"));
    s->fnSeek(0);
    // A stored count of 4 does not fit the 3-byte buffer, so the read is refused, nothing is
    // copied and the position stays at 0.
    char small[3] = {0, 0, 0};
    EXPECT_EQ(fnReadBlob(s.get(), small, sizeof small), STG_E_READFAULT);
    EXPECT_EQ(small[0], 0);
    EXPECT_EQ(s->fnGetPos(), 0);
    char fit[4];
    std::uint32_t n = 0;
    // An exact fit succeeds, and n reports the number of bytes copied.
    EXPECT_EQ(fnReadBlob(s.get(), fit, sizeof fit, &n), S_OK);
    EXPECT_EQ(n, 4u);
    EXPECT_EQ(static_cast<unsigned char>(fit[3]), 0xa4);
    // A null buffer is a general failure, not a read fault.
    EXPECT_EQ(fnReadBlob(s.get(), nullptr, 0), E_FAIL);

    CStreamPtr huge = fnNewStream();
    // A count of 0x7fffffff backed by one byte must be refused by the QByteArray overload too.
    huge->fnWriteAll(fnHex("ffffff7f00"));
    huge->fnSeek(0);
    QByteArray blob("x");
    EXPECT_EQ(fnReadBlob(huge.get(), blob), STG_E_READFAULT);
    EXPECT_EQ(blob, QByteArray("x"));
}

TEST(FileIO, NullArgumentsAreGeneralFailures) {
    CStreamPtr s;
    CStoragePtr g;
    EXPECT_EQ(fnOpenStream(nullptr, QStringLiteral("A"), s), E_FAIL);
    EXPECT_EQ(fnCreateStream(nullptr, QStringLiteral("A"), s), E_FAIL);
    EXPECT_EQ(fnOpenStorage(nullptr, QStringLiteral("A"), g), E_FAIL);
    EXPECT_EQ(fnCreateStorage(nullptr, QStringLiteral("A"), g), E_FAIL);
    CStoragePtr root = CStorage::fnCreateRoot();
    // An empty stream name is refused like a null parent.
    EXPECT_EQ(fnCreateStream(root.get(), QString(), s), E_FAIL);
    std::int32_t v;
    EXPECT_EQ(fnReadInt(nullptr, v), E_FAIL);
    EXPECT_EQ(fnWriteBlob(nullptr, 1, nullptr), E_FAIL);
    // Numbers are zero-padded to three digits.
    EXPECT_EQ(fnNumberedStorageName(7), QStringLiteral("007"));
}

TEST(FileIO, VersionRecord) {
    // The application version is process-wide, so it is saved here and restored at the end.
    const QString old = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(QStringLiteral("2.1.0.7"));
    QString text;
    ASSERT_TRUE(fnGetProgramVersionText(text));
    EXPECT_EQ(text, QStringLiteral("2.1.0.7"));
    CStoragePtr root = CStorage::fnCreateRoot();
    ASSERT_EQ(fnWriteVersionRecord(root.get()), S_OK);
    QByteArray bytes;
    ASSERT_EQ(root->fnReadStream(QStringLiteral("Version"), bytes), S_OK);
    // The record is four little-endian 32-bit fields in version order, 2, 1, 0 and 7.
    EXPECT_EQ(bytes, fnHex("02000000010000000000000007000000"));
    int a = 0, b = 0, c = 0, d = 0;
    ASSERT_EQ(fnReadVersionRecord(root.get(), a, b, c, d), S_OK);
    EXPECT_EQ(QString::asprintf("%d.%d.%d.%d", a, b, c, d), QStringLiteral("2.1.0.7"));

    QCoreApplication::setApplicationVersion(QStringLiteral("1.2"));
    a = 9;
    // "1.2" has only two parts, so it is refused and the outputs keep their values (a stays 9).
    EXPECT_FALSE(fnGetProgramVersion(a, b, c, d));
    EXPECT_EQ(a, 9);
    QCoreApplication::setApplicationVersion(old);
}

TEST(FileIO, WordChecksum) {
    const std::uint16_t one[] = {0x0001};
    std::uint16_t out[4] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    const std::uint16_t empty[1] = {0};
    // One word at index 0 with a start value of 0: s = (0 ^ 1) + 1 = 2. The low half goes to
    // out[2] and the high half to out[3], so the result fills the buffer's last two words and
    // out[0] keeps 0xFFFF.
    EXPECT_EQ(fnCalcWordChecksum(out, 4, 0, one, 1, empty, 0), 2u);
    EXPECT_EQ(out[2], 0x0002);
    EXPECT_EQ(out[3], 0x0000);
    EXPECT_EQ(out[0], 0xFFFF);

    // Two arrays, each index restarting at 0, continued from an initial value.
    const std::uint16_t a[] = {0x1234, 0xFFFF};
    const std::uint16_t b[] = {0x8000};
    std::uint32_t s = 0x10000;
    // Each word is mixed in as v = (index << 16) | word, first xor then add, as in 0x0001FFFF for
    // index 1 of a.
    auto step = [&s](std::uint32_t v) {
        s ^= v;
        s += v;
    };
    step(0x00001234);
    step(0x0001FFFF);
    step(0x00008000);
    std::uint16_t out2[2];
    // The three steps above start from 0x10000; b's single word uses index 0 again, giving
    // 0x00008000.
    EXPECT_EQ(fnCalcWordChecksum(out2, 2, 0x10000, a, 2, b, 1), s);
    EXPECT_EQ(out2[0], s & 0xFFFF);
    EXPECT_EQ(out2[1], s >> 16);

    // No first array: nothing is done.
    std::uint16_t out3[2] = {7, 7};
    // With a null first array the output stays untouched even though b is given.
    fnCalcWordChecksum(out3, 2, 0, nullptr, 0, b, 1);
    EXPECT_EQ(out3[0], 7);
}
