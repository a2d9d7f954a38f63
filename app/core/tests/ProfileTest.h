#pragma once

#include "foundation/Profile.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Each test starts from an empty profile of its own: ctest runs the tests side by side, each in
// a process of its own, and a shared profile would let one test's settings reach another.
class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_profile.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_profile.path());
        fnClearProfile();
    }
    void TearDown() override { fnClearProfile(); }
    static void fnClearProfile() {
        CProfile profile;
        profile.clear();
        profile.sync();
    }

private:
    QTemporaryDir m_profile;
};
