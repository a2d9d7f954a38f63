#include "editors/ladder/LadderEditModel.h"
#include <gtest/gtest.h>
TEST(LadderEdit, Builds) {}
