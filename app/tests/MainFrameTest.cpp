#include "app/MainFrame.h"

#include "TestApp.h"

#include <QApplication>
#include <QPixmap>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>


TEST(MainFrame, OpensWithTitleAndPaintsAndCloses) {
    fnTestApp();
    auto* frame = new CMainFrame;
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Movik-"));
    const QPixmap shot = frame->grab();
    EXPECT_FALSE(shot.isNull());
    EXPECT_GT(shot.width(), 100);
    QPointer<CMainFrame> guard(frame);
    EXPECT_TRUE(frame->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

TEST(MainFrame, ProgramStartsAndStaysUp) {
    QProcess proc;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    proc.setProcessEnvironment(env);
    proc.start(QStringLiteral(MOVIK_BINARY_DIR "/app/Movik"), {});
    ASSERT_TRUE(proc.waitForStarted(5000));
    // A program that fails to start its window ends at once.
    EXPECT_FALSE(proc.waitForFinished(1500)) << proc.readAllStandardError().constData();
    proc.terminate();
    proc.waitForFinished(5000);
}
