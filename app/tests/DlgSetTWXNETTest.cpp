// The motion network role dialog.

#include "LinkTestDoubles.h"
#include "TestApp.h"

#include "app/DlgSetTWXNET.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

TEST(DlgSetTWXNET, OffersMasterAndTwelveSlaves) {
    fnTestApp();
    CIdLang lang;
    // Each case presses Down that many times from the first entry; twenty presses stop at the last
    // entry, index 12, because the list does not wrap.
    const struct {
        int downPresses;
        int selected;
    } cases[] = {{0, 0}, {1, 1}, {12, 12}, {20, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.downPresses);
        CDlgSetTWXNET dlg(lang);
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        // The combo box is found by the decimal text of IDC_ROLE as its object name.
        auto* role = dlg.findChild<QComboBox*>(QString::number(CDlgSetTWXNET::IDC_ROLE));
        ASSERT_NE(role, nullptr);
        // With CIdLang each text reads "T<id>": entry 0 is text 458 and entries 1 to 12 are text
        // 238 with the slave number.
        ASSERT_EQ(role->count(), 13);
        EXPECT_EQ(role->itemText(0), QStringLiteral("T458"));
        EXPECT_EQ(role->itemText(1), QStringLiteral("T238 1"));
        EXPECT_EQ(role->itemText(12), QStringLiteral("T238 12"));
        EXPECT_EQ(role->currentIndex(), 0);
        role->setFocus();
        for (int i = 0; i < c.downPresses; ++i)
            QTest::keyClick(role, Qt::Key_Down);
        QTest::mouseClick(dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        // The index is read after OK has accepted the dialog.
        EXPECT_EQ(dlg.fnGetSelectedIndex(), c.selected);
    }
}
