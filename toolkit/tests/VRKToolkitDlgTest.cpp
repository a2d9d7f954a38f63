#include "toolkit/VRKToolkitDlg.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

TEST(VRKToolkitDlg, OpensWithTitle) {
    static int argc = 1;
    static char name[] = "toolkit_tests";
    static char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    CVRKToolkitDlg dlg;
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("VRKToolkit  V2.0.0"));
    EXPECT_FALSE(dlg.grab().isNull());
    dlg.close();
}
