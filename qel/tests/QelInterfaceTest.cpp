// The exported interface: state rules of the results, the used-function scan, and the calling
// order of the host.

#include "qel/tests/QelTestHost.h"

#include <cstdlib>

#include <gtest/gtest.h>

using qeltest::Host;
using qeltest::Lines;

namespace {

// parse_used_function returns the list length without a terminator; the buffer adds one byte for
// it.
std::string Scan(QelCompiler& c, const char* text, int* length = nullptr) {
    int n = c.parse_used_function(text);
    if (length != nullptr)
        *length = n;
    std::vector<char> buf(static_cast<std::size_t>(n) + 1, 'X');
    c.get_used_function(buf.data());
    return std::string(buf.data());
}

TEST(UsedFunctions, ScanListsCallsAsWritten) {
    QelCompiler c;
    int n = -1;
    EXPECT_EQ(Scan(c, "x := ABS(y) + ABS(z);", &n), "ABS(,ABS(");
    // 9 is the length of "ABS(,ABS("; a repeated call is listed each time.
    EXPECT_EQ(n, 9);
    // Calls inside block comments, line comments and strings are not listed.
    EXPECT_EQ(Scan(c, "(* f(x) *) g(1); // k(3)\n \"h(2)\"", &n), "g(");
    EXPECT_EQ(Scan(c, "", &n), "");
    EXPECT_EQ(n, 0);
    // A member call lists only the part after the dot, and a blank before '(' keeps a name out.
    // Leading digits are dropped, and keywords such as IF are listed too. Blanks around ':' are
    // joined out of a qualified name. An unterminated string or comment hides everything after it.
    const std::pair<const char*, const char*> cases[] = {
        {"a.b(x);", "b("},
        {"f (x);", ""},
        {"12ab(1);", "ab("},
        {"IF(a) THEN MSM(\"x\"); END_IF;", "IF(,MSM("},
        {"y := lib:Fn(1) + other:G2(Fn(2));", "lib:Fn(,other:G2(,Fn("},
        {"y := lib : Fn (1);", "lib:Fn("},
        {"y := \"unterminated f(1)", ""},
        {"(* open g(1)", ""},
    };
    for (const auto& [text, list] : cases)
        EXPECT_EQ(Scan(c, text), list) << text;
}

TEST(UsedFunctions, TheListIsGoneAfterItIsFetched) {
    QelCompiler c;
    // 2 is the length of "f(".
    ASSERT_EQ(c.parse_used_function("f(1);"), 2);
    char buf[8];
    c.get_used_function(buf);
    EXPECT_STREQ(buf, "f(");
    std::memset(buf, 'X', sizeof(buf));
    // The list is consumed by the first fetch, so the second one writes an empty string.
    c.get_used_function(buf);
    EXPECT_STREQ(buf, "");
}

TEST(UsedFunctions, ScanLeavesTheCompileResultsAlone) {
    Host host;
    host.Var("x", 1);
    ASSERT_TRUE(host.Compile("x := 1;\nx := 2;"));
    std::string il = host.Il();
    // 4 is the length of "foo(".
    EXPECT_EQ(host.compiler.parse_used_function("\n\n\nfoo(1);"), 4);
    EXPECT_EQ(host.Il(), il);
    EXPECT_EQ(host.St2Msm(), (std::vector<int>{0, 2}));
    EXPECT_FALSE(host.Compile("x := y;"));
    host.compiler.parse_used_function("bar(2);");
    // The failing compile's message survives a later scan. Lines in messages are counted from 0.
    EXPECT_EQ(host.Error(), "(0): error : Variable 'y' not found. \n");
}

TEST(State, ResultsFollowTheLastCompile) {
    Host host;
    host.Var("x", 1);
    EXPECT_EQ(host.compiler.get_il(), nullptr);
    EXPECT_FALSE(host.Compile("x := y;"));
    // A failing compile without an earlier success leaves no IL.
    EXPECT_EQ(host.compiler.get_il(), nullptr); // no successful compile yet
    ASSERT_TRUE(host.Compile("x := 1;"));
    EXPECT_EQ(host.compiler.get_error(), nullptr);
    const std::string il = host.Il();
    EXPECT_FALSE(host.Compile("x := y;\nx := 2;"));
    // A failing compile keeps all results of the last success. {0} and {0, 0, 0} are the tables of
    // "x := 1;", which has one source line and three IL lines.
    EXPECT_EQ(host.Il(), il);
    EXPECT_EQ(host.St2Msm(), (std::vector<int>{0}));
    EXPECT_EQ(host.Msm2St(), (std::vector<int>{0, 0, 0}));
    ASSERT_TRUE(host.Compile("x := 3;"));
    EXPECT_EQ(host.compiler.get_error(), nullptr);
    // dispose drops the IL and both tables; the getters then give null and a count of 0.
    host.compiler.dispose();
    EXPECT_EQ(host.compiler.get_il(), nullptr);
    // The non-null start value shows that the getter writes null rather than leaving t as it was.
    int* t = reinterpret_cast<int*>(1);
    int n = -1;
    host.compiler.get_st2msm_line_table(&t, &n);
    EXPECT_EQ(t, nullptr);
    EXPECT_EQ(n, 0);
    host.compiler.get_msm2st_line_table(&t, &n);
    EXPECT_EQ(n, 0);
    // Assignment keeps the object's own results.
    ASSERT_TRUE(host.Compile("x := 4;"));
    QelCompiler other;
    EXPECT_EQ(&(host.compiler = other), &host.compiler);
    EXPECT_EQ(host.Il(), Lines({"\tLACCW 4", "\tSALW x", "__END"}));
}

// The host's order: scan the POU, compile each used library routine in Structured Text with its
// qualified name and the library flag, then the POU, then take the shared text.
TEST(State, HostCallingOrder) {
    Host host;
    host.Var("x", 1);
    host.Var("b", 0);
    host.Array("buf", 1, 4);
    host.Array("copy", 1, 4);
    host.Var("v", 1); // the routine's input as the routine sees it
    host.Var("flag", 0);
    host.Func("lib:Twice", {Host::Param("v", 1, 1)}, {Host::Param("r", 1, 2)}, {}, 2);

    const char* pou = "copy := buf;\nx := lib:Twice(x);";
    // Cleared first so that the routine and the POU build one fresh shared list.
    host.compiler.clear_shared();
    int n = host.compiler.parse_used_function(pou);
    // 10 is the length of "lib:Twice("; the array copy is not a call and is not listed.
    ASSERT_EQ(n, 10);
    std::vector<char> list(static_cast<std::size_t>(n) + 1);
    host.compiler.get_used_function(list.data());
    ASSERT_STREQ(list.data(), "lib:Twice(");

    // The routine's labels are built from its qualified name with ':' turned into '_', as in
    // "__T0_lib_Twice".
    host.compiler.set_pou(&host, "lib:Twice", true);
    ASSERT_TRUE(host.compiler.compile("IF flag THEN v := v + v; END_IF;", 1)) << host.Error();
    EXPECT_EQ(host.Il(),
              Lines({"\tLACCB flag,0", "\tP_LDSR @<>", "\tP_JMP $__F0_lib_Twice,OFF", "__T0_lib_Twice",
                     "\tLACCW v", "\tADDW v", "\tSALW v", "__F0_lib_Twice", "__END"}));

    host.compiler.set_pou(&host, nullptr, false);
    ASSERT_TRUE(host.compiler.compile(pou, 1)) << host.Error();
    EXPECT_EQ(host.Il(), Lines({"\tLACCW #buf", "\tSALW AR0", "\tLACCW #copy", "\tSALW AR5", "\tMOVW AR1,4",
                                "\tCALL $ST:__C_CPY", "\tSTK_GET 17", "\tP_MACRO $API:lib:Twice,ALWS",
                                "\tARG_INW x", "\tCALL $API:lib:Twice", "\tARG_OUW AL", "\tP_MACRO_END 0",
                                "\tSTK_FREE 17", "\tSALW x", "__END"}));
    EXPECT_EQ(host.St2Msm(), (std::vector<int>{0, 6}));
    std::string shared = host.compiler.get_shared();
    // The POU's array copy put the copy routines in the shared text. 22 and 16 are the lengths of
    // its first and last lines.
    EXPECT_EQ(shared.substr(0, 22), "ST:__C_CPY\tLACCW *AR0\n");
    EXPECT_EQ(shared.substr(shared.size() - 16), "ST:__N_CPY\tRET\n\n");
}

// A text handed over compiles as the same text given by pointer, also a failing one and one that
// ends inside a comment; the IL and the line tables can then be taken over, after which the
// compiler holds none of them.
TEST(HandedOverResults, OwnedTextCompilesAsTheSameTextAndResultsCanBeTaken) {
    const char* const texts[] = {
        "x := 1;\n(* note *)\nIF x > 2 THEN\n  x := x * 3;\nEND_IF;",
        "x := 1; // last line without a break",
        "",
        "x := ;",
        "x := 2; (* open comment",
    };
    for (const char* text : texts) {
        Host a, b;
        a.Var("x", 1);
        b.Var("x", 1);
        const bool okA = a.Compile(text, 1);
        b.compiler.set_pou(&b, nullptr, false);
        // compile_owned must give the same success, IL, error and tables as compile on the same
        // text.
        const bool okB = b.compiler.compile_owned(text, 1);
        ASSERT_EQ(okA, okB) << text;
        EXPECT_EQ(a.Il(), b.Il()) << text;
        EXPECT_EQ(a.Error(), b.Error()) << text;
        EXPECT_EQ(a.St2Msm(), b.St2Msm()) << text;
        if (!okB)
            continue;
        const std::string il = b.Il();
        // 99 shows that take_il writes the size.
        std::size_t size = 99;
        char* taken = b.compiler.take_il(&size);
        ASSERT_NE(taken, nullptr);
        EXPECT_EQ(std::string(taken, size), il);
        // The taken text is zero-terminated, and the test releases it with std::free, so the
        // caller owns it after the take.
        EXPECT_EQ(taken[size], '\0');
        std::free(taken);
        EXPECT_EQ(b.compiler.get_il(), nullptr);
        // A second take finds nothing: it returns null and sets size to 0.
        EXPECT_EQ(b.compiler.take_il(&size), nullptr);
        EXPECT_EQ(size, 0u);
        // The start value {7} shows that take_line_tables replaces the vectors' contents.
        std::vector<int> st2msm{7}, msm2st{7};
        b.compiler.take_line_tables(st2msm, msm2st);
        EXPECT_EQ(st2msm, a.St2Msm());
        int* table = nullptr;
        int count = -1;
        b.compiler.get_st2msm_line_table(&table, &count);
        EXPECT_EQ(count, 0);
        b.compiler.get_msm2st_line_table(&table, &count);
        EXPECT_EQ(count, 0);
        // The next compile gives results again.
        ASSERT_TRUE(b.Compile("x := 5;"));
        EXPECT_NE(b.compiler.get_il(), nullptr);
    }
}

} // namespace
