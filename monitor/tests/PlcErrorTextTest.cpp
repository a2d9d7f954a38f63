// The texts of the drive's PLC error codes.

#include "monitor/PlcErrorText.h"

#include "foundation/CoreContext.h"
#include "foundation/ToolbarStatus.h"
#include "foundation/tests/RecordingUi.h"

#include <gtest/gtest.h>

namespace {

// Installing the numbered UI makes each language-table text come out as its number in angle
// brackets, so the expected strings below can name table entries without the words.
class PlcErrorTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        fnResetCoreContext();
        fnSetUiServices(&m_ui);
    }
    void TearDown() override { fnResetCoreContext(); }
    CNumberedUi m_ui;
};

TEST_F(PlcErrorTextTest, CodesOfTheTableAndOthers) {
    const struct {
        std::uint16_t code;
        const char* text;
    } cases[] = {
        {0x0203, "(0x0203)<205>"}, {0x0200, "(0x0200)<204>"}, {0x021B, "(0x021B)<376>"},
        {0x8114, "(0x8114)<477>"}, {0xFFFF, "(0xFFFF)<245>"}, {0xFFF4, "(0xFFF4)<252>"},
        {0x1234, "(0x1234)<237>"}, {0x0201, "(0x0201)<237>"}, {0x8000, "(0x8000)<237>"},
    };
    // The unlisted codes 0x1234, 0x0201 and 0x8000 all expect entry 237, so codes outside the
    // table share one text.
    for (const auto& c : cases)
        EXPECT_EQ(fnGetPlcErrorText(c.code), QString::fromLatin1(c.text)) << c.code;
}

// Code 0 shows the ERR register of the selected task's register record, whatever it holds.
TEST_F(PlcErrorTextTest, CodeZeroShowsTheErrRegister) {
    EXPECT_EQ(fnGetPlcErrorText(0), QStringLiteral("0x0000"));
    // Word 13 of the monitor block is read for code 0, and it is shown as raw hex rather than
    // looked up in the table.
    CToolbarStatus::stFnGetInstance()->m_monitorBlock[13] = 0x0229;
    EXPECT_EQ(fnGetPlcErrorText(0), QStringLiteral("0x0229"));
}

} // namespace
