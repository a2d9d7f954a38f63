/*
 * Builds, checks and matches the frames of a serial drive link in two framings: binary RTU frames
 * closed by a CRC-16 sent low byte first, and ASCII text frames of ':' plus hex pairs, an LRC and
 * CR LF. Request builders assemble fields big-endian and append the check via fnAppendCrc or
 * fnAsciiFinish. On the reply side, fnRequestShape reduces a request to station, function, word
 * count and echoed bytes; fnAnswerLength, fnReplyAnswers and fnCouldAnswer then decide whether a
 * received frame can be its answer or its refusal. Lookup helpers map settings indexes to
 * character formats, bit rates and read time-outs, and others turn failures and frames into user
 * text and log lines.
 */
#include "link/SerialFrames.h"

#include "foundation/UiText.h"

#include <algorithm>
#include <cstring>

namespace frames {

// Looks a text up by its characters with strcmp, not by pointer, so an equal string from elsewhere
// still matches. A match is passed with its number to fnUiString; a null pointer gives an empty
// QString, and any text not in the table, kDevIdNoReply among them, comes back unchanged as
// Latin-1.
QString fnFailureText(const char* t) {
    struct Row {
        const char* text;
        int id;
    };
    static const Row rows[] = {
        {text::kReadExceeds, 62800},
        {text::kCfgExceeds, 62801},
        {text::kSendFailed, 62802},
        {text::kReadError, 62803},
        {text::kCfgNoReply, 62804},
        {text::kLengthError, 62805},
        {text::kLengthErrorN, 62806},
        {text::kNotSupported, 62807},
        {text::kNotSupportedNormal, 62808},
        {text::kDataLength, 62809},
        {text::kCfgError5, 62810},
        {text::kCfgLength, 62811},
        {text::kPassword, 62812},
        {text::kDownloadNotSupported, 62813},
        {text::kUploadNotSupported, 62814},
        {text::kUploadLength, 62815},
        {text::kDataNo, 62816},
        {text::kCfgDataNo, 62817},
        {text::kCrc, 62818},
        {text::kCfgCrc, 62819},
        {text::kNoResponse, 62820},
        {text::kStx, 62821},
        {text::kLrc, 62822},
        {text::kSendingError, 62823},
        {text::kReadLengthZero, 62824},
        {text::kReadLengthZeroCfg, 62825},
        {text::kReadDataNumber, 62826},
        {text::kAlreadyOpen, 62827},
        {text::kOpenFailed, 62828},
        {text::kDcbSet, 62829},
        {text::kDcbError, 62830},
        {text::kAutoDetectFailed, 62831},
        {text::kAsciiBlock, 62832},
    };
    if (!t)
        return QString();
    for (const Row& r : rows) {
        if (std::strcmp(r.text, t) == 0)
            return fnUiString(r.id, r.text);
    }
    return QString::fromLatin1(t);
}

// Parity uses the header's coding (0 none, 1 odd, 2 even); index 4, for example, gives ASCII
// framing with 8 data bits, even parity and 1 stop bit. Any index outside 0 to 8 gets 7 data bits,
// no parity and 2 stop bits, with framing from fnIsRtu.
CharFormat fnProtocolFormat(int protocolIndex) {
    switch (protocolIndex) {
    case 0:
        return {false, 7, 0, 2};
    case 1:
        return {false, 7, 2, 1};
    case 2:
        return {false, 7, 1, 1};
    case 3:
        return {false, 8, 0, 2};
    case 4:
        return {false, 8, 2, 1};
    case 5:
        return {false, 8, 1, 1};
    case 6:
        return {true, 8, 0, 2};
    case 7:
        return {true, 8, 2, 1};
    case 8:
        return {true, 8, 1, 1};
    default:
        return {fnIsRtu(protocolIndex), 7, 0, 2};
    }
}

// Indexes 0 to 9 run from 4800 to 4600000 bit/s, 501 is a separate 2000000 entry, and anything
// else falls back to 9600.
std::uint32_t fnBaudRate(int baudIndex) {
    switch (baudIndex) {
    case 0:
        return 4800;
    case 1:
        return 9600;
    case 2:
        return 19200;
    case 3:
        return 38400;
    case 4:
        return 57600;
    case 5:
        return 115200;
    case 6:
        return 460800;
    case 7:
        return 921600;
    case 8:
        return 2300000;
    case 9:
        return 4600000;
    case 501:
        return 2000000;
    default:
        return 9600;
    }
}

// Unlisted indexes, 1 and 501's neighbours alike, take the 35 ms default.
int fnReadTotalConstant(int baudIndex) {
    switch (baudIndex) {
    case 0:
        return 85;
    case 2:
    case 3:
        return 22;
    case 4:
    case 5:
    case 7:
    case 8:
    case 9:
        return 5;
    case 6:
        return 3;
    case 501:
        return 10;
    default:
        return 35;
    }
}

// Reflected CRC-16 with polynomial 0xA001 and start value 0xFFFF, processed bit by bit from the
// low end; n of 0 returns 0xFFFF.
std::uint16_t fnCrc16(const std::uint8_t* p, int n) {
    std::uint16_t crc = 0xFFFF;
    for (int i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int b = 0; b < 8; ++b) {
            const bool out = crc & 1;
            crc >>= 1;
            if (out)
                crc ^= 0xA001;
        }
    }
    return crc;
}

