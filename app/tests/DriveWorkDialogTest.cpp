// The progress dialog of the frame's drive work: a Cancel button only for work that can stop
// early, which asks the work to stop and keeps the dialog until the work has ended.
#include "app/tests/FrameTestSupport.h"

#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>

namespace {

class DriveWorkDialogTest : public FrameTest {};

} // namespace

TEST_F(DriveWorkDialogTest, OnlyWorkThatCanStopGetsACancelButtonAndItOnlyAsks) {
    CMainFrame& frame = fnStart();
    for (const bool bCancellable : {false, true}) {
        SCOPED_TRACE(bCancellable ? "cancellable" : "not cancellable");
        std::atomic<bool> cancel{false};
        std::atomic<bool> started{false};
        bool bLooked = false;
        bool bHadCancel = false;
        bool bStayedAfterClick = false;
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, &look, [&] {
            auto* dialog = frame.findChild<QProgressDialog*>(QStringLiteral("driveWorkProgress"));
            if (!dialog || !dialog->isVisible() || !started)
                return;
            look.stop();
            bLooked = true;
            auto* button = dialog->findChild<QPushButton*>(QStringLiteral("driveWorkCancel"));
            bHadCancel = button != nullptr && button->isVisible();
            if (!button) {
                // Nothing for the user to press: the work ends by itself.
                EXPECT_TRUE(dialog->findChildren<QPushButton*>().isEmpty());
                cancel = true;
                cancel.notify_all();
                return;
            }
            QTest::mouseClick(button, Qt::LeftButton);
            bStayedAfterClick = dialog->isVisible() && !button->isEnabled() && cancel;
        });
        look.start(5);
        const bool bResult = frame.fnRunDriveWork(
            QStringLiteral("Work"),
            [&] {
                started = true;
                cancel.wait(false);
                return !bCancellable;
            },
            bCancellable ? &cancel : nullptr);
        EXPECT_TRUE(bLooked);
        EXPECT_EQ(bHadCancel, bCancellable);
        EXPECT_EQ(bStayedAfterClick, bCancellable);
        EXPECT_EQ(bResult, !bCancellable);
        EXPECT_TRUE(cancel);
        EXPECT_EQ(frame.findChild<QProgressDialog*>(QStringLiteral("driveWorkProgress")), nullptr);
    }
}
