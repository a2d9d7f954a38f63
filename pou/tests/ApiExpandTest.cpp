/*
 * Tests how CALL_API lines become argument-passing macro blocks, how API item bodies are emitted
 * with their stack frames, and how emitted lines map back to item lines. The fixture builds
 * LIB:SCALE in folder F. It installs a CApiBuildRecord, a CKeptUi and a CFakeOutput, which collect
 * launch blocks, line records, UI messages and output lines for the checks. expand() wraps
 * fnExpandCallApi. The last test sends every kind of expansion through the assembler with three
 * model databases.
 */
#include "pou/tests/LibTestSupport.h"
#include "assembler/tests/AsmTestSupport.h"

#include "foundation/CoreContext.h"
#include "foundation/UiServices.h"
#include "pou/ApiExpand.h"
#include "pou/ApiLib.h"
#include "pou/ApiMgr.h"
#include "pou/MsmBuildText.h"
#include "pou/PouBase.h"
#include "pou/PouText.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Var = CVariableTableBase::Var_UserDB;

// Adds a variable to a POU's table. The tests use cls 1 for VAR locals, 2 for inputs, 3 for
// outputs and 4 for in-outs. apiBool marks an INT as the API BOOL, which is passed with ARG_INB
// and ARG_OUB. The other arguments are fixed, so only name, class, type and initial value vary.
Var* addVar(CPOU_BASE* pou, const QString& name, int cls, const QString& type, bool apiBool = false,
            const QString& init = QString()) {
    return pou->fnGetVarTable()->fnAddVar(apiBool, name, cls, true, "", "", false, type, "", init, nullptr, 0,
                                          false, 0);
}

// A disk library LIB with the item SCALE of the worked example: IN1 INT, IN2 REAL48, FLAG BOOL
// input, OUT1 DINT output, BUF INT[3] in-out.
class ApiExpand : public ::testing::Test {
protected:
    // Builds the LIB:SCALE item that most tests call. A failed ASSERT here ends SetUp, so a
    // missing database or library fails the test before its body runs.
    void SetUp() override {
        fnResetCoreContext();
        fnSetApiBuild(&build);
        fnSetUiServices(&ui);
        pOutput = std::make_unique<CFakeOutput>();
        // The checks of an API body ask the model's instruction database.
        ASSERT_TRUE(CZqMP::stFnGetInstance()->fnLoadDB(QStringLiteral(MOVIK_SOURCE_DIR "/data/DB/VRKA_K-T")));
        CAPI_Lib* lib = nullptr;
        // The library is filled into lib on R_DONE, and folder F receives every item that addItem
        // adds later.
        ASSERT_EQ(CAPI_Mgr::stFnGetInstance()->fnGetOrAddLib("LIB", lib, 0), CAPI_Mgr::R_DONE);
        ASSERT_EQ(lib->fnGetOrAddFolder("F", folder), 0);
        scale = addItem("SCALE");
        addVar(scale, "IN1", 2, "INT");
        addVar(scale, "IN2", 2, "REAL48");
        addVar(scale, "FLAG", 2, "INT", true);
        addVar(scale, "OUT1", 3, "DINT");
        // BUF's three INT elements make it a three-word in-out, expanded element by element as
        // #T1[0] to #T1[2].
        addVar(scale, "BUF", 4, "ARRAY [3] OF INT");
    }
    void TearDown() override {
        pOutput.reset();
        // ui is a fixture member that is destroyed with the fixture, so the UI services pointer is
        // cleared before that happens.
        fnSetUiServices(nullptr);
        fnResetCoreContext();
    }
    // Adds an MSM item to folder F. EXPECT is used because ASSERT cannot appear in a function that
    // returns a value; a failure therefore gives a null pointer.
    CPOU_BASE* addItem(const QString& name) {
        CPOU_BASE* p = nullptr;
        EXPECT_EQ(folder->fnAddItem(name, "", CPOU_BASE::LANG_MSM, p), 0);
        return p;
    }

    CApiBuildRecord build;
    CKeptUi ui;
    std::unique_ptr<CFakeOutput> pOutput;
    CFakeOutput& output() { return *pOutput; }
    CAPI_Folder* folder = nullptr;
    CPOU_BASE* scale = nullptr;
};

