#include "editors/text/views/PouViewILModel.h"
#include "editors/text/views/tests/ViewTestSupport.h"

#include <gtest/gtest.h>

namespace {

class MsmViewTest : public ::testing::Test {
protected:
    MsmViewTest() {
        source.instructions = {"MOV", "LDI", "LD", "OUT", "CALL_API", "JMP"};
        source.groups["OUT"] = {"Y0", "Y1"};
        source.seconds["MOV"] = {"KA", "KB", "LA"};
        source.registers = {"AR0", "SP", "PC", "ACC"};
        source.pointerRegs = {"AR0", "SP"};
        source.addresses = {"MV0", "MV1", "X0"};
        source.declarations = {"Speed", "Pos(*position*)"};
        source.labels = {"LOOP", "END"};
        source.libraries = {"MOTION", "MATH"};
        source.apis["MOTION"] = {"Home", "Jog"};
        // Keys are the upper-cased library and API joined by ":". The values are item, trigger
        // mode, inputs and outputs: Home has trigger mode 0 with 2 inputs and 1 output, Jog has
        // mode 1 with 1 input and 0 outputs.
        source.apiInfo[QStringLiteral("MOTION:HOME")] = {&api, 0, 2, 1};
        source.apiInfo[QStringLiteral("MOTION:JOG")] = {&api, 1, 1, 0};
        CPouViewModel::stFnSetCallDialogs(&dialogs);
    }
    ~MsmViewTest() override {
        CPouViewModel::stFnSetCallDialogs(nullptr);
        // The breakpoint test makes its POU the current debug POU; this reset keeps that from
        // leaking into later tests.
        CPOU_BASE::fnSetCurrentDebugPou(nullptr, -1);
    }
    void fnSet(const QStringList& lines, int col, int line) {
        editor.fnSetText(lines.join(QLatin1Char('\n')));
        editor.fnSetCaretPos(col, line);
        // The anchor is set to the caret, so each case starts with no selection.
        editor.fnSetAnchor(col, line);
    }

    CColorEditModel editor;
    CIntelliListModel list;
    CFakeSource source;
    CRecordingHost host;
    CStandInDialogs dialogs;
    CMarkDevice device;
    CPOU_BASE pou{nullptr,
                  CPOU_BASE::KIND_PROGRAM,
                  QStringLiteral("Main"),
                  nullptr,
                  CPOU_BASE::LANG_MSM,
                  CPOU_BASE::LANG_MSM,
                  false,
                  nullptr};
    CPOU_BASE api{nullptr,
                  CPOU_BASE::KIND_API,
                  QStringLiteral("Home"),
                  nullptr,
                  CPOU_BASE::LANG_MSM,
                  CPOU_BASE::LANG_MSM,
                  false,
                  nullptr};
    // Declared last because members are built in declaration order, and the view refers to every
    // member above it.
    CPouViewILModel view{editor, list, &pou, &source, &host};
};

} // namespace

// The count is the index of the last word filled, or -1 when there is none. " LD X0" gives 2,
// "LOOP" gives 0, and blank lines give -1. In " MOV A B C", B is not kept and C lands in the
// comment slot w[3].
TEST(MsmLineTextTest, SplittingALineIntoItsWords) {
    struct {
        const char* text;
        int count;
        const char* w[4];
    } cases[] = {
        {" LD X0", 2, {"", "LD", "X0", ""}}, {"LOOP LD X0,K1 ; go", 3, {"LOOP", "LD", "X0,K1", " go"}},
        {" L", 1, {"", "L", "", ""}},        {" LD ", 1, {"", "LD", "", ""}},
        {"LOOP", 0, {"LOOP", "", "", ""}},   {"", -1, {"", "", "", ""}},
        {"   ", -1, {"", "", "", ""}},       {" MOV A B C", 3, {"", "MOV", "A", "C"}},
        {";note", 3, {"", "", "", "note"}},
    };
    for (const auto& c : cases) {
        stMsmWords w;
        EXPECT_EQ(fnSplitViewLine(QString::fromUtf8(c.text), w), c.count) << c.text;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(w.w[i], QString::fromUtf8(c.w[i])) << c.text << " word " << i;
    }
}

