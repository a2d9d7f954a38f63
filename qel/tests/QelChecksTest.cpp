// Type checks and every message of the compiler, with their exact texts and line numbers.

#include "qel/tests/QelTestHost.h"

#include <gtest/gtest.h>

using qeltest::Host;
using qeltest::HostTest;

namespace {

// The fixture registers BOOL-like "a" (code 0), INT-like "x" and "i" (code 1), "d" (code 2), "r"
// (code 3) and the ten-element array "arr". NOVAL takes one input and has no outputs, so using it
// as a value is refused.
class Checks : public HostTest {
protected:
    void SetUp() override {
        host.Var("a", 0);
        host.Var("x", 1);
        host.Var("i", 1);
        host.Var("d", 2);
        host.Var("r", 3);
        host.Array("arr", 1, 10);
        host.TwoInOneOut("F");
        host.Func("NOVAL", {Host::Param("in1", 1, 1)}, {}, {}, 0);
    }

    // Each program must be refused with exactly its message.
    struct Refused {
        const char* body;
        const char* error;
    };
    // The template takes the array size, so callers pass a plain array. Each body must fail to
    // compile and produce exactly the given error, and the body is printed with any failure.
    template <std::size_t N> void ExpectRefused(const Refused (&cases)[N]) {
        for (const Refused& c : cases) {
            EXPECT_FALSE(host.Compile(c.body)) << c.body;
            EXPECT_EQ(host.Error(), c.error) << c.body;
        }
    }
};

TEST_F(Checks, EveryMessageOfTheTable) {
    // Each message starts with a line number counted from zero, so the ELSIF case on the second
    // line reports (1). The bounds cases show the limits: 32768 is refused for x but accepted for
    // d below, arr[10] is outside the ten elements while arr[9] passes, and F rejects four
    // arguments and one. G is never registered here. The stack error alone has no line prefix.
    const Refused cases[] = {
        {"x := y;", "(0): error : Variable 'y' not found. \n"},
        {"x := NOVAL(1);", "(0): error : The connected data ('NOVAL') is not return any value. \n"},
        {"y := 1;", "(0): error : The symbol left side of ':=' operator must be variable. \n"},
        {"a := 2;",
         "(0): error : The connected data types of ':=' are not equal! (Expected data type : 'BOOL') \n"},
        {"x := TRUE;",
         "(0): error : The connected data types of ':=' are not equal! (Expected data type : 'INT') \n"},
        {"d := i;",
         "(0): error : The connected data types of ':=' are not equal! (Expected data type : 'DINT') \n"},
        {"x := 32768;",
         "(0): error : The connected data types of ':=' are not equal! (Expected data type : 'INT') \n"},
        {"x := x + r;",
         "(0): error : The connected data types of '+' are not equal! (Expected data type : 'INT') \n"},
        {"a := x < r;",
         "(0): error : The connected data types of '<' are not equal! (Expected data type : 'INT') \n"},
        {"x := x MOD d;",
         "(0): error : The connected data types of 'MOD' are not equal! (Expected data type : 'INT') \n"},
        {"a := a OR x;", "(0): error : The connected data types to the operator 'OR' are not equal! "
                         "(Expected data type : 'BOOL') \n"},
        {"a := a XOR x;", "(0): error : The connected data types to the operator 'XOR' are not equal! "
                          "(Expected data type : 'BOOL') \n"},
        {"a := x & a;", "(0): error : The connected data types to the operator 'AND' are not equal! "
                        "(Expected data type : 'BOOL') \n"},
        {"a := NOT x;", "(0): error : The connected data types to the operator 'NOT' are not equal! "
                        "(Expected data type : 'BOOL') \n"},
        {"r := x ** 2;",
         "(0): error : The connected data types to the operator '**' are not equal! (Expected data type : "
         "('REAL48')**('INT') \n"},
        {"r := r MOD 2;", "(0): error : The connected data types to the function 'MOD' are not equal! "
                          "(Expected data type : 'INT', "
                          "'DINT') \n"},
        {"a := TRUE < d;", "(0): error : The connected data types to the function '<' are not equal! "
                           "(Expected data type : 'BOOL') \n"},
        {"IF x THEN END_IF;", "(0): error : Condition of 'IF' statement is based on BOOL type. \n"},
        {"IF a THEN\nELSIF x THEN END_IF;", "(1): error : condition of 'ELSIF' statement is based on boolean "
                                            "expressions that evaluate to true or "
                                            "false \n"},
        {"WHILE x DO END_WHILE;", "(0): error : condition of 'WHILE' statement is based on boolean "
                                  "expressions that evaluate to true or false "
                                  "\n"},
        {"REPEAT UNTIL x END_REPEAT;", "(0): error : condition of 'REPEAT' statement is based on boolean "
                                       "expressions that evaluate to true or "
                                       "false \n"},
        {"CASE a OF 1: END_CASE;",
         "(0): error : Condition of 'CASE' statement is based on INT/DINT type. \n"},
        {"FOR a := TRUE TO 1 DO END_FOR;", "(0): error : The 'initial_value' data type in FOR Loop is "
                                           "invalid! (Expected data type : 'INT', 'DINT', "
                                           "'REAL48' \n"},
        {"FOR arr[1] := 1 TO 2 DO END_FOR;", "(0): error : The 'initial_value' data type in FOR Loop is "
                                             "invalid! (Expected data type : 'INT', 'DINT', "
                                             "'REAL48' \n"},
        {"FOR i := 1 TO 2.0 DO END_FOR;", "(0): error : The 'final_value' data type in FOR Loop is not same "
                                          "with 'initial_value' ! (Expected data "
                                          "type : 'INT') \n"},
        {"FOR r := 0.0 TO 1.0 DO END_FOR;", "(0): error : The 'increment' data type in FOR Loop is not same "
                                            "with 'initial_value' ! (Expected data type "
                                            ": 'REAL48') \n"},
        {"x := x[1];", "(0): error : Illegal array dimension in 'x'! \n"},
        {"x := arr[10];", "(0): error : Illegal array dimension in 'arr'! \n"},
        {"x := arr[-1];", "(0): error : Illegal array dimension in 'arr'! \n"},
        {"x := arr[r];", "(0): error : Illegal array dimension in 'arr'! \n"},
        {"x := G(1);", "(0): error : \"G\" function not exist \n"},
        {"x := F(1, 2, x, 4);",
         "(0): error : The function 'F' called with an incorrect number of parameters. \n"},
        {"x := F(1);", "(0): error : The function 'F' called with an incorrect number of parameters. \n"},
        {"F(1, 2, 3);", "(0): error : The VAR_OUTPUT parameter can't be constant or expression. \n"},
        {"F(1, 2, x + 1);", "(0): error : The VAR_OUTPUT parameter can't be constant or expression. \n"},
        {"x := F(r, 2);", "(0): error : The connected data type at VAR_INPUT parameter 'in1' of function 'F' "
                          "is not valid! (Expected "
                          "data type: 'INT') \n"},
        {"x := F(1, TRUE);", "(0): error : The connected data type at VAR_INPUT parameter 'in2' of function "
                             "'F' is not valid! (Expected "
                             "data type: 'INT') \n"},
        {"x := 16#12345;", "(0): error : Illegal constant! ('16#12345') \n"},
        {"x := 8#377777;", "(0): error : Illegal constant! ('8#377777') \n"},
        {"EXIT;", "(0): error : EXIT without interation statement \n"},
        {"MSM(\"\tPUSH ACC, 1\");", "stack error detected."},
    };
    // Runs every case in the table.
    ExpectRefused(cases);
}

TEST_F(Checks, AcceptedCombinations) {
    // Each body must compile. The BOOL variable accepts the literals 1 and 0 but refuses 2 in the
    // table above, and F with three arguments works only as a statement whose third argument is a
    // variable.
    const char* accepted[] = {
        "a := 1;",       "a := 0;",        "a := TRUE;",    "d := 5;",      "d := 32768;",
        "d := d + 5;",   "x := arr[0];",   "x := arr[9];",  "x := arr[i];", "r := 2.0 ** 3;",
        "r := r ** x;",  "x := x MOD 3;",  "d := d MOD 3;", "a := x > 5;",  "a := a = TRUE;",
        "x := 16#FFFF;", "x := 8#177777;", "x := 2#1010;",  "x := 1_000;",  "a := NOT a;",
        "x := -x;",      "x := -5;",       "x := F(1, 2);", "F(1, 2, x);",  "F(x, arr[1], arr[2]);",
    };
    // The compiler's message is printed next to any body that fails.
    for (const char* body : accepted)
        EXPECT_TRUE(host.Compile(body)) << body << ": " << host.Error();
}

// A fresh compiler is used here, not the fixture's host. With no pou and no variable lookup the
// first name fails with "symbol table not exist". Once a lookup that always fails is set, the call
// on the third line is reported at (2) as a missing function.
TEST_F(Checks, WithoutVariableLookupEveryNameFails) {
    QelCompiler c;
    c.set_pou(nullptr, nullptr, false);
    EXPECT_FALSE(c.compile("x := 1;", 0));
    EXPECT_STREQ(c.get_error(), "(0): error : symbol table not exist \n");
    c.set_lookup_vptr(+[](void*, char*, var_info**) { return false; });
    EXPECT_FALSE(c.compile("\n\nF();", 0));
    EXPECT_STREQ(c.get_error(), "(2): error : \"F\" function not exist \n");
}

TEST_F(Checks, AVariableErrorStopsTheParse) {
    // The first error ends the parse: the later unknown name is never looked up.
    host.asked.clear();
    EXPECT_FALSE(host.Compile("IF y THEN x := 1; END_IF; x := zz;"));
    EXPECT_EQ(host.Error(), "(0): error : Variable 'y' not found. \n");
    EXPECT_EQ(std::count(host.asked.begin(), host.asked.end(), "zz"), 0);
}

TEST_F(Checks, MessagesFitTheirBuffer) {
    // A 5000-character name must still give a message under 512 characters that starts like the
    // normal one. A 3000-digit hex literal is cut to 125 digits after "16#".
    std::string longName(5000, 'q');
    EXPECT_FALSE(host.Compile("x := " + longName + ";"));
    std::string e = host.Error();
    EXPECT_LT(e.size(), 512u);
    EXPECT_EQ(e.substr(0, 24), "(0): error : Variable 'q");
    EXPECT_NE(e.find("' not found. \n"), std::string::npos);
    EXPECT_FALSE(host.Compile("x := 1 " + longName + " ;"));
    EXPECT_LT(host.Error().size(), 512u);
    EXPECT_EQ(host.Error().substr(0, 28), "(0): error : syntax error 'q");
    EXPECT_FALSE(host.Compile(longName + "(1, 2);"));
    EXPECT_LT(host.Error().size(), 512u);
    // A long literal is cut like a name; the message keeps its end.
    EXPECT_FALSE(host.Compile("x := 16#" + std::string(3000, 'F') + ";"));
    EXPECT_EQ(host.Error(), "(0): error : Illegal constant! ('16#" + std::string(125, 'F') + "') \n");
}

TEST_F(Checks, StackLimits) {
    // Calls nest 100 deep.
    std::string calls;
    // 101 nested calls go one level past the limit of 100; each F gets a second argument "1",
    // which keeps the call valid at every level.
    for (int k = 0; k < 101; ++k)
        calls += "F(";
    calls += "1";
    for (int k = 0; k < 101; ++k)
        calls += ", 1)";
    EXPECT_FALSE(host.Compile("x := " + calls + ";"));
    EXPECT_EQ(host.Error(), "(0): error : func stack error \n");
    // The parser's stacks end at 10,000 entries.
    std::string parens(12000, '(');
    EXPECT_FALSE(host.Compile("x := " + parens + "1;"));
    EXPECT_EQ(host.Error(), "(0): error : memory exhausted '('\n");
}

TEST_F(Checks, SyntaxErrorsQuoteTheOffendingToken) {
    // The token in quotes is empty when the input ends early. A lone carriage return is quoted as
    // itself, and the third-line case is reported at (2).
    const Refused cases[] = {
        {"x := 1", "(0): error : syntax error ''\n"},
        {"x := i c;", "(0): error : syntax error 'c'\n"},
        {"x := 1;\n\nx := := 2;", "(2): error : syntax error ':='\n"},
        {"x := - -x;", "(0): error : syntax error '-'\n"},
        {"a := NOT NOT a;", "(0): error : syntax error 'NOT'\n"},
        {"IF a THEN x := 1; END_IF", "(0): error : syntax error ''\n"},
        {"x := 1;\r\n", "(0): error : syntax error '\r'\n"},
        {"x := i__b;", "(0): error : syntax error '_'\n"},
        {"r := 1.5E3;", "(0): error : syntax error 'E3'\n"},
        {"CASE x OF a: END_CASE;", "(0): error : syntax error 'a'\n"},
    };
    // Runs every case in the table.
    ExpectRefused(cases);
}

} // namespace
