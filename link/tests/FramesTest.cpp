/*
 * Checks the pure frame functions of the serial link without opening a port. It covers building
 * RTU and ASCII requests byte for byte, and verifying CRC, LRC and envelope checksums. It also
 * covers mapping protocol and baud indices to line settings, formatting transfer logs, and
 * deciding whether a reply answers a given request. Each test compares fixed inputs with literal
 * frames or values, so any change to a builder or check shows up as a mismatch of exact bytes; the
 * tests share no state.
 */
#include "link/SerialFrames.h"

#include "foundation/FileContainer.h"

#include <gtest/gtest.h>

using namespace frames;

namespace {

QByteArray fnHexBytes(const char* hex) {
    return QByteArray::fromHex(hex);
}

} // namespace

// Each RTU request is station, function and payload, then the two CRC bytes; the first case is 01,
// 03, address 0000, count 000A, then C5CD.
TEST(SerialFrames, RtuRequestsByteForByte) {
    const std::uint16_t two[] = {0x1234, 0xABCD};
    const std::uint16_t small[] = {1, 2};
    struct Case {
        QByteArray frame;
        const char* expected;
    } cases[] = {
        {fnRtuReadRegs(1, 0x0000, 10), "01030000000AC5CD"},
        {fnRtuReadRegs(255, 0x0300, 1), "FF03030000019190"},
        {fnRtuWriteReg(1, 0x0502, 1), "010605020001E906"},
        {fnRtuWriteRegs(1, 0x0310, 2, two), "011003100002041234ABCD1C40"},
        {fnRtuReadDevId(0x7F), "7F6700120003DE18"},
        {fnRtuReadCfg(1, 0x0305), "01F0030500105056"},
        {fnRtuDownloadChunk(1, 7, 10, 2, small), "01F50707000A0001000265B0"},
        {fnRtuUploadChunk(1, 1, 100, 10), "01F6040100640A45AD"},
    };
    // The actual bytes are upper-cased because toHex yields lower-case digits while the expected
    // strings are upper-case.
    for (const Case& c : cases)
        EXPECT_EQ(c.frame.toHex().toUpper(), QByteArray(c.expected));
}

TEST(SerialFrames, AsciiRequestsByteForByte) {
    const std::uint16_t two[] = {0x1234, 0xABCD};
    // The LRC is the two's complement of the 8-bit byte sum, as the fnLrc check below states:
    // 01+03+03+00+00+01 = 08, and 0x100-0x08 = F8. Each frame opens with ':' and ends with CR LF.
    EXPECT_EQ(fnAsciiReadRegs(1, 0x0300, 1), QByteArray(":010303000001F8\r\n"));
    EXPECT_EQ(fnAsciiWriteReg(0x7F, 0x0502, 0xFFF7), QByteArray(":7F060502FFF77E\r\n"));
    EXPECT_EQ(fnAsciiWriteRegs(1, 0x0310, 2, two), QByteArray(":011003100002041234ABCD18\r\n"));
    EXPECT_EQ(fnAsciiReadCfg(1, 0x0102), QByteArray(":01F001020010FC\r\n"));
}

TEST(SerialFrames, ReplyChecks) {
    const QByteArray good = fnHexBytes("01030203ED7811");
    // Recompute so that the test states the rule, not a copied constant.
    QByteArray body = good.left(5);
    // good.left(5) keeps 01 03 02 03 ED, and the appended CRC brings it back to 7 bytes, which
    // must check out. A one-bit flip in byte 3 must fail, and so must a length of 1.
    fnAppendCrc(body);
    EXPECT_TRUE(fnCrcOk(reinterpret_cast<const std::uint8_t*>(body.constData()), 7));
    body[3] = static_cast<char>(body[3] ^ 1);
    EXPECT_FALSE(fnCrcOk(reinterpret_cast<const std::uint8_t*>(body.constData()), 7));
    EXPECT_FALSE(fnCrcOk(reinterpret_cast<const std::uint8_t*>(body.constData()), 1));

    // 01+03+02+AB+CD = 0x17E, whose low byte is 7E, and 0x100-0x7E = 0x82, so 82 passes and 83
    // fails. A frame too short to hold data fails, and so does one with a non-hex digit.
    EXPECT_TRUE(fnAsciiLrcOk(":010302ABCD82\r\n"));
    EXPECT_FALSE(fnAsciiLrcOk(":010302ABCD83\r\n"));
    EXPECT_FALSE(fnAsciiLrcOk(":0103\r\n"));
    EXPECT_FALSE(fnAsciiLrcOk(":01G302ABCD82\r\n"));
    std::uint16_t w = 0;
    // The offset counts the leading colon, so characters 7 to 10 are ABCD. In the five-character
    // ':0103', offset 3 has no four digits left, so the read fails.
    EXPECT_TRUE(fnAsciiWord(":010302ABCD82\r\n", 7, w));
    EXPECT_EQ(w, 0xABCD);
    EXPECT_FALSE(fnAsciiWord(":0103", 3, w));
}