// The indentation is the mnemonic's column on the nearest non-blank line above, or 5 blanks when
// there is none. "LBL   LD X0" gives 6 because LD starts at column 6. Trigger 3 adds "@T3", -1
// adds nothing, and the arguments are joined as inputs, outputs, then in-outs.
TEST(MsmLineTextTest, CallLinesAreWrittenUnderTheIndentationAbove) {
    const stCallArgs args{{"A", "B"}, {}, {"C"}};
    struct {
        QStringList lines;
        int line;
        const char* expected;
    } cases[] = {
        {{"    LD X0", ""}, 1, "    CALL_API Lib:Api(A,B,C)@T3"},
        {{"", ""}, 1, "     CALL_API Lib:Api(A,B,C)@T3"},
        {{""}, 0, "     CALL_API Lib:Api(A,B,C)@T3"},
        // A label in column 0 is no indentation; blank lines are skipped.
        {{"LBL   LD X0", "   ", ""}, 2, "      CALL_API Lib:Api(A,B,C)@T3"},
        {{"  OUT Y0", "        MOV A,B", ""}, 2, "        CALL_API Lib:Api(A,B,C)@T3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fnBuildCallText(fnGetIndentPrefix(c.lines, c.line, QStringLiteral("CALL_API")) + u' ',
                                  QStringLiteral("Lib"), QStringLiteral("Api"), args, 3),
                  QString::fromUtf8(c.expected));
    EXPECT_EQ(fnBuildCallText(QStringLiteral("    "), QStringLiteral("Lib"), QStringLiteral("Api"),
                              stCallArgs{{"A", "B"}, {}, {}}, -1),
              QStringLiteral("    Lib:Api(A,B)"));
    EXPECT_EQ(fnBuildCallText(QString(), QStringLiteral("L"), QStringLiteral("F"), stCallArgs{}, -1),
              QStringLiteral("L:F()"));
}

// Blanks and empty arguments inside the parentheses are dropped, so "( A, ,B,C )" gives A, B and
// C. Text after ";" is ignored, and the keyword is matched regardless of case.
TEST(MsmLineTextTest, CallLinesAreReadBack) {
    stParsedCall c;
    ASSERT_TRUE(fnParseCallLine(QStringLiteral("    CALL_API Lib:Api( A, ,B,C )@T3 ; go"), c));
    EXPECT_FALSE(c.bObjFun);
    EXPECT_EQ(c.strLib, "Lib");
    EXPECT_EQ(c.strName, "Api");
    EXPECT_EQ(c.args, QStringList({"A", "B", "C"}));
    EXPECT_TRUE(c.bHasTrigger);
    EXPECT_EQ(c.nTrigger, 3);
    ASSERT_TRUE(fnParseCallLine(QStringLiteral(" call_obj_fun Ax1:Move(P,V,R)"), c));
    EXPECT_TRUE(c.bObjFun);
    EXPECT_EQ(c.strLib, "Ax1");
    EXPECT_EQ(c.strName, "Move");
    EXPECT_EQ(c.nTrigger, -1);
    // These lines are rejected: an unclosed parenthesis, a missing ":", a non-call line, a keyword
    // in column 0 (which is the label's place), and an empty line.
    for (const char* bad :
         {" CALL_API Lib:Api(A", " CALL_API LibApi(A)", " LD X0", "CALL_API Lib:Api(A)", ""})
        EXPECT_FALSE(fnParseCallLine(QString::fromUtf8(bad), c)) << bad;
    // The first 2 arguments become inputs, the next 1 becomes an output, and the rest become
    // in-outs.
    const stCallArgs d = fnDivideCallArgs({"A", "B", "C", "D"}, 2, 1);
    EXPECT_EQ(d.inputs, QStringList({"A", "B"}));
    EXPECT_EQ(d.outputs, QStringList({"C"}));
    EXPECT_EQ(d.inOuts, QStringList({"D"}));
}

