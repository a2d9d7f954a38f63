/*
 * Checks which editor actions mark their owner as modified. It then repeats the checks with a real
 * POU owner, a fake open project and the toolbar status singleton. The table test runs each action
 * on freshly loaded text and compares whether the fixture owner's mark count rose. The POU test
 * registers the fake project globally and resets the toolbar status, and it restores both before
 * it ends.
 */
#include "EditTestSupport.h"
#include "editors/text/PouEditOwner.h"
#include "foundation/OpenProject.h"
#include "foundation/ToolbarStatus.h"
#include "pou/PouBase.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
class ModifiedMarkingTest : public ::testing::Test, public CEditorFixture {};

// Stands in for the open project and keeps the last modified and need-compile flags it was given.
class CFakeProject : public IOpenProject {
public:
    void fnSetModified(bool b) override { modified = b; }
    void fnSetNeedCompile(bool b) override { needCompile = b; }
    bool modified = false;
    bool needCompile = false;
};
} // namespace

// Only actions that change the text may mark the owner. Caret moves, copy, loading text, refused
// edits and colouring must leave the count at zero.
TEST_F(ModifiedMarkingTest, EditsThatChangeTheTextMarkTheOwnerAndNothingElseDoes) {
    using Action = std::function<void(CEditorFixture&)>;
    const struct {
        const char* what;
        Action act;
        bool marks;
    } cases[] = {
        {"typing", [](CEditorFixture& f) { f.fnType("x"); }, true},
        {"Enter", [](CEditorFixture& f) { f.fnType("\n"); }, true},
        {"Backspace", [](CEditorFixture& f) { f.fnType("\b"); }, true},
        {"Delete", [](CEditorFixture& f) { f.fnType("\x7f"); }, true},
        {"TAB", [](CEditorFixture& f) { f.fnType("\t"); }, true},
        {"cut",
         [](CEditorFixture& f) {
             f.editor.fnSetSel(0, 0, 2, 0);
             f.editor.fnCut();
         },
         true},
        {"paste",
         [](CEditorFixture& f) {
             f.clipboard.text = "q";
             f.clipboard.has = true;
             f.editor.fnPaste();
         },
         true},
        {"replace", [](CEditorFixture& f) { f.editor.fnInsertBlock("r"); }, true},
        {"auto-format", [](CEditorFixture& f) { f.editor.fnFormatMinSpace(); }, true},
        {"undo",
         [](CEditorFixture& f) {
             // The owner's count is reset after the setup edit, so only the undo itself is
             // counted; the redo case below does the same.
             f.fnType("x");
             f.owner.marks = 0;
             f.editor.fnUndo();
         },
         true},
        {"redo",
         [](CEditorFixture& f) {
             f.fnType("x");
             f.editor.fnUndo();
             f.owner.marks = 0;
             f.editor.fnRedo();
         },
         true},
        {"caret moves and selections",
         [](CEditorFixture& f) {
             f.editor.fnSetCaretPos(1, 1);
             f.editor.fnSetSel(0, 0, 3, 1);
             f.editor.fnSelectAll();
             f.editor.fnEnsureCaretVisible();
         },
         false},
        {"copy",
         [](CEditorFixture& f) {
             f.editor.fnSetSel(0, 0, 2, 0);
             f.editor.fnCopy();
         },
         false},
        {"set text", [](CEditorFixture& f) { f.editor.fnSetText("new"); }, false},
        {"Backspace at the start",
         [](CEditorFixture& f) {
             f.fnPlace(0, 0);
             f.fnType("\b");
         },
         false},
        {"Delete at the end of the text",
         [](CEditorFixture& f) {
             f.fnPlace(0, 2);
             f.fnType("\x7f");
         },
         false},
        {"typing into a read-only listing",
         [](CEditorFixture& f) {
             f.editor.fnSetReadOnly(true);
             f.fnType("x\n\b\x7f");
             f.editor.fnFormatMinSpace();
         },
         false},
        {"Enter taken by the completion list",
         [](CEditorFixture& f) {
             f.editor.fnSetCompletionActive(true);
             f.fnType("\n");
         },
         false},
        {"breakpoints and recolouring",
         [](CEditorFixture& f) {
             f.editor.fnToggleBreakpoint(1);
             f.editor.fnRecolourLines(0, -1);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Earlier cases switch on read-only mode and the completion list, so both are turned off
        // again before each load.
        editor.fnSetReadOnly(false);
        editor.fnSetCompletionActive(false);
        fnLoad("  LBL    LD X0\n ADD D1", 3, 0);
        c.act(*this);
        EXPECT_EQ(owner.marks > 0, c.marks);
    }
}

TEST(PouEditOwnerTest, AnEditMarksThePouAndTheProjectModifiedAndInNeedOfACompile) {
    // The toolbar status is a shared instance whose monitor flag makes the owner refuse edits. The
    // test therefore starts from a fresh instance and resets it again at the end.
    CToolbarStatus::stFnResetInstance();
    CPOU_BASE pou(nullptr, CPOU_BASE::KIND_PROGRAM, QStringLiteral("P"), nullptr, CPOU_BASE::LANG_MSM,
                  CPOU_BASE::LANG_MSM, false, nullptr);
    CFakeProject project;
    // The project is a local object, so the global pointer is cleared before the test returns.
    fnSetOpenProject(&project);
    CPouEditOwner owner(&pou);
    CColorEditModel editor(&owner);
    editor.fnSetText(" LD X0\n OUT Y0");
    // The checks below start from a cleared modified flag.
    pou.fnSetModifiedFlag(false);

    // Caret moves change nothing.
    editor.fnSetCaretPos(3, 1);
    editor.fnSelectLine(0);
    EXPECT_FALSE(pou.fnIsModified());
    EXPECT_FALSE(project.modified);
    EXPECT_FALSE(project.needCompile);

    // A read-only listing takes no edit and marks nothing.
    editor.fnSetReadOnly(true);
    editor.fnTypeChar('x');
    EXPECT_FALSE(pou.fnIsModified());
    EXPECT_FALSE(project.modified);
    editor.fnSetReadOnly(false);

    // While the drive is monitored editing is refused.
    CToolbarStatus::stFnGetInstance()->fnSetMonitor(true);
    EXPECT_TRUE(owner.fnIsMonitoring());
    editor.fnTypeChar('x');
    EXPECT_EQ(editor.fnGetLineText(0), " LD X0");
    EXPECT_FALSE(pou.fnIsModified());
    CToolbarStatus::stFnGetInstance()->fnSetMonitor(false);

    // An empty selection at column 6 puts the caret at the end of " LD X0", where the 1 is
    // appended. The POU and the project are then marked as modified and in need of a compile.
    editor.fnSetSel(6, 0, 6, 0);
    editor.fnTypeChar('1');
    EXPECT_EQ(editor.fnGetLineText(0), " LD X01");
    EXPECT_TRUE(pou.fnIsModified());
    EXPECT_TRUE(project.modified);
    EXPECT_TRUE(project.needCompile);

    // Undo is an edit as well.
    pou.fnSetModifiedFlag(false);
    project.modified = project.needCompile = false;
    editor.fnUndo();
    EXPECT_TRUE(pou.fnIsModified());
    EXPECT_TRUE(project.modified && project.needCompile);
    // The global project pointer and the toolbar status are returned to their initial state, so
    // later tests see neither.
    fnSetOpenProject(nullptr);
    CToolbarStatus::stFnResetInstance();
}

TEST(PouEditOwnerTest, AnOrdinaryPouIsNotLocked) {
    CPOU_BASE pou(nullptr, CPOU_BASE::KIND_API, QStringLiteral("API1"), nullptr, CPOU_BASE::LANG_MSM,
                  CPOU_BASE::LANG_MSM, false, nullptr);
    // An API item that belongs to no loaded library is not locked.
    CPouEditOwner owner(&pou);
    // No project was registered in this test, so the owner does not report an open project.
    EXPECT_FALSE(owner.fnIsLocked());
    EXPECT_FALSE(owner.fnIsProjectOpen());
    // A default-built owner has no POU and reports itself unlocked.
    CPouEditOwner none;
    EXPECT_FALSE(none.fnIsLocked());
    none.fnMarkModified(); // nothing to mark
}