// Returns fnExpandCallApi's lines. out starts with one stale line, so the isEmpty checks show that
// a refused call empties the list rather than leaving it as it was. words receives the item's
// local word count.
QStringList expand(const QString& line, int number = 0, const QString& prefix = "MAIN", bool* ok = nullptr,
                   CPOU_BASE* caller = nullptr) {
    QStringList out{"stale"};
    int words = -1;
    const bool r = fnExpandCallApi(number, line, out, prefix, words, caller);
    if (ok)
        *ok = r;
    return out;
}

// SCALE(X1, R1, M0, D1, T1) expanded as call 0 in MAIN. The label is prefix:API:item_number_.
// Inputs go out as ARG_INW for INT, ARG_INF for REAL48 and ARG_INB for the API BOOL, then the
// in-out element by element, then CALL. The output D1 comes only after the CALL, as ARG_OUL for a
// DINT, even though it stands before T1 in the call.
const QStringList kScaleCallSite = {
    " P_MACRO $MAIN:API:SCALE_0_,ALWS",
    " ARG_INW X1",
    " ARG_INF R1",
    " ARG_INB M0",
    " ARG_INW #T1[0]",
    " ARG_INW #T1[1]",
    " ARG_INW #T1[2]",
    " CALL $API:LIB:SCALE",
    " ARG_OUL D1",
    " P_MACRO_END 0",
    "MAIN:API:SCALE_0_:",
};

TEST_F(ApiExpand, WorkedExampleGivesItsElevenLines) {
    bool ok = false;
    EXPECT_EQ(expand(" CALL_API LIB:SCALE(X1, R1, M0, D1, T1)", 0, "MAIN", &ok), kScaleCallSite);
    EXPECT_TRUE(ok);
    // Names in another letter case find the same item and are written as they stand.
    const QStringList lower = expand(" CALL_API lib:scale(X1, R1, M0, D1, T1)");
    // The caller's spelling names the macro and its label. The CALL line keeps the library as
    // written but uses the item's own name, SCALE.
    EXPECT_EQ(lower.first(), " P_MACRO $MAIN:API:scale_0_,ALWS");
    EXPECT_TRUE(lower.contains(" CALL $API:lib:SCALE"));
    EXPECT_EQ(lower.last(), "MAIN:API:scale_0_:");
    // Empty arguments are dropped before the assignment; a label in front of the call is fine.
    EXPECT_EQ(expand("L1: CALL_API LIB:SCALE(X1, ,R1, M0,  , D1, T1) ; scaled"), kScaleCallSite);
    int words = -1;
    QStringList out;
    addVar(scale, "TMP", 1, "INT");
    addVar(scale, "ACC", 1, "DINT");
    // With call number 3 and prefix P, the local words are TMP's 1 plus ACC's 2 as a DINT. A call
    // without @ adds no launch lines.
    ASSERT_TRUE(fnExpandCallApi(3, " CALL_API LIB:SCALE(X1, R1, M0, D1, T1)", out, "P", words, nullptr));
    EXPECT_EQ(words, 3) << "local words are the VAR variables' sizes";
    EXPECT_TRUE(build.launchLines.isEmpty());
}

