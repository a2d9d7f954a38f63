// The machine key dialog's rules and the image transfer dialog's texts.

#include "app/core/ImageTransferModel.h"
#include "app/core/MachineKeyModel.h"
#include "foundation/PasswordHash.h"
#include "foundation/tests/RecordingUi.h"
#include "link/DriveCmdSet.h"
#include "link/ParaMgr.h"
#include "taskmgr/CfgExchange.h"

#include <gtest/gtest.h>

TEST(MachineKey, PartNumbersAndTheirRules) {
    CMachineKeyModel m(QStringLiteral("VRKA_K-T_B"), QString(), QString());
    EXPECT_EQ(m.fnEntry(), 2);
    EXPECT_FALSE(m.fnIsWholeDrive());
    EXPECT_EQ(m.fnKeyEditText().size(), 4) << "an axis shows its fixed four-character key";
    EXPECT_FALSE(m.fnShowsCharacters(true)) << "an axis never shows characters";
    // Entry 0 starts with an empty key edit, and whether characters are shown follows the flag
    // passed in.
    m.fnSetEntry(0);
    EXPECT_TRUE(m.fnKeyEditText().isEmpty());
    EXPECT_TRUE(m.fnShowsCharacters(true));
    EXPECT_FALSE(m.fnShowsCharacters(false));
    // A part number that is not recognised opens on entry 0.
    EXPECT_EQ(CMachineKeyModel(QStringLiteral("unknown"), {}, {}).fnEntry(), 0);
}

TEST(MachineKey, KeyCheck) {
    const CMachineKeyModel m(QStringLiteral("VRKA_K-T"), QString(), QString());
    // Keys must be 4 to 10 ASCII characters: 3 and 11 fail on length while 4 and 10 pass, and the
    // four-character "馬達12" fails on its non-ASCII characters rather than its length; two empty
    // edits give no message.
    const struct {
        const char* key;
        const char* confirm;
        const char* message;
    } cases[] = {
        {"ABCD", "ABCE", "密碼不一致"},           {"", "", ""},
        {"ABC", "ABC", "密碼個數不正確"},         {"ABCD", "ABCD", ""},
        {"0123456789", "0123456789", ""},         {"0123456789A", "0123456789A", "密碼個數不正確"},
        {"馬達12", "馬達12", "ASCII(Size:4~10)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(m.fnCheckNewKey(QString::fromUtf8(c.key), QString::fromUtf8(c.confirm)).text,
                  QString::fromUtf8(c.message));
    }
}

TEST(MachineKey, SavingAKeyAsksForTheCurrentOne) {
    CMachineKeyModel m(QStringLiteral("VRKA_K-T"), QString(), QString());
    // An empty stored key is the default key; an empty answer is the default key too.
    auto r = m.fnSaveKey(QStringLiteral("K123"), QStringLiteral("K123"), QStringLiteral("9999"));
    EXPECT_EQ(r.text, QStringLiteral("Error!"));
    EXPECT_FALSE(r.bBlue);
    EXPECT_TRUE(m.fnKey().isEmpty());
    EXPECT_FALSE(m.fnChanged());
    r = m.fnSaveKey(QStringLiteral("K123"), QStringLiteral("K123"), QString());
    EXPECT_EQ(r.text, QStringLiteral("Saved!"));
    EXPECT_TRUE(r.bBlue);
    EXPECT_EQ(m.fnKey(), QStringLiteral("K123"));
    // Both edits empty store the empty key, which stands for the default key.
    r = m.fnSaveKey(QString(), QString(), QStringLiteral("K123"));
    EXPECT_EQ(r.text, QStringLiteral("Saved!"));
    EXPECT_TRUE(m.fnKey().isEmpty());
    // An axis entry is saved with its fixed key as the part number's key.
    m.fnSetEntry(1);
    // Saving entry 1's fixed key sets the part number's suffix to _A.
    r = m.fnSaveKey(CMachineKeyModel::stFnAxisKey(1), CMachineKeyModel::stFnAxisKey(1), QString());
    EXPECT_TRUE(r.bBlue);
    EXPECT_EQ(m.fnPartNo(), QStringLiteral("VRKA_K-T_A"));
}

