// Scanner: literals, keywords, comments and the line counter, seen through the generated text and
// the line tables.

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

TEST_F(Scanner, LiteralsBecomeOperandTexts) {
    const std::pair<const char*, const char*> cases[] = {
        {"x:=16#ffff;", "\tLACCW 0xffff\n\tSALW x\n__END\n"},
        {"x := 16#F_F;", "\tLACCW 0xFF\n\tSALW x\n__END\n"},
        {"x := 8#17;", "\tLACCW 0xF\n\tSALW x\n__END\n"},
        {"x := 2#1010;", "\tLACCW 0xA\n\tSALW x\n__END\n"},
        {"x := 2#0;", "\tLACCW 0x0\n\tSALW x\n__END\n"},
        {"x := 1_000;", "\tLACCW 1000\n\tSALW x\n__END\n"},
        {"d := 32768;", "\tLACCL 32768\n\tSACCL d\n__END\n"},
        {"x := 32767;", "\tLACCW 32767\n\tSALW x\n__END\n"},
        {"r := 1_0.2_5;", "\tLACCF 10.25\n\tSACCF r\n__END\n"},
        {"a := TRUE;", "\tLACCW 1\n\tSALB a\n__END\n"},
        {"a := false;", "\tLACCW 0\n\tSALB a\n__END\n"},
    };
    for (const auto& [body, il] : cases) {
        ASSERT_TRUE(host.Compile(body)) << body << host.Error();
        EXPECT_EQ(host.Il(), il) << body;
    }
}

TEST_F(Scanner, KeywordsIgnoreCaseButNotInsideIdentifiers) {
    ASSERT_TRUE(host.Compile("if a then End_If1 := IFX; end_if;")) << host.Error();
    EXPECT_EQ(host.Il(), Lines({"\tLACCB a", "\tP_LDSR @<>", "\tP_JMP $__F0,OFF", "__T0", "\tLACCW IFX",
                                "\tSALW End_If1", "__F0", "__END"}));
    // ELSEIF is not the keyword ELSIF.
    EXPECT_FALSE(host.Compile("IF a THEN ELSEIF a THEN END_IF;"));
}

TEST_F(Scanner, CommentsAndLinesCount) {
    const char* body = "(* one\n two\n three *)\n"
                       "x := 1; // tail\n"
                       "// only a comment\n"
                       "x := 2;";
    ASSERT_TRUE(host.Compile(body)) << host.Error();
    EXPECT_EQ(host.Il(), Lines({"\tLACCW 1", "\tSALW x", "\tLACCW 2", "\tSALW x", "__END"}));
    EXPECT_EQ(host.St2Msm(), (std::vector<int>{-1, -1, -1, 0, -1, 2}));
    EXPECT_EQ(host.Msm2St(), (std::vector<int>{3, 3, 5, 5, 5}));
    // A block comment does not nest.
    EXPECT_FALSE(host.Compile("(* (* *) *) x := 1;"));
}

TEST_F(Scanner, NewlinesInsideAStringDoNotCount) {
    EXPECT_FALSE(host.Compile("MSM(\"a\nb\"); x := y;"));
    EXPECT_EQ(host.Error(), "(0): error : Variable 'y' not found. \n");
    EXPECT_FALSE(host.Compile("(*\n\n*) x := y;"));
    EXPECT_EQ(host.Error(), "(2): error : Variable 'y' not found. \n");
}

TEST_F(Scanner, LineTablesOfOneLine) {
    ASSERT_TRUE(host.Compile("x := 1;"));
    EXPECT_EQ(host.Il(), Lines({"\tLACCW 1", "\tSALW x", "__END"}));
    EXPECT_EQ(host.St2Msm(), (std::vector<int>{0}));
    EXPECT_EQ(host.Msm2St(), (std::vector<int>{0, 0, 0}));
    // A text ending with a newline has an entry for its empty last line.
    ASSERT_TRUE(host.Compile("x := 1;\n"));
    EXPECT_EQ(host.St2Msm(), (std::vector<int>{0, 3}));
    EXPECT_EQ(host.Msm2St(), (std::vector<int>{0, 0, 0}));
}

TEST_F(Scanner, LabelFragmentsMapToTheLineAfterTheLabel) {
    ASSERT_TRUE(host.Compile("WHILE a DO\n  x := 1;\nEND_WHILE;"));
    EXPECT_EQ(host.Il(), Lines({"__T0", "\tLACCB a", "\tP_LDSR @<>", "\tP_JMP $__N0,OFF", "\tLACCW 1",
                                "\tSALW x", "\tJMP_C $__T0,UNC", "__N0", "__END"}));
    EXPECT_EQ(host.St2Msm(), (std::vector<int>{1, 4, 6}));
    EXPECT_EQ(host.Msm2St(), (std::vector<int>{-1, 0, 0, 0, 1, 1, 2, 2, 2}));
}

} // namespace