// Two's complement of the byte sum: 01 03 00 10 00 02 sums to 0x16 and gives 0xEA; a sum whose low
// byte is 0 gives 0, since 0x100 truncates to 0.
std::uint8_t fnLrc(const std::uint8_t* p, int n) {
    unsigned sum = 0;
    for (int i = 0; i < n; ++i)
        sum += p[i];
    return static_cast<std::uint8_t>(0x100 - (sum & 0xFF));
}

// Each byte is XORed in and the result shifted right one bit, so the top bit is always 0 after at
// least one byte; one byte 0x01 gives (0xFF ^ 0x01) >> 1 = 0x7F.
std::uint8_t fnEnvelopeFold(const std::uint8_t* p, int n) {
    std::uint8_t a = 0xFF;
    for (int i = 0; i < n; ++i)
        a = static_cast<std::uint8_t>(static_cast<std::uint8_t>(a ^ p[i]) >> 1);
    return a;
}

// Byte sum modulo 256.
std::uint8_t fnEnvelopeSum(const std::uint8_t* p, int n) {
    std::uint8_t s = 0;
    for (int i = 0; i < n; ++i)
        s = static_cast<std::uint8_t>(s + p[i]);
    return s;
}

void fnAppendCrc(QByteArray& frame) {
    const std::uint16_t c =
        fnCrc16(reinterpret_cast<const std::uint8_t*>(frame.constData()), static_cast<int>(frame.size()));
    frame.append(static_cast<char>(c & 0xFF));
    frame.append(static_cast<char>(c >> 8));
}

// Fewer than two bytes cannot hold a CRC and fail.
bool fnCrcOk(const std::uint8_t* p, int n) {
    if (n < 2)
        return false;
    const std::uint16_t c = fnCrc16(p, n - 2);
    return p[n - 2] == (c & 0xFF) && p[n - 1] == (c >> 8);
}

bool fnUploadReplyOk(const std::uint8_t* r, int n, int count) {
    // The length test comes first, so r[1] and r[2] are read only when n is at least 8; for count
    // 4 the reply must be 16 bytes with byte count 11.
    return n == 2 * count + 8 && (r[1] & 0x80) && r[2] == 2 * count + 3 && fnCrcOk(r, n);
}

namespace {

// A refusal is recognised by bit 7 flipped either way, because the header notes that the drive's
// own functions refuse with it cleared and the standard ones with it set.
bool fnSameFunction(std::uint8_t asked, std::uint8_t answered) {
    return answered == asked || answered == (asked ^ 0x80);
}

// A complete echo of 0x06 or 0x10 carries the register and the value or count of its request.
bool fnIsWriteEcho(std::uint8_t fc) {
    return fc == 0x06 || fc == 0x10;
}

} // namespace