TEST(MachineKey, TheConfigurationPasswordIsKeptAsAHash) {
    CMachineKeyModel m(QStringLiteral("VRKA_K-T"), QString(), QString());
    EXPECT_FALSE(m.fnSavePassword(QStringLiteral("abcd"), QStringLiteral("abce")).bBlue);
    EXPECT_TRUE(m.fnPasswordField().isEmpty()) << "a mismatch stores nothing";
    EXPECT_TRUE(m.fnSavePassword(QStringLiteral("abcd"), QStringLiteral("abcd")).bBlue);
    // The field holds a hash, so the password is checked through fnCheckStoredPassword rather than
    // by comparing text.
    EXPECT_TRUE(fnIsPasswordHash(m.fnPasswordField()));
    EXPECT_TRUE(fnCheckStoredPassword(m.fnPasswordField(), QStringLiteral("abcd")));
    // Reopened, the edits hold a placeholder that keeps the stored password when saved again.
    CMachineKeyModel again(QStringLiteral("VRKA_K-T"), QString(), m.fnPasswordField());
    const QString shown = again.fnPasswordEditText();
    EXPECT_FALSE(shown.isEmpty());
    // Saving the placeholder back leaves the stored hash as it was, instead of hashing the
    // placeholder.
    EXPECT_TRUE(again.fnSavePassword(shown, shown).bBlue);
    EXPECT_EQ(again.fnPasswordField(), m.fnPasswordField());
    EXPECT_TRUE(again.fnSavePassword(QString(), QString()).bBlue);
    EXPECT_TRUE(again.fnPasswordField().isEmpty()) << "an empty password removes the lock";
}

TEST(MachineKey, TransferRecordHoldsTheCurrentThenTheNewKey) {
    const CMachineKeyModel m(QStringLiteral("VRKA_K-T"), QString(), QString());
    // Ten words: the first five hold the current key's block and the last five the new key's, as
    // the expected array is built below.
    std::uint16_t words[10] = {};
    CMachineKeyModel::stMessage msg;
    ASSERT_TRUE(
        m.fnMakeTransferRecord(QString(), QStringLiteral("ABCD"), QStringLiteral("ABCD"), words, msg));
    std::uint16_t expected[10] = {};
    // With an empty current key, the first block must equal the block made from "5821".
    ASSERT_TRUE(CDriveCmdSet::fnMakeKeyBlock(QStringLiteral("5821"), expected));
    ASSERT_TRUE(CDriveCmdSet::fnMakeKeyBlock(QStringLiteral("ABCD"), expected + 5));
    EXPECT_TRUE(std::equal(words, words + 10, expected));
    EXPECT_FALSE(m.fnMakeTransferRecord(QStringLiteral("01234567890"), QStringLiteral("ABCD"),
                                        QStringLiteral("ABCD"), words, msg))
        << "a current key longer than the block is refused";
    // A two-character new key is refused, and the returned message is not marked blue.
    EXPECT_FALSE(m.fnMakeTransferRecord(QString(), QStringLiteral("AB"), QStringLiteral("AB"), words, msg));
    EXPECT_FALSE(msg.bBlue);
}