// reported marks the cases with a wrong argument count, which write a message starting with the
// call's text. Syntax errors and unknown items fail without a message.
TEST_F(ApiExpand, CallsThatCannotBeExpandedGiveFalseAndWriteNothing) {
    const struct {
        const char* line;
        bool reported;
    } cases[] = {
        {" CALL_API LIB:SCALE(X1, R1, M0, D1, T1, T2)", true}, // one in-out too many
        {" CALL_API LIB:SCALE(X1, R1, M0)", true},             // no output, no in-out
        {" CALL_API LIB:SCALE(X1, R1, M0, D1)", true},         // no in-out
        {" CALL_API LIB:SCALE (X1, R1, M0, D1, T1)", false},   // blank before "("
        {" CALL_API LIB :SCALE(X1, R1, M0, D1, T1)", false},   // blank before ":"
        {" CALL_API LIB:NOPE(X1)", false},
        {" CALL_API LIBSCALE(X1)", false},
        {" CALL_API LIB:SCALE X1", false},
        {" CALL_API LIB:SCALE(X1, R1, M0, D1, T1", false},
        {" CALL LIB:SCALE(X1, R1, M0, D1, T1)", false},
    };
    for (const auto& c : cases) {
        // The output is cleared for each case, so each reported check sees only that case's
        // message.
        output().m_lines.clear();
        bool ok = true;
        EXPECT_TRUE(expand(c.line, 0, "MAIN", &ok).isEmpty()) << c.line;
        EXPECT_FALSE(ok) << c.line;
        EXPECT_TRUE(build.launchLines.isEmpty()) << c.line;
        EXPECT_EQ(!output().m_lines.empty(), c.reported) << c.line;
        if (c.reported) {
            EXPECT_TRUE(output().m_lines.back().text.startsWith("[MAIN]CALL_API LIB:SCALE gives ")) << c.line;
        }
    }
    // A triggered call that does not fit writes no trigger block either.
    bool ok = true;
    EXPECT_TRUE(expand(" CALL_API LIB:SCALE(X1, R1)@T2", 0, "MAIN", &ok).isEmpty());
    EXPECT_FALSE(ok);
    EXPECT_TRUE(build.launchLines.isEmpty());
    // Without a device's build nothing is expanded.
    fnSetApiBuild(nullptr);
    EXPECT_TRUE(expand(" CALL_API LIB:SCALE(X1, R1, M0, D1, T1)", 0, "MAIN", &ok).isEmpty());
    EXPECT_FALSE(ok);
}

// MY_CD is refused as an output type, with a message that names the output and its type.
TEST_F(ApiExpand, OutputOfATypeACallCannotReturnIsRefused) {
    CPOU_BASE* item = addItem("ODD");
    addVar(item, "O", 3, "MY_CD");
    bool ok = true;
    EXPECT_TRUE(expand(" CALL_API LIB:ODD(D1)", 0, "MAIN", &ok).isEmpty());
    EXPECT_FALSE(ok);
    ASSERT_FALSE(output().m_lines.empty());
    EXPECT_EQ(output().m_lines.back().text,
              "[MAIN]CALL_API LIB:ODD: the output O of type MY_CD cannot be returned by a call");
}

// DONE and BUSY are API BOOL outputs with initial values 0 and 1, and main has a local X1. This
// call therefore shows both the site's bit setup and the name mapping inside the block.
TEST_F(ApiExpand, TriggeredCallLaunchesItsTriggerBlock) {
    addVar(scale, "DONE", 3, "INT", true, "0");
    addVar(scale, "BUSY", 3, "INT", true, "1");
    addVar(scale, "TMP", 1, "INT");
    CPOU_BASE main(nullptr, CPOU_BASE::KIND_PROGRAM, "MAIN", nullptr, CPOU_BASE::LANG_MSM,
                   CPOU_BASE::LANG_MSM, false, nullptr);
    addVar(&main, "X1", 1, "INT");
    bool ok = false;
    const QStringList site =
        expand(" CALL_API LIB:SCALE(X1, R1, M0, D1, M5, M6, T1)@T2", 0, "MAIN", &ok, &main);
    ASSERT_TRUE(ok);
    // With @T2 the site makes no call. It clears M5 for DONE's 0, sets M6 for BUSY's 1 and
    // launches the block through the S2_T2 slot; the CALL and all its arguments move into
    // build.launchLines.
    EXPECT_EQ(site, (QStringList{" P_MACRO $MAIN:API:SCALE_0_,ALWS", " RST_BIT M5", " SET_BIT M6",
                                 "    LAUNCH $API_TRIGGER:MAIN:API:SCALE_0_,S2_T2", " P_MACRO_END 0",
                                 "MAIN:API:SCALE_0_:"}));
    // Frame: locals 1 + inputs 1+3+1 + outputs 2+1+1 + 19 = 29. The calling POU's variables
    // take their global form in the block, which runs outside the POU.
    const QStringList expected = {
        "API_TRIGGER:MAIN:API:SCALE_0_:",
        " STK_GET 29",
        "    P_MACRO $API_LAUNCH_MACRO2:MAIN:SCALE_0_,ALWS",
        " ARG_INW MAIN:X1",
        " ARG_INF R1",
        " ARG_INB M0",
        " ARG_INW #T1[0]",
        " ARG_INW #T1[1]",
        " ARG_INW #T1[2]",
        " CALL $API:LIB:SCALE",
        " ARG_OUL D1",
        " ARG_OUB M5",
        " ARG_OUB M6",
        " P_MACRO_END 0",
        "API_LAUNCH_MACRO2:MAIN:SCALE_0_:",
        " STK_FREE 29",
        " END",
    };
    EXPECT_EQ(build.launchLines, expected);

    // Two digits read as the first one; a task without a launch slot launches nothing.
    build.fnClear();
    // Call number 4 gives the label SCALE_4_, and @T12 takes the slot of T1.
    const QStringList t1 = expand(" CALL_API LIB:SCALE(X1, R1, M0, D1, M5, M6, T1)@T12", 4);
    EXPECT_TRUE(t1.contains("    LAUNCH $API_TRIGGER:MAIN:API:SCALE_4_,S1_T1"));
    for (const char* line : {" CALL_API LIB:SCALE(X1, R1, M0, D1, M5, M6, T1)@T4",
                             " CALL_API LIB:SCALE(X1, R1, M0, D1, M5, M6, T1)@Tx"}) {
        // These calls still expand and return true; only the LAUNCH line is left out.
        const QStringList out = expand(line, 5, "MAIN", &ok);
        EXPECT_TRUE(ok);
        for (const QString& l : out)
            EXPECT_FALSE(l.contains("LAUNCH")) << line;
    }
}

