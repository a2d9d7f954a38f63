// A test program writes its settings and files in a profile of its own, also when it is run by
// hand rather than by ctest: the check around it (KeepsProfile.cmake) runs it in a home with a
// saved link and finds that home as it was.

#include "foundation/Profile.h"
#include "foundation/TempFolder.h"
#include "foundation/UtilFunc.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

TEST(TestProgramProfile, TheLinkSettingsAndFilesOfARunAreItsOwn) {
    const QString own = qEnvironmentVariable("MOVIK_TEST_PROFILE") + QLatin1Char('/');
    ASSERT_NE(own, QStringLiteral("/"));
    CProfile().setValue(QStringLiteral("CHCT_COMM/CN"), 4);
    CProfile().setValue(QStringLiteral("CHCT_COMM/Station"), 1);
    EXPECT_TRUE(CProfile().fileName().startsWith(own)) << CProfile().fileName().toStdString();
    CProfile().remove(QStringLiteral("CHCT_COMM"));
    EXPECT_EQ(CProfile().status(), QSettings::NoError);

    const QString autosave = fnGetUserAutoSaveFolder();
    EXPECT_TRUE(autosave.startsWith(own)) << autosave.toStdString();
    ASSERT_TRUE(QDir().mkpath(autosave));
    QFile saved(autosave + QStringLiteral("/Test.qpf"));
    ASSERT_TRUE(saved.open(QIODevice::WriteOnly));
    EXPECT_EQ(saved.write("test\n"), 5);
    const QString temp = fnGetTempFilePath(QStringLiteral("test.clip"));
    EXPECT_TRUE(temp.startsWith(own)) << temp.toStdString();

    // A program the test starts saves its setting in the same profile.
    QProcess child;
    child.start(QStringLiteral(MOVIK_BINARY_DIR "/bench-check/profile_writer"), {});
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0);
    EXPECT_EQ(CProfile().value(QStringLiteral("CHCT_COMM/CN")).toInt(), 4);
}
