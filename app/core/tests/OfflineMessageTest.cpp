// What the frame says when it loses the drive: the link's first line as the reason, in a sentence
// of one line, and the frames of the failed exchange apart.

#include "app/core/OfflineMessage.h"

#include <gtest/gtest.h>

TEST(OfflineMessage, TheReasonIsTheLinksFirstLineAndTheFramesComeApart) {
    const struct {
        const char* name;
        IModbusMaster::EFailure kind;
        const char* text;
        const char* reason;
        QStringList frames;
    } cases[] = {
        {"a block read without answer",
         IModbusMaster::kUnanswered,
         "Comm port read Error !\nCMD : 01 F6 04 65 0D 04 06 E3 5B \nIN  : \n",
         "Comm port read Error !",
         {QStringLiteral("CMD : 01 F6 04 65 0D 04 06 E3 5B"), QStringLiteral("IN  :")}},
        {"a refusal",
         IModbusMaster::kAnswered,
         "Upload Err ! Not Supported !\nCMD : 01 F6 04 69 00 00 03 B3 0B \nIN  : 01 76 04 07 A3 \n",
         "Upload Err ! Not Supported !",
         {QStringLiteral("CMD : 01 F6 04 69 00 00 03 B3 0B"), QStringLiteral("IN  : 01 76 04 07 A3")}},
        {"the port's text",
         IModbusMaster::kPortFailed,
         " Comm port Sending Failed !",
         "Comm port Sending Failed !",
         {}},
        {"lines ended with CR LF",
         IModbusMaster::kUnanswered,
         "Read CRC Check Error !\r\nCMD : 01 03\r\n",
         "Read CRC Check Error !",
         {QStringLiteral("CMD : 01 03")}},
    };
    QStringList lines;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The text's first line, trimmed, must appear in brackets in strLine, and each later
        // non-empty line, trimmed, becomes one entry of lstFrames.
        const stOfflineMessage m = stOfflineMessage::stFnLost(c.kind, QString::fromLatin1(c.text));
        EXPECT_FALSE(m.strLine.contains(QLatin1Char('\n'))) << m.strLine.toStdString();
        EXPECT_FALSE(m.strLine.contains(QLatin1Char('\r'))) << m.strLine.toStdString();
        EXPECT_TRUE(m.strLine.contains(QStringLiteral("(%1)").arg(QLatin1String(c.reason))))
            << m.strLine.toStdString();
        EXPECT_FALSE(m.strLine.contains(QStringLiteral("CMD"))) << m.strLine.toStdString();
        EXPECT_EQ(m.lstFrames, c.frames);
        lines << m.strStatus;
    }
    // Each kind of failure says its own short status.
    lines.removeDuplicates();
    // Three kinds over four cases: the two kUnanswered cases must share one status.
    EXPECT_EQ(lines.size(), 3);
    // A failure without words still says why.
    const QString wordless =
        stOfflineMessage::stFnLost(IModbusMaster::kPortFailed, QStringLiteral("\n")).strLine;
    EXPECT_FALSE(wordless.contains(QStringLiteral("()"))) << wordless.toStdString();
    // The download variant takes no failure kind, yet draws the reason and the frames from the
    // text in the same way.
    const stOfflineMessage download =
        stOfflineMessage::stFnLostInDownload(QString::fromLatin1(cases[0].text));
    EXPECT_TRUE(download.strLine.contains(QStringLiteral("(Comm port read Error !)")))
        << download.strLine.toStdString();
    EXPECT_EQ(download.lstFrames, cases[0].frames);
}