// M is an INT input with the named values FAST and SLOW, so a name in its place is replaced by
// that value's number.
TEST_F(ApiExpand, NamedValuesAndArrayInputs) {
    CPOU_BASE* item = addItem("MODE");
    Var* mode = addVar(item, "M", 2, "INT");
    mode->defs.fnAddTail(new VAR_DEF("FAST", "3"));
    mode->defs.fnAddTail(new VAR_DEF("SLOW", "1"));
    addVar(item, "V", 2, "ARRAY [4] OF DINT");
    addVar(item, "R", 2, "ARRAY [2] OF REAL48");
    addVar(item, "B", 2, "ARRAY [2] OF INT", true);
    // SLOW becomes 1. Array inputs expand element by element with plain indexes, D10[0] to D10[3]
    // for the DINT array, unlike the #-prefixed elements of an in-out. The API BOOL array B goes
    // out as ARG_INB.
    const QStringList out = expand(" CALL_API LIB:MODE(SLOW, D10, F0, M0)");
    EXPECT_EQ(out, (QStringList{" P_MACRO $MAIN:API:MODE_0_,ALWS", " ARG_INW 1", " ARG_INL D10[0]",
                                " ARG_INL D10[1]", " ARG_INL D10[2]", " ARG_INL D10[3]", " ARG_INF F0[0]",
                                " ARG_INF F0[1]", " ARG_INB M0[0]", " ARG_INB M0[1]", " CALL $API:LIB:MODE",
                                " P_MACRO_END 0", "MAIN:API:MODE_0_:"}));
    // Named values compare exactly.
    EXPECT_TRUE(expand(" CALL_API LIB:MODE(slow, D10, F0, M0)").contains(" ARG_INW slow"));
}