bool fnReplyAnswers(const QByteArray& request, const std::uint8_t* r, int n) {
    // Too short to compare: the answer is not rejected here, leaving the verdict to the caller's
    // length and check tests.
    if (n < 2 || request.size() < 2)
        return true;
    const auto* q = reinterpret_cast<const std::uint8_t*>(request.constData());
    const int qn = static_cast<int>(request.size());
    // A request to station 255 accepts a reply from any station.
    if (q[0] != 255 && r[0] != q[0])
        return false;
    if (!fnSameFunction(q[1], r[1]))
        return false;
    // A refusal echoes nothing more.
    if (r[1] != q[1])
        return true;
    if (fnIsWriteEcho(q[1]) && n == 8 && qn >= 6)
        return std::equal(q + 2, q + 6, r + 2);
    // The block functions echo what they answer; only a sound frame is compared (a damaged one
    // is this request's to report). A block read's byte count belongs to another request only
    // when it describes the frame it came in (a count that does not is this reply's fault).
    if (!fnCrcOk(r, n))
        return true;
    // The reply's fifth byte holds the word count, derived from the request's byte count: 95 gives
    // (95 - 3) / 2 = 46 words.
    if (q[1] == 0xF5 && n == 8 && qn >= 6) // area, index, count
        return r[2] == q[3] && r[3] == q[4] && r[4] == q[5] && r[5] == (q[2] - 3) / 2;
    if (q[1] == 0xF6 && n >= 8 && qn >= 7) { // byte count, area, index
        if (r[3] != q[3] || r[4] != q[4] || r[5] != q[5])
            return false;
        // A byte count is held against the request only when it matches the frame length; for 4
        // words, a 16-byte frame must carry 11, whereas a frame whose length disagrees with its
        // own count is not rejected here.
        return !(n == r[2] + 5 && r[2] != 2 * q[6] + 3);
    }
    if (q[1] == 0x03 && n >= 5 && qn >= 6) // byte count
        return !(n == r[2] + 5 && r[2] != 2 * fnGetWord(q + 4));
    return true;
}

// Reads station and function from their hex pairs at characters 1 and 3; text too short or not hex
// there is not rejected.
bool fnAsciiReplyAnswers(const QByteArray& request, const QByteArray& reply) {
    std::uint8_t qst = 0, qfc = 0, st = 0, fc = 0;
    if (!fnAsciiByte(request, 1, qst) || !fnAsciiByte(request, 3, qfc) || !fnAsciiByte(reply, 1, st) ||
        !fnAsciiByte(reply, 3, fc))
        return true;
    if (qst != 255 && st != qst)
        return false;
    if (!fnSameFunction(qfc, fc))
        return false;
    // ":", station, function, register and value or count, LRC, "\r\n".
    if (fc == qfc && fnIsWriteEcho(qfc) && reply.size() == 17 && request.size() >= 13)
        return reply.mid(5, 8).toUpper() == request.mid(5, 8).toUpper();
    return true;
}

std::uint8_t fnFrameStation(const QByteArray& frame) {
    std::uint8_t st = 0;
    // An ASCII frame whose station pair is not hex leaves st at 0.
    if (fnIsAsciiFrame(frame))
        fnAsciiByte(frame, 1, st);
    else if (!frame.isEmpty())
        st = static_cast<std::uint8_t>(frame[0]);
    return st;
}

bool fnIsAsciiFrame(const QByteArray& frame) {
    return !frame.isEmpty() && frame[0] == ':';
}

bool fnRequestShape(const QByteArray& request, CRequestShape& shape) {
    // The reset first leaves echo empty and count 0 for paths that set only part of the shape.
    shape = CRequestShape{};
    shape.ascii = fnIsAsciiFrame(request);
    if (shape.ascii) {
        // ":", station, function, then the fields as hex pairs.
        std::uint16_t n = 0;
        if (!fnAsciiByte(request, 1, shape.station) || !fnAsciiByte(request, 3, shape.function))
            return false;
        switch (shape.function) {
        case 0x03:
            // Register at characters 5 to 8, count at 9 to 12; unreadable hex gives count 0.
            shape.count = fnAsciiWord(request, 9, n) ? n : 0;
            break;
        case 0xF0:
            shape.count = kMaxCfgWords;
            break;
        case 0x06:
        case 0x10: // register and value, or register and count
            shape.count = 1;
            // Uppercased so that echoes compare equal regardless of the hex case each side used.
            shape.echo = request.mid(5, 8).toUpper();
            break;
        default:
            shape.count = 1;
        }
        return true;
    }
    // Four bytes is the shortest RTU request accepted; the word fields below are read only when
    // the frame is long enough to hold them.
    if (request.size() < 4)
        return false;
    const auto* q = reinterpret_cast<const std::uint8_t*>(request.constData());
    const int qn = static_cast<int>(request.size());
    shape.station = q[0];
    shape.function = q[1];
    switch (shape.function) {
    case 0x03:
        shape.count = qn >= 6 ? fnGetWord(q + 4) : 0;
        break;
    case 0x06:
    case 0x10:
        shape.count = qn >= 6 && shape.function == 0x10 ? fnGetWord(q + 4) : 1;
        shape.echo = request.mid(2, 4);
        break;
    case 0x67:
        shape.count = 3;
        break;
    case 0xF0:
        shape.count = kMaxCfgWords;
        break;
    case 0xF5: // byte count, area, index
        // Inverts the byte count that fnRtuDownloadChunk writes as 2n + 3.
        shape.count = (q[2] - 3) / 2;
        shape.echo = request.mid(3, 3);
        break;
    case 0xF6: // area, index, count
        shape.count = qn >= 7 ? q[6] : 0;
        shape.echo = request.mid(3, 3);
        break;
    default:
        shape.count = 1;
    }
    return true;
}