TEST(SerialFrames, ChecksumsOfTheEnvelopes) {
    const std::uint8_t digits[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    // 0xCBF43926 is the well-known CRC-32 check value of the nine ASCII digits 1 to 9.
    EXPECT_EQ(::fnCrc32(digits, 9), 0xCBF43926u);
    // Fold: start 0xFF, a = (a ^ b) >> 1 for each byte; sum: 8-bit sum.
    const std::uint8_t tb[] = {0x00, 0x01, 0x03};
    // Traced: 0xFF^0x00=0xFF, >>1 gives 0x7F; 0x7F^0x01=0x7E, >>1 gives 0x3F; 0x3F^0x03=0x3C, >>1
    // gives 0x1E. The sum is 0+1+3=4.
    EXPECT_EQ(fnEnvelopeFold(tb, 3), 0x1E);
    EXPECT_EQ(fnEnvelopeSum(tb, 3), 0x04);
    const std::uint8_t b[] = {0x01, 0x03, 0x02, 0x03, 0xED};
    // The sum here is 0xF6, so fnLrc must give 0x0A.
    EXPECT_EQ(fnLrc(b, 5), static_cast<std::uint8_t>(0x100 - ((1 + 3 + 2 + 3 + 0xED) & 0xFF)));
}

TEST(SerialFrames, FormatsAndRates) {
    struct Case {
        int index;
        bool rtu;
        int data, parity, stop;
    } cases[] = {{0, false, 7, 0, 2}, {1, false, 7, 2, 1}, {2, false, 7, 1, 1}, {3, false, 8, 0, 2},
                 {4, false, 8, 2, 1}, {5, false, 8, 1, 1}, {6, true, 8, 0, 2},  {7, true, 8, 2, 1},
                 {8, true, 8, 1, 1},  {9, true, 7, 0, 2},  {-1, false, 7, 0, 2}};
    // Indices 0 to 5 give ASCII formats and 6 to 9 give RTU ones. Index -1, outside the table,
    // yields the same format as index 0.
    for (const Case& c : cases) {
        const CharFormat f = fnProtocolFormat(c.index);
        EXPECT_EQ(f.rtu, c.rtu) << c.index;
        EXPECT_EQ(f.dataBits, c.data) << c.index;
        EXPECT_EQ(f.parity, c.parity) << c.index;
        EXPECT_EQ(f.stopBits, c.stop) << c.index;
    }
    // 501 is accepted as an index of its own, while 42, outside the table, gives 9600.
    EXPECT_EQ(fnBaudRate(0), 4800u);
    EXPECT_EQ(fnBaudRate(5), 115200u);
    EXPECT_EQ(fnBaudRate(7), 921600u);
    EXPECT_EQ(fnBaudRate(9), 4600000u);
    EXPECT_EQ(fnBaudRate(501), 2000000u);
    EXPECT_EQ(fnBaudRate(42), 9600u);
    EXPECT_EQ(fnReadTotalConstant(1), 35);
    EXPECT_EQ(fnReadTotalConstant(7), 5);
    EXPECT_EQ(fnReadTotalConstant(0), 85);
    EXPECT_EQ(fnReadTotalConstant(6), 3);
}

TEST(SerialFrames, TransferLog) {
    // Each byte prints as two upper-case hex digits and a space. An empty reply leaves "IN  : "
    // bare, and a non-empty error text comes first on its own line.
    EXPECT_EQ(fnTransferLog(QString(), fnHexBytes("01F5"), fnHexBytes("01F50A"), false),
              QStringLiteral("CMD : 01 F5 \nIN  : 01 F5 0A \n"));
    EXPECT_EQ(
        fnTransferLog(QStringLiteral("Comm port read Error !"), fnHexBytes("0110"), QByteArray(), false),
        QStringLiteral("Comm port read Error !\nCMD : 01 10 \nIN  : \n"));
    // With the ASCII flag, the frames print as text, with CR and LF spelled out as \CR and \LF.
    EXPECT_EQ(fnTransferLog(QString(), ":01\r\n", ":02\r\n", true),
              QStringLiteral("CMD : :01\\CR\\LF\nIN  : :02\\CR\\LF\n"));
}

TEST(SerialFrames, BlockReadReplyCheck) {
    // 2 words: station, 0xF6, byte count 7, area, index, words, CRC.
    auto frame = [](std::uint8_t fc, std::uint8_t bc, int words) {
        // The byte count covers area, index and words, so 2 words give 1 + 2 + 2*2 = 7.
        QByteArray f = QByteArray::fromHex("01");
        f.append(static_cast<char>(fc));
        f.append(static_cast<char>(bc));
        f += QByteArray::fromHex("010000");
        for (int i = 0; i < words; ++i)
            f += QByteArray::fromHex("1234");
        fnAppendCrc(f);
        return f;
    };
    auto ok = [](const QByteArray& f, int count) {
        return fnUploadReplyOk(reinterpret_cast<const std::uint8_t*>(f.constData()),
                               static_cast<int>(f.size()), count);
    };
    // The cases that follow reject a function with bit 7 clear, a count that disagrees with the
    // bytes received, a word count other than the one asked for, a flipped CRC bit, and a two-byte
    // stub.
    EXPECT_TRUE(ok(frame(0xF6, 7, 2), 2));
    EXPECT_FALSE(ok(frame(0x76, 7, 2), 2)); // bit 7 clear: a refusal
    EXPECT_FALSE(ok(frame(0xF6, 9, 2), 2)); // a byte count promising more than came
    EXPECT_FALSE(ok(frame(0xF6, 9, 3), 2)); // more words than were asked for
    EXPECT_FALSE(ok(frame(0xF6, 5, 1), 2)); // fewer
    QByteArray bad = frame(0xF6, 7, 2);
    bad[bad.size() - 1] = static_cast<char>(bad[bad.size() - 1] ^ 1);
    EXPECT_FALSE(ok(bad, 2));
    EXPECT_FALSE(ok(QByteArray::fromHex("01F6"), 2)); // cut short
}

// A reply answers when station and function match, or when the function with bit 7 set marks a
// refusal. Station 255 accepts any station, and echoes must repeat register and value, or the
// count. Replies too short to compare pass through, so the later length and CRC checks can reject
// them.
TEST(SerialFrames, ReplyAnswersOnlyItsRequest) {
    const QByteArray read = fnRtuReadRegs(1, 0x0100, 1);
    const QByteArray write = fnRtuWriteReg(1, 0x0502, 1);
    const std::uint16_t two[] = {1, 2};
    const QByteArray writeRegs = fnRtuWriteRegs(1, 0x0310, 2, two);
    struct Case {
        const char* name;
        QByteArray request;
        const char* reply;
        bool answers;
    } cases[] = {
        {"its reply", read, "0103020005B846", true},
        {"a refusal of its function", read, "018302C0F1", true},
        {"another station", read, "0203020005B846", false},
        {"another function", read, "0106050200012906", false},
        {"any station answers the wildcard", fnRtuReadRegs(255, 0x0300, 1), "0503020005B846", true},
        {"the echo of its write", write, "010605020001E906", true},
        {"the echo of another register's write", write, "010605040001E906", false},
        {"the echo of another value", write, "010605020002E906", false},
        {"a short echo is left to the checks", write, "01060502E906", true},
        {"the reply to its write of registers", writeRegs, "011003100002C18C", true},
        {"the reply to a write of another count", writeRegs, "011003100003C18C", false},
        {"one byte is left to the checks", read, "01", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray r = QByteArray::fromHex(c.reply);
        EXPECT_EQ(fnReplyAnswers(c.request, reinterpret_cast<const std::uint8_t*>(r.constData()),
                                 static_cast<int>(r.size())),
                  c.answers);
    }
    // The ASCII frames follow the same rule: the echo itself and the refusal ':018628' answer the
    // write, while another register, station or function does not.
    const QByteArray asciiWrite = fnAsciiWriteReg(1, 0x0502, 1);
    EXPECT_TRUE(fnAsciiReplyAnswers(asciiWrite, asciiWrite));
    EXPECT_TRUE(fnAsciiReplyAnswers(asciiWrite, QByteArray(":018628\r\n")));
    EXPECT_FALSE(fnAsciiReplyAnswers(asciiWrite, fnAsciiWriteReg(1, 0x0504, 1)));
    EXPECT_FALSE(fnAsciiReplyAnswers(asciiWrite, fnAsciiWriteReg(2, 0x0502, 1)));
    EXPECT_FALSE(fnAsciiReplyAnswers(fnAsciiReadRegs(1, 0x0300, 1), asciiWrite));
}
