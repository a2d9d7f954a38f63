#pragma once

// The checks of the RTU replies, one table row per function code with the texts of each way a
// link reads its replies: out of an envelope (connectors CN4 and the Q7 model) or straight from
// the port (connector CN3). Both ways check the same things, but
// the drive's tools grew them apart: the order of the steps and several texts differ, and so do
// what a failure leaves behind (a purge, a transfer log, the last error untouched).

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace replies {

enum E_WAY { ENVELOPE = 0, PLAIN = 1 };

// One step of a check: when the test holds, the reply fails with the text.
enum E_TEST : std::uint8_t {
    END,
    NOTHING, // no byte came
    // A refusal: the 5 bytes of an exception reply (the function code with bit 7 flipped, the
    // exception code) with a sound CRC. Exception code 0x28 gives the second text when there is
    // one. Checked before any length: a refusal is never a reply of the wrong length.
    EXCEPTION,
    LENGTH_NOT,        // not the expected length; "%1" in the text takes the length received
    LENGTH_IS_5,       // the 5 bytes of a refusal
    REFUSED,           // function byte with bit 7 set (two bytes at least)
    REFUSED_CODE,      // as REFUSED; exception code 0x28 gives the second text (three bytes at least)
    REFUSED_OR_LENGTH, // not the expected length: the first text for a refusal, else the second
    NOT_REFUSED,       // function byte without bit 7 (the block write's answer has it)
    COUNT_WORDS_NOT,   // byte count / 2 not the words asked for (or no byte count at all)
    COUNT_NOT,         // byte count not the given value (or no byte count at all)
    CRC,               // CRC-16 mismatch
    BLOCK_LENGTH_NOT,  // not the expected length, nor the 5 bytes of a refusal
    BLOCK_COUNT_BAD,   // a block read's byte count even or below 5 (or none at all)
    BLOCK_READ,        // not a block read reply of exactly the words asked for (fnUploadReplyOk)
};

struct CStep {
    E_TEST test = END;
    const char* text = nullptr;
    const char* other = nullptr;
    int value = 0; // COUNT_NOT: the byte count; COUNT_WORDS_NOT: a fixed word count (0: the count asked for)
};

// What one way does with one function code.
struct CWayRule {
    CStep steps[8];
    // The text when no reply came within the reply wait (envelope) or the port reported a read
    // error (plain).
    const char* noReplyText = nullptr;
    bool purgeOnFailure = false;
    // A failure leaves the last error as it was.
    bool keepLastError = false;
    // The transfer log: 0 none, 1 after a failure, 2 after every exchange.
    int log = 0;
    // The plain exchange: reads in all (0: one more than the read repeats).
    int reads = 0;
    // The plain exchange: a write that sent some but fewer than all bytes fails without a text.
    bool silentShortWrite = false;
};

struct CRule {
    std::uint8_t function = 0;
    CWayRule way[2];
};

// The row of a function code (0x03, 0x06, 0x10, 0x67, 0xF0, 0xF5, 0xF6).
const CRule& fnRule(std::uint8_t function);

// Length of the complete reply to a request of count words.
int fnExpectedLength(std::uint8_t function, int count);

// The n bytes are an exception reply to the function: 5 bytes, the function code with bit 7
// flipped (the drive's own functions, whose codes carry bit 7, clear it), a sound CRC.
bool fnIsException(std::uint8_t function, const std::uint8_t* r, int n);

// Runs the steps over the reply of a request of count words: true when it is sound, otherwise
// false with the failure text (empty for a way that keeps the last error).
bool fnCheck(const CWayRule& rule, std::uint8_t function, const QByteArray& reply, int count,
             QString& failure);

} // namespace replies
