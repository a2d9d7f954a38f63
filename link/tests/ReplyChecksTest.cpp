// The reply table: each function's checks in each way a link reads replies, with their texts.

#include "link/ReplyChecks.h"
#include "link/SerialFrames.h"
#include "foundation/tests/RecordingUi.h"

#include <gtest/gtest.h>

using namespace replies;

namespace {

// The frame of the hex text with its CRC appended.
QByteArray fnFrame(const char* hex) {
    QByteArray f = QByteArray::fromHex(hex);
    frames::fnAppendCrc(f);
    return f;
}

} // namespace

// The failure texts the user reads are the language tables': a table that answers each id with
// "<id>" shows which id each failure takes (the length received is not added to a text that has
// no place for it).
TEST(ReplyChecks, FailureTextsAreTheLanguageTablesTexts) {
    struct Case {
        const char* name;
        std::uint8_t function;
        E_WAY way;
        QByteArray reply;
        int count;
        const char* text;
    } cases[] = {
        {"read refused", 0x03, ENVELOPE, fnFrame("018302"), 2, "<62807>"},
        {"read refused (plain)", 0x03, PLAIN, fnFrame("018302"), 2, "<62808>"},
        {"read, nothing (plain)", 0x03, PLAIN, QByteArray(), 2, "<62824>"},
        {"read of a bad check", 0x03, ENVELOPE, QByteArray::fromHex("010304000100020000"), 2, "<62818>"},
        {"write refused, protected", 0x06, ENVELOPE, fnFrame("018628"), 1, "<62812>"},
        {"write cut short", 0x06, ENVELOPE, fnFrame("01060001"), 1, "<62806>"},
        {"write refused, protected (plain)", 0x06, PLAIN, fnFrame("018628"), 1, "<62812>"},
        {"write refused (plain)", 0x06, PLAIN, fnFrame("018602"), 1, "<62807>"},
        {"identity of a wrong length", 0x67, ENVELOPE, fnFrame("0167060003"), 3, "<62809>"},
        {"configuration refused", 0xF0, ENVELOPE, fnFrame("017002"), 16, "<62810>"},
        {"configuration refused (plain)", 0xF0, PLAIN, fnFrame("017002"), 16, "<62810>"},
        {"configuration cut short (plain)", 0xF0, PLAIN, fnFrame("01F020000100"), 16, "<62826>"},
        {"configuration, nothing (plain)", 0xF0, PLAIN, QByteArray(), 16, "<62825>"},
        {"block write answered without bit 7", 0xF5, ENVELOPE, fnFrame("01750100000A"), 5, "<62813>"},
        {"block read refused", 0xF6, ENVELOPE, fnFrame("017602"), 2, "<62814>"},
        {"block read with an even byte count", 0xF6, PLAIN, fnFrame("01F6060100050001000A"), 2, "<62815>"},
    };
    CNumberedUi ui;
    IUiServices* prev = fnSetUiServices(&ui);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString failure;
        EXPECT_FALSE(fnCheck(fnRule(c.function).way[c.way], c.function, c.reply, c.count, failure));
        EXPECT_EQ(failure, QString::fromLatin1(c.text));
    }
    // The texts of the link itself, and one that is no failure text of the link.
    EXPECT_EQ(frames::fnFailureText(frames::text::kNoResponse), QStringLiteral("<62820>"));
    EXPECT_EQ(frames::fnFailureText(frames::text::kOpenFailed), QStringLiteral("<62828>"));
    EXPECT_EQ(frames::fnFailureText(frames::text::kAutoDetectFailed), QStringLiteral("<62831>"));
    EXPECT_EQ(frames::fnFailureText(frames::text::kDevIdNoReply), QStringLiteral(" 2215016 !"));
    fnSetUiServices(prev);
    // Without a table the words are the built-in ones, the length received in its place.
    QString failure;
    fnCheck(fnRule(0x06).way[ENVELOPE], 0x06, fnFrame("01060001"), 1, failure);
    EXPECT_EQ(failure, QStringLiteral("Read Data Length Error ! 6"));
}

// A refusal (an exception reply with a sound CRC) is named as one in both ways, whatever the
// function: its length is not the reply's that was asked for, yet it is no length error.
TEST(ReplyChecks, ARefusalIsNamedOnEveryFunction) {
    struct Case {
        std::uint8_t function;
        const char* refusal; // the function code with bit 7 flipped
        int count;
        const char* text[2]; // envelope, plain
    } cases[] = {
        {0x03, "83", 2, {"Cmd Parameter Err ! Not Supported !", "Cmd Parameter Err ! Not Supported "}},
        {0x06, "86", 1, {"Cmd Parameter Err ! Not Supported !", "Cmd Parameter Err ! Not Supported !"}},
        {0x10, "90", 2, {"Cmd Parameter Err ! Not Supported !", "Cmd Parameter Err ! Not Supported !"}},
        {0x67, "E7", 3, {"Cmd Parameter Err ! Not Supported !", "Cmd Parameter Err ! Not Supported !"}},
        {0xF0, "70", 16, {"Read_CFG_RTU error 5 !", "Read_CFG_RTU error 5 !"}},
        {0xF5, "75", 5, {"Download Err ! Not Supported !", "Download Err ! Not Supported !"}},
        {0xF6, "76", 2, {"Upload Err ! Not Supported !", "Upload Err ! Not Supported !"}},
    };
    for (const Case& c : cases) {
        for (const E_WAY way : {ENVELOPE, PLAIN}) {
            SCOPED_TRACE(std::to_string(c.function) + (way == PLAIN ? " plain" : " envelope"));
            const QByteArray refusal = fnFrame((QByteArray("01") + c.refusal + "04").constData());
            QString failure;
            EXPECT_FALSE(fnCheck(fnRule(c.function).way[way], c.function, refusal, c.count, failure));
            EXPECT_EQ(failure, QString::fromLatin1(c.text[way]));
            // The exception code of a write-protected parameter on a write of one register.
            if (c.function == 0x06) {
                fnCheck(fnRule(c.function).way[way], c.function, fnFrame("018628"), c.count, failure);
                EXPECT_EQ(failure, QStringLiteral("Password Err ! Parameter is write Protected !"));
            }
        }
    }
}

