// Statement code generation: program in, expected IL text out.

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

struct Case {
    const char* name;
    const char* body;
    std::string il;
};

TEST_F(Statements, EveryStatementForm) {
    const Case cases[] = {
        {"assignment", "x := 1;", Lines({"\tLACCW 1", "\tSALW x", "__END"})},
        {"bool assignment", "a := b;", Lines({"\tLACCB b", "\tSALB a", "__END"})},
        {"if", "IF a THEN x := 1; END_IF;",
         Lines({"\tLACCB a", "\tP_LDSR @<>", "\tP_JMP $__F0,OFF", "__T0", "\tLACCW 1", "\tSALW x", "__F0",
                "__END"})},
        {"empty if", "IF a THEN END_IF;",
         Lines({"\tLACCB a", "\tP_LDSR @<>", "\tP_JMP $__F0,OFF", "__T0", "__F0", "__END"})},
        {"if else", "IF a THEN x := 1; ELSE x := 2; END_IF;",
         Lines({"\tLACCB a", "\tP_LDSR @<>", "\tP_JMP $__F0,OFF", "__T0", "\tLACCW 1", "\tSALW x",
                "\tJMP_C $__N0,UNC", "__F0", "\tLACCW 2", "\tSALW x", "__N0", "__END"})},
        {"if elsif", "IF a THEN x := 1; ELSIF b THEN x := 2; END_IF;",
         Lines({"\tLACCB a", "\tP_LDSR @<>", "\tP_JMP $__F0,OFF", "__T0", "\tLACCW 1", "\tSALW x",
                "\tJMP_C $__N0,UNC", "__F0", "\tLACCB b", "\tP_LDSR @<>", "\tP_JMP $__F1,OFF", "__T1",
                "\tLACCW 2", "\tSALW x", "__F1", "__N0", "__END"})},
        {"if elsif else", "IF a THEN x := 1; ELSIF b THEN x := 2; ELSE x := 3; END_IF;",
         Lines({"\tLACCB a",
                "\tP_LDSR @<>",
                "\tP_JMP $__F0,OFF",
                "__T0",
                "\tLACCW 1",
                "\tSALW x",
                "\tJMP_C $__N0,UNC",
                "__F0",
                "\tLACCB b",
                "\tP_LDSR @<>",
                "\tP_JMP $__F1,OFF",
                "__T1",
                "\tLACCW 2",
                "\tSALW x",
                "\tJMP_C $__N0,UNC",
                "__F1",
                "\tLACCW 3",
                "\tSALW x",
                "__N0",
                "__END"})},
        {"while", "WHILE a DO END_WHILE;",
         Lines({"__T0", "\tLACCB a", "\tP_LDSR @<>", "\tP_JMP $__N0,OFF", "\tJMP_C $__T0,UNC", "__N0",
                "__END"})},
        {"repeat", "REPEAT x := 1; UNTIL a END_REPEAT;",
         Lines({"__T0", "\tLACCW 1", "\tSALW x", "\tLACCB a", "\tP_LDSR @<>", "\tP_JMP $__T0,OFF", "__N0",
                "__END"})},
        {"case with range and else", "CASE i OF 1,3..4: x := 1; ELSE x := 2; END_CASE;",
         Lines({"\tLACCW i", "\tJMP_AL $__1&3~4C0, 1", "\tJMP_AL $__1&3~4C0, 3", "\tJMP_AL $__1&3~4C0, 4",
                "\tJMP_C $__F0,UNC", "__1&3~4C0", "\tLACCW 1", "\tSALW x", "\tJMP_C $__N0,UNC", "__F0",
                "\tLACCW 2", "\tSALW x", "__N0", "__END"})},
        {"case with two branches", "CASE i OF 1: x := 1; 2: x := 2; END_CASE;",
         Lines({"\tLACCW i", "\tJMP_AL $__1C0, 1", "\tJMP_AL $__2C0, 2", "\tJMP_C $__N0,UNC", "__1C0",
                "\tLACCW 1", "\tSALW x", "\tJMP_C $__N0,UNC", "__2C0", "\tLACCW 2", "\tSALW x", "__N0",
                "__END"})},
        {"case with a backward range", "CASE i OF 5..3: x := 1; END_CASE;",
         Lines({"\tLACCW i", "\tJMP_C $__N0,UNC", "__5~3C0", "\tLACCW 1", "\tSALW x", "__N0", "__END"})},
        {"nested case", "CASE i OF 1: CASE j OF 2: x := 2; END_CASE; END_CASE;",
         Lines({"\tLACCW i", "\tJMP_AL $__1C0, 1", "\tJMP_C $__N0,UNC", "__1C0", "\tLACCW j",
                "\tJMP_AL $__2C2, 2", "\tJMP_C $__N2,UNC", "__2C2", "\tLACCW 2", "\tSALW x", "__N2", "__N0",
                "__END"})},
        {"for", "FOR i := 1 TO 10 DO END_FOR;",
         Lines({"\tLACCW 1", "\tSALW i", "\tLACCW 1", "\tPUSH ACC,1", "\tLACCW 10", "\tPUSH ACC,1",
                "\tLACCW i", "__T0", "\tCMPW *SP[0]", "\tJMP_C $__N0,GT", "\tLACCW i", "\tADDW *SP[1]",
                "\tSALW i", "\tJMP_C $__T0,UNC", "__N0\tSTK_FREE 2", "__END"})},
        {"for by", "FOR i := 0 TO 10 BY 2 DO x := i; END_FOR;",
         Lines({"\tLACCW 0", "\tSALW i", "\tLACCW 2", "\tPUSH ACC,1", "\tLACCW 10", "\tPUSH ACC,1",
                "\tLACCW i", "__T0", "\tCMPW *SP[0]", "\tJMP_C $__N0,GT", "\tLACCW i", "\tSALW x",
                "\tLACCW i", "\tADDW *SP[1]", "\tSALW i", "\tJMP_C $__T0,UNC", "__N0\tSTK_FREE 2", "__END"})},
        {"real for", "FOR r := 0.0 TO 1.0 BY 0.5 DO END_FOR;",
         Lines({"\tLACCF 0.0", "\tSACCF r", "\tLACCF 0.5", "\tPUSH ACC,3", "\tLACCF 1.0", "\tPUSH ACC,3",
                "\tLACCF r", "__T0", "\tCMPF *SP[0]", "\tJMP_C $__N0,GT", "\tLACCF r", "\tADDF *SP[3]",
                "\tSACCF r", "\tJMP_C $__T0,UNC", "__N0\tSTK_FREE 6", "__END"})},
        {"exit in a case in a while", "WHILE a DO CASE i OF 1: EXIT; END_CASE; END_WHILE;",
         Lines({"__T0", "\tLACCB a", "\tP_LDSR @<>", "\tP_JMP $__N0,OFF", "\tLACCW i", "\tJMP_AL $__1C1, 1",
                "\tJMP_C $__N1,UNC", "__1C1", "\tJMP_C $__N0,UNC", "__N1", "\tJMP_C $__T0,UNC", "__N0",
                "__END"})},
        {"return", "RETURN; x := 1;", Lines({"\tJMP_C $__END,UNC", "\tLACCW 1", "\tSALW x", "__END"})},
        {"inline msm", "MSM(\"\tNOP\");", Lines({"\tNOP", "__END"})},
        {"empty body", "", Lines({"__END"})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Compile(c.body), c.il) << c.name;
}

TEST_F(Statements, LibraryLabelsCarryTheRoutineName) {
    host.compiler.set_pou(&host, "lib:f", true);
    ASSERT_TRUE(host.compiler.compile("IF a THEN RETURN; END_IF; CASE i OF 1: x := 1; END_CASE;", 0))
        << host.Error();
    EXPECT_EQ(host.Il(),
              Lines({"\tLACCB a,0", "\tP_LDSR @<>", "\tP_JMP $__F0_lib_f,OFF", "__T0_lib_f",
                     "\tJMP_C $__END,UNC", "__F0_lib_f", "\tLACCW i", "\tJMP_AL $__1C1, 1",
                     "\tJMP_C $__N1_lib_f,UNC", "__1C1", "\tLACCW 1", "\tSALW x", "__N1_lib_f", "__END"}));
    // The suffix serves one compile; a name without ":" is used as it stands.
    ASSERT_TRUE(host.Compile("WHILE a DO END_WHILE;"));
    EXPECT_EQ(host.Il().substr(0, 5), "__T0\n");
    host.compiler.set_pou(&host, "plain", true);
    ASSERT_TRUE(host.compiler.compile("WHILE a DO END_WHILE;", 0));
    EXPECT_EQ(host.Il().substr(0, 11), "__T0_plain\n");
}

TEST_F(Statements, GlobalBoolOfALibraryHasNoBitMark) {
    host.Var("g", 0, 1);
    host.compiler.set_pou(&host, "l:r", true);
    ASSERT_TRUE(host.compiler.compile("g := a;", 0));
    EXPECT_EQ(host.Il(), Lines({"\tLACCB a,0", "\tSALB g", "__END"}));
}

TEST_F(Statements, SpecialRelaysAreReadThroughTheLogicStack) {
    host.Var("start", 0, 1, "SM10");
    ASSERT_TRUE(host.Compile("IF start THEN a := start; END_IF;"));
    EXPECT_EQ(host.Il(), Lines({"\tP_LDSR @start", "\tP_JMP $__F0,OFF", "__T0", "\tP_LDSR @start",
                                "\tLACCB PLC_STK,0", "\tSALB a", "__F0", "__END"}));
}

// A negative increment counts down; a plain FOR counts up as before.
TEST_F(Statements, ForWithNegativeIncrementCountsDown) {
    EXPECT_EQ(Compile("FOR i := 10 TO 1 BY -1 DO END_FOR;"),
              Lines({"\tLACCW 10", "\tSALW i", "\tLACCW -1", "\tPUSH ACC,1", "\tLACCW 1", "\tPUSH ACC,1",
                     "\tLACCW i", "__T0", "\tCMPW *SP[0]", "\tP_LDSR @>=", "\tP_JMP $__N0,OFF", "\tLACCW i",
                     "\tADDW *SP[1]", "\tSALW i", "\tJMP_C $__T0,UNC", "__N0\tSTK_FREE 2", "__END"}));
    // A step known only at run time tests its sign on every pass.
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