// "@" and an index in brackets are stripped, "#" is kept, a label is skipped, and blanks around
// "," are trimmed. A line with no operand gives an empty string.
TEST(MsmLineTextTest, TheOperandOfALine) {
    const char* cases[][2] = {
        {" LD @Var1[2],K3", "Var1"}, {" LD X0", "X0"},          {"LBL MOV Speed , K1", "Speed"}, {" LD", ""},
        {" OUT #Pos", "#Pos"},       {" LD @Arr[AR0H]", "Arr"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fnGetOperandOfLine(QString::fromUtf8(c[0])), QString::fromUtf8(c[1])) << c[0];
}

TEST_F(MsmViewTest, TypingAMnemonicSelectsTheFirstInstructionWithThatStart) {
    fnSet({"    LD X0", ""}, 0, 1);
    fnType(editor, QStringLiteral("    L"));
    ASSERT_TRUE(view.fnIsListVisible());
    EXPECT_TRUE(host.shown);
    EXPECT_TRUE(editor.fnIsCompletionActive());
    EXPECT_EQ(list.m_strChoice, "LD");
    EXPECT_EQ(list.fnGetItem(list.fnGetSelected()).strText, "LD");
    // The selected entry is scrolled to the top of the list.
    EXPECT_EQ(list.fnGetTopIndex(), list.fnGetSelected());
    // The list opened where the word started.
    EXPECT_EQ(list.m_nStartLine, 1);
    EXPECT_EQ(list.m_nStartCol, 5);
    fnType(editor, QStringLiteral("DI"));
    EXPECT_EQ(list.m_strChoice, "LDI");
    // Enter writes the instruction and five blanks.
    fnKey(editor, Qt::Key_Return);
    EXPECT_EQ(editor.fnGetLine(1), "    LDI     ");
    // Enter took the entry instead of splitting the line, so the line count stays 2.
    EXPECT_EQ(editor.fnGetLineCount(), 2);
    EXPECT_FALSE(view.fnIsListVisible());
    EXPECT_FALSE(editor.fnIsCompletionActive());
}

TEST_F(MsmViewTest, AnInstructionWithAnOperandGroupOffersItAfterEnter) {
    fnSet({""}, 0, 0);
    fnType(editor, QStringLiteral(" OU"));
    fnKey(editor, Qt::Key_Return);
    EXPECT_EQ(editor.fnGetLine(0), " OUT     ");
    ASSERT_TRUE(view.fnIsListVisible());
    EXPECT_TRUE(view.fnIsOperandGroupList());
    EXPECT_EQ(fnItems(list), QStringList({"Y0", "Y1"}));
    EXPECT_EQ(list.m_strChoice, "Y0");
    // A blank after the mnemonic keeps the group open; a blank after an ordinary word closes.
    fnType(editor, QStringLiteral(" "));
    EXPECT_TRUE(view.fnIsListVisible());
    fnSet({""}, 0, 0);
    fnType(editor, QStringLiteral(" MO"));
    EXPECT_TRUE(view.fnIsListVisible());
    fnType(editor, QStringLiteral(" "));
    EXPECT_FALSE(view.fnIsListVisible());
}

TEST_F(MsmViewTest, OperandListsByTheirFirstCharacter) {
    struct {
        const char* typed;
        QStringList items;
        const char* choice;
    } cases[] = {
        {" LD [",
         {"AR0", "AR0H", "AR1", "AR1H", "AR2", "AR2H", "AR3", "AR3H", "AR4", "AR4H", "AR5", "AR5H"},
         "AR0"},
        {" LD @", {"@ACC", "@AR0", "@MV0", "@MV1", "@PC", "@Pos(*position*)", "@Speed", "@X0"}, "@ACC"},
        {" LD @a", {"@ACC", "@AR0"}, "@ACC"},
        {" LD *", {"*AR0"}, "*AR0"},
        {" JMP $", {"$END", "$LOOP", "$NULL"}, "$END"},
        {" JMP $L", {"$LOOP"}, "$LOOP"},
        {" MOV A,", {"KA", "KB", "LA"}, "KA"},
        {" MOV A,l", {"LA"}, "LA"},
        {" OUT #", {"#MV0", "#MV1", "#Pos(*position*)", "#Speed", "#X0", "Y0", "Y1"}, "#MV0"},
        {" OUT #M", {"#MV0", "#MV1", "Y0", "Y1"}, "#MV0"},
        {" LD %", {}, ""},
    };
    for (const auto& c : cases) {
        fnSet({""}, 0, 0);
        fnType(editor, QString::fromUtf8(c.typed));
        EXPECT_EQ(fnItems(list), c.items) << c.typed;
        EXPECT_EQ(list.m_strChoice, QString::fromUtf8(c.choice)) << c.typed;
        EXPECT_EQ(view.fnIsListVisible(), !c.items.isEmpty()) << c.typed;
        // Every case checks that SP is never offered with "@".
        EXPECT_FALSE(fnItems(list).contains(QStringLiteral("@SP"))) << c.typed;
    }
}

TEST_F(MsmViewTest, ObjectMembersFollowTheInstructionsRules) {
    source.objectName = QStringLiteral("Ax1");
    // The 0x2 attribute bit is set only on Vel.
    source.attrs = {{"Pos", 0, "DINT"}, {"Vel", 0x2, "DINT"}, {"State", 0, "INT"}};
    source.readOnly = {"LDR"};
    source.dataTypes["LDR"] = QStringLiteral("DINT");
    struct {
        const char* typed;
        QStringList items;
    } cases[] = {
        {" LD Ax1.", {"Ax1.Pos", "Ax1.State", "Ax1.Vel"}},
        {" LD @Ax1.P", {"@Ax1.Pos"}},
        // A read-only instruction of a data type: only writable attributes of that type.
        {" LDR Ax1.", {"Ax1.Vel"}},
        {" LD Ax2.", {}},
    };
    for (const auto& c : cases) {
        fnSet({""}, 0, 0);
        fnType(editor, QString::fromUtf8(c.typed));
        EXPECT_EQ(fnItems(list), c.items) << c.typed;
    }
}

TEST_F(MsmViewTest, AcceptingOperandsReplacesTheTypedWord) {
    fnSet({""}, 0, 0);
    fnType(editor, QStringLiteral(" LD @a"));
    fnKey(editor, Qt::Key_Return);
    EXPECT_EQ(editor.fnGetLine(0), " LD @ACC");
    EXPECT_EQ(editor.fnGetLineCount(), 1);
    fnSet({""}, 0, 0);
    fnType(editor, QStringLiteral(" MOV A,l"));
    fnKey(editor, Qt::Key_Return);
    EXPECT_EQ(editor.fnGetLine(0), " MOV A,LA");
    // An index register goes between brackets; a closing bracket after the caret is kept single.
    fnSet({" LD []"}, 5, 0);
    editor.fnNotifyParent(CEN_CHAR_AFTER, '[', 0);
    list.fnPageDown();
    view.fnAcceptListEntry();
    EXPECT_EQ(editor.fnGetLine(0), " LD [AR5]");
    fnSet({""}, 0, 0);
    fnType(editor, QStringLiteral(" LD [A"));
    fnKey(editor, Qt::Key_Return);
    // Here no "]" followed the caret, so accepting writes the closing bracket.
    EXPECT_EQ(editor.fnGetLine(0), " LD [AR0]");
    // A declaration's comment is not written.
    fnSet({""}, 0, 0);
    fnType(editor, QStringLiteral(" LD #P"));
    fnKey(editor, Qt::Key_Return);
    EXPECT_EQ(editor.fnGetLine(0), " LD #Pos");
}

TEST_F(MsmViewTest, KeysDriveTheOpenListAndEscClosesIt) {
    source.instructions.clear();
    // Thirty names L00..L29. The PageDown below moves from L00 to L10, so a page is ten entries.
    for (int i = 0; i < 30; ++i)
        source.instructions.append(QStringLiteral("L%1").arg(i, 2, 10, QLatin1Char('0')));
    fnSet({""}, 0, 0);
    fnType(editor, QStringLiteral(" L0"));
    EXPECT_EQ(list.m_strChoice, "L00");
    fnKey(editor, Qt::Key_PageDown);
    EXPECT_EQ(list.m_strChoice, "L10");
    // The paging key did not reach the editor: the caret stayed.
    EXPECT_EQ(editor.fnGetCaretCol(), 3);
    EXPECT_EQ(editor.fnGetCaretLine(), 0);
    fnKey(editor, Qt::Key_Down);
    EXPECT_EQ(list.m_strChoice, "L11");
    fnKey(editor, Qt::Key_Up);
    // Up goes back to L10, then PageUp returns to L00.
    fnKey(editor, Qt::Key_PageUp);
    EXPECT_EQ(list.m_strChoice, "L00");
    fnKey(editor, Qt::Key_Escape);
    EXPECT_FALSE(view.fnIsListVisible());
    EXPECT_FALSE(host.shown);
    EXPECT_FALSE(editor.fnIsCompletionActive());
    // Closed, the keys move the caret again.
    fnKey(editor, Qt::Key_Left);
    // The caret was at column 3 after " L0"; now Left moves it to 2.
    EXPECT_EQ(editor.fnGetCaretCol(), 2);
}

TEST_F(MsmViewTest, TheListClosesWhenTheCaretLeavesItsLine) {
    fnSet({"", " LD X0"}, 0, 0);
    fnType(editor, QStringLiteral(" L"));
    ASSERT_TRUE(view.fnIsListVisible());
    // Moving within the start line keeps the list open; only leaving the line hides it.
    editor.fnSetCaretPos(1, 0);
    EXPECT_TRUE(view.fnIsListVisible());
    editor.fnSetCaretPos(1, 1);
    EXPECT_FALSE(view.fnIsListVisible());
}

TEST_F(MsmViewTest, TheCallApiTemplateLeadsToTheApiDialog) {
    fnSet({"    LD X0", ""}, 0, 1);
    fnType(editor, QStringLiteral(" CA"));
    EXPECT_EQ(list.m_strChoice, "CALL_API");
    fnKey(editor, Qt::Key_Return);
    EXPECT_EQ(view.fnGetTemplateState(), CPouViewILModel::TPL_LIBRARY);
    // The mnemonic takes the indentation of "    LD X0" above, not the single blank that was
    // typed.
    EXPECT_EQ(editor.fnGetLine(1), "    CALL_API ");
    EXPECT_EQ(fnItems(list), QStringList({"MATH", "MOTION"}));
    EXPECT_TRUE(view.fnIsListVisible());
    fnType(editor, QStringLiteral("mo"));
    EXPECT_EQ(editor.fnGetLine(1), "    CALL_API mo");
    EXPECT_EQ(fnItems(list), QStringList({"MOTION"}));
    fnKey(editor, Qt::Key_Return);
    EXPECT_EQ(view.fnGetTemplateState(), CPouViewILModel::TPL_API);
    // The library is written in its listed upper case even though "mo" was typed in lower case.
    EXPECT_EQ(editor.fnGetLine(1), "    CALL_API MOTION:");
    EXPECT_EQ(fnItems(list), QStringList({"Home", "Jog"}));
    EXPECT_TRUE(view.fnIsListVisible());
    dialogs.answer = {{"A", "B"}, {"C"}, {}};
    fnKey(editor, Qt::Key_Return);
    // The dialog was opened on "    CALL_API MOTION:Home(" and its OK wrote the whole call.
    ASSERT_EQ(dialogs.apiRequests.size(), 1u);
    EXPECT_EQ(dialogs.apiRequests[0].strLib, "MOTION");
    EXPECT_EQ(dialogs.apiRequests[0].pApi, &api);
    // Home's trigger mode is 0, so the request carries no trigger.
    EXPECT_EQ(dialogs.apiRequests[0].nTrigger, -1);
    EXPECT_EQ(editor.fnGetLine(1), "    CALL_API MOTION:Home(A,B,C)");
    EXPECT_EQ(editor.fnGetLineCount(), 2);
    EXPECT_EQ(view.fnGetTemplateState(), CPouViewILModel::TPL_IDLE);
    EXPECT_FALSE(view.fnIsListVisible());
    EXPECT_GE(host.focus, 1);
}

TEST_F(MsmViewTest, CancelLeavesTheOpenCallAndEscResetsTheTemplate) {
    dialogs.confirm = false;
    fnSet({""}, 0, 0);
    fnType(editor, QStringLiteral(" CA"));
    fnKey(editor, Qt::Key_Return);
    fnKey(editor, Qt::Key_Return);
    fnKey(editor, Qt::Key_Return);
    // Each Enter takes the first entry, MATH. MATH has no API, so the line stays open at "(", with
    // 5 blanks because nothing is above.
    EXPECT_EQ(editor.fnGetLine(0), "     CALL_API MATH:(");
    // MATH has no API: no dialog.
    EXPECT_TRUE(dialogs.apiRequests.empty());
    fnSet({""}, 0, 0);
    fnType(editor, QStringLiteral(" CA"));
    fnKey(editor, Qt::Key_Return);
    EXPECT_EQ(view.fnGetTemplateState(), CPouViewILModel::TPL_LIBRARY);
    fnKey(editor, Qt::Key_Escape);
    EXPECT_FALSE(view.fnIsListVisible());
    EXPECT_EQ(view.fnGetTemplateState(), CPouViewILModel::TPL_IDLE);
}

TEST_F(MsmViewTest, ADoubleClickedCallOpensItsDialogWithTheArgumentsDivided) {
    dialogs.confirm = false;
    fnSet({"    CALL_API Motion:Home(P1,P2,R,X) ; home", " CALL_API MOTION:Home(A)@T1",
           " CALL_API MOTION:Jog(A)@T2", " CALL_API MOTION:Jog(A)", " CALL_API MOTION:None(A)"},
          0, 0);
    // Selecting the word at column 6 stands in for the double click on the call. The lower-case
    // "Motion" still finds the MOTION:HOME entry.
    editor.fnSelectWordAt(6, 0);
    ASSERT_EQ(dialogs.apiRequests.size(), 1u);
    const stApiCallRequest& r = dialogs.apiRequests[0];
    // Home's 2 inputs and 1 output divide P1,P2 / R / X.
    EXPECT_EQ(r.args.inputs, QStringList({"P1", "P2"}));
    EXPECT_EQ(r.args.outputs, QStringList({"R"}));
    EXPECT_EQ(r.args.inOuts, QStringList({"X"}));
    EXPECT_EQ(r.nTrigger, -1);
    EXPECT_EQ(r.nValueA, 1);
    EXPECT_EQ(r.nValueB, -1);
    // The trigger part must agree with the API's trigger mode.
    EXPECT_FALSE(view.fnEditCallOnLine(1));
    EXPECT_EQ(dialogs.apiRequests.size(), 1u);
    view.fnEditCallOnLine(2);
    ASSERT_EQ(dialogs.apiRequests.size(), 2u);
    EXPECT_EQ(dialogs.apiRequests.back().nTrigger, 2);
    EXPECT_EQ(dialogs.apiRequests.back().args.inputs, QStringList({"A"}));
    view.fnEditCallOnLine(3);
    view.fnEditCallOnLine(4);
    EXPECT_EQ(dialogs.apiRequests.size(), 2u);
    // Ctrl+Enter on a call line does the same; on a selection it searches the word.
    editor.fnSetCaretPos(3, 2);
    editor.fnSetAnchor(3, 2);
    editor.fnNotifyParent(CEN_CTRL_ENTER, 13, 0);
    EXPECT_EQ(dialogs.apiRequests.size(), 3u);
    // Columns 10..16 of " CALL_API MOTION:Jog(A)@T2" cover "MOTION", since " CALL_API " is 10
    // characters.
    editor.fnSetSel(10, 2, 16, 2);
    editor.fnNotifyParent(CEN_CTRL_ENTER, 13, 0);
    EXPECT_EQ(host.found, QStringList({"MOTION"}));
}

TEST_F(MsmViewTest, ObjectFunctionCallsOpenTheirDialogAndAreWritten) {
    source.objectName = QStringLiteral("Ax1");
    fnSet({"  LD X0", " CALL_OBJ_FUN Ax1:Move(P,V,R,Z)"}, 0, 1);
    ASSERT_TRUE(view.fnEditCallOnLine(1));
    ASSERT_EQ(dialogs.objRequests.size(), 1u);
    // The class name comes from the fake source's look-up of Ax1, not from the line.
    EXPECT_EQ(dialogs.objRequests[0].strClass, "Axis");
    EXPECT_EQ(dialogs.objRequests[0].strObject, "Ax1");
    EXPECT_EQ(dialogs.objRequests[0].args.inputs, QStringList({"P", "V"}));
    EXPECT_EQ(dialogs.objRequests[0].args.outputs, QStringList({"R"}));
    EXPECT_EQ(dialogs.objRequests[0].args.inOuts, QStringList({"Z"}));
    view.fnInsertObjFunCallText(QStringLiteral("Ax1"), QStringLiteral("Move"), {{"P", "V"}, {"R"}, {}});
    // The call is indented by the two blanks of "  LD X0" above.
    EXPECT_EQ(editor.fnGetLine(1), "  CALL_OBJ_FUN Ax1:Move(P,V,R)");
}

TEST_F(MsmViewTest, GoToDefinitionAndAddToMonitor) {
    source.locals = {"Var1"};
    source.globals = {"Gv"};
    fnSet({" LD @Var1[2],K3", " MOV Gv,K1", " LD X9"}, 0, 0);
    EXPECT_EQ(view.fnGetOperandAtCaret(), "Var1");
    editor.fnNotifyParent(CEN_ADD_MONITOR, 0, 0);
    editor.fnSetCaretPos(0, 1);
    editor.fnNotifyParent(CEN_ADD_MONITOR, 0, 0);
    editor.fnNotifyParent(CEN_GOTO_DEFINITION, 0, 0);
    editor.fnSetCaretPos(0, 2);
    EXPECT_FALSE(view.fnAddOperandToMonitor());
    // The host records text, address and type joined by "|". X9 is not found, so the last call
    // adds nothing and returns false.
    EXPECT_EQ(host.monitor, QStringList({"[Main] Var1|DV0|INT", "Gv|DV100|DINT"}));
    EXPECT_EQ(host.globalShown, QStringList({"Gv"}));
    // The compiled-code listing names its variables bare.
    pou.fnSetKind(CPOU_BASE::KIND_DEBUG);
    editor.fnSetCaretPos(0, 0);
    view.fnAddOperandToMonitor();
    EXPECT_EQ(host.monitor.back(), "Var1|DV0|INT");
}

TEST_F(MsmViewTest, EnterOrDeleteDropsEveryMarkOfThePou) {
    // Unlike the fixture's POU, this one has a device, which is needed for the breakpoint's mark
    // to be kept.
    CPOU_BASE marked{nullptr,
                     CPOU_BASE::KIND_PROGRAM,
                     QStringLiteral("M"),
                     &device,
                     CPOU_BASE::LANG_MSM,
                     CPOU_BASE::LANG_MSM,
                     false,
                     nullptr};
    CPouViewILModel v{editor, list, &marked, &source, &host};
    fnSet({" LD X0", " OUT Y0", " LD X1", " OUT Y1"}, 0, 0);
    editor.fnToggleBreakpoint(1);
    ASSERT_EQ(marked.fnGetLineMarks().size(), 1u);
    // Setting a breakpoint makes its POU the current debug POU.
    EXPECT_EQ(CPOU_BASE::stFnGetCurrentDebugPou(), &marked);
    editor.fnSetSel(7, 3, 7, 3);
    fnKey(editor, Qt::Key_Return);
    EXPECT_EQ(editor.fnGetLineCount(), 6);
    EXPECT_TRUE(marked.fnGetLineMarks().empty());
    EXPECT_TRUE(editor.fnGetMarks().empty());
    // Dropping the marks also clears the current debug POU and sets the debug line back to -1.
    EXPECT_EQ(CPOU_BASE::stFnGetCurrentDebugPou(), nullptr);
    EXPECT_EQ(CPOU_BASE::stFnGetCurrentDebugLine(), -1);
    editor.fnToggleBreakpoint(2);
    ASSERT_EQ(marked.fnGetLineMarks().size(), 1u);
    editor.fnSetSel(7, 3, 7, 3);
    fnKey(editor, Qt::Key_Delete);
    EXPECT_EQ(editor.fnGetLines(), QStringList({" LD X0", " OUT Y0", " LD X1", " OUT Y1 ", ""}));
    EXPECT_TRUE(marked.fnGetLineMarks().empty());
    EXPECT_TRUE(editor.fnGetMarks().empty());
}

TEST_F(MsmViewTest, WithoutAPouNothingIsOffered) {
    CPouViewILModel v{editor, list, nullptr, &source, &host};
    fnSet({""}, 0, 0);
    fnType(editor, QStringLiteral(" L"));
    EXPECT_FALSE(v.fnIsListVisible());
    EXPECT_EQ(list.fnGetItemCount(), 0);
    // Without a POU, the compile returns false at once.
    EXPECT_FALSE(v.fnCompilePou());
}
