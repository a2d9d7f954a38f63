// Scanner: the keyword, comment and string rules that a listing of fixtures/codegen cannot show.

#include "qel/tests/QelTestHost.h"

#include <gtest/gtest.h>

using qeltest::HostTest;
using qeltest::Lines;

namespace {

class Scanner : public HostTest {
protected:
    void SetUp() override {
        host.Var("x", 1);
        host.Var("d", 2);
        host.Var("r", 3);
        host.Var("a", 0);
        host.Var("End_If1", 1);
        host.Var("IFX", 1);
    }
};

// ELSEIF is not the keyword ELSIF.
TEST_F(Scanner, ElseifIsNotAKeyword) {
    EXPECT_FALSE(host.Compile("IF a THEN ELSEIF a THEN END_IF;"));
}

// A block comment does not nest.
TEST_F(Scanner, BlockCommentsDoNotNest) {
    EXPECT_FALSE(host.Compile("(* (* *) *) x := 1;"));
}

TEST_F(Scanner, NewlinesInsideAStringDoNotCount) {
    EXPECT_FALSE(host.Compile("MSM(\"a\nb\"); x := y;"));
    EXPECT_EQ(host.Error(), "(0): error : Variable 'y' not found. \n");
    EXPECT_FALSE(host.Compile("(*\n\n*) x := y;"));
    EXPECT_EQ(host.Error(), "(2): error : Variable 'y' not found. \n");
}

} // namespace