// Station, function, byte count, data and CRC: 2 * count + 5 for a register read, and 37 for 16
// configuration words; a block read adds area and index, so 2 * count + 8.
int fnAnswerLength(std::uint8_t function, int count) {
    switch (function) {
    case 0x03:
        return 2 * count + 5;
    case 0x67:
        return 11;
    case 0xF0:
        return 37;
    case 0xF6:
        return 2 * count + 8;
    default: // 0x06, 0x10, 0xF5
        return 8;
    }
}

int fnAnswerLength(const QByteArray& request) {
    CRequestShape shape;
    if (!fnRequestShape(request, shape))
        return 0;
    // ":", station, function, then the words (byte count first) or the echo, LRC, CR LF.
    if (shape.ascii)
        return shape.function == 0x03 || shape.function == 0xF0 ? 4 * shape.count + 11 : 17;
    return fnAnswerLength(shape.function, shape.count);
}

bool fnIsRefusalFrame(const QByteArray& frame) {
    // Every answer but a refusal is longer (the drive's own functions refuse with bit 7 cleared,
    // the standard ones with it set).
    if (fnIsAsciiFrame(frame))
        return frame.size() == 11 && frame.endsWith("\r\n") && fnAsciiLrcOk(frame);
    // Station, function, exception code and two CRC bytes.
    return frame.size() == 5 && fnCrcOk(reinterpret_cast<const std::uint8_t*>(frame.constData()), 5);
}

bool fnCouldAnswer(const QByteArray& request, const QByteArray& frame) {
    // A frame in the other framing than its request is never its answer.
    if (request.size() < 4 || frame.size() < 4 || fnIsAsciiFrame(request) != fnIsAsciiFrame(frame))
        return false;
    if (fnIsAsciiFrame(request)) {
        std::uint8_t qfc = 0, fc = 0;
        if (!frame.endsWith("\r\n") || !fnAsciiLrcOk(frame) || !fnAsciiByte(request, 3, qfc) ||
            !fnAsciiByte(frame, 3, fc) || !fnAsciiReplyAnswers(request, frame))
            return false;
        // A differing function code is a refusal and must be the 11-character refusal length.
        return fc != qfc ? frame.size() == 11 : frame.size() == fnAnswerLength(request);
    }
    const auto* r = reinterpret_cast<const std::uint8_t*>(frame.constData());
    const int n = static_cast<int>(frame.size());
    if (!fnCrcOk(r, n) || !fnReplyAnswers(request, r, n))
        return false;
    // Here the frame has at least 4 bytes, so fnReplyAnswers makes its full comparison rather than
    // falling back to true.
    return r[1] != static_cast<std::uint8_t>(request[1]) ? n == 5 : n == fnAnswerLength(request);
}

bool fnMayShareAnAnswer(const CRequestShape& a, const CRequestShape& b) {
    if (a.ascii != b.ascii || a.function != b.function)
        return false;
    if (a.station != b.station && a.station != 255 && b.station != 255)
        return false;
    if (a.echo != b.echo)
        return false;
    // Only reads of 0x03 and 0xF6 have an answer length that depends on the count, so for other
    // functions differing counts can still share an answer.
    return a.function == 0x03 || a.function == 0xF6 ? a.count == b.count : true;
}

bool fnMayShareAnAnswer(const QByteArray& a, const QByteArray& b) {
    CRequestShape sa, sb;
    // Bytes that are no request cannot be told apart, so they are not ruled out.
    if (!fnRequestShape(a, sa) || !fnRequestShape(b, sb))
        return true;
    return fnMayShareAnAnswer(sa, sb);
}

