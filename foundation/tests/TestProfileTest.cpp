// Test programs that ctest runs side by side keep their files to themselves: the private
// temporary folder (the clipboard side files) and the runtime folder (the port-release sockets)
// lie inside the program's own profile, never in the user's or the system's shared ones.

#include "foundation/TempFolder.h"

#include <QFile>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstdlib>

#include <sys/stat.h>

TEST(TestProfile, TheTemporaryAndRuntimeFoldersAreTheProgramsOwn) {
    const QString profile = qEnvironmentVariable("MOVIK_TEST_PROFILE");
    ASSERT_FALSE(profile.isEmpty());
    QString why;
    const QString temp = fnGetTempFolder(&why);
    ASSERT_FALSE(temp.isEmpty()) << why.toStdString();
    EXPECT_TRUE(temp.startsWith(profile + QLatin1Char('/'))) << temp.toStdString();
    // Qt takes the runtime folder as it is (a folder open to others it would replace by one in
    // the temporary folder that every program shares).
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    EXPECT_TRUE(runtime.startsWith(profile + QLatin1Char('/'))) << runtime.toStdString();
    struct stat st {};
    ASSERT_EQ(::stat(qgetenv("XDG_RUNTIME_DIR").constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// A death test's child is a fork of the program: its exit runs the static destructors it
// inherited, and the folders it inherited are its parent's, which the later tests still use.
TEST(TestProfileDeathTest, AChildThatExitsLeavesTheProgramsFoldersInPlace) {
    const QString profile = qEnvironmentVariable("MOVIK_TEST_PROFILE");
    ASSERT_FALSE(profile.isEmpty());
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(std::exit(0), ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(profile).constData(), &st), 0) << profile.toStdString();
    EXPECT_EQ(::stat(runtime.constData(), &st), 0) << runtime.constData();
}