TEST(ReplyChecks, TextsOfEachWay) {
    struct Case {
        const char* name;
        std::uint8_t function;
        E_WAY way;
        QByteArray reply;
        int count;
        const char* text; // null: sound; empty: fails without a text
    } cases[] = {
        {"read, sound", 0x03, ENVELOPE, fnFrame("01030400010002"), 2, nullptr},
        {"read, sound (plain)", 0x03, PLAIN, fnFrame("01030400010002"), 2, nullptr},
        {"read cut short", 0x03, ENVELOPE, fnFrame("0103040001"), 2, "Read Data Length Error !"},
        {"read cut short (plain)", 0x03, PLAIN, fnFrame("0103040001"), 2, "Read Data Length Error !"},
        {"read refused (plain)", 0x03, PLAIN, fnFrame("018302"), 2, "Cmd Parameter Err ! Not Supported "},
        {"read, nothing (plain)", 0x03, PLAIN, QByteArray(), 2, "dwReadLength == 0 !"},
        {"write cut short to 5 bytes", 0x06, ENVELOPE, fnFrame("010600"), 1, "Read Data Length Error ! 5"},
        {"write refused with a bad CRC", 0x06, ENVELOPE, QByteArray::fromHex("0186040000"), 1,
         "Read Data Length Error ! 5"},
        {"write refused, protected (plain)", 0x06, PLAIN, fnFrame("018628"), 1,
         "Password Err ! Parameter is write Protected !"},
        {"write refused (plain)", 0x06, PLAIN, fnFrame("018602"), 1, "Cmd Parameter Err ! Not Supported !"},
        {"write of registers refused (plain)", 0x10, PLAIN, fnFrame("019002"), 2,
         "Cmd Parameter Err ! Not Supported !"},
        {"write of registers, a short sound frame (plain)", 0x10, PLAIN, fnFrame("01100040"), 2,
         "Read Data Length Error !"},
        {"identity refused (plain)", 0x67, PLAIN, fnFrame("01E701"), 3,
         "Cmd Parameter Err ! Not Supported !"},
        {"identity of a wrong length", 0x67, ENVELOPE, fnFrame("0167060003"), 3, "Data Length Error !"},
        {"configuration refused", 0xF0, ENVELOPE, fnFrame("017002"), 16, "Read_CFG_RTU error 5 !"},
        {"configuration cut short (plain)", 0xF0, PLAIN, fnFrame("01F020000100"), 16,
         "Read Data number Error !"},
        {"configuration, nothing (plain)", 0xF0, PLAIN, QByteArray(), 16, "dwReadLength == 0"},
        {"block write answered without bit 7", 0xF5, ENVELOPE, fnFrame("01750100000A"), 5,
         "Download Err ! Not Supported !"},
        {"block write, sound", 0xF5, PLAIN, fnFrame("01F50100000A"), 5, nullptr},
        {"block write cut short (plain)", 0xF5, PLAIN, fnFrame("01F50100"), 5, "Read Data Length Error !"},
        {"block write, nothing (plain)", 0xF5, PLAIN, QByteArray(), 5, "dwReadLength == 0 !"},
        {"block read, sound", 0xF6, ENVELOPE, fnFrame("01F6070100050001000A"), 2, nullptr},
        {"block read refused", 0xF6, ENVELOPE, fnFrame("017602"), 2, "Upload Err ! Not Supported !"},
        {"block read of another length", 0xF6, PLAIN, fnFrame("01F605010005000A"), 2,
         "Read Data Length Error !"},
        {"block read with an even byte count", 0xF6, PLAIN, fnFrame("01F6060100050001000A"), 2,
         "Upload Err ! Data Length Error !"},
        {"block read promising more words", 0xF6, ENVELOPE, fnFrame("01F6090100050001000A"), 2,
         "Upload Err ! Data Length Error !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CWayRule& rule = fnRule(c.function).way[c.way];
        QString failure = QStringLiteral("unset");
        const bool sound = fnCheck(rule, c.function, c.reply, c.count, failure);
        EXPECT_EQ(sound, c.text == nullptr);
        EXPECT_EQ(failure, c.text ? QString::fromLatin1(c.text) : QString());
    }
    // What a failure leaves behind: a failed block transfer names itself in its transfer log.
    for (const E_WAY way : {ENVELOPE, PLAIN}) {
        EXPECT_FALSE(fnRule(0xF6).way[way].keepLastError);
        EXPECT_FALSE(fnRule(0xF5).way[way].keepLastError);
        EXPECT_EQ(fnRule(0xF6).way[way].log, 1);
    }
    EXPECT_EQ(fnRule(0xF5).way[PLAIN].log, 1);
    EXPECT_EQ(fnRule(0xF5).way[ENVELOPE].log, 2);
    EXPECT_EQ(fnRule(0x10).way[PLAIN].log, 1);
    EXPECT_FALSE(fnRule(0x06).way[PLAIN].purgeOnFailure);
    EXPECT_TRUE(fnRule(0x03).way[PLAIN].purgeOnFailure);
    EXPECT_EQ(fnRule(0xF0).way[PLAIN].reads, 21);
}
