/*
 * Tests the text handling around POUs: the build's label, operand and stack rewrites, call-line
 * splitting, line comparison, ladder macro expansion, command and data-type checks, API renames,
 * sizes, reference counts, the search listing over MSM lines and ladder cells, and the lazy line
 * storage of CPouLines. A small device subclass supplies a global variable table, and two helpers
 * create variables and MSM POUs, so each test builds its tables directly. The fixture resets the
 * core context around each test and holds a CFakeOutput whose collected lines (text, line number,
 * POU) the checks are read back from. The search fixture runs fnSearchText into its own fake
 * output and returns the hit texts in order.
 */
#include "assembler/tests/AsmTestSupport.h"

#include "assembler/InstSetTable.h"
#include "assembler/MsmText.h"
#include "ladder/Ladder.h"
#include "foundation/CoreContext.h"
#include "foundation/StringListMap.h"
#include "pou/ApiLadderMap.h"
#include "pou/MsmBuildText.h"
#include "pou/PouBase.h"
#include "pou/PouLines.h"
#include "pou/PouList.h"
#include "pou/PouText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>

namespace {

using Var = CVariableTableBase::Var_UserDB;

// An IPouDevice whose only override hands out its own public global table, so a test can add
// globals and have POUs built on this device find them.
class CTextGlobalsDevice : public IPouDevice {
public:
    // Returns the member table by address; each test declares the device before its POUs, so the
    // device is destroyed after them.
    CVariableTableBase* fnGetGlobalVarTable() override { return &globals; }
    CVariableTableBase globals;
};

// Returns the new entry so tests can change its fields later. An empty address is passed on as the
// flag that the Auto cases below treat as an automatic address; apiBool is the flag that lets a
// non-BOOL variable pass as an API BOOL.
Var* addVar(CVariableTableBase& t, const QString& name, int cls, const QString& type,
            const QString& address = "", bool apiBool = false) {
    return t.fnAddVar(apiBool, name, cls, address.isEmpty(), address, "", false, type, "", "", nullptr, 0,
                      false, 0);
}

// Language and sub-language are both MSM and the kind defaults to task 0; dev may be null when the
// test needs no globals.
std::unique_ptr<CPOU_BASE> msmPou(const QString& name, IPouDevice* dev, const QStringList& lines,
                                  int kind = CPOU_BASE::KIND_TASK0) {
    auto p = std::make_unique<CPOU_BASE>(nullptr, kind, name, dev, CPOU_BASE::LANG_MSM, CPOU_BASE::LANG_MSM,
                                         false, nullptr);
    p->fnSetMsmText(lines);
    return p;
}

class PouText : public ::testing::Test {
protected:
    // Resetting before and after keeps state from one test, such as the loaded instruction DB,
    // from reaching the next.
    void SetUp() override {
        fnResetCoreContext();
        pOutput = std::make_unique<CFakeOutput>();
    }
    void TearDown() override {
        // The fake output is dropped first, then the context is reset once more.
        pOutput.reset();
        fnResetCoreContext();
    }
    std::unique_ptr<CFakeOutput> pOutput;
};

// --- the build's text helpers -----------------------------------------------------------------

TEST(BuildText, QualifyLabels) {
    // With prefix P, defined labels and their $ references gain the prefix (LOOP: becomes P:LOOP:,
    // $LOOP becomes $P:LOOP, $DONE becomes $P:DONE). References that already hold a colon,
    // $T1_BEGIN_, labels already prefixed, comments, empty lines and the colon-less "P DONE" keep
    // their text.
    QStringList lines = {"LOOP: LACCW DV0",
                         " JMP_C $LOOP,UNC",
                         " JMP_C $LIB:X,UNC",
                         "    LAUNCH $T1_BEGIN_,S1_T1",
                         "    LAUNCH $LOOP:X,S1_T1",
                         "P: NOP",
                         "P:DONE: NOP",
                         ";LOOP: comment",
                         "",
                         " CALL $DONE ; a:b",
                         "P DONE"};
    fnQualifyLabels(lines, "P");
    EXPECT_EQ(lines, (QStringList{"P:LOOP: LACCW DV0", " JMP_C $P:LOOP,UNC", " JMP_C $LIB:X,UNC",
                                  "    LAUNCH $T1_BEGIN_,S1_T1", "    LAUNCH $LOOP:X,S1_T1", "P: NOP",
                                  "P:DONE: NOP", ";LOOP: comment", "", " CALL $P:DONE ; a:b", "P DONE"}));
}

TEST(BuildText, WholeOperandsOnly) {
    QStringList lines = {" MOVW IN,IN1", " LACCW @IN",    " LACCW #IN[2]", " LACCW LIB:IN", " LACCW obj.IN",
                         " IN IN1 ; IN", "IN: LACCW $IN", " LACCW in",     " JMP_C $X,IN"};
    // Only whole operands named IN change, also behind @ or # and before an [index]. LIB:IN,
    // obj.IN, the instruction word, the comment, the label, $IN, lower-case "in" and the JMP_C
    // condition stay, so the match is case-sensitive.
    fnQualifyOperands(lines, "IN", "MAIN");
    EXPECT_EQ(lines,
              (QStringList{" MOVW MAIN:IN,IN1", " LACCW @MAIN:IN", " LACCW #MAIN:IN[2]", " LACCW LIB:IN",
                           " LACCW obj.IN", " IN IN1 ; IN", "IN: LACCW $IN", " LACCW in", " JMP_C $X,IN"}));
}

// Locals named like the code's registers and conditions: only the references the assembler
// resolves to them change (the name as written, a first operand or a call argument).
TEST(BuildText, LocalsNamedLikeRegistersAndConditions) {
    QStringList lines = {
        " PUSH ACC,1",    " CMPW *SP[0]", " ADDW *sp[1]", " JMP_C $__N0,GT",        "    P_MACRO $M:X_0_,OFF",
        " JMP_C $LOOP,Z", " LACCW acc",   " SALW z",      " CALL_API L:F(gt, off)", " LACCW @sp"};
    // Each name gets its own pass over the same lines; Z and z show the case rule: " SALW z"
    // changes while the condition Z of JMP_C stays.
    for (const char* name : {"acc", "sp", "gt", "off", "z"})
        fnQualifyOperands(lines, name, "Q");
    EXPECT_EQ(lines, (QStringList{" PUSH ACC,1", " CMPW *SP[0]", " ADDW *sp[1]", " JMP_C $__N0,GT",
                                  "    P_MACRO $M:X_0_,OFF", " JMP_C $LOOP,Z", " LACCW Q:acc", " SALW Q:z",
                                  " CALL_API L:F(Q:gt, Q:off)", " LACCW @Q:sp"}));
}

TEST(BuildText, CallArgumentsAndStackOperands) {
    // A name is found behind a # or @ prefix, but not as part of a longer argument such as AB.
    EXPECT_TRUE(fnCallHasArgName(" CALL_API L:X(@A, #B)", "B"));
    EXPECT_FALSE(fnCallHasArgName(" CALL_API L:X(AB)", "A"));
    EXPECT_FALSE(fnCallHasArgName(" A B", "A")) << "the instruction is no operand";
    QString call = " CALL_API L:IN(IN, IN2) ; IN";
    // Returns how many arguments were replaced: only the first argument IN becomes X, so the
    // result is 1; the API name L:IN, the longer IN2 and the comment keep their text.
    EXPECT_EQ(fnSplitCallArgs(call, "IN", "X"), 1);
    EXPECT_EQ(call, " CALL_API L:IN(X, IN2) ; IN");
    // Only the first stack operand of a line moves.
    QStringList stack = {" LACCW *SP[17]", " MOVW *SP[3],*SP[20]", " ADDW SP",
                         " LACCW *SP[x]",  " MOVW *SP[7",          " MOVW *SP[0]"};
    // The offset is added to the first *SP[n] of a line only: 17+5=22, 3+5=8 while *SP[20] stays,
    // 0+5=5. A bare SP, a non-numeric index and an unclosed bracket are left as they are.
    fnShiftStackRefs(stack, 5);
    EXPECT_EQ(stack, (QStringList{" LACCW *SP[22]", " MOVW *SP[8],*SP[20]", " ADDW SP", " LACCW *SP[x]",
                                  " MOVW *SP[7", " MOVW *SP[5]"}));
    QStringList pair = {" MOVW *SP[3],*SP[4]"};
    // Even with two stack operands only the first moves: 3+10=13, and *SP[4] stays.
    fnShiftStackRefs(pair, 10);
    EXPECT_EQ(pair, QStringList{" MOVW *SP[13],*SP[4]"});
}

// --- call lines, arguments, comments, addresses ----------------------------------------------------

TEST(PouTextLines, CallLinesAndArguments) {
    QString lib, api;
    // Both outputs are rewritten on every call: a label may stand before the keyword, a call
    // without parentheses yields the library and an empty API name, and a non-call line empties
    // both after the previous call had filled them.
    fnSplitCallApiLine(" call_api Lib:Scale(A)", lib, api);
    EXPECT_TRUE(lib.isEmpty()) << "the line must hold the word as written";
    fnSplitCallApiLine("L: CALL_API Lib:Scale(A)", lib, api);
    EXPECT_EQ(lib, "Lib");
    EXPECT_EQ(api, "Scale");
    fnSplitCallApiLine(" CALL_API Lib:Scale", lib, api);
    EXPECT_EQ(lib, "Lib");
    EXPECT_EQ(api, "");
    fnSplitCallApiLine(" LACCW Lib:Scale(A)", lib, api);
    EXPECT_TRUE(lib.isEmpty() && api.isEmpty());
    QString obj, fun;
    // Object and function are split at the colon and the argument list is dropped.
    fnSplitCallObjFunLine(" CALL_OBJ_FUN Ax:Move(1)", obj, fun);
    EXPECT_EQ(obj, "Ax");
    EXPECT_EQ(fun, "Move");
    fnSplitCallObjFunLine("\tCALL_OBJ_FUN\tAx:Move(1)", obj, fun);
    EXPECT_TRUE(obj.isEmpty() && fun.isEmpty()) << "the keyword needs a blank on each side";

    // The name is matched ignoring case and through the # and * prefixes and an [index]; a member
    // path such as Ax.Pos counts for neither part, blank arguments are skipped, and a line without
    // parentheses has no arguments.
    const struct {
        const char* line;
        const char* name;
        bool refers;
    } cases[] = {
        {" CALL_API L:X(#Buf[2], *Ptr)", "buf", true}, {" CALL_API L:X(#Buf[2], *Ptr)", "PTR", true},
        {" CALL_API L:X(Ax.Pos)", "Ax", false},        {" CALL_API L:X(Ax.Pos)", "Pos", false},
        {" CALL_API L:X( , A )", "A", true},           {" CALL_API L:X A", "A", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fnCallArgsReferVar(c.line, c.name), c.refers) << c.line << " / " << c.name;
    // Only text after the semicolon is searched, ignoring case.
    EXPECT_TRUE(fnCommentContains(" LACCW A ; Motor speed", "SPEED"));
    EXPECT_FALSE(fnCommentContains(" LACCW SPEED", "SPEED"));

    CVariableTableBase t;
    addVar(t, "Auto", 1, "INT");
    addVar(t, "Speed", 1, "INT", "DV10");
    // Auto was added without an address, so it stays automatic even once an address is set on it.
    t.fnFindVar("Auto")->strAddress = "DV0";
    // The name lookup trims blanks and ignores case; with true it skips automatic entries, so AUTO
    // yields nothing until false is passed.
    EXPECT_EQ(fnFindVarAddressByName(t.fnGetList(), " speed ", true), "DV10");
    EXPECT_EQ(fnFindVarAddressByName(t.fnGetList(), "AUTO", true), "");
    EXPECT_EQ(fnFindVarAddressByName(t.fnGetList(), "AUTO", false), "DV0");
    EXPECT_EQ(fnFindVarNameByAddress(t.fnGetList(), "dv10"), "Speed");
    EXPECT_EQ(fnFindVarNameByAddress(t.fnGetList(), "DV0"), "") << "automatic addresses are not looked at";

    CTextGlobalsDevice dev;
    // Locals and the device's globals are both found; for an indexed name the index text is
    // appended to the address, so Table[2] gives DV100[2] and an unknown name leaves only "[2]".
    addVar(dev.globals, "Table", 1, "ARRAY [4] OF INT", "DV100");
    auto pou = msmPou("P", &dev, {});
    addVar(*pou->fnGetVarTable(), "Speed", 1, "INT", "DV10");
    EXPECT_EQ(pou->fnGetVarAddressText("Speed"), "DV10");
    EXPECT_EQ(pou->fnGetVarAddressText("Table[2]"), "DV100[2]");
    EXPECT_EQ(pou->fnGetVarAddressText("None[2]"), "[2]");
}

TEST(PouTextLines, ComparisonIgnoresBlanksCommentsAndEmptyLines) {
    // Runs of blanks collapse, line ends are trimmed, and comments and lines left empty drop out;
    // case and whether a line starts with a blank still count.
    EXPECT_TRUE(fnIsSameLines({" LACCW  A ; one", "", ";", "L1:   ADDW B"},
                              {"  LACCW A", " ; only a comment", "L1: ADDW B  "}));
    EXPECT_FALSE(fnIsSameLines({" LACCW A"}, {" laccw A"}));
    EXPECT_FALSE(fnIsSameLines({" LACCW A"}, {"LACCW A"}));
    QStringList out;
    // "  A   B ; c" becomes " A B", a blank-only line becomes "" and the comment-only line is
    // dropped; fnIsSameLines above still ignores the empty entry, since its first list holds ""
    // and the second does not.
    fnNormalizeLinesForCompare({"  A   B ; c", "   ", "; x"}, out);
    EXPECT_EQ(out, (QStringList{" A B", ""}));

    // Content equality needs equal normalised text and matching variable tables: adding X to one
    // side breaks it, adding it to the other restores it, and a definition entry, a name differing
    // only in case, a null POU or a differing E attribute each break it.
    auto a = msmPou("A", nullptr, {" LACCW X"});
    auto b = msmPou("B", nullptr, {" LACCW   X ; same"});
    EXPECT_TRUE(a->fnIsSameContent(b.get()));
    addVar(*a->fnGetVarTable(), "X", 1, "INT");
    EXPECT_FALSE(a->fnIsSameContent(b.get()));
    Var* v = addVar(*b->fnGetVarTable(), "X", 1, "INT");
    EXPECT_TRUE(a->fnIsSameContent(b.get()));
    v->defs.fnAddTail(new VAR_DEF("ON", "1"));
    EXPECT_FALSE(a->fnIsSameContent(b.get()));
    b->fnGetVarTable()->fnRemoveVar(v);
    addVar(*b->fnGetVarTable(), "x", 1, "INT");
    EXPECT_FALSE(a->fnIsSameContent(b.get())) << "names compare with their case";
    EXPECT_FALSE(a->fnIsSameContent(nullptr));
    b->fnSetAttrE(1);
    EXPECT_FALSE(a->fnIsSameContent(b.get()));
}

// --- ladder macros -----------------------------------------------------------------------------------

TEST(PouTextLines, MacroLabelsAreRenumberedPerUse) {
    // The number is appended to labels and to $ references without a colon: LOOP: becomes LOOP12:,
    // "END" becomes END12 and $DONE becomes $DONE12. Trailing blanks are trimmed; $LIB:X,
    // $T1_BEGIN_, empty lines and comments stay.
    QStringList lines = {"LOOP: LACCW A   ",
                         " JMP_C $LOOP,UNC",
                         "END",
                         " JMP_C $LIB:X,UNC",
                         "    LAUNCH $T1_BEGIN_,S1_T1",
                         " CALL $DONE",
                         "",
                         "; note"};
    fnRenumberMacroLabels(lines, 12);
    EXPECT_EQ(lines, (QStringList{"LOOP12: LACCW A", " JMP_C $LOOP12,UNC", "END12", " JMP_C $LIB:X,UNC",
                                  "    LAUNCH $T1_BEGIN_,S1_T1", " CALL $DONE12", "", "; note"}));

    auto owner = std::make_unique<CPOU_BASE>(nullptr, CPOU_BASE::KIND_TASK0, "OWN", nullptr,
                                             CPOU_BASE::LANG_LD, CPOU_BASE::LANG_MSM, false, nullptr);
    // The macro is created under the LD owner and then given MSM text holding a (* *) comment.
    CPOU_BASE* macro = owner->fnAddLadMacro("Mac", "");
    ASSERT_NE(macro, nullptr);
    macro->fnSetMsmText({"L: LACCW A (* load *)", " JMP_C $L,UNC"});
    QStringList out = {"kept"};
    // An unknown name leaves the output as it was; a known name, looked up here in lower case,
    // replaces the output entirely with lines renumbered by 3 and the (* *) comment removed.
    owner->fnExpandLadMacro(out, "nosuch", 1);
    EXPECT_EQ(out, QStringList{"kept"});
    owner->fnExpandLadMacro(out, macro->fnGetName().toLower(), 3);
    EXPECT_EQ(out, (QStringList{"L3: LACCW A", " JMP_C $L3,UNC"}));
    // Without renumbering, the comment is cut but the blank before it stays ("L: LACCW A "); with
    // renumbering the line is also trimmed and labels gain 4.
    EXPECT_EQ(owner->fnGetLadMacroText(macro->fnGetName(), false, 3), "L: LACCW A \n JMP_C $L,UNC");
    EXPECT_EQ(owner->fnGetLadMacroText(macro->fnGetName(), true, 4), "L4: LACCW A\n JMP_C $L4,UNC");
    macro->fnSetSubLang(CPOU_BASE::LANG_ST);
    macro->fnSetStText({"A := 1; (* st *)"});
    // Once the macro's sub-language is ST, the source comes back as the ST text, comment included
    // and nothing renumbered.
    owner->fnGetLadMacroSource(out, macro->fnGetName(), 5);
    EXPECT_EQ(out, QStringList{"A := 1; (* st *)"});
}

// --- checks, renames, sizes ----------------------------------------------------------------------------

TEST_F(PouText, ChecksReportTheFirstFailingLine) {
    // The command and data-type checks need the instruction DB; the assert stops the test if it
    // fails to load.
    ASSERT_TRUE(CZqMP::stFnGetInstance()->fnLoadDB(QStringLiteral(MOVIK_SOURCE_DIR "/data/DB/VRKA_K-T")));
    CTextGlobalsDevice dev;
    addVar(dev.globals, "Big", 1, "DINT", "DV20");
    auto pou =
        msmPou("MAIN", &dev, {" LACCW Small ; fine", " CALL_API L:X(1)", " LACCL Big", " LACCW @Big.x,1"});
    addVar(*pou->fnGetVarTable(), "Small", 1, "INT");
    Var* flag = addVar(*pou->fnGetVarTable(), "Flag", 2, "DINT", "", true);
    EXPECT_TRUE(pou->fnCheckMsmCommands());
    EXPECT_FALSE(pou->fnCheckMsmDataTypes(false));
    ASSERT_EQ(pOutput->m_lines.size(), 1u);
    EXPECT_EQ(pOutput->m_lines[0].text, "[MAIN]Data Type is error: @Big.x,1");
    EXPECT_EQ(pOutput->m_lines[0].line, 3);
    EXPECT_EQ(pOutput->m_lines[0].pou, pou.get());
    // Flag is a DINT that passes an INT instruction only while its API BOOL flag is set; unknown
    // names and blank operands are not rejected.
    EXPECT_TRUE(pou->fnCheckOperandDataType("LACCW", "Flag")) << "an API BOOL passes as INT";
    flag->bApiBool = false;
    EXPECT_FALSE(pou->fnCheckOperandDataType("LACCW", "Flag"));
    EXPECT_TRUE(pou->fnCheckOperandDataType("LACCW", "Unknown"));
    EXPECT_TRUE(pou->fnCheckOperandDataType("LACCW", "  "));

    pOutput->m_lines.clear();
    auto api = msmPou("SCALE", &dev, {" LACCW 1", " FROB 2"}, CPOU_BASE::KIND_API);
    EXPECT_FALSE(api->fnCheckMsmCommands());
    EXPECT_EQ(pOutput->m_lines.back().text, "[API:SCALE]Error command: FROB");
    EXPECT_EQ(pOutput->m_lines.back().line, 1);
    EXPECT_FALSE(api->fnCheckMsmDataTypes(true));
    EXPECT_EQ(pOutput->m_lines.back().text, "Error command: FROB");
    api->fnSetSubLang(CPOU_BASE::LANG_ST);
    // After switching to ST the instruction is no longer refused for this POU.
    EXPECT_TRUE(api->fnIsInstEnabledForPou("FROB"));
}

TEST(PouTextLines, RenamingApiReferences) {
    auto msm = msmPou("M", nullptr,
                      {" CALL_API lib:a(1)", " CALL_API lib:ab(1)", " LACCW lib:a",
                       " CALL_API lib:a(2) ; lib:a", "; CALL_API lib:a(3)"});
    // Only CALL_API lines calling exactly lib:a change, the trailing comment included; lib:ab, the
    // plain operand lib:a and the commented-out call stay.
    msm->fnRenameApiRefs("lib", "a", "lib", "b");
    EXPECT_EQ(msm->fnGetMsmLines(), (QStringList{" CALL_API lib:b(1)", " CALL_API lib:ab(1)", " LACCW lib:a",
                                                 " CALL_API lib:b(2) ; lib:b", "; CALL_API lib:a(3)"}));
    // An empty API name renames the library for every API of it, so both b and ab move to NEW.
    msm->fnRenameApiRefs("lib", "", "NEW", "");
    EXPECT_EQ(msm->fnGetMsmLines()[0], " CALL_API NEW:b(1)");
    EXPECT_EQ(msm->fnGetMsmLines()[1], " CALL_API NEW:ab(1)");

    auto st = msmPou("S", nullptr, {});
    st->fnSetSubLang(CPOU_BASE::LANG_ST);
    st->fnSetStText({"x := lib:a(1) + lib:ab(2) + lib:a (3);", "lib:a(lib:a(4));"});
    // In ST only lib:a directly followed by "(" is renamed, nested calls included; "lib:a (3)"
    // with a blank stays.
    st->fnRenameApiRefs("lib", "a", "lib", "b");
    EXPECT_EQ(st->fnGetStLines(),
              (QStringList{"x := lib:b(1) + lib:ab(2) + lib:a (3);", "lib:b(lib:b(4));"}));
}

TEST(PouTextLines, SizesAndNormalisedLines) {
    auto pou = msmPou("P", nullptr, {"L1: laccw A ; c", "  addw B", "", "; only"});
    addVar(*pou->fnGetVarTable(), "L", 1, "INT");
    addVar(*pou->fnGetVarTable(), "I", 2, "DINT");
    addVar(*pou->fnGetVarTable(), "B", 4, "ARRAY [3] OF REAL48");
    addVar(*pou->fnGetVarTable(), "D", 5, "INT");
    // The totals for this mix of variable classes and types are pinned here; the two sizes count
    // differently by class.
    EXPECT_EQ(pou->fnGetLocalDataSize(), 6);
    EXPECT_EQ(pou->fnGetVarDataSize(), 1);
    // Instructions are upper-cased and blanks are set around them ("L1: laccw A ; c" becomes "L1:
    // LACCW  A ; c", "  addw B" becomes "   ADDW  B"); empty and comment-only lines stay.
    pou->fnNormalizeMsmLines();
    EXPECT_EQ(pou->fnGetMsmLines(), (QStringList{"L1:  LACCW  A ; c", "   ADDW  B", "", "; only"}));
    // Every build tidies the lines again: they stay as they are.
    pou->fnNormalizeMsmLines();
    EXPECT_EQ(pou->fnGetMsmLines(), (QStringList{"L1:  LACCW  A ; c", "   ADDW  B", "", "; only"}));
}

TEST(PouTextLines, ReferenceCountsOfGlobals) {
    CTextGlobalsDevice dev;
    Var* a = addVar(dev.globals, "A", 1, "INT", "DV1");
    Var* b = addVar(dev.globals, "B", 1, "INT", "DV2");
    Var* c = addVar(dev.globals, "C", 1, "INT", "DV3");
    Var* ax = addVar(dev.globals, "AX", 1, "INT", "DV4");
    Var* pos = addVar(dev.globals, "POS", 1, "INT", "DV5");
    Var* own = addVar(dev.globals, "OWN", 1, "INT", "DV6");
    auto pou = msmPou("P", &dev,
                      {" MOVW @a,#b", " X a,b,c", " LACCW ax.pos", " LACCW *A[2]",
                       " call_api L:F(A, a, #B[1])", " CALL_OBJ_FUN ax:Move(c)", " LACCW OWN"});
    addVar(*pou->fnGetVarTable(), "OWN", 1, "INT");
    // The counts are written into each global's nUseCount; names match ignoring case, as a and @a
    // count for A, and the lower-case call_api line still counts.
    pou->fnCountVarRefs();
    EXPECT_EQ(a->nUseCount, 4);  // line 1, line 2, line 4, once in the call
    EXPECT_EQ(b->nUseCount, 2);  // line 1, the call (line 2's "b,c" is one text)
    EXPECT_EQ(c->nUseCount, 1);  // the object call's argument
    EXPECT_EQ(ax->nUseCount, 2); // the member path and the object
    EXPECT_EQ(pos->nUseCount, 1);
    EXPECT_EQ(own->nUseCount, 1) << "the global of the same name is counted";
}

// --- the search listing --------------------------------------------------------------------------------

class PouSearch : public PouText {
protected:
    // Collects every hit text in order and checks that each hit points at the searched POU.
    QStringList search(CPOU_BASE& pou, const QString& key) {
        CFakeOutput list;
        pou.fnSearchText(key, &list);
        QStringList out;
        for (const auto& l : list.m_lines) {
            out << l.text;
            EXPECT_EQ(l.pou, &pou);
        }
        return out;
    }
};

// Each hit reads "[POU(line) Kind] " followed by the line, lines counting from zero, so a line
// starting with a blank shows two spaces. A variable's name also finds lines using its address and
// the reverse, shown as Local: or Global: with the key as typed; "loop" finds only the instruction
// line while "LOOP:" finds the label, @T2 is found by Task_2 but not by T4, and a blank key finds
// nothing.
TEST_F(PouSearch, MsmLinesInEveryFormat) {
    CTextGlobalsDevice dev;
    addVar(dev.globals, "Gv", 1, "INT", "DV50");
    addVar(dev.globals, "GAuto", 1, "INT");
    auto pou = msmPou("MAIN", &dev,
                      {"Loop: LACCW Speed ; Speed up", " loop", " LACCW DV10", " MOVW gv,DV50",
                       " ADDW DV50.x", " CALL_API Lib:Fn(DV10)@T2", " CALL_API lib:fn(1) ; fn",
                       " CALL_OBJ_FUN Ax:Move(Speed)", " LACCW Speed ; speed"});
    addVar(*pou->fnGetVarTable(), "Speed", 1, "INT", "DV10");
    const struct {
        const char* key;
        QStringList expected;
    } cases[] = {
        {"loop", {"[MAIN(1) Inst]  loop"}},
        {"LOOP:", {"[MAIN(0) Label] Loop: LACCW Speed ; Speed up"}},
        {"speed",
         {"[MAIN(0) Oper] Loop: LACCW Speed ; Speed up", "[MAIN(2) Oper Local:DV10<=>speed]  LACCW DV10",
          "[MAIN(5) API_OBJ]  CALL_API Lib:Fn(DV10)@T2", "[MAIN(7) API_OBJ]  CALL_OBJ_FUN Ax:Move(Speed)",
          "[MAIN(8) Oper]  LACCW Speed ; speed"}},
        {"Dv10",
         {"[MAIN(0) Oper Local:Speed<=>Dv10] Loop: LACCW Speed ; Speed up", "[MAIN(2) Oper]  LACCW DV10",
          "[MAIN(5) API_OBJ]  CALL_API Lib:Fn(DV10)@T2", "[MAIN(7) API_OBJ]  CALL_OBJ_FUN Ax:Move(Speed)",
          "[MAIN(8) Oper Local:Speed<=>Dv10]  LACCW Speed ; speed"}},
        {"dv50",
         {"[MAIN(3) Oper Globa:Gv<=>dv50]  MOVW gv,DV50", "[MAIN(3) Oper]  MOVW gv,DV50",
          "[MAIN(4) Oper]  ADDW DV50.x"}},
        {"gv",
         {"[MAIN(3) Oper]  MOVW gv,DV50", "[MAIN(3) Oper Global:DV50<=>gv]  MOVW gv,DV50",
          "[MAIN(4) Oper Global:DV50<=>gv]  ADDW DV50.x"}},
        {"up", {"[MAIN(0) Comment] Loop: LACCW Speed ; Speed up"}},
        {"Task_2", {"[MAIN(5) MSM Trigger on Task 2]  CALL_API Lib:Fn(DV10)@T2"}},
        {"T4", {}},
        {"lib:fn", {"[MAIN(5) API]  CALL_API Lib:Fn(DV10)@T2", "[MAIN(6) API]  CALL_API lib:fn(1) ; fn"}},
        {"FN",
         {"[MAIN(5) API]  CALL_API Lib:Fn(DV10)@T2", "[MAIN(6) API]  CALL_API lib:fn(1) ; fn",
          "[MAIN(6) Comment]  CALL_API lib:fn(1) ; fn"}},
        {"ax:move", {"[MAIN(7) Obj]  CALL_OBJ_FUN Ax:Move(Speed)"}},
        {"   ", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(search(*pou, c.key), c.expected) << c.key;
    // An automatic address is found only by the variable's name.
    EXPECT_TRUE(search(*pou, "GAUTO").isEmpty());
}

// Cell helpers: a box head with its instruction code and parameter, an operand cell.
void putBox(CLadder& lad, int row, int col, int code, int param = 0) {
    uint8_t* p = lad.fnGetCell(row, col * 8);
    p[1] = CLadder::KIND_BOX;
    lad.fnSetCellWord(row, col * 8, code);
    p[5] = static_cast<uint8_t>(param & 0xFF);
    p[6] = static_cast<uint8_t>(param >> 8);
}

// An ASSERT in a helper returns only from the helper, but it still fails the test if the address
// is refused.
void putCell(CLadder& lad, int row, int col, int kind, const QString& address) {
    lad.fnGetCell(row, col * 8)[1] = static_cast<uint8_t>(kind);
    ASSERT_TRUE(lad.fnSetCellDevice(row, col * 8, address)) << address.toStdString();
}

TEST_F(PouSearch, LadderCellsInEveryFormat) {
    // These asserts pin the codes to the ladder instruction indices, so the boxes built below are
    // read as macro, set, timer, API, trigger and jump.
    ASSERT_EQ(fnGetInstIndexByCode(0x002B), CLadder::INST_MACRO);
    ASSERT_EQ(fnGetInstIndexByCode(0xD000), CLadder::INST_SET);
    ASSERT_EQ(fnGetInstIndexByCode(0x0003), CLadder::INST_TIM100);
    ASSERT_EQ(fnGetInstIndexByCode(CLadder::CODE_API), CLadder::INST_API);
    ASSERT_EQ(fnGetInstIndexByCode(CLadder::CODE_TRIGGER), CLadder::INST_TRIGGER);
    ASSERT_EQ(fnGetInstIndexByCode(CLadder::CODE_JUMP), CLadder::INST_JUMP);

    CTextGlobalsDevice dev;
    addVar(dev.globals, "Lamp", 1, "BOOL", "Y0.3");
    addVar(dev.globals, "Level", 1, "INT", "DV7");
    CPOU_BASE pou(nullptr, CPOU_BASE::KIND_TASK0, "LAD", &dev, CPOU_BASE::LANG_LD, CPOU_BASE::LANG_MSM, false,
                  nullptr);
    CLadder& lad = *pou.fnGetLadder();
    // The move passes ownership of the map to the ladder; pMap is a non-owning pointer used to
    // fill it afterwards.
    auto map = std::make_unique<CAPI_LadderMap>();
    CAPI_LadderMap* pMap = map.get();
    lad.fnSetApiMap(std::move(map));
    ASSERT_TRUE(pMap->fnInit(nullptr));
    // The API takes DV1 as input, Y0.3 as output and DV9 as in-out, which the search reports as
    // VAR_IN, VAR_OUT and VAR_IN_OUT; the search also reports it under Task 2. The returned entry
    // becomes the API box's parameter.
    const int api = pMap->fnSetEntry(2, "MLIB", "Move", {"DV1"}, {"Y0.3"}, {"DV9"}, 0, -1, false, false);
    ASSERT_GT(api, 0);

    // row 0: a text row; row 1: contact, compare, coil; row 2: boxes.
    uint8_t* text = lad.fnGetCell(0, 0);
    // A text row is marked in its first byte and stores each character in two bytes, low byte
    // first, from offset 1, so "Pump Y0.3" fills bytes 1 to 18.
    text[0] = CLadder::TEXT_ROW;
    const QString words = "Pump Y0.3";
    for (int i = 0; i < words.size(); ++i) {
        text[1 + 2 * i] = static_cast<uint8_t>(words[i].unicode() & 0xFF);
        text[2 + 2 * i] = static_cast<uint8_t>(words[i].unicode() >> 8);
    }
    putCell(lad, 1, 0, CLadder::KIND_LD, "Y0.3");
    // A compare cell at column 1 with operands in columns 2 and 3; hits on DV1 or on Level (DV7)
    // are reported at the compare's column.
    lad.fnGetCell(1, 8)[1] = CLadder::KIND_COMPARE;
    putCell(lad, 1, 2, CLadder::KIND_OPERAND, "DV1");
    putCell(lad, 1, 3, CLadder::KIND_OPERAND, "DV7");
    putCell(lad, 1, 9, CLadder::KIND_OUT, "Y0.4");
    // The macro box's parameter is the index the string map gives back for "Mac1".
    putBox(lad, 2, 0, 0x002B, lad.fnGetStringMap()->fnAddString("Mac1", 0, -1, 1, 0));
    // Trigger slot 1 holds task 2 and the POU Sub, and jump slot 1 holds P:Next; the boxes refer
    // to them by parameter 1.
    pou.fnTrigger(1) = stTriggerEntry{2, "Sub", 0};
    putBox(lad, 2, 1, CLadder::CODE_TRIGGER, 1);
    pou.fnJump(1) = stJumpEntry{"P:Next", 0};
    putBox(lad, 2, 2, CLadder::CODE_JUMP, 1);
    putBox(lad, 2, 3, CLadder::CODE_API, api);
    putBox(lad, 2, 4, 0xD000);
    putCell(lad, 2, 5, CLadder::KIND_OPERAND, "Y0.3");
    // The operands after a box are reported at the box's column, as T5 and T6 give col=0 for the
    // timer.
    putBox(lad, 3, 0, 0x0003);
    putCell(lad, 3, 1, CLadder::KIND_OPERAND, "T5");
    putCell(lad, 3, 2, CLadder::KIND_OPERAND, "T6");

    const struct {
        const char* key;
        QStringList expected;
    } cases[] = {
        {"pump", {"[LAD(row=0) Ladder Comment]Pump Y0.3"}},
        {"y0.3",
         {"[LAD(row=0) Ladder Comment]Pump Y0.3", "[LAD(row=1,col=0) Ladder]",
          "[LAD(row=2,col=3) Ladder API VAR_OUT]", "[LAD(row=2,col=4) Ladder]"}},
        {"LAMP", {"[LAD(row=2,col=3) Ladder API VAR_OUT]", "[LAD(row=2,col=4) Ladder]"}},
        {"dv1", {"[LAD(row=1,col=1) Ladder Compare]", "[LAD(row=2,col=3) Ladder API VAR_IN]"}},
        {"level", {"[LAD(row=1,col=1) Ladder Compare]"}},
        {"t6", {"[LAD(row=3,col=0) Ladder]"}},
        {"DV9", {"[LAD(row=2,col=3) Ladder API VAR_IN_OUT]"}},
        {"mac1", {"[LAD(row=2,col=0) Ladder Macro]"}},
        {"T2",
         {"[LAD(row=2,col=1) Ladder Trigger on Task 2]", "[LAD(row=2,col=3) Ladder API Trigger on Task 2]"}},
        {"sub", {"[LAD(row=2,col=1) Ladder Trigger on Task 2]"}},
        {"next", {"[LAD(row=2,col=2) Ladder Jump]"}},
        {"mlib:move", {"[LAD(row=2,col=3) Ladder API]"}},
        {"T5", {"[LAD(row=3,col=0) Ladder]"}},
        {"Y0.4", {"[LAD(row=1,col=9) Ladder]"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(search(pou, c.key), c.expected) << c.key;
    // A trigger of the searched task whose POU is named like the key lists twice.
    pou.fnTrigger(1) = stTriggerEntry{2, "T2", 0};
    EXPECT_EQ(search(pou, "T2").count("[LAD(row=2,col=1) Ladder Trigger on Task 2]"), 2);
}

} // namespace

// A compiled UTF-8 text is kept as it is until its lines are asked for, then split as
// fnUtf8ToStringArray splits (empty lines dropped, tabs four blanks); copies share the text; new
// lines, another stored text or a clear replace it.
TEST(PouLinesTest, ACompiledUtf8TextIsKeptUntilItsLinesAreAskedFor) {
    // The expected lines come from fnUtf8ToStringArray itself; make gives each object its own
    // malloc copy, terminating zero included, freed by the shared pointer's deleter.
    const QByteArray utf8("\tLACCW 7\n\n; \xe8\xa8\xbb\xe8\xa7\xa3\tend\n__END");
    QStringList expected;
    fnUtf8ToStringArray(utf8, expected);
    auto make = [&] {
        char* p = static_cast<char*>(std::malloc(static_cast<std::size_t>(utf8.size()) + 1));
        std::memcpy(p, utf8.constData(), static_cast<std::size_t>(utf8.size()) + 1);
        return CPouLines::stUtf8Text{
            std::shared_ptr<const char>(p, [](const char* q) { std::free(const_cast<char*>(q)); }),
            static_cast<std::size_t>(utf8.size())};
    };
    CPouLines lines;
    lines.fnSetUtf8Text(make());
    CPouLines::stUtf8Text held;
    ASSERT_TRUE(lines.fnGetUtf8Text(held));
    EXPECT_EQ(QByteArray(held.pData.get(), static_cast<qsizetype>(held.nSize)), utf8);
    CPouLines copy(lines);
    CPouLines::stUtf8Text shared;
    ASSERT_TRUE(copy.fnGetUtf8Text(shared));
    // Holding the text and copying the object leave the same buffer address in both.
    EXPECT_EQ(shared.pData.get(), held.pData.get()) << "a copy shares the text";
    EXPECT_EQ(lines.fnGet(), expected);
    EXPECT_FALSE(lines.fnGetUtf8Text(held)) << "the lines, once made, are what the POU holds";
    EXPECT_EQ(copy.fnGet(), expected);

    const struct {
        const char* what;
        std::function<void(CPouLines&)> replace;
        QStringList after;
    } replacements[] = {
        {"new lines", [](CPouLines& l) { l = QStringList{QStringLiteral("D")}; }, {QStringLiteral("D")}},
        {"a stored text",
         [](CPouLines& l) { l.fnSetStoredText(QStringLiteral("A\nB"), 4); },
         {QStringLiteral("A"), QStringLiteral("B")}},
        {"a clear", [](CPouLines& l) { l.fnClear(); }, {}},
        {"an edit", [](CPouLines& l) { l.fnEdit().append(QStringLiteral("P_INV")); },
         expected + QStringList{QStringLiteral("P_INV")}},
    };
    for (const auto& r : replacements) {
        CPouLines edited;
        edited.fnSetUtf8Text(make());
        r.replace(edited);
        EXPECT_FALSE(edited.fnGetUtf8Text(held)) << r.what;
        EXPECT_EQ(edited.fnGet(), r.after) << r.what;
    }
}

// A stored text becomes lines only when they are first asked for, exactly as the split makes
// them; a copy taken before that splits on its own, an edit splits first, and threads that ask
// at the same time all see the one result.
TEST(PouLinesTest, AStoredTextIsSplitWhenFirstAskedForAndOnlyOnce) {
    // The text mixes a tab, CRLF and an empty line; the expected split comes from
    // fnSplitLinesExpandTabs with tab width 4.
    const QString text = QStringLiteral("L0:\tLACCW 7\r\n; 註解\tend\n\n    P_ANB");
    QStringList expected;
    fnSplitLinesExpandTabs(text, expected, 4);

    CPouLines lines;
    lines.fnSetStoredText(text, 4);
    // The copy is taken before any split and must reach the same lines by splitting on its own.
    CPouLines copy(lines);
    EXPECT_EQ(lines.fnGet(), expected);
    EXPECT_EQ(copy.fnGet(), expected);

    CPouLines edited;
    edited.fnSetStoredText(text, 4);
    // fnEdit splits the stored text before handing out the list, so the appended line follows the
    // split lines.
    edited.fnEdit().append(QStringLiteral("P_INV"));
    EXPECT_EQ(edited.fnGet(), expected + QStringList{QStringLiteral("P_INV")});
    edited.fnSetStoredText(QStringLiteral("A\nB"), 4);
    EXPECT_EQ(edited.fnGet(), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    edited = QStringList{QStringLiteral("C")};
    EXPECT_EQ(edited.fnGet(), QStringList{QStringLiteral("C")});
    edited.fnSetStoredText(text, 4);
    edited = QStringList{QStringLiteral("D")};
    EXPECT_EQ(edited.fnGet(), QStringList{QStringLiteral("D")}) << "new lines replace a text not split yet";
    edited.fnSetStoredText(text, 4);
    edited.fnClear();
    EXPECT_TRUE(edited.fnGet().isEmpty());

    // The text is made large so that the split takes long enough for the four readers to overlap.
    QString big;
    for (int i = 0; i < 20000; ++i)
        big += QStringLiteral("\tLACCW %1\n").arg(i);
    QStringList bigExpected;
    fnSplitLinesExpandTabs(big, bigExpected, 4);
    CPouLines shared;
    shared.fnSetStoredText(big, 4);
    // Each thread writes only its own slot, and all are joined before the slots are read; equal
    // addresses show that every reader got the one list made by a single split.
    std::vector<const QStringList*> seen(4, nullptr);
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t)
        readers.emplace_back([&shared, &seen, t] { seen[t] = &shared.fnGet(); });
    for (std::thread& r : readers)
        r.join();
    for (const QStringList* s : seen) {
        ASSERT_EQ(s, seen[0]);
        EXPECT_EQ(*s, bigExpected);
    }
}
