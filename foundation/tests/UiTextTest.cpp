// The words of a menu command, as a title shows them: without the mnemonic in either form the
// language tables use, nor the dots that announce a dialog, nor the shortcut after a tab.

#include "foundation/UiText.h"

#include <gtest/gtest.h>

TEST(MenuWords, TheMnemonicTheDotsAndTheShortcutGo) {
    const struct {
        const char* menu;
        const char* words;
    } cases[] = {
        // English: the marked letter stays, the mark goes; a doubled mark is one ampersand.
        {"&Download", "Download"},
        {"Co&mpare with drive", "Compare with drive"},
        {"&Write download image...", "Write download image"},
        {"Save && close", "Save & close"},
        {"Write configuration", "Write configuration"},
        // Chinese: the bracketed letter goes with its brackets, marked or not.
        {"下載(&D)", "下載"},
        {"下载(&D)", "下载"},
        {"下載(D)", "下載"},
        {"產生下載映像(&W)...", "產生下載映像"},
        {"與驅動器比較(&M)", "與驅動器比較"},
        {"应用指令(&A)(Ctrl+1)", "应用指令(Ctrl+1)"},
        {"寫入組態", "寫入組態"},
        // A menu's shortcut after a tab.
        {"下載(&D)\tF8", "下載"},
        // Brackets that are no mnemonic stay.
        {"Axis (X)", "Axis (X)"},
        {"共振抑制濾波頻率(1)", "共振抑制濾波頻率(1)"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.menu);
        EXPECT_EQ(fnMenuWords(QString::fromUtf8(c.menu)).toStdString(), c.words);
    }
}
