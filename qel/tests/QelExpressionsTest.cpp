// Expression code generation, calls, shared copy routines and the optimiser: what the listings of
// fixtures/codegen cannot show (state across compiles, the host's records, partial listings).

#include "qel/tests/QelTestHost.h"

#include <gtest/gtest.h>

using qeltest::Host;
using qeltest::HostTest;
using qeltest::Lines;

namespace {

class Expressions : public HostTest {
protected:
    // Declares seven INT scalars, two 10-element INT arrays and lib:F through the host's
    // TwoInOneOut helper.
    void SetUp() override {
        for (const char* n : {"a", "c", "d", "i", "j", "x", "y"})
            host.Var(n, 1);
        host.Array("arr", 1, 10);
        host.Array("arr2", 1, 10);
        host.TwoInOneOut("lib:F");
    }
};

// A qualified name reaches the function look-up as written.
TEST_F(Expressions, QualifiedNameIsAskedAsWritten) {
    Compile("y := lib:F(a + 1, 5);");
    // calledNames records every name the compiler asked the host for. Only the presence of "lib:F"
    // is checked, not its position.
    EXPECT_NE(std::find(host.calledNames.begin(), host.calledNames.end(), "lib:F"), host.calledNames.end());
}

TEST_F(Expressions, ObjectFunctionNameIsTheCompilersOnlyDuringTheCall) {
    // Type code 7 is OBJECT in the fixture test's TypeCode.
    var_info& obj = host.Var("axis", 7, 0, "MV100");
    obj.type_name = host.Str("AXIS");
    func_info& move = host.Func("axis.Move", {Host::Param("pos", 1, 1)}, {}, {}, 1);
    move.is_object_function = 1;
    move.text = host.Str("65537");
    Compile("axis.Move(x);");
    EXPECT_EQ(move.name, nullptr); // the name field is the compiler's only while the call is made
}

// This is the exact shared text after a compile that copies whole arrays. The loop reads through
// AR0, writes through AR5 and counts AR1 down to zero. The two ARG entries load an address from
// the stack into AR5 or AR0 before joining the loop.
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
    // A compile without array copies leaves the shared text empty.
    EXPECT_STREQ(host.compiler.get_shared(), "");
    // Each copy loads the source address into AR0, the destination into AR5 and the word count 10
    // into AR1, then calls the shared loop.
    EXPECT_EQ(Compile("arr2 := arr; arr := arr2;"),
              Lines({"\tLACCW #arr", "\tSALW AR0", "\tLACCW #arr2", "\tSALW AR5", "\tMOVW AR1,10",
                     "\tCALL $ST:__C_CPY", "\tLACCW #arr2", "\tSALW AR0", "\tLACCW #arr", "\tSALW AR5",
                     "\tMOVW AR1,10", "\tCALL $ST:__C_CPY", "__END"}));
    // Two copies in one compile still add the routines only once.
    EXPECT_EQ(std::string(host.compiler.get_shared()), kCopyRoutines);
    // Each compile with copies adds the routines once until the shared list is cleared.
    Compile("arr2 := arr;");
    // A second compile with a copy appends another set, so the shared text grows across compiles.
    EXPECT_EQ(std::string(host.compiler.get_shared()), std::string(kCopyRoutines) + kCopyRoutines);
    host.compiler.clear_shared();
    // clear_shared leaves the current text readable; only the compile after it starts from an
    // empty list.
    EXPECT_EQ(std::string(host.compiler.get_shared()), std::string(kCopyRoutines) + kCopyRoutines);
    Compile("x := 1;");
    EXPECT_STREQ(host.compiler.get_shared(), "");
}

TEST_F(Expressions, OptimiserKeepsAPushWhoseRegisterIsUsedInBetween) {
    // At level 1 the listing computes c + d first and pushes it before indexing the array. 39 is
    // the length of the four expected lines.
    std::string il = Compile("y := (arr[i][j] + 1) * (c + d);", 1);
    EXPECT_EQ(il.substr(0, 39), "\tLACCW c\n\tADDW d\n\tPUSH ACC, 1\n\tLACCW i\n") << il;
    // Indexing uses AR0 between the push and the pop, so the pair must stay as PUSH/POP rather
    // than become a register move.
    EXPECT_NE(il.find("\tPOP AR0, 1\n\tMULW AR0\n"), std::string::npos) << il;
}

} // namespace