QString fnFrameLine(const QByteArray& frame) {
    if (fnIsAsciiFrame(frame))
        return QString::fromLatin1(frame.trimmed());
    return QString::fromLatin1(frame.toHex(' ').toUpper());
}

namespace {

// Fields go high byte first, unlike the CRC appended low byte first.
void fnPutWord(QByteArray& f, std::uint16_t w) {
    f.append(static_cast<char>(w >> 8));
    f.append(static_cast<char>(w & 0xFF));
}

QByteArray fnHead(std::uint8_t st, std::uint8_t fc) {
    QByteArray f;
    f.append(static_cast<char>(st));
    f.append(static_cast<char>(fc));
    return f;
}

// The requests that carry two words after the function code.
QByteArray fnRtuTwoWords(std::uint8_t st, std::uint8_t fc, std::uint16_t first, std::uint16_t second) {
    QByteArray f = fnHead(st, fc);
    fnPutWord(f, first);
    fnPutWord(f, second);
    fnAppendCrc(f);
    return f;
}

// Each field is four characters, '%', '0', width digit, 'X', hence the skip of 3 plus the loop
// step; ":%02X03%04X%04X" with 1, 0x10, 2 gives ":010300100002". Fields beyond the given values
// are copied literally.
QByteArray fnHex(const char* format, std::initializer_list<unsigned> values) {
    QByteArray s(format);
    // Only %02X and %04X fields are used: fill them in order.
    QByteArray out;
    auto v = values.begin();
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 3 < s.size() && v != values.end()) {
            const int width = s[i + 2] - '0';
            out += QByteArray::number(*v++, 16).toUpper().rightJustified(width, '0');
            i += 3;
        } else {
            out += s[i];
        }
    }
    return out;
}

} // namespace

QByteArray fnRtuReadRegs(std::uint8_t st, std::uint16_t reg, std::uint16_t n) {
    return fnRtuTwoWords(st, 0x03, reg, n);
}

QByteArray fnRtuWriteReg(std::uint8_t st, std::uint16_t reg, std::uint16_t value) {
    return fnRtuTwoWords(st, 0x06, reg, value);
}

QByteArray fnRtuWriteRegs(std::uint8_t st, std::uint16_t reg, int n, const std::uint16_t* words) {
    QByteArray f = fnHead(st, 0x10);
    fnPutWord(f, reg);
    fnPutWord(f, static_cast<std::uint16_t>(n));
    // The byte count is one byte, two per word.
    f.append(static_cast<char>(2 * n));
    for (int i = 0; i < n; ++i)
        fnPutWord(f, words[i]);
    fnAppendCrc(f);
    return f;
}

QByteArray fnRtuReadDevId(std::uint8_t st) {
    return fnRtuTwoWords(st, 0x67, 0x0012, 3);
}

QByteArray fnRtuReadCfg(std::uint8_t st, std::uint16_t address) {
    // Asks for 0x0010 words, matching kMaxCfgWords and the 37-byte answer length.
    return fnRtuTwoWords(st, 0xF0, address, 0x0010);
}

QByteArray fnRtuDownloadChunk(std::uint8_t st, std::uint8_t area, std::uint16_t index, int n,
                              const std::uint16_t* words) {
    QByteArray f = fnHead(st, 0xF5);
    // The byte count covers area 1, index 2 and 2 bytes per word, so 2n + 3.
    f.append(static_cast<char>(2 * n + 3));
    f.append(static_cast<char>(area));
    fnPutWord(f, index);
    for (int i = 0; i < n; ++i)
        fnPutWord(f, words[i]);
    fnAppendCrc(f);
    return f;
}

QByteArray fnRtuUploadChunk(std::uint8_t st, std::uint8_t area, std::uint16_t index, std::uint8_t n) {
    QByteArray f = fnHead(st, 0xF6);
    // Fixed byte count 4: area, two index bytes and the word count that follow.
    f.append(static_cast<char>(0x04));
    f.append(static_cast<char>(area));
    fnPutWord(f, index);
    f.append(static_cast<char>(n));
    fnAppendCrc(f);
    return f;
}

void fnAsciiFinish(QByteArray& text) {
    // Expects only ':' followed by hex pairs; the LRC is taken over the decoded bytes, so
    // ":010300100002" gets "EA".
    const QByteArray bytes = QByteArray::fromHex(text.mid(1));
    const std::uint8_t l =
        fnLrc(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<int>(bytes.size()));
    text += QByteArray::number(l, 16).toUpper().rightJustified(2, '0');
    text += "\r\n";
}

