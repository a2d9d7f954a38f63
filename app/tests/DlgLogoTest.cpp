#include "app/DlgLogo.h"

#include "TestApp.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

TEST(DlgLogo, ShowsTheLogoAtTheCornerAndClosesByItself) {
    fnTestApp();
    CDlgLogo dlg;
    EXPECT_EQ(dlg.size(), dlg.fnGetBitmap().size());
    EXPECT_FALSE(dlg.fnGetBitmap().isNull());
    bool bShown = false;
    QPoint where;
    QImage shot;
    // Looks at the dialog while its modal loop runs.
    QTimer::singleShot(100, &dlg, [&] {
        bShown = dlg.isVisible();
        where = dlg.pos();
        shot = dlg.grab().toImage();
    });
    QElapsedTimer clock;
    clock.start();
    // No input: the dialog ends by itself, accepted, not before its time.
    EXPECT_EQ(dlg.exec(), QDialog::Accepted);
    EXPECT_GE(clock.elapsed(), CDlgLogo::SHOW_MS - 50);
    EXPECT_TRUE(bShown);
    EXPECT_EQ(where, QPoint(0, 0));
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.pixelColor(5, 5), dlg.fnGetBitmap().toImage().pixelColor(5, 5));
}
