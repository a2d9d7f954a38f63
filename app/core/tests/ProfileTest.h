#pragma once

#include "foundation/Profile.h"

#include <gtest/gtest.h>

// Each test starts from an empty profile (the test program's own profile folder).
class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override { fnClearProfile(); }
    void TearDown() override { fnClearProfile(); }
    static void fnClearProfile() {
        CProfile profile;
        profile.clear();
        profile.sync();
    }
};
