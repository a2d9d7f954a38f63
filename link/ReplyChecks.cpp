/*
 * Checks an RTU reply against the rule of its function code and its way of reading, and yields the
 * failure text of the first test that holds. fnRule picks the row from kRules, whose steps run in
 * order until END; fnHolds decides one step, and fnCheck picks the step's first or second text and
 * fills "%1" with the received length. fnIsException and fnExpectedLength serve both the steps and
 * other callers.
 */
#include "link/ReplyChecks.h"

#include "link/SerialFrames.h"

using namespace frames;

namespace replies {

namespace {

// Steps, ways and rows in the order of the function codes.
const CRule kRules[] = {
    {0x03,
     {{{{EXCEPTION, text::kNotSupported},
        {LENGTH_NOT, text::kLengthError},
        {REFUSED, text::kNotSupported},
        {COUNT_WORDS_NOT, text::kDataNo},
        {CRC, text::kCrc}},
       text::kReadError},
      {{{NOTHING, text::kReadLengthZero},
        {EXCEPTION, text::kNotSupportedNormal},
        {REFUSED, text::kNotSupportedNormal},
        {COUNT_WORDS_NOT, text::kDataNo},
        {CRC, text::kCrc},
        {LENGTH_NOT, text::kLengthError}},
       text::kReadError,
       true}}},
    {0x06,
     {{{{EXCEPTION, text::kNotSupported, text::kPassword},
        {LENGTH_NOT, text::kLengthErrorN},
        {REFUSED_CODE, text::kNotSupported, text::kPassword},
        {CRC, text::kCrc}},
       text::kReadError},
      {{{NOTHING, text::kReadLengthZero},
        {EXCEPTION, text::kNotSupported, text::kPassword},
        {REFUSED_CODE, text::kNotSupported, text::kPassword},
        {CRC, text::kCrc}},
       text::kReadError,
       false,
       false,
       0,
       0,
       true}}},
    {0x10,
     {{{{EXCEPTION, text::kNotSupported},
        {LENGTH_NOT, text::kLengthError},
        {REFUSED, text::kNotSupported},
        {CRC, text::kCrc}},
       text::kReadError,
       false,
       false,
       1},
      // A sound frame that is not the 8-byte echo is a refusal (an exception reply), not a
      // success.
      {{{NOTHING, text::kReadLengthZero},
        {EXCEPTION, text::kNotSupported},
        {CRC, text::kCrc},
        {REFUSED_OR_LENGTH, text::kNotSupported, text::kLengthError}},
       text::kReadError,
       true,
       false,
       1}}},
    {0x67,
     {{{{EXCEPTION, text::kNotSupported},
        {REFUSED_OR_LENGTH, text::kNotSupported, text::kDataLength},
        {COUNT_NOT, text::kDataNo, nullptr, 6},
        {CRC, text::kCrc}},
       text::kDevIdNoReply,
       true},
      {{{NOTHING, text::kReadLengthZero},
        {EXCEPTION, text::kNotSupported},
        {REFUSED_OR_LENGTH, text::kNotSupported, text::kDataLength},
        {COUNT_NOT, text::kDataNo, nullptr, 6},
        {CRC, text::kCrc}},
       text::kReadError,
       true}}},
    {0xF0,
     {{{{EXCEPTION, text::kCfgError5},
        {LENGTH_IS_5, text::kCfgError5},
        {LENGTH_NOT, text::kCfgLength},
        {COUNT_WORDS_NOT, text::kCfgDataNo, nullptr, 16},
        {CRC, text::kCfgCrc}},
       text::kCfgNoReply,
       true},
      // The configuration read's refusal keeps its own text in both ways.
      {{{NOTHING, text::kReadLengthZeroCfg},
        {EXCEPTION, text::kCfgError5},
        {LENGTH_NOT, text::kReadDataNumber},
        {COUNT_WORDS_NOT, text::kCfgDataNo, nullptr, 16},
        {CRC, text::kCfgCrc}},
       text::kReadError,
       true,
       false,
       0,
       21}}},
    // A failed block transfer says what failed and shows the request it failed on (the
    // transfer log), on both ways: the text of an earlier exchange would name the wrong one.
    {0xF5,
     {{{{EXCEPTION, text::kDownloadNotSupported},
        {LENGTH_NOT, text::kLengthError},
        {NOT_REFUSED, text::kDownloadNotSupported},
        {CRC, text::kCrc}},
       text::kReadError,
       false,
       false,
       2},
      {{{NOTHING, text::kReadLengthZero},
        {EXCEPTION, text::kDownloadNotSupported},
        {LENGTH_NOT, text::kLengthError},
        {CRC, text::kCrc},
        {NOT_REFUSED, text::kDownloadNotSupported}},
       text::kReadError,
       true,
       false,
       1}}},
    {0xF6,
     {{{{EXCEPTION, text::kUploadNotSupported},
        {BLOCK_LENGTH_NOT, text::kLengthError},
        {NOT_REFUSED, text::kUploadNotSupported},
        {BLOCK_COUNT_BAD, text::kUploadLength},
        {CRC, text::kCrc},
        {BLOCK_READ, text::kUploadLength}},
       text::kReadError,
       false,
       false,
       1},
      {{{NOTHING, text::kReadLengthZero},
        {EXCEPTION, text::kUploadNotSupported},
        {BLOCK_LENGTH_NOT, text::kLengthError},
        {NOT_REFUSED, text::kUploadNotSupported},
        {BLOCK_COUNT_BAD, text::kUploadLength},
        {CRC, text::kCrc},
        {BLOCK_READ, text::kUploadLength}},
       text::kReadError,
       true,
       false,
       1}}},
};

// Tells whether the step's failure condition holds for the n bytes r of a reply to a request of
// count words.
bool fnHolds(const CStep& s, std::uint8_t function, const std::uint8_t* r, int n, int count) {
    switch (s.test) {
    case END:
        return false;
    case NOTHING:
        return n == 0;
    case EXCEPTION:
        return fnIsException(function, r, n);
    case LENGTH_NOT:
        return n != fnExpectedLength(function, count);
    case LENGTH_IS_5:
        return n == 5;
    case REFUSED:
    case REFUSED_CODE:
        // REFUSED needs two bytes and REFUSED_CODE three, so that fnCheck can read the exception
        // code r[2].
        return n >= (s.test == REFUSED ? 2 : 3) && (r[1] & 0x80);
    case REFUSED_OR_LENGTH:
        // Holds on length alone; whether the reply is a refusal only picks the text in fnCheck.
        return n != fnExpectedLength(function, count);
    case NOT_REFUSED:
        return !(r[1] & 0x80);
    case COUNT_WORDS_NOT:
        // The byte count halved is compared with the fixed word count, or with count when it is 0:
        // the 0xF0 row's 16 expects a byte count of 32.
        return n < 3 || r[2] / 2 != (s.value ? s.value : count);
    case COUNT_NOT:
        // The 0x67 row's 6 expects a byte count of exactly 6.
        return n < 3 || r[2] != s.value;
    case CRC:
        return !fnCrcOk(r, n);
    case BLOCK_LENGTH_NOT:
        // A 5-byte refusal passes here so that later steps can judge it.
        return n != fnExpectedLength(function, count) && n != 5;
    case BLOCK_COUNT_BAD:
        // Byte counts 4 and 6 fail; 5 and 7 pass.
        return n < 3 || r[2] % 2 == 0 || r[2] < 5;
    case BLOCK_READ:
        return !fnUploadReplyOk(r, n, count);
    }
    // Any value outside the enumeration never fails a reply.
    return false;
}

} // namespace

// Linear search; a code with no row gets the first row (0x03).
const CRule& fnRule(std::uint8_t function) {
    for (const CRule& r : kRules) {
        if (r.function == function)
            return r;
    }
    return kRules[0];
}

bool fnIsException(std::uint8_t function, const std::uint8_t* r, int n) {
    // The XOR flips bit 7: 0x03 expects 0x83 and 0xF0 expects 0x70, in exactly 5 bytes with a
    // sound CRC.
    return n == 5 && r[1] == (function ^ 0x80) && fnCrcOk(r, n);
}

int fnExpectedLength(std::uint8_t function, int count) {
    return frames::fnAnswerLength(function, count);
}

bool fnCheck(const CWayRule& rule, std::uint8_t function, const QByteArray& reply, int count,
             QString& failure) {
    const auto* r = reinterpret_cast<const std::uint8_t*>(reply.constData());
    const int n = static_cast<int>(reply.size());
    // Steps run in table order and the first one that holds decides; END, or the end of the eight
    // slots, means the reply is sound.
    for (const CStep& s : rule.steps) {
        if (s.test == END)
            break;
        if (!fnHolds(s, function, r, n, count))
            continue;
        const char* text = s.text;
        // Exception code 0x28 selects the second text for a REFUSED_CODE step, and for an
        // EXCEPTION step that has one; in the 0x06 row that is text::kPassword.
        if ((s.test == REFUSED_CODE || (s.test == EXCEPTION && s.other)) && r[2] == 0x28)
            text = s.other;
        else if (s.test == REFUSED_OR_LENGTH && !(n >= 2 && (r[1] & 0x80)))
            text = s.other;
        failure = frames::fnFailureText(text);
        // "%1" takes the number of bytes received.
        if (failure.contains(QLatin1String("%1")))
            failure = failure.arg(n);
        return false;
    }
    // A sound reply leaves the failure text empty.
    failure.clear();
    return true;
}

} // namespace replies