QByteArray fnAsciiReadRegs(std::uint8_t st, std::uint16_t reg, std::uint16_t n) {
    QByteArray t = fnHex(":%02X03%04X%04X", {st, reg, n});
    fnAsciiFinish(t);
    return t;
}

QByteArray fnAsciiWriteReg(std::uint8_t st, std::uint16_t reg, std::uint16_t value) {
    QByteArray t = fnHex(":%02X06%04X%04X", {st, reg, value});
    fnAsciiFinish(t);
    return t;
}

QByteArray fnAsciiWriteRegs(std::uint8_t st, std::uint16_t reg, int n, const std::uint16_t* words) {
    // Count and byte count are written as given, so the caller keeps n within what the one-byte
    // byte count can hold.
    QByteArray t =
        fnHex(":%02X10%04X%04X%02X", {st, reg, static_cast<unsigned>(n), static_cast<unsigned>(2 * n)});
    for (int i = 0; i < n; ++i)
        t += fnHex("%04X", {words[i]});
    fnAsciiFinish(t);
    return t;
}

QByteArray fnAsciiReadCfg(std::uint8_t st, std::uint16_t address) {
    QByteArray t = fnHex(":%02XF0%04X0010", {st, address});
    fnAsciiFinish(t);
    return t;
}

namespace {
int fnHexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}
} // namespace

bool fnAsciiWord(const QByteArray& text, int pos, std::uint16_t& value) {
    // The bounds test keeps the read inside text; both hex cases are accepted, which lets replies
    // be compared whatever case the drive sends.
    if (pos < 0 || pos + 4 > text.size())
        return false;
    unsigned v = 0;
    for (int i = 0; i < 4; ++i) {
        const int d = fnHexValue(text[pos + i]);
        if (d < 0)
            return false;
        v = v * 16 + static_cast<unsigned>(d);
    }
    value = static_cast<std::uint16_t>(v);
    return true;
}

bool fnAsciiByte(const QByteArray& text, int pos, std::uint8_t& value) {
    if (pos < 0 || pos + 2 > text.size())
        return false;
    const int hi = fnHexValue(text[pos]);
    const int lo = fnHexValue(text[pos + 1]);
    if (hi < 0 || lo < 0)
        return false;
    value = static_cast<std::uint8_t>(hi * 16 + lo);
    return true;
}

bool fnAsciiLrcOk(const QByteArray& reply) {
    const int n = static_cast<int>(reply.size());
    // The length must be ':' plus pairs plus LRC plus two closing characters, so n - 5 is even; a
    // refusal of 11 passes with three pairs. The closing characters themselves are not checked
    // here: callers test endsWith("\r\n").
    if (n < 5 || reply[0] != ':' || (n - 5) % 2 != 0)
        return false;
    unsigned sum = 0;
    // Sums every pair before the LRC, which starts four characters from the end.
    for (int i = 1; i < n - 4; i += 2) {
        std::uint8_t b = 0;
        if (!fnAsciiByte(reply, i, b))
            return false;
        sum += b;
    }
    std::uint8_t got = 0;
    if (!fnAsciiByte(reply, n - 4, got))
        return false;
    return static_cast<std::uint8_t>(0x100 - (sum & 0xFF)) == got;
}

QString fnTransferLog(const QString& failure, const QByteArray& request, const QByteArray& reply,
                      bool ascii) {
    // RTU bytes each end with a space, the last one too; ASCII text shows CR and LF as "\CR" and
    // "\LF" so a log line stays on one line.
    auto fmt = [ascii](const QByteArray& bytes) {
        QString s;
        if (ascii) {
            for (char c : bytes) {
                if (c == '\r')
                    s += QStringLiteral("\\CR");
                else if (c == '\n')
                    s += QStringLiteral("\\LF");
                else
                    s += QLatin1Char(c);
            }
        } else {
            for (char c : bytes)
                s += QStringLiteral("%1 ")
                         .arg(static_cast<std::uint8_t>(c), 2, 16, QLatin1Char('0'))
                         .toUpper();
        }
        return s;
    };
    QString log;
    if (!failure.isEmpty())
        log += failure + QLatin1Char('\n');
    log += QStringLiteral("CMD : ") + fmt(request) + QLatin1Char('\n');
    log += QStringLiteral("IN  : ") + fmt(reply) + QLatin1Char('\n');
    return log;
}

} // namespace frames
