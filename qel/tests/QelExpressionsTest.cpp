// Expression code generation, calls, shared copy routines and the optimiser: program in, IL out.

#include "qel/tests/QelTestHost.h"

#include <gtest/gtest.h>

using qeltest::Host;
using qeltest::HostTest;
using qeltest::Lines;

namespace {

class Expressions : public HostTest {
protected:
    void SetUp() override {
        for (const char* n : {"a", "b", "c", "d", "i", "j", "x", "y", "z", "POP1", "POPX"})
            host.Var(n, 1);
        host.Var("bx", 0);
        host.Var("bw", 0);
        host.Var("dd", 2);
        host.Var("f", 3);
        host.Var("r", 3);
        host.Array("arr", 1, 10);
        host.Array("arr2", 1, 10);
        host.Array("ra", 3, 4);
        host.TwoInOneOut("F");
        host.TwoInOneOut("lib:F");
        host.Func("G", {}, {Host::Param("out", 1, 2)}, {}, 2);
        host.Func("P", {}, {}, {}, 0);
        host.Func("F2", {Host::Param("in1", 1, 1), Host::Param("in2", 1, 1)},
                  {Host::Param("o1", 1, 2), Host::Param("o2", 1, 2)}, {}, 6);
        host.Func("INC", {}, {}, {Host::Param("v", 1, 3)}, 1);
        func_info& abs = host.Func("ABS", {Host::Param("in", 1, 1)}, {Host::Param("out", 1, 2)});
        abs.is_inline = 1;
        abs.text = host.Str("\tABS_ACC");
    }
};

struct Case {
    const char* body;
    std::string il;
};

TEST_F(Expressions, OperatorsByType) {
    const Case cases[] = {
        {"x := a + b;",
         Lines({"\tLACCW a", "\tADDW b", "\tPUSH ACC, 1", "\tPOP ACC,1", "\tSALW x", "__END"})},
        {"x := (a + b) * (c + d);", Lines({"\tLACCW c", "\tADDW d", "\tPUSH ACC, 1", "\tLACCW a", "\tADDW b",
                                           "\tPUSH ACC, 1", "\tPOP ACC,1", "\tPOP AR0, 1", "\tMULW AR0",
                                           "\tPUSH ACC, 1", "\tPOP ACC,1", "\tSALW x", "__END"})},
        {"f := r * 2.5;",
         Lines({"\tLACCF r", "\tMULF 2.5", "\tPUSH ACC, 3", "\tPOP ACC,3", "\tSACCF f", "__END"})},
        {"f := r - (r + 1.0);",
         Lines({"\tLACCF r", "\tADDF 1.0", "\tPUSH ACC, 3", "\tLACCF r", "\tSUBF *SP[0]", "\tSTK_FREE 3",
                "\tPUSH ACC, 3", "\tPOP ACC,3", "\tSACCF f", "__END"})},
        {"bx := i > 5;", Lines({"\tLACCW 5", "\tSALW AR0", "\tLACCW i", "\tCMPW AR0", "\tP_LDSR @>",
                                "\tLACCB PLC_STK,0", "\tSALB bx", "__END"})},
        {"bx := 5 <= i;", Lines({"\tMOVW AR0, i", "\tLACCW 5", "\tCMPW AR0",
                                 "\tP_LDSR @<=", "\tLACCB PLC_STK,0", "\tSALB bx", "__END"})},
        {"bx := r = f;", Lines({"\tLACCF f", "\tPUSH ACC, 3", "\tLACCF r", "\tCMPF *SP[0]",
                                "\tP_LDSR @=", "\tSTK_FREE 3", "\tLACCB PLC_STK,0", "\tSALB bx", "__END"})},
        {"bx := dd < 7;", Lines({"\tMOVL XAR0, 7", "\tLACCL dd", "\tCMPL XAR0", "\tP_LDSR @<",
                                 "\tLACCB PLC_STK,0", "\tSALB bx", "__END"})},
        {"bx := bx = bw;", Lines({"\tLACCB bx", "\tP_LDSR @<>", "\tLACCB bw", "\tP_LDSR @<>", "\tP_XOR_LD",
                                  "\tP_NOT_LD", "\tLACCB PLC_STK,0", "\tSALB bx", "__END"})},
        {"bx := bx AND bw;", Lines({"\tLACCB bx", "\tP_LDSR @<>", "\tLACCB bw", "\tP_LDSR @<>", "\tP_ANB",
                                    "\tLACCB PLC_STK,0", "\tSALB bx", "__END"})},
        {"bx := bx OR NOT bw;",
         Lines({"\tLACCB bw", "\tP_LDSR @<>", "\tP_NOT_LD", "\tLACCB bx", "\tP_LDSR @<>", "\tP_ORB",
                "\tLACCB PLC_STK,0", "\tSALB bx", "__END"})},
        {"bx := bx XOR TRUE;", Lines({"\tLACCB bx", "\tP_LDSR @<>", "\tLACCW 1", "\tP_LDSR @<>", "\tP_XOR_LD",
                                      "\tLACCB PLC_STK,0", "\tSALB bx", "__END"})},
        {"x := -5;", Lines({"\tLACCW -5", "\tSALW x", "__END"})},
        {"x := -j;", Lines({"\tLACCW j", "\tMULW -1", "\tPUSH ACC, 1", "\tPOP ACC,1", "\tSALW x", "__END"})},
        {"x := a MOD 3;", Lines({"\tLACCW 3", "\tSACCL XAR0", "\tLACCW a", "\tMODL XAR0", "\tPUSH ACC, 1",
                                 "\tPOP ACC,1", "\tSALW x", "__END"})},
        {"f := r ** 2;",
         Lines({"\tLACCF r", "\tMATH_ACC 2,POWER", "\tPUSH ACC, 3", "\tPOP ACC,3", "\tSACCF f", "__END"})},
        {"x := arr[i];", Lines({"\tLACCW i", "\tADDW #arr", "\tPUSH ACC, 1", "\tPOP AR5, 1", "\tLACCW *AR5",
                                "\tSALW x", "__END"})},
        {"f := ra[2];", Lines({"\tLACCW 2", "\tMULW 3", "\tADDW #ra", "\tPUSH ACC, 1", "\tPOP AR5, 1",
                               "\tLACCF *AR5", "\tSACCF f", "__END"})},
        {"arr[i] := x;", Lines({"\tLACCW i", "\tADDW #arr", "\tPUSH ACC, 1", "\tLACCW x", "\tPOP AR5, 1",
                                "\tSALW *AR5", "__END"})},
        {"x := POP1 + POPX;",
         Lines({"\tLACCW POP1", "\tADDW POPX", "\tPUSH ACC, 1", "\tPOP ACC,1", "\tSALW x", "__END"})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Compile(c.body), c.il) << c.body;
}

TEST_F(Expressions, Calls) {
    const Case cases[] = {
        {"y := F(a, 5);", Lines({"\tSTK_GET 19", "\tP_MACRO $API:F,ALWS", "\tARG_INW a", "\tARG_INW 5",
                                 "\tCALL $API:F", "\tARG_OUW AL", "\tP_MACRO_END 0", "\tSTK_FREE 19",
                                 "\tPUSH ACC, 1", "\tPOP ACC,1", "\tSALW y", "__END"})},
        {"F(a, 5, y);", Lines({"\tSTK_GET 19", "\tP_MACRO $API:F,ALWS", "\tARG_INW a", "\tARG_INW 5",
                               "\tCALL $API:F", "\tARG_OUW y", "\tP_MACRO_END 0", "\tSTK_FREE 19", "__END"})},
        {"y := lib:F(a + 1, 5);",
         Lines({"\tSTK_GET 19", "\tLACCW a", "\tADDW 1", "\tPUSH ACC, 1", "\tP_MACRO $API:lib:F,ALWS",
                "\tPOP ACC,1", "\tARG_INW AL", "\tARG_INW 5", "\tCALL $API:lib:F", "\tARG_OUW AL",
                "\tP_MACRO_END 0", "\tSTK_FREE 19", "\tPUSH ACC, 1", "\tPOP ACC,1", "\tSALW y", "__END"})},
        // A call without arguments is called.
        {"y := G();",
         Lines({"\tSTK_GET 17", "\tP_MACRO $API:G,ALWS", "\tCALL $API:G", "\tARG_OUW AL", "\tP_MACRO_END 0",
                "\tSTK_FREE 17", "\tPUSH ACC, 1", "\tPOP ACC,1", "\tSALW y", "__END"})},
        {"P();", Lines({"\tSTK_GET 15", "\tP_MACRO $API:P,ALWS", "\tCALL $API:P", "\tP_MACRO_END 0",
                        "\tSTK_FREE 15", "__END"})},
        // Outputs only: the call comes before they are read.
        {"G(y);", Lines({"\tSTK_GET 17", "\tP_MACRO $API:G,ALWS", "\tCALL $API:G", "\tARG_OUW y",
                         "\tP_MACRO_END 0", "\tSTK_FREE 17", "__END"})},
        {"INC(arr[2]);", Lines({"\tSTK_GET 16", "\tLACCW 2", "\tADDW #arr", "\tPUSH ACC, 1",
                                "\tP_MACRO $API:INC,ALWS", "\tPOP ACC, 1", "\tARG_INW AL", "\tCALL $API:INC",
                                "\tP_MACRO_END 0", "\tSTK_FREE 16", "__END"})},
        {"INC(x);", Lines({"\tSTK_GET 16", "\tP_MACRO $API:INC,ALWS", "\tARG_INW #x", "\tCALL $API:INC",
                           "\tP_MACRO_END 0", "\tSTK_FREE 16", "__END"})},
        {"y := ABS(x);",
         Lines({"\tLACCW x", "\tABS_ACC", "\tPUSH ACC, 1", "\tPOP ACC,1", "\tSALW y", "__END"})},
        {"x := F2(1, 2, y, z);",
         Lines({"\tSTK_GET 21", "\tP_MACRO $API:F2,ALWS", "\tARG_INW 1", "\tARG_INW 2", "\tCALL $API:F2",
                "\tARG_OUW y", "\tARG_OUW z", "\tP_MACRO_END 0", "\tSTK_FREE 21", "\tLACCW y",
                "\tPUSH ACC, 1", "\tPOP ACC,1", "\tSALW x", "__END"})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Compile(c.body), c.il) << c.body;
    EXPECT_NE(std::find(host.calledNames.begin(), host.calledNames.end(), "lib:F"), host.calledNames.end());
}

TEST_F(Expressions, ObjectFunctionCall) {
    var_info& obj = host.Var("axis", 7, 0, "MV100");
    obj.type_name = host.Str("AXIS");
    func_info& move = host.Func("axis.Move", {Host::Param("pos", 1, 1)}, {}, {}, 1);
    move.is_object_function = 1;
    move.text = host.Str("65537");
    EXPECT_EQ(Compile("axis.Move(x);"),
              Lines({"\tSTK_GET 1", "\tPARA_B 0", "\tP_MACRO $API:axis.Move,ALWS", "\tARG_INW x",
                     "\tCALL $API:axis.Move", "\tOBJ_CALL MV100,65537", "\tSTK_FREE 1", "__END"}));
    EXPECT_EQ(move.name, nullptr); // the name field is the compiler's only while the call is made
}

TEST_F(Expressions, StructureMembers) {
    host.Struct("s", "MyType", 4);
    var_info& m = host.Var("s.x", 1);
    m.is_array = 1;
    m.member_offset = 2;
    var_info& sa = host.Struct("sa", "MyType", 4);
    sa.is_array = 1;
    sa.dim = 3;
    var_info& sm = host.Var("sa.x", 1);
    sm.is_array = 1;
    sm.member_offset = 2;
    // A named member is its own operand: nothing is left on the stack.
    EXPECT_EQ(Compile("x := s.x; s.x := 3;"),
              Lines({"\tLACCW s.x", "\tSALW x", "\tLACCW 3", "\tSALW s.x", "__END"}));
    // A member of an array element is reached through its address.
    EXPECT_EQ(Compile("x := sa[i].x;"),
              Lines({"\tLACCW i", "\tMULW 4", "\tADDW #sa", "\tPUSH ACC, 1", "\tPOP ACC,1", "\tADDW 2",
                     "\tPUSH ACC,1", "\tPOP AR5, 1", "\tLACCW *AR5", "\tSALW x", "__END"}));
}

const char* const kCopyRoutines = "ST:__C_CPY\tLACCW *AR0\n"
                                  "\tREG_ADDW AR0,1\n"
                                  "\tSALW *AR5\n"
                                  "\tREG_ADDW AR5,1\n"
                                  "\tREG_ADDW AR1,-1\n"
                                  "\tLACCW AR1\n"
                                  "\tJMP_C $ST:__C_CPY,NZ\n"
                                  "\tJMP_C $ST:__N_CPY,UNC\n"
                                  "ST:__C_CPY_ARG_IN\tLACCW *SP[0]\n"
                                  "\tADDW 2\n"
                                  "\tADDW SP\n"
                                  "\tSALW AR5\n"
                                  "\tJMP_C $ST:__C_CPY,UNC\n"
                                  "ST:__C_CPY_ARG_OUT\tLACCW *SP[0]\n"
                                  "\tADDW 2\n"
                                  "\tADDW SP\n"
                                  "\tSALW AR0\n"
                                  "\tJMP_C $ST:__C_CPY,UNC\n"
                                  "ST:__N_CPY\tRET\n\n";

TEST_F(Expressions, WholeArrayCopiesShareOneRoutine) {
    EXPECT_EQ(Compile("x := 1;"), Lines({"\tLACCW 1", "\tSALW x", "__END"}));
    EXPECT_STREQ(host.compiler.get_shared(), "");
    EXPECT_EQ(Compile("arr2 := arr; arr := arr2;"),
              Lines({"\tLACCW #arr", "\tSALW AR0", "\tLACCW #arr2", "\tSALW AR5", "\tMOVW AR1,10",
                     "\tCALL $ST:__C_CPY", "\tLACCW #arr2", "\tSALW AR0", "\tLACCW #arr", "\tSALW AR5",
                     "\tMOVW AR1,10", "\tCALL $ST:__C_CPY", "__END"}));
    EXPECT_EQ(std::string(host.compiler.get_shared()), kCopyRoutines);
    // Each compile with copies adds the routines once until the shared list is cleared.
    Compile("arr2 := arr;");
    EXPECT_EQ(std::string(host.compiler.get_shared()), std::string(kCopyRoutines) + kCopyRoutines);
    host.compiler.clear_shared();
    EXPECT_EQ(std::string(host.compiler.get_shared()), std::string(kCopyRoutines) + kCopyRoutines);
    Compile("x := 1;");
    EXPECT_STREQ(host.compiler.get_shared(), "");
}

TEST_F(Expressions, StructureArgumentsAreCopied) {
    host.Struct("s", "MyType", 4);
    host.Struct("t", "MyType", 4);
    var_info in = Host::Param("p", 4, 1);
    in.type_name = host.Str("MyType");
    in.size = 4;
    var_info out = Host::Param("q", 4, 2);
    out.type_name = host.Str("MyType");
    out.size = 4;
    host.Func("S", {in}, {out}, {}, 8);
    EXPECT_EQ(Compile("S(s, t);"),
              Lines({"\tSTK_GET 23", "\tP_MACRO $API:S,ALWS", "\tLACCW #s", "\tSALW AR0", "\tMOVW AR1,4",
                     "\tCALL $ST:__C_CPY_ARG_IN", "\tPARA_ADD 4", "\tCALL $API:S", "\tLACCW #t", "\tSALW AR5",
                     "\tMOVW AR1,4", "\tCALL $ST:__C_CPY_ARG_OUT", "\tPARA_ADD 4", "\tP_MACRO_END 0",
                     "\tSTK_FREE 23", "__END"}));
    EXPECT_EQ(std::string(host.compiler.get_shared()), kCopyRoutines);
}

TEST_F(Expressions, OptimisedAndPlainTextOfTheSameBody) {
    const char* body = "x := a + b;\ny := (a + b) * (c + d);";
    EXPECT_EQ(Compile(body, 0),
              Lines({"\tLACCW a", "\tADDW b", "\tPUSH ACC, 1", "\tPOP ACC,1", "\tSALW x", "\tLACCW c",
                     "\tADDW d", "\tPUSH ACC, 1", "\tLACCW a", "\tADDW b", "\tPUSH ACC, 1", "\tPOP ACC,1",
                     "\tPOP AR0, 1", "\tMULW AR0", "\tPUSH ACC, 1", "\tPOP ACC,1", "\tSALW y", "__END"}));
    EXPECT_EQ(host.St2Msm(), (std::vector<int>{0, 5}));
    EXPECT_EQ(host.Msm2St(), (std::vector<int>{0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(Compile(body, 1),
              Lines({"\tLACCW a", "\tADDW b", "\tSALW x", "\tLACCW c", "\tADDW d", "\tSALW AR0", "\tLACCW a",
                     "\tADDW b", "\tMULW AR0", "\tSALW y", "__END"}));
    // Entries recorded before a rewrite further down are not corrected.
    EXPECT_EQ(host.St2Msm(), (std::vector<int>{0, 3}));
    EXPECT_EQ(host.Msm2St(), (std::vector<int>{0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1}));
    // A register mentioned in between keeps the push.
    std::string il = Compile("y := (arr[i][j] + 1) * (c + d);", 1);
    EXPECT_EQ(il.substr(0, 39), "\tLACCW c\n\tADDW d\n\tPUSH ACC, 1\n\tLACCW i\n") << il;
    EXPECT_NE(il.find("\tPOP AR0, 1\n\tMULW AR0\n"), std::string::npos) << il;
}

TEST_F(Expressions, OptimiserMergesNestedCallFrames) {
    std::string plain = Compile("y := F(F(1, 2), 3);", 0);
    EXPECT_EQ(plain, Lines({"\tSTK_GET 19",    "\tSTK_GET 19",  "\tP_MACRO $API:F,ALWS", "\tARG_INW 1",
                            "\tARG_INW 2",     "\tCALL $API:F", "\tARG_OUW AL",          "\tP_MACRO_END 0",
                            "\tSTK_FREE 19",   "\tPUSH ACC, 1", "\tP_MACRO $API:F,ALWS", "\tPOP ACC,1",
                            "\tARG_INW AL",    "\tARG_INW 3",   "\tCALL $API:F",         "\tARG_OUW AL",
                            "\tP_MACRO_END 0", "\tSTK_FREE 19", "\tPUSH ACC, 1",         "\tPOP ACC,1",
                            "\tSALW y",        "__END"}));
    EXPECT_EQ(Compile("y := F(F(1, 2), 3);", 1),
              Lines({"\tSTK_GET 19", "\tP_MACRO $API:F,ALWS", "\tARG_INW 1", "\tARG_INW 2", "\tCALL $API:F",
                     "\tARG_OUW AL", "\tP_MACRO_END 0", "\tPUSH ACC, 1", "\tP_MACRO $API:F,ALWS",
                     "\tPOP ACC,1", "\tARG_INW AL", "\tARG_INW 3", "\tCALL $API:F", "\tARG_OUW AL",
                     "\tP_MACRO_END 0", "\tSTK_FREE 19", "\tSALW y", "__END"}));
}

} // namespace
