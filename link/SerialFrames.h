#pragma once

// The wire format of the drive link: character formats and bit rates by index, Modbus RTU and
// ASCII framing with CRC-16 and LRC, the reply envelopes of connector CN4 and of the Q7 model,
// the failure texts and the transfer log.

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace frames {

struct CharFormat {
    bool rtu = false;
    int dataBits = 7;
    // 0 none, 1 odd, 2 even
    int parity = 0;
    int stopBits = 2;
};

// Protocol index -> framing and character format (indexes 6 and above are RTU framing).
CharFormat fnProtocolFormat(int protocolIndex);
inline bool fnIsRtu(int protocolIndex) {
    return protocolIndex >= 6;
}
// Baud index -> bit rate (9600 for an unknown index). Index 8 is 2,300,000 bit/s, the rate the
// link settings name ("2.3M"), half of index 9.
std::uint32_t fnBaudRate(int baudIndex);
// Read total time-out of the port by baud index, in ms.
int fnReadTotalConstant(int baudIndex);

constexpr int kAreaSize = 100;
constexpr int kMaxReadRegs = 10;
constexpr int kMaxCfgWords = 16;
constexpr int kBlockFrameWords = 5;
// Largest words of one chunk that fit the request and reply areas.
constexpr int kMaxChunkWords = 46;

std::uint16_t fnCrc16(const std::uint8_t* p, int n);
std::uint8_t fnLrc(const std::uint8_t* p, int n);
// Check bytes of a CN4 envelope over type and data.
std::uint8_t fnEnvelopeFold(const std::uint8_t* p, int n);
std::uint8_t fnEnvelopeSum(const std::uint8_t* p, int n);

// Appends the CRC-16, low byte first.
void fnAppendCrc(QByteArray& frame);
// The CRC over all bytes but the last two equals the last two, low byte first.
bool fnCrcOk(const std::uint8_t* p, int n);

// A block-read reply (0xF6, bit 7 set) of exactly count words: the byte count 2 * count + 3
// describes the n bytes received, and the CRC is sound.
bool fnUploadReplyOk(const std::uint8_t* r, int n, int count);

// Whether the n reply bytes can be the answer to the RTU request: the same station (any station
// may answer the wildcard 255), the same function code or its refusal (bit 7 flipped), and
// everything the reply echoes: the register and value or count of a register write, the area,
// index and count of a block write's acknowledgement, the area, index and byte count of a block
// read, the byte count of a register read (the echoes of a damaged frame are not compared: it
// is this request's to report). Fewer than two bytes are left to the checks of the request.
bool fnReplyAnswers(const QByteArray& request, const std::uint8_t* r, int n);
// The same for an ASCII request and reply text.
bool fnAsciiReplyAnswers(const QByteArray& request, const QByteArray& reply);

// What tells the answers of requests apart: the station, the function, the words asked or sent
// (and for the functions that echo them, the register and value, or the area and index).
struct CRequestShape {
    bool ascii = false;
    std::uint8_t station = 0;
    std::uint8_t function = 0;
    int count = 0;
    // The bytes the answer echoes (register and value or count of a write, area and index of a
    // block function); empty for the functions whose answer echoes nothing.
    QByteArray echo;
};
// The shape of a request in either framing; false for bytes that are no request.
bool fnRequestShape(const QByteArray& request, CRequestShape& shape);
bool fnIsAsciiFrame(const QByteArray& frame);
// The station of a request or an answer, in either framing (0 for too few bytes).
std::uint8_t fnFrameStation(const QByteArray& frame);
// The length of the whole RTU frame that answers a request of the function and count (its
// refusal has 5 bytes).
int fnAnswerLength(std::uint8_t function, int count);
// The length of the whole frame that answers the request, in its framing; 0 for no request.
int fnAnswerLength(const QByteArray& request);
// Whether the whole frame is a sound refusal (RTU: 5 bytes; ASCII: 11 characters).
bool fnIsRefusalFrame(const QByteArray& frame);
// Whether the whole frame could be the answer to the request: sound, of the request's station
// (any station for the wildcard 255), function and echoes, and of the length its answer has; or
// its refusal.
bool fnCouldAnswer(const QByteArray& request, const QByteArray& frame);
// Whether two requests could be given one and the same answer that is not a refusal: the same
// station (or the wildcard), function and echoes; reads only of as many words. Refusals name no
// request: a refusal could answer any request of its station and function.
bool fnMayShareAnAnswer(const QByteArray& a, const QByteArray& b);
bool fnMayShareAnAnswer(const CRequestShape& a, const CRequestShape& b);
// A frame as a log line: hex bytes, or the ASCII text.
QString fnFrameLine(const QByteArray& frame);

// The big-endian words of a reply, from p on.
inline std::uint16_t fnGetWord(const std::uint8_t* p) {
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}
inline void fnGetWords(const std::uint8_t* p, int count, std::uint16_t* words) {
    for (int i = 0; i < count; ++i)
        words[i] = fnGetWord(p + 2 * i);
}

// RTU requests (CRC appended).
QByteArray fnRtuReadRegs(std::uint8_t st, std::uint16_t reg, std::uint16_t n);
QByteArray fnRtuWriteReg(std::uint8_t st, std::uint16_t reg, std::uint16_t value);
QByteArray fnRtuWriteRegs(std::uint8_t st, std::uint16_t reg, int n, const std::uint16_t* words);
QByteArray fnRtuReadDevId(std::uint8_t st);
QByteArray fnRtuReadCfg(std::uint8_t st, std::uint16_t address);
QByteArray fnRtuDownloadChunk(std::uint8_t st, std::uint8_t area, std::uint16_t index, int n,
                              const std::uint16_t* words);
QByteArray fnRtuUploadChunk(std::uint8_t st, std::uint8_t area, std::uint16_t index, std::uint8_t n);

// ASCII requests: ":" + the fields as hex text + LRC + "\r\n".
QByteArray fnAsciiReadRegs(std::uint8_t st, std::uint16_t reg, std::uint16_t n);
QByteArray fnAsciiWriteReg(std::uint8_t st, std::uint16_t reg, std::uint16_t value);
QByteArray fnAsciiWriteRegs(std::uint8_t st, std::uint16_t reg, int n, const std::uint16_t* words);
QByteArray fnAsciiReadCfg(std::uint8_t st, std::uint16_t address);
// Appends the LRC over the hex pairs after ":" and "\r\n".
void fnAsciiFinish(QByteArray& text);
// The LRC over the pairs between ":" and the last four characters equals the two characters
// before "\r\n".
bool fnAsciiLrcOk(const QByteArray& reply);
// Value of the four hex digits at pos ("%hX"); false when they are not hex digits.
bool fnAsciiWord(const QByteArray& text, int pos, std::uint16_t& value);
bool fnAsciiByte(const QByteArray& text, int pos, std::uint8_t& value);

// The transfer log: [failure text "\n"] "CMD : " request "\n" "IN  : " reply "\n". Bytes as
// "%02X "; ASCII frames as their text with "\CR" and "\LF".
QString fnTransferLog(const QString& failure, const QByteArray& request, const QByteArray& reply, bool ascii);

// Failure texts.
namespace text {
inline const char* const kReadExceeds = "Read Exceeds MAX Data no. !";
inline const char* const kCfgExceeds = "Read CFG Exceeds MAX no. !";
inline const char* const kSendFailed = " Comm port Sending Failed !";
inline const char* const kReadError = "Comm port read Error !";
inline const char* const kDevIdNoReply = " 2215016 !";
inline const char* const kCfgNoReply = " Read_CFG_RTU Read Fail !";
inline const char* const kLengthError = "Read Data Length Error !";
inline const char* const kLengthErrorN = "Read Data Length Error ! %1";
inline const char* const kNotSupported = "Cmd Parameter Err ! Not Supported !";
inline const char* const kNotSupportedNormal = "Cmd Parameter Err ! Not Supported ";
inline const char* const kDataLength = "Data Length Error !";
inline const char* const kCfgError5 = "Read_CFG_RTU error 5 !";
inline const char* const kCfgLength = "Read_CFG_RTU Data Length error!";
inline const char* const kPassword = "Password Err ! Parameter is write Protected !";
inline const char* const kDownloadNotSupported = "Download Err ! Not Supported !";
inline const char* const kUploadNotSupported = "Upload Err ! Not Supported !";
inline const char* const kUploadLength = "Upload Err ! Data Length Error !";
inline const char* const kDataNo = "Read Data no. Error !";
inline const char* const kCfgDataNo = "Read_CFG_RTU Data No error!";
inline const char* const kCrc = "Read CRC Check Error !";
inline const char* const kCfgCrc = "Read_CFG_RTU CRC error!";
inline const char* const kNoResponse = "Comm port no response !";
inline const char* const kStx = "Read STX Error !";
inline const char* const kLrc = "Read LRC Check Error !";
inline const char* const kSendingError = "Comm port Sending Error !";
inline const char* const kReadLengthZero = "dwReadLength == 0 !";
inline const char* const kReadLengthZeroCfg = "dwReadLength == 0";
inline const char* const kReadDataNumber = "Read Data number Error !";
inline const char* const kAlreadyOpen = "Com port already opened !";
inline const char* const kOpenFailed = "Com port open Failed !";
inline const char* const kDcbSet = "DCB Set Error ! Code = %1";
inline const char* const kDcbError = "DCB Error !";
inline const char* const kAutoDetectFailed = "Auto Detection Baud/Protocol Failed !";
inline const char* const kAsciiBlock = "Block transfer needs RTU framing: not available in ASCII framing !";
} // namespace text

// The failure text as the user reads it: the language tables' words for one of the texts above
// (the text itself for any other).
QString fnFailureText(const char* text);

} // namespace frames
