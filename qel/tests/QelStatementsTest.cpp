// Statement code generation: what the listings of fixtures/codegen cannot show (messages, limits,
// state across compiles, partial listings of generated bodies).

#include "qel/tests/QelTestHost.h"

#include <gtest/gtest.h>

using qeltest::HostTest;
using qeltest::Lines;

namespace {

class Statements : public HostTest {
protected:
    void SetUp() override {
        host.Var("a", 0);
        host.Var("b", 0);
        host.Var("x", 1);
        host.Var("i", 1);
        host.Var("j", 1);
        host.Var("d", 2);
        host.Var("r", 3);
    }
};

TEST_F(Statements, LibraryLabelSuffixServesOneCompile) {
    host.compiler.set_pou(&host, "lib:f", true);
    ASSERT_TRUE(host.compiler.compile("IF a THEN RETURN; END_IF; CASE i OF 1: x := 1; END_CASE;", 0))
        << host.Error();
    EXPECT_NE(host.Il().find("\n__T0_lib_f\n"), std::string::npos) << host.Il();
    // The suffix serves one compile; a name without ":" is used as it stands.
    ASSERT_TRUE(host.Compile("WHILE a DO END_WHILE;"));
    EXPECT_EQ(host.Il().substr(0, 5), "__T0\n");
    host.compiler.set_pou(&host, "plain", true);
    ASSERT_TRUE(host.compiler.compile("WHILE a DO END_WHILE;", 0));
    EXPECT_EQ(host.Il().substr(0, 11), "__T0_plain\n");
}

// A step known only at run time tests its sign on every pass.
TEST_F(Statements, ForWithARunTimeIncrementTestsItsSign) {
    std::string il = Compile("FOR i := 10 TO 1 BY j DO END_FOR;");
    EXPECT_NE(il.find("\tLACCW *SP[1]\n\tMOVW AR0, 0\n\tCMPW AR0\n\tP_LDSR @>=\n\tP_ANB\n"),
              std::string::npos)
        << il;
    EXPECT_NE(il.find("\tP_LDSR @<\n\tP_ANB\n\tP_ORB\n\tP_JMP $__N0,OFF\n"), std::string::npos) << il;
}

TEST_F(Statements, ExitOutsideALoopFailsWithoutStoppingTheParse) {
    EXPECT_FALSE(host.Compile("EXIT;\nx := 1;"));
    EXPECT_EQ(host.Error(), "(0): error : EXIT without interation statement \n");
    // A later message replaces it.
    EXPECT_FALSE(host.Compile("EXIT;\nx := y;"));
    EXPECT_EQ(host.Error(), "(1): error : Variable 'y' not found. \n");
}

TEST_F(Statements, DeepNestingReportsStackOverflow) {
    std::string body;
    for (int k = 0; k < 102; ++k)
        body += "IF a THEN ";
    for (int k = 0; k < 102; ++k)
        body += "END_IF; ";
    EXPECT_FALSE(host.Compile(body));
    // The block that found no room leaves its END without a match.
    EXPECT_EQ(host.Error(), "(0): error : stack error \n");
    EXPECT_FALSE(host.Compile(body.substr(0, 102 * 10) + "\nx := 1;"));
    EXPECT_EQ(host.Error(), "(1): error : syntax error ''\n");
    // An ELSE that finds no room: the overflow is the last message and the compile fails.
    std::string loops, ends;
    for (int k = 0; k < 100; ++k) {
        loops += "WHILE a DO ";
        ends += "END_WHILE; ";
    }
    EXPECT_FALSE(host.Compile(loops + "IF a THEN x := 1; ELSE x := 2; END_IF; " + ends));
    EXPECT_EQ(host.Error(), "(0): error : stack overflow \n");
    // 101 open blocks are fine.
    body.clear();
    for (int k = 0; k < 101; ++k)
        body += "IF a THEN ";
    for (int k = 0; k < 101; ++k)
        body += "END_IF; ";
    EXPECT_TRUE(host.Compile(body)) << host.Error();
}

TEST_F(Statements, CaseWithManyBranches) {
    std::string body = "CASE i OF ";
    for (int k = 0; k < 300; ++k)
        body += std::to_string(k) + ": x := " + std::to_string(k) + "; ";
    body += "END_CASE;";
    ASSERT_TRUE(host.Compile(body)) << host.Error();
    EXPECT_NE(host.Il().find("\tJMP_AL $__299C0, 299\n"), std::string::npos);
    EXPECT_NE(host.Il().find("__299C0\n\tLACCW 299\n\tSALW x\n__N0\n"), std::string::npos);
    // Labels at the top of the number range end their jump table.
    ASSERT_TRUE(host.Compile("CASE i OF 9223372036854775806..99999999999999999999: x := 1; END_CASE;"))
        << host.Error();
    const std::string table = Lines(
        {"\tLACCW i", "\tJMP_AL $__9223372036854775806~99999999999999999999C0, 9223372036854775806",
         "\tJMP_AL $__9223372036854775806~99999999999999999999C0, 9223372036854775807", "\tJMP_C $__N0,UNC"});
    EXPECT_EQ(host.Il().substr(0, table.size()), table);
}

} // namespace