// fnSetAttrD(1) makes INL an in-place item: its body stands in place of CALL between P_MACRO and
// P_MACRO_END, with each parameter name swapped for its argument.
TEST_F(ApiExpand, InPlaceItemReplacesWholeOperandsOnly) {
    CPOU_BASE* item = addItem("INL");
    item->fnSetAttrD(1);
    addVar(item, "IN", 2, "INT");
    addVar(item, "IN1", 2, "INT");
    addVar(item, "Q", 3, "INT");
    addVar(item, "REF", 4, "INT");
    item->fnSetMsmText({" MOVW @Q,@IN (* add them *)", " ADDW IN1,IN", " INC IN",
                        "LOOP: MOVW REF,IN1 ; IN stays", " MOVW Q,0"});
    bool ok = false;
    // IN, IN1, Q and REF take DV1 to DV4 in turn. @Q loses its @, and the in-out REF becomes #DV4.
    // IN1 is never read as IN followed by 1. The (* *) comment is dropped but the blank before it
    // stays, while the ; comment and the LOOP label are kept.
    const QStringList out = expand(" CALL_API LIB:INL(DV1, DV2, DV3, DV4)", 0, "MAIN", &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(out, (QStringList{" P_MACRO $MAIN:API:INL_0_,ALWS", " MOVW DV3,DV1 ", " ADDW DV2,DV1",
                                " INC DV1", "LOOP: MOVW #DV4,DV2 ; IN stays", " MOVW DV3,0", " P_MACRO_END 0",
                                "MAIN:API:INL_0_:"}));
    // Too few arguments: the language's message and nothing written.
    EXPECT_TRUE(expand(" CALL_API LIB:INL(DV1)", 0, "MAIN", &ok).isEmpty());
    EXPECT_FALSE(ok);
    EXPECT_TRUE(expand(" CALL_API LIB:INL(DV1, DV2)", 0, "MAIN", &ok).isEmpty());
    EXPECT_TRUE(expand(" CALL_API LIB:INL(DV1, DV2, DV3)", 0, "MAIN", &ok).isEmpty());
    EXPECT_TRUE(expand(" CALL_API LIB:INL(DV1, DV2, DV3, DV4, DV5)", 0, "MAIN", &ok).isEmpty());
    // Each refused call adds one UI message, in call order. One argument lacks an input, two lack
    // the output and three lack the in-out; five, one too many, gets the same message as three.
    EXPECT_EQ(ui.messages, (QStringList{"輸入參數個數錯誤", "輸出參數個數錯誤", "輸出入參數個數錯誤",
                                        "輸出入參數個數錯誤"}));
}

// fnTrackStackDepth adds STK_GET's count and PUSH's count after the comma, and subtracts POP's and
// STK_FREE's. It ignores letter case and a label, and leaves the depth unchanged for a PUSH
// without a count or any other instruction.
TEST(ApiBodyText, StackDepthAndIndexMerging) {
    EXPECT_EQ(fnTrackStackDepth(" STK_GET 4", 0), 4);
    EXPECT_EQ(fnTrackStackDepth("L: PUSH ACC,3", 4), 7);
    EXPECT_EQ(fnTrackStackDepth(" PUSH ACC", 4), 4);
    EXPECT_EQ(fnTrackStackDepth(" POP AR0, 2", 7), 5);
    EXPECT_EQ(fnTrackStackDepth(" stk_free 5", 5), 0);
    EXPECT_EQ(fnTrackStackDepth(" MOVW AR0,4", 5), 5);
    // A second index is folded into the first only when the first equals the given base. With 20
    // and 2, *SP[20][3] becomes *SP[26], that is 20 + 3 × 2.
    QString line = " MOVL *SP[20][3],D0";
    fnMergeSpIndex(line, 20, 2);
    EXPECT_EQ(line, " MOVL *SP[26],D0");
    line = " MOVL *SP[21][3],D0";
    fnMergeSpIndex(line, 20, 2);
    EXPECT_EQ(line, " MOVL *SP[21][3],D0");
}

// IN, IN1 and ARR take frame words from 17 in table order: IN is 17, IN1 is 18, and ARR starts at
// 19.
TEST(ApiBodyText, FrameRewriteKeepsLongerNamesAndOtherZeros) {
    CVariableTableBase t;
    t.fnAddVar(false, "IN", 2, true, "", "", false, "INT", "", "", nullptr, 0, false, 0);
    t.fnAddVar(false, "IN1", 2, true, "", "", false, "INT", "", "", nullptr, 0, false, 0);
    t.fnAddVar(false, "ARR", 1, true, "", "", false, "ARRAY [4] OF DINT", "", "", nullptr, 0, false, 0);
    QStringList lines = {" MOVW IN1,IN ; IN", " STK_GET 4",        " ADDW @IN,10",   " STK_FREE 4",
                         " MOVW AR0,0",       " REG_CPYW #ARR,10", " MOVL ARR[2],0", " CALL_API L:X(IN, IN1)",
                         " INC_IN IN"};
    // Whole names map to their *SP word, and the depth of an open STK_GET is added, so @IN inside
    // the 4-word block is *SP[21]. ARR[2] of the DINT array folds to 19 + 2 × 2 = 23. The ;
    // comment is dropped, and names inside longer words such as INC_IN are left alone.
    fnMapApiFrame(lines, t);
    EXPECT_EQ(lines, (QStringList{" MOVW *SP[18],*SP[17] ", " STK_GET 4", " ADDW *SP[21],10", " STK_FREE 4",
                                  " MOVW AR0,19", " REG_CPYW SP,10", " MOVL *SP[23],0",
                                  " CALL_API L:X(*SP[17], *SP[18])", " INC_IN *SP[17]"}));
    EXPECT_EQ(t.fnFindVar("ARR")->nFrameOffset, 19);
}

// The worked example's item with two locals: their initial values, the frame offsets and a
// nested call inside the body.
TEST_F(ApiExpand, BodyOfAnApiWithItsFrame) {
    // In SCALE's frame IN1 is word 17, IN2 is 18 to 20, FLAG 21, BUF 22 to 24, OUT1 25 and 26, TMP
    // 27 and ACC 28.
    addVar(scale, "TMP", 1, "INT", false, "5");
    addVar(scale, "ACC", 1, "DINT", false, "0");
    scale->fnSetMsmText({" MOVW TMP,IN1", "LOOP: MOVL ACC,OUT1", " STK_GET 4", " MOVW IN1,TMP", " STK_FREE 4",
                         " JMP_AL $LOOP"});
    CAPI_Mgr* mgr = CAPI_Mgr::stFnGetInstance();
    mgr->fnAddUsedApi("LIB", "SCALE");
    QStringList out;
    // Each used API gets its label, then its locals' initial values, then the body with names
    // mapped to frame words and with labels and jump targets prefixed API:LIB:SCALE, and finally
    // RET. Inside STK_GET 4 every offset grows by 4, so IN1 and TMP read as 21 and 31.
    fnEmitApiBody(*mgr, out);
    EXPECT_EQ(out,
              (QStringList{"API:LIB:SCALE", " MOVW *SP[27],5", " MOVL *SP[28],0", " MOVW *SP[27],*SP[17]",
                           "API:LIB:SCALE:LOOP: MOVL *SP[28],*SP[25]", " STK_GET 4", " MOVW *SP[21],*SP[31]",
                           " STK_FREE 4", " JMP_AL $API:LIB:SCALE:LOOP", " RET"}));
    EXPECT_EQ(build.nRunningLine, 10);
    ASSERT_EQ(build.codeLines.size(), 10u);
    EXPECT_EQ(build.codeLines[0].pPou, nullptr);
    EXPECT_EQ(build.codeLines[1].pPou, nullptr) << "initial values map to no line of the item";
    EXPECT_EQ(build.codeLines[3].pPou, scale);
    EXPECT_EQ(build.codeLines[3].nLine, 0);
    EXPECT_EQ(build.codeLines[8].nLine, 5);
    const Var* tmp = scale->fnGetVarTable()->fnFindVar("TMP");
    EXPECT_EQ(tmp->nFrameOffset, 27);
    EXPECT_EQ(scale->fnGetVarTable()->fnFindVar("BUF")->nFrameOffset, 22);

    // A nested call: the frame it needs is reserved at the top, and every stack operand moves.
    CPOU_BASE* outer = addItem("OUTER");
    addVar(outer, "A", 2, "INT");
    addVar(outer, "B", 1, "REAL48", false, "1.5");
    outer->fnSetMsmText({" CALL_API LIB:SCALE(A, 1, 0, B, DV0)"});
    mgr->fnClearUsedApis();
    mgr->fnAddUsedApi("LIB", "OUTER");
    out.clear();
    fnEmitApiBody(*mgr, out);
    // SCALE's frame: 17 + 1 + 3 + 1 + 3 + 2 + 1 + 2 = 30.
    EXPECT_EQ(out, (QStringList{"API:LIB:OUTER", " STK_GET 30", " MOVF *SP[48],1.500000",
                                " P_MACRO $OUTER:API:SCALE_0_,ALWS", " ARG_INW *SP[47]", " ARG_INF 1",
                                " ARG_INB 0", " ARG_INW #DV0[0]", " ARG_INW #DV0[1]", " ARG_INW #DV0[2]",
                                " CALL $API:LIB:SCALE", " ARG_OUL *SP[48]", " P_MACRO_END 0",
                                "OUTER:API:SCALE_0_:", " STK_FREE 30", " RET"}));
    // The reserve is kept on the item as well as written out as STK_GET.
    EXPECT_EQ(outer->fnGetCallReserve(), 30);
}

// An API whose body calls another: its lines keep their own lines in the item on either side of
// the call; the frame, the initial values and the call's expansion after its first line lead
// nowhere of their own (a message there goes to the line above).
TEST_F(ApiExpand, BodyLinesAroundANestedCallMapToTheirLinesInTheItem) {
    CPOU_BASE* outer = addItem("OUTER");
    addVar(outer, "A", 2, "INT");
    addVar(outer, "B", 1, "REAL48", false, "1.5");
    outer->fnSetMsmText({" LACCW A", " CALL_API LIB:SCALE(A, 1, 0, B, DV0)", " SALW A"});
    CAPI_Mgr* mgr = CAPI_Mgr::stFnGetInstance();
    mgr->fnAddUsedApi("LIB", "OUTER");
    QStringList out;
    fnEmitApiBody(*mgr, out);
    // codeLines must line up one to one with out for the link string to mean anything.
    ASSERT_EQ(build.codeLines.size(), static_cast<size_t>(out.size()));
    QStringList links;
    for (const CApiBuildRecord::stCodeLine& e : build.codeLines)
        links << (!e.pPou           ? QStringLiteral("-")
                  : e.pPou == outer ? QString::number(e.nLine)
                                    : QStringLiteral("?"));
    // The label, STK_GET, B's initial value, LACCW, the call's ten lines after its first, SALW,
    // STK_FREE, RET.
    EXPECT_EQ(links.join(u' '), QStringLiteral("- - - 0 1 - - - - - - - - - - 2 - -"))
        << out.join(u'|').toStdString();
    // LACCW at index 3 and SALW at 15 confirm that alignment: three lines come before LACCW, and
    // the call's eleven lines lie between the two.
    EXPECT_TRUE(out.value(3).startsWith(QStringLiteral(" LACCW ")));
    EXPECT_TRUE(out.value(15).startsWith(QStringLiteral(" SALW ")));
}

TEST_F(ApiExpand, BodyOfAnItemFailingTheDataTypeCheckIsItsLabelAlone) {
    // OUT1 is a DINT, so a word move into it fails the check. GONE, which was never added to LIB,
    // contributes nothing at all.
    scale->fnSetMsmText({" MOVW OUT1,IN1"});
    CAPI_Mgr* mgr = CAPI_Mgr::stFnGetInstance();
    mgr->fnAddUsedApi("LIB", "SCALE");
    mgr->fnAddUsedApi("LIB", "GONE");
    QStringList out;
    fnEmitApiBody(*mgr, out);
    EXPECT_EQ(out, QStringList{"API:LIB:SCALE"});
    ASSERT_FALSE(output().m_lines.empty());
    EXPECT_EQ(output().m_lines.back().text, "[SCALE]Data Type is error: OUT1,IN1");
}

// Every expansion's lines go through the assembler with the shipped databases.
TEST_F(ApiExpand, ExpandedTextAssemblesWithTheShippedDatabases) {
    // SCALE gains 10 local words (TMP 1, SUM 2, F 3, ARR 4) and the API BOOL output DONE. Its body
    // mixes word, long, float and bit loads with a stack block and a conditional jump.
    addVar(scale, "TMP", 1, "INT", false, "5");
    addVar(scale, "SUM", 1, "DINT", false, "7");
    addVar(scale, "F", 1, "REAL48", false, "-2.5");
    addVar(scale, "DONE", 3, "INT", true, "0");
    addVar(scale, "ARR", 1, "ARRAY [2] OF DINT");
    scale->fnSetMsmText({" LACCW IN1", " SALW TMP", "LOOP: LACCL OUT1 ; the output", " SACCL SUM",
                         " STK_GET 4", " LACCW TMP", " ADDW IN1", " PUSH ACC,2", " POP ACC,2", " STK_FREE 4",
                         " LACCF IN2", " SACCF F", " LACCL ARR[1]", " LACCB FLAG,0", " JMP_C $LOOP,UNC"});
    CPOU_BASE* inl = addItem("INL");
    inl->fnSetAttrD(1);
    addVar(inl, "A", 2, "INT");
    inl->fnSetMsmText({" LACCW @A (* in place *)", " ADDW A"});
    CPOU_BASE* outer = addItem("OUTER");
    addVar(outer, "A", 2, "INT");
    addVar(outer, "R", 1, "REAL48");
    addVar(outer, "L", 1, "DINT");
    // OUTER calls SCALE and the in-place INL, so its block carries a nested frame as well as an
    // inlined body.
    outer->fnSetMsmText({" CALL_API LIB:SCALE(A, R, MV0.4, L, MV0.2, DV100)", " CALL_API LIB:INL(A)"});

    CPOU_BASE main(nullptr, CPOU_BASE::KIND_TASK0, "MAIN", nullptr, CPOU_BASE::LANG_MSM, CPOU_BASE::LANG_MSM,
                   false, nullptr);
    const QString call = " CALL_API LIB:SCALE(DV0, DV10, MV0.3, DV100, MV0.2, DV200)";
    QStringList program = {
        call, call + "@T1", call + "@T2", call + "@T3", " CALL_API LIB:OUTER(DV5)", " CALL_API LIB:INL(DV5)"};
    // program is rewritten in place for main, and the three triggered copies put their blocks into
    // build.launchLines.
    ASSERT_TRUE(fnExpandApiCalls(program, &main, -1));
    // The block's frame: its largest argument block (SCALE's inputs 5 + in-out 3 + outputs 3), the
    // 17 base words, and the locals of every call (SCALE's 10 four times, OUTER's 5).
    EXPECT_EQ(main.fnGetCallReserve(), 11 + 17 + 4 * 10 + 5);
    // main's text names SCALE, OUTER and INL once each, so fnCollectUsedApis takes them up for
    // fnEmitApiBody.
    main.fnSetMsmText({call, " CALL_API LIB:OUTER(DV5)", " CALL_API LIB:INL(DV5)"});
    int frame = 0;
    CAPI_Mgr* mgr = CAPI_Mgr::stFnGetInstance();
    ASSERT_TRUE(main.fnCollectUsedApis(frame, true));
    EXPECT_EQ(frame, 21);
    QStringList body;
    // Each model's database goes into the shared instance, which fnEmitApiBody's checks use, and
    // into a separate assembler that compiles the result. nRunningLine restarts at 0 for each
    // pass.
    for (const char* model : {"VRKA_K-T", "VRKA_Q7", "VRKA_K-T-W"}) {
        const QString folder = QStringLiteral(MOVIK_SOURCE_DIR "/data/DB/") + model;
        ASSERT_TRUE(CZqMP::stFnGetInstance()->fnLoadDB(folder));
        body.clear();
        build.nRunningLine = 0;
        fnEmitApiBody(*mgr, body);
        QStringList all = program;
        // The assembled text is the expanded program, then END, then the launch blocks, then the
        // API bodies.
        all << " END" << build.launchLines << body;
        CFakeDevice dev;
        dev.m_symbols.insert("DV5", 4101);
        dev.m_symbols.insert("DV200", 4296);
        CFakePou pou(&dev, all);
        CZqMP asmb;
        ASSERT_TRUE(asmb.fnLoadDB(folder));
        output().m_lines.clear();
        const bool ok = asmb.fnCompile(&pou);
        QStringList where;
        // Errors whose line lies inside all are printed with that line's text, so a failure shows
        // the line that caused it.
        for (const auto& l : output().m_lines)
            if (l.text.startsWith("Error") && l.line >= 0 && l.line < all.size())
                where << l.text + " at: " + all[l.line];
        EXPECT_TRUE(ok) << model << ": " << output().fnErrors().join(u'|').toStdString() << "\n"
                        << where.join(u'\n').toStdString();
    }
    EXPECT_TRUE(body.contains("API:LIB:SCALE"));
    EXPECT_TRUE(body.contains("API:LIB:OUTER"));
    EXPECT_FALSE(body.contains("API:LIB:INL")) << "an in-place item has no block";
}

} // namespace