TEST(ImageTransferTexts, ProgressLinesByStateAndPercent) {
    using namespace ImageTransfer;
    // Each line in English and under a string table that answers each id with "<id>": every line
    // is the language tables'.
    const struct {
        int state;
        int percent;
        const char* line;
        const char* numbered;
    } cases[] = {
        {ST_READING, 2, "Reading parameter from DUT...", "<62690>"},
        {ST_WRITING, 2, "Writing \"Parameter\"...", "<62694>"},
        {ST_READING, 5, "", ""},
        {ST_WRITING, 5, "Writing \"Section size configuration\"...", "<62695>"},
        {ST_READING, 10, "Reading \"DV\" from DUT...", "<62691>"},
        {ST_WRITING, 10, "", ""},
        {ST_WRITING, 15, "Writing \"DV\"...", "<62693>"},
        {ST_READING, 30, "Reading \"Program\" from project...", "<62692>"},
        {ST_WRITING, 30, "Writing \"Program\"...", "<62696>"},
        {ST_READING, 50, "Reading \"DH\" from DUT...", "<62691>"},
        {ST_WRITING, 50, "Writing \"DH\"...", "<62693>"},
        {ST_READING, 60, "Reading \"MH\" from DUT...", "<62691>"},
        {ST_WRITING, 70, "Writing \"MH\"...", "<62693>"},
        {ST_WRITING, 85, "Burning and verifying...", "<62697>"},
        {ST_WRITING, -2, "Writing \"Parameter\"...FAIL!", "<62698>"},
        {ST_READING, 100, "Finished.", "<62660>"},
        {ST_WRITING, 100, "Finished.", "<62660>"},
        {ST_WRITING, 42, "", ""},
        {ST_LOADING, 100, "", ""},
        {ST_SAVING, 2, "", ""},
    };
    CNumberedUi numbered;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Reading and writing each have their own percent steps, -2 gives the failure line for
        // writing, and 100 gives the finished line in both; a percent with no step, and the
        // loading and saving states, give an empty line. Reading DV, DH and MH share one id, as do
        // their writes, so the area name is filled into a shared text.
        EXPECT_EQ(fnProgressLine(c.state, c.percent), QString::fromLatin1(c.line));
        // fnSetUiServices returns the services it replaces; they are put back after each case so
        // that later cases and tests see the normal texts again.
        IUiServices* prev = fnSetUiServices(&numbered);
        EXPECT_EQ(fnProgressLine(c.state, c.percent), QString::fromLatin1(c.numbered));
        fnSetUiServices(prev);
    }
}

TEST(ImageTransferTexts, ReportListsTheImagesContent) {
    using namespace ImageTransfer;
    CCfgExchange image;
    image.m_bHasProgramDv = 1;
    image.m_bHasDh = 1;
    image.m_bHasParas = 1;
    image.m_nProgramLen = 1200;
    image.m_nDvSectionSize = 4096 | (5000 << 16); // the drive's value in the high half is not shown
    image.m_nDhSize = 2048;
    image.m_nMvSize = 512;
    image.m_nXSize = 256;
    image.m_nYSize = 256;
    image.m_nTSize = 256;
    image.m_nTuSize = 384;
    image.m_nTucdSize = 1024;
    image.m_nAutoDvStart = 2048;
    CParaMgr paras;
    // Two normal groups, of 90 and 5 items, give the two range lines; the third group is empty and
    // lies beyond m_nNormalGroups, and it gives no line.
    paras.m_nNormalGroups = 2;
    paras.m_groups.resize(3);
    paras.m_groups[0].resize(90);
    paras.m_groups[1].resize(5);
    // A successful read lists the image's content and ends with the completion text.
    const QStringList lines = fnReportLines(ST_READING, true, image, &paras);
    EXPECT_EQ(lines, (QStringList{"P0-00 ~ P0-89", "P1-00 ~ P1-04", "Program size: 1200(Words)",
                                  "DV size: 4096(Words)", "DH size: 2048(Words)", "MV size: 512(Words)",
                                  "X size: 256(Words)", "Y size: 256(Words)", "T size: 256(x2 Words)",
                                  "CU size: 128(x2 Words)", "CD size: 128(x2 Words)", "Auto DV Addr: 2048",
                                  QString::fromUtf8("完成")}));
    // A successful write reports only the completion text, and a failure only the failure text.
    EXPECT_EQ(fnReportLines(ST_WRITING, true, image, &paras), QStringList{QString::fromUtf8("完成")});
    EXPECT_EQ(fnReportLines(ST_LOADING, false, image, &paras), QStringList{"Fail!"});
    CNumberedUi numbered;
    IUiServices* prev = fnSetUiServices(&numbered);
    EXPECT_EQ(fnReportLines(ST_LOADING, false, image, &paras), QStringList{"<62689>"});
    EXPECT_EQ(fnReportLines(ST_WRITING, true, image, &paras), QStringList{"<193>"});
    // The report's lines too: the drive's area names and the parameter ranges stay.
    EXPECT_EQ(fnReportLines(ST_READING, true, image, &paras),
              (QStringList{"P0-00 ~ P0-89", "P1-00 ~ P1-04", "<62905>", "<62906>", "<62906>", "<62906>",
                           "<62906>", "<62906>", "<62907>", "<62907>", "<62907>", "<62908>", "<193>"}));
    fnSetUiServices(prev);
}
