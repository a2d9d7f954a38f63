/*
 * Drives the text POU views inside a real, shown main window with simulated keys and clicks, and
 * checks completion popups, the find/replace dialog, formatting keys, go-to-line, compiling from
 * the view and jumping back from the output list. The fixture installs the MSM and ST document
 * templates, shows a sized main frame and opens each POU through the template that matches its
 * sub-language; its destructor deletes every MDI sub-window and clears the POU editor host.
 * TextViewSampleTest also opens the sample project and routes UI messages and assembler output to
 * the window, undoing all of it in TearDown. Tests that register API items or call dialogs reset
 * or clear those registries at both ends. Screenshots go to a test-artifacts folder under the
 * build directory.
 */
#include "ui/DocTemplate.h"
#include "app/MainFrame.h"
#include "app/OutputPane.h"
#include "app/tests/ModalScript.h"
#include "app/core/OutputList.h"
#include "assembler/ZqMPServices.h"
#include "editors/text/frame/PouFrame.h"
#include "editors/text/tests/EditTestSupport.h"
#include "editors/text/views/PouViewILModel.h"
#include "model/VariableTable.h"
#include "pou/ApiMgr.h"
#include "pou/PouDevice.h"
#include "editors/text/views/widget/DlgSearchFindInst.h"
#include "editors/text/views/widget/PouTextView.h"
#include "editors/text/widget/ColorEditWnd.h"
#include "editors/text/widget/IntelliList.h"
#include "foundation/CoreContext.h"
#include "foundation/OpenProject.h"
#include "project/DeviceBase.h"
#include "project/Project.h"
#include "taskmgr/TaskMgr.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTabWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Returns the application this helper created, or nullptr when one already existed; the static
// local means at most one QApplication is built per process.
QApplication* fnWidgetApp() {
    // argc and argv are static because QApplication keeps using them for as long as it lives.
    static int argc = 1;
    static char name[] = "text_views_widget_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = QApplication::instance() ? nullptr : new QApplication(argc, argv);
    return app;
}

// The window with a popup drawn where it stands on the screen.
void fnSaveShot(QWidget* w, const QString& name, QWidget* pPopup = nullptr) {
    // mkpath creates every missing folder on the way and does nothing when the folder is already
    // there.
    const QString folder = QStringLiteral(MOVIK_BINARY_DIR "/test-artifacts/text_views");
    QDir().mkpath(folder);
    QPixmap shot = w->grab();
    // A popup that is not a child of w is missing from w->grab(), so its own grab is painted over
    // the shot at its screen position, mapped into w's coordinates: a popup at global (500, 300)
    // over a window whose origin is at global (100, 50) is drawn at (400, 250).
    if (pPopup && pPopup->isVisible()) {
        QPainter p(&shot);
        p.drawPixmap(w->mapFromGlobal(pPopup->mapToGlobal(QPoint(0, 0))), pPopup->grab());
    }
    // For example, the name "find-replace" is saved as find-replace.png in that folder.
    shot.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// The output list's jump to a POU line, as the application routes it to the POU's window.
class CFrameJumpHost : public IOutputJumpHost {
public:
    // Only fnGotoPouLine does any work; the other members return empty answers.
    int fnGetCodeLineCount() override { return 0; }
    void fnGetCodeLine(int, CPOU_BASE*& pPou, int& line) override {
        pPou = nullptr;
        line = 0;
    }
    CPOU_BASE* fnGetWorkPou(bool) override { return nullptr; }
    bool fnMayEnterApiItem(CPOU_BASE*, bool) override { return true; }
    // Fails when there is no POU or the POU has no frame open; otherwise the frame's own
    // fnGotoLine decides.
    bool fnGotoPouLine(CPOU_BASE* pPou, int line, bool bFocus) override {
        IPouFrame* f = pPou ? pPou->fnGetFrame() : nullptr;
        return f && f->fnGotoLine(line, bFocus);
    }
};

// Members are built in declaration order, so the application exists before the main frame, and the
// MDI area is read from win only once win has been built.
class TextViewWidgetTest : public ::testing::Test {
protected:
    TextViewWidgetTest() {
        // The templates are installed before the window is shown, so fnOpen can open documents
        // through them right away.
        fnInstallTextPouEditors(&msmTemplate, &stTemplate);
        win.resize(1100, 760);
        win.show();
        // Waiting for the window to be exposed lets the focus and key tests act on a window that
        // is actually on screen.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&win));
    }
    // This runs before the members are destroyed, so the POU frames go while their templates and
    // the main window still exist.
    ~TextViewWidgetTest() override {
        // The loop works through a copy of the list taken before it starts, so each delete leaves
        // the list being walked untouched.
        const auto subs = area->subWindowList();
        for (QMdiSubWindow* w : subs)
            delete w;
        // Clears the editor host held by the POU class, so no later test finds one left over from
        // this fixture.
        CPOU_BASE::stFnSetEditorHost(nullptr);
    }
    CPouFrame* fnOpen(CPOU_BASE& pou) {
        // Any sub-language other than LANG_ST opens with the MSM template.
        CDocTemplate& t = pou.fnGetSubLang() == CPOU_BASE::LANG_ST ? stTemplate : msmTemplate;
        // The result is null when the template's document is not a CPouFrame, and the caller has
        // to check for that.
        auto* f = dynamic_cast<CPouFrame*>(t.fnOpenDocument(area, &pou));
        if (f)
            f->fnActivate();
        // Processing events lets activation, layout and focus settle before the test starts
        // typing.
        QApplication::processEvents();
        return f;
    }
    static CPouTextView* fnView(CPouFrame* f) {
        // The view is the editor's parent widget; qobject_cast gives null when that parent is not
        // a CPouTextView, and f must not be null.
        return qobject_cast<CPouTextView*>(f->fnGetEditor()->parentWidget());
    }

    QApplication* app = fnWidgetApp(); // before any widget
    CRecordingUi ui;
    CDocTemplate msmTemplate{DOC_POU_IL, "MSM"};
    CDocTemplate stTemplate{DOC_POU_ST, "Structured Text"};
    CMainFrame win;
    QMdiArea* area = win.fnGetMdiArea();
};

} // namespace

TEST_F(TextViewWidgetTest, TheLanguageViewsHoldTheEditorAndItsPopups) {
    // The two POUs differ only in the sixth argument, the sub-language, which sends them to the
    // MSM and the ST template in fnOpen.
    CPOU_BASE msm(nullptr, CPOU_BASE::KIND_PROGRAM, QStringLiteral("Main"), nullptr, CPOU_BASE::LANG_MSM,
                  CPOU_BASE::LANG_MSM, false, nullptr);
    CPOU_BASE st(nullptr, CPOU_BASE::KIND_PROGRAM, QStringLiteral("Count"), nullptr, CPOU_BASE::LANG_MSM,
                 CPOU_BASE::LANG_ST, false, nullptr);
    CPouTextView* v = fnView(fnOpen(msm));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->objectName(), "CPouViewIL");
    EXPECT_TRUE(v->fnIsMsm());
    // The list, the tip and the ST editor are found by the numeric object names they are given.
    EXPECT_EQ(v->fnGetList()->objectName(), "319");
    EXPECT_EQ(v->fnGetTip()->objectName(), "320");
    EXPECT_FALSE(v->fnGetTip()->isVisible());
    EXPECT_FALSE(v->fnGetFindDialog()->isVisible());
    EXPECT_NE(dynamic_cast<CPouViewILModel*>(&v->fnModel()), nullptr);
    CPouTextView* s = fnView(fnOpen(st));
    EXPECT_EQ(s->objectName(), "CPouViewST");
    EXPECT_EQ(s->fnGetEditor()->objectName(), "427");
    // The instruction help follows the focused MSM editor's caret line only.
    QString line;
    s->fnGetEditor()->setFocus();
    QApplication::processEvents();
    // With the ST editor focused, no MSM caret line is reported.
    EXPECT_FALSE(CPouTextView::stFnFocusedMsmCaretLine(line));
    msm.fnSetMsmText({QStringLiteral(" LD X0")});
    // The MSM POU gets one line of text and is opened again, so its editor can be focused.
    CPouFrame* again = fnOpen(msm);
    again->fnGetEditor()->setFocus();
    QApplication::processEvents();
    // The check runs only when the window system really gave the editor the focus; if focus never
    // arrives, it is skipped instead of failing.
    if (QApplication::focusWidget() == again->fnGetEditor()) {
        EXPECT_TRUE(CPouTextView::stFnFocusedMsmCaretLine(line));
        EXPECT_EQ(line, again->fnGetEditor()->fnModel().fnGetCaretLineText());
    }
}

TEST_F(TextViewWidgetTest, TheFindDialogFindsOnEnterAndReplacesAll) {
    CPOU_BASE msm(nullptr, CPOU_BASE::KIND_PROGRAM, QStringLiteral("Main"), nullptr, CPOU_BASE::LANG_MSM,
                  CPOU_BASE::LANG_MSM, false, nullptr);
    // Two lines hold the word A and one holds B, so "replace all" has exactly two hits.
    msm.fnSetMsmText({" LD A", " OUT A", " LD B"});
    CPouFrame* f = fnOpen(msm);
    ColorEditWnd* ed = f->fnGetEditor();
    CColorEditModel& m = ed->fnModel();
    m.fnSetSel(4, 0, 5, 0);
    ed->setFocus();
    // Ctrl+Shift+F maps to CMD_FIND_REPLACE, which the editor hands to its show-find callback and
    // not to the model.
    QTest::keyClick(ed->viewport(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    CDlgSearchFindInst* d = fnView(f)->fnGetFindDialog();
    ASSERT_TRUE(d->isVisible());
    EXPECT_EQ(d->windowTitle(), QString::fromUtf8("搜尋/取代"));
    auto* find = d->findChild<QLineEdit*>(QStringLiteral("1015"));
    auto* replace = d->findChild<QLineEdit*>(QStringLiteral("1014"));
    ASSERT_TRUE(find && replace);
    EXPECT_EQ(find->text(), "A");
    EXPECT_EQ(d->findChild<QPushButton*>(QStringLiteral("1017"))->text(), QString::fromUtf8("全部取代"));
    EXPECT_EQ(d->findChild<QCheckBox*>(QStringLiteral("1020"))->text(), QString::fromUtf8("區分大小寫"));
    // Enter in the replacement field finds the next one; it replaces nothing.
    replace->setText(QStringLiteral("AA"));
    QTest::keyClick(replace, Qt::Key_Return);
    EXPECT_EQ(m.fnGetCaretLine(), 1);
    EXPECT_EQ(m.fnGetSelText(), "A");
    EXPECT_EQ(m.fnGetLine(0), " LD A");
    fnSaveShot(&win, QStringLiteral("find-replace"));
    // The button named 1017 replaces every A with AA and leaves the B line alone.
    QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("1017")), Qt::LeftButton);
    EXPECT_EQ(m.fnGetLine(0), " LD AA");
    EXPECT_EQ(m.fnGetLine(1), " OUT AA");
    // value(size - 1) gives an empty string instead of crashing when no message was recorded.
    EXPECT_EQ(ui.messages.value(ui.messages.size() - 1), "2Word is replaced");
    // Find next when nothing is left says so.
    find->setText(QStringLiteral("nothing"));
    // With no match for "nothing", the button named 1018 reports through the recorded UI messages.
    QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("1018")), Qt::LeftButton);
    EXPECT_EQ(ui.messages.last(), "Cant find the words!");
    // The button named 1019 hides the dialog.
    QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("1019")), Qt::LeftButton);
    EXPECT_FALSE(d->isVisible());
}

// A device with one global variable whose breakpoints always apply.
class CWidgetGlobalsDevice : public IPouDevice {
public:
    // The device overrides only the global table, and it holds one INT named abd, which completion
    // can offer next to the POU's own names.
    CWidgetGlobalsDevice() {
        globals.fnAddVar(false, QStringLiteral("abd"), CVarType::VT_VAR, true, QString(), QString(), false,
                         QStringLiteral("INT"), QString(), QString(), nullptr, 0, false, 0.0);
    }
    CVariableTableBase* fnGetGlobalVarTable() override { return &globals; }
    CVariableTableBase globals;
};

TEST_F(TextViewWidgetTest, StructuredTextCompletesLocalAndGlobalNames) {
    // The device is declared before the POU, so it outlives the POU that points to it.
    CWidgetGlobalsDevice device;
    CPOU_BASE st(nullptr, CPOU_BASE::KIND_PROGRAM, QStringLiteral("Count"), &device, CPOU_BASE::LANG_MSM,
                 CPOU_BASE::LANG_ST, false, nullptr);
    // The local abc and the global abd both start with "ab", so typing "ab" lists both.
    st.fnGetVarTable()->fnAddVar(false, QStringLiteral("abc"), CVarType::VT_VAR, true, QString(), QString(),
                                 false, QStringLiteral("INT"), QString(), QString(), nullptr, 0, false, 0.0);
    // The empty second line is where the new text is typed.
    st.fnSetStText({QStringLiteral("x := 1;"), QString()});
    CPouFrame* f = fnOpen(st);
    CPouTextView* v = fnView(f);
    ColorEditWnd* ed = f->fnGetEditor();
    ed->setFocus();
    ed->fnModel().fnSetSel(0, 1, 0, 1);
    QTest::keyClicks(ed->viewport(), QStringLiteral("y := ab"));
    ASSERT_TRUE(v->fnGetList()->isVisible());
    QListWidget* items = v->fnGetList()->fnGetListWidget();
    ASSERT_EQ(items->count(), 2);
    EXPECT_EQ(items->item(0)->text(), "abc");
    EXPECT_EQ(items->item(1)->text(), "abd");
    fnSaveShot(&win, QStringLiteral("st-completion"), v->fnGetList());
    // Down moves the choice from abc to abd.
    QTest::keyClick(ed->viewport(), Qt::Key_Down);
    // TAB goes to the editor itself (its viewport would move the focus on).
    QTest::keyClick(ed, Qt::Key_Tab);
    // Accepting replaces the typed "ab" with the whole name.
    EXPECT_EQ(ed->fnModel().fnGetLine(1), "y := abd");
    // Typing "(" closes the list and lands in the text as an ordinary character.
    QTest::keyClicks(ed->viewport(), QStringLiteral("("));
    EXPECT_FALSE(v->fnGetList()->isVisible());
    EXPECT_EQ(ed->fnModel().fnGetLine(1), "y := abd(");
}

// The API dialog's stand-in: OK with the arguments it was given.
class CApiDialogStandIn : public ITextCallDialogs {
public:
    // Records each request and inserts a call with the fixed arguments K1, R and an empty third
    // one, then reports OK; the test expects "Home(K1,R)" from it.
    bool fnRunApiDialog(CPouViewModel& view, const stApiCallRequest& r) override {
        requests.push_back(r);
        view.fnInsertApiCallText(r.strLib, r.pApi->fnGetName(),
                                 {{QStringLiteral("K1")}, {QStringLiteral("R")}, {}}, -1);
        return true;
    }
    // The object-function dialog always declines.
    bool fnRunObjFunDialog(CPouViewModel&, const stObjFunCallRequest&) override { return false; }
    std::vector<stApiCallRequest> requests;
};

TEST_F(TextViewWidgetTest, TheCallApiTemplateHandsTheCallToTheApiDialog) {
    // Resetting first means the API manager starts this test without items from earlier tests.
    fnResetCoreContext();
    auto* item = new CPOU_BASE(nullptr, CPOU_BASE::KIND_API, QStringLiteral("Home"), nullptr,
                               CPOU_BASE::LANG_MSM, CPOU_BASE::LANG_MSM, false, nullptr);
    ASSERT_EQ(CAPI_Mgr::stFnGetInstance()->fnAddApiItem(QStringLiteral("MOTION"), item), CAPI_Mgr::R_DONE);
    CApiDialogStandIn dialogs;
    // These dialogs must be cleared again (see below) before this local object goes out of scope.
    CPouViewModel::stFnSetCallDialogs(&dialogs);
    CPOU_BASE msm(nullptr, CPOU_BASE::KIND_PROGRAM, QStringLiteral("Main"), nullptr, CPOU_BASE::LANG_MSM,
                  CPOU_BASE::LANG_MSM, false, nullptr);
    msm.fnSetMsmText({QStringLiteral("   LD X0"), QString()});
    CPouFrame* f = fnOpen(msm);
    CPouTextView* v = fnView(f);
    ColorEditWnd* ed = f->fnGetEditor();
    CColorEditModel& m = ed->fnModel();
    ed->setFocus();
    // Puts the caret at column 0 of the empty second line.
    m.fnSetSel(0, 1, 0, 1);
    // " CALL_A" is enough for the list to choose CALL_API.
    QTest::keyClicks(ed->viewport(), QStringLiteral(" CALL_A"));
    EXPECT_EQ(v->fnGetList()->fnModel().m_strChoice, "CALL_API");
    // Accepting writes the mnemonic with three leading spaces and one trailing space, and the list
    // then offers library names, MOTION first.
    QTest::keyClick(ed->viewport(), Qt::Key_Return);
    EXPECT_EQ(m.fnGetLine(1), "   CALL_API ");
    EXPECT_TRUE(v->fnGetList()->isVisible());
    EXPECT_EQ(v->fnGetList()->fnGetListWidget()->item(0)->text(), "MOTION");
    // Backspace leaves the template: the line stays as it is.
    QTest::keyClick(ed->viewport(), Qt::Key_Backspace);
    EXPECT_EQ(dynamic_cast<CPouViewILModel&>(v->fnModel()).fnGetTemplateState(), CPouViewILModel::TPL_IDLE);
    m.fnSetSel(0, 1, m.fnGetLineWidth(1), 1);
    QTest::keyClick(ed->viewport(), Qt::Key_Delete);
    QTest::keyClicks(ed->viewport(), QStringLiteral(" CALL_A"));
    QTest::keyClick(ed->viewport(), Qt::Key_Return);
    // "mo" picks MOTION; Return writes it followed by a colon, and the list switches to that
    // library's APIs, Home first.
    QTest::keyClicks(ed->viewport(), QStringLiteral("mo"));
    QTest::keyClick(ed->viewport(), Qt::Key_Return);
    EXPECT_EQ(m.fnGetLine(1), "   CALL_API MOTION:");
    EXPECT_EQ(v->fnGetList()->fnGetListWidget()->item(0)->text(), "Home");
    // Return on Home runs the API dialog exactly once, and its inserted text completes the line.
    QTest::keyClick(ed->viewport(), Qt::Key_Return);
    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_EQ(dialogs.requests[0].pApi, item);
    EXPECT_EQ(m.fnGetLine(1), "   CALL_API MOTION:Home(K1,R)");
    EXPECT_EQ(m.fnGetCaretLine(), 1);
    EXPECT_FALSE(v->fnGetList()->isVisible());
    // The call dialogs are cleared while the local object they point to still exists.
    CPouViewModel::stFnSetCallDialogs(nullptr);
    delete f;
    // Resetting again keeps the MOTION/Home item out of later tests.
    fnResetCoreContext();
}

TEST_F(TextViewWidgetTest, TheListingIsReadOnlyAndAnErrorCatchPouHasItsOwnBackground) {
    // A KIND_DEBUG POU opens read-only and with the read-only margin.
    CPOU_BASE listing(nullptr, CPOU_BASE::KIND_DEBUG, QStringLiteral("Listing"), nullptr, CPOU_BASE::LANG_MSM,
                      CPOU_BASE::LANG_MSM, false, nullptr);
    listing.fnSetMsmText({QStringLiteral(" LD X0")});
    CPouFrame* f = fnOpen(listing);
    ColorEditWnd* ed = f->fnGetEditor();
    EXPECT_TRUE(ed->fnModel().fnIsReadOnly());
    EXPECT_EQ(ed->fnGetMarginColour(), ColorEditWnd::kReadOnlyMargin);
    ed->setFocus();
    // Typing into the read-only listing leaves its line unchanged.
    QTest::keyClicks(ed->viewport(), QStringLiteral("x"));
    EXPECT_EQ(ed->fnModel().fnGetLine(0), " LD X0");
    CPOU_BASE catcher(nullptr, CPOU_BASE::KIND_ERR_CATCH, QStringLiteral("Main_ERR_"), nullptr,
                      CPOU_BASE::LANG_MSM, CPOU_BASE::LANG_MSM, false, nullptr);
    // An error-catch POU gets a background of its own, different from the listing's.
    EXPECT_EQ(fnOpen(catcher)->fnGetEditor()->fnGetBackground(), QColor(200, 191, 231));
}

// The whole road of an MSM POU of the sample project: completion while typing, the compile of the
// POU from its view, the jump from the error line to its line, and a name replaced everywhere.
TEST_F(TextViewWidgetTest, AnMsmPouOfTheSampleProjectIsEditedCompiledAndSearched) {
    // The same setup as TextViewSampleTest::SetUp, plus a jump host, so the output list's error
    // rows can lead back to the POU's frame.
    fnResetCoreContext();
    fnInstallTaskMgrFactory();
    // The previous UI services are kept so the end of the test can put them back.
    IUiServices* prevUi = fnSetUiServices(&ui);
    fnSetZqMPOutput(win.fnGetOutputList());
    CFrameJumpHost jumpHost;
    win.fnGetOutputList()->fnSetJumpHost(&jumpHost);
    QString error;
    // On failure the project is null and error holds the reason, which the assertion prints.
    std::unique_ptr<CProject> project =
        CProject::stFnOpenFile(QStringLiteral(MOVIK_SOURCE_DIR "/taskmgr/tests/fixtures/Sample.qpf"), error);
    ASSERT_TRUE(project) << error.toStdString();
    fnSetOpenProject(project.get());
    CDeviceBase* dev = project->fnGetCurDevice();
    auto* tm = dynamic_cast<CTaskMgrBase*>(dev->fnGetTaskMgr());
    ASSERT_NE(tm, nullptr);
    CPOU_BASE* sub = tm->fnFindPouByName(QStringLiteral("Sub0"));
    ASSERT_NE(sub, nullptr);
    ASSERT_EQ(sub->fnGetSubLang(), CPOU_BASE::LANG_MSM);
    // The sample builds (which gives its variables their addresses), and the POU compiles alone.
    ASSERT_TRUE(tm->fnBuildProgram()) << win.fnGetOutputList()->fnCopyText().toStdString();
    ASSERT_TRUE(sub->fnCompile()) << win.fnGetOutputList()->fnCopyText().toStdString();

    CPouFrame* f = fnOpen(*sub);
    ASSERT_NE(f, nullptr);
    CPouTextView* v = fnView(f);
    ColorEditWnd* ed = f->fnGetEditor();
    CColorEditModel& m = ed->fnModel();
    // The caret goes to the end of the last line (column equal to its width), so Return below
    // starts a new line after it.
    const int last = m.fnGetLineCount() - 1;
    ed->setFocus();
    m.fnSetSel(m.fnGetLineWidth(last), last, m.fnGetLineWidth(last), last);
    // A new line: the mnemonic from the list, then an operand no table knows.
    QTest::keyClick(ed->viewport(), Qt::Key_Return);
    const int typed = m.fnGetCaretLine();
    QTest::keyClicks(ed->viewport(), QStringLiteral(" SAL"));
    ASSERT_TRUE(v->fnGetList()->isVisible());
    EXPECT_TRUE(v->fnGetList()->fnModel().m_strChoice.startsWith(QStringLiteral("SAL")));
    fnSaveShot(&win, QStringLiteral("msm-completion"), v->fnGetList());
    const QString choice = v->fnGetList()->fnModel().m_strChoice;
    QTest::keyClick(ed->viewport(), Qt::Key_Return);
    EXPECT_FALSE(v->fnGetList()->isVisible());
    // trimmed() ignores the indentation the editor adds; the caret stays on the new line.
    EXPECT_EQ(m.fnGetLine(typed).trimmed(), choice);
    EXPECT_EQ(m.fnGetCaretLine(), typed);
    QTest::keyClicks(ed->viewport(), QStringLiteral("nosuchname"));
    // simplified() collapses the spacing between mnemonic and operand, so only the words and their
    // order are checked.
    EXPECT_EQ(m.fnGetLine(typed).simplified(), choice + QStringLiteral(" nosuchname"));

    // Alt+F7 compiles this POU: the list starts empty and ends with the error on the typed line.
    win.fnGetOutputList()->fnAddLine(QStringLiteral("old line"), false);
    QTest::keyClick(ed->viewport(), Qt::Key_F7, Qt::AltModifier);
    COutputList* out = win.fnGetOutputList();
    ASSERT_GT(out->fnGetCount(), 0);
    EXPECT_NE(out->fnGetLine(0), "old line");
    // Finds the first output row that names this POU; row stays -1 when none does.
    int row = -1;
    for (int i = 0; i < out->fnGetCount() && row < 0; ++i)
        if (const COutputListItem* it = out->fnGetItem(i); it && it->pPou == sub)
            row = i;
    ASSERT_GE(row, 0) << out->fnCopyText().toStdString();
    EXPECT_EQ(out->fnGetItem(row)->nLine, typed);

    // The error line leads back to the typed line, selected whole.
    m.fnSetSel(0, 0, 0, 0);
    // The output list goes through CFrameJumpHost::fnGotoPouLine to the POU's frame.
    ASSERT_TRUE(out->fnGotoLine(row));
    EXPECT_EQ(m.fnGetCaretLine(), typed);
    // The whole line is selected, from column 0 to its width.
    EXPECT_EQ(m.fnGetAnchorCol(), 0);
    EXPECT_EQ(m.fnGetCaretCol(), m.fnGetLineWidth(typed));

    // Find and replace the local name everywhere.
    m.fnSetSel(0, 0, 0, 0);
    // Selecting everything gives a selection over several lines before the dialog opens.
    ed->fnModel().fnOnCommand(CColorEditModel::CMD_SELECT_ALL);
    QTest::keyClick(ed->viewport(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    CDlgSearchFindInst* d = v->fnGetFindDialog();
    ASSERT_TRUE(d->isVisible());
    // A selection over several lines leaves the find field empty.
    EXPECT_TRUE(d->findChild<QLineEdit*>(QStringLiteral("1015"))->text().isEmpty());
    d->findChild<QLineEdit*>(QStringLiteral("1015"))->setText(QStringLiteral("cnt"));
    d->findChild<QLineEdit*>(QStringLiteral("1014"))->setText(QStringLiteral("counter"));
    // The caret goes back to the start of the text before replacing.
    m.fnSetSel(0, 0, 0, 0);
    QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("1017")), Qt::LeftButton);
    EXPECT_EQ(ui.messages.last(), "2Word is replaced");
    EXPECT_FALSE(f->fnGetLines().join(u'\n').contains(QStringLiteral("cnt")));
    // Two lines now hold "counter", which matches the count in the "2Word is replaced" message.
    EXPECT_EQ(f->fnGetLines().filter(QStringLiteral("counter")).size(), 2);
    EXPECT_TRUE(sub->fnIsModified());
    fnSaveShot(&win, QStringLiteral("msm-replaced"));

    // Teardown runs in the reverse order of setup: the jump host is unhooked before the local
    // object goes out of scope, and the open project is cleared before the project is destroyed.
    delete f;
    win.fnGetOutputList()->fnSetJumpHost(nullptr);
    fnSetOpenProject(nullptr);
    fnSetZqMPOutput(nullptr);
    project.reset();
    fnSetUiServices(prevUi);
    fnResetCoreContext();
}

// The sample project open, its output going to the window's build list.
class TextViewSampleTest : public TextViewWidgetTest {
protected:
    // Failing to open the sample project stops the test in SetUp, before its body runs.
    void SetUp() override {
        fnResetCoreContext();
        fnInstallTaskMgrFactory();
        prevUi = fnSetUiServices(&ui);
        fnSetZqMPOutput(win.fnGetOutputList());
        QString error;
        project = CProject::stFnOpenFile(
            QStringLiteral(MOVIK_SOURCE_DIR "/taskmgr/tests/fixtures/Sample.qpf"), error);
        ASSERT_TRUE(project) << error.toStdString();
        fnSetOpenProject(project.get());
    }
    // Sub-windows are deleted here, before project.reset(), so no frame of a project POU outlives
    // the project; the fixture's destructor runs only after TearDown.
    void TearDown() override {
        const auto subs = area->subWindowList();
        for (QMdiSubWindow* w : subs)
            delete w;
        fnSetOpenProject(nullptr);
        fnSetZqMPOutput(nullptr);
        project.reset();
        fnSetUiServices(prevUi);
        fnResetCoreContext();
    }
    CPOU_BASE* pouNamed(const QString& name) {
        // Gives null when the current device's task manager is not a CTaskMgrBase, or when no POU
        // has that name.
        auto* tm = dynamic_cast<CTaskMgrBase*>(project->fnGetCurDevice()->fnGetTaskMgr());
        return tm ? tm->fnFindPouByName(name) : nullptr;
    }
    // A POU of the project's device with the text, opened, its editor focused.
    ColorEditWnd* openText(std::unique_ptr<CPOU_BASE>& pou, int subLang, const QStringList& lines) {
        // The POU is bound to the project's current device and named "Typed"; the caller's
        // unique_ptr owns it, so it lives until the test ends. Text goes in as ST only for
        // LANG_ST, and as MSM for anything else.
        pou = std::make_unique<CPOU_BASE>(nullptr, CPOU_BASE::KIND_PROGRAM, QStringLiteral("Typed"),
                                          project->fnGetCurDevice(), CPOU_BASE::LANG_MSM, subLang, false,
                                          nullptr);
        if (subLang == CPOU_BASE::LANG_ST)
            pou->fnSetStText(lines);
        else
            pou->fnSetMsmText(lines);
        CPouFrame* f = fnOpen(*pou);
        // Returns null when the template gives back no CPouFrame.
        if (!f)
            return nullptr;
        ColorEditWnd* ed = f->fnGetEditor();
        ed->setFocus();
        return ed;
    }

    IUiServices* prevUi = nullptr;
    std::unique_ptr<CProject> project;
};

TEST_F(TextViewSampleTest, CtrlRFormatsMsmToMinimumSpacing) {
    std::unique_ptr<CPOU_BASE> pou;
    ColorEditWnd* ed = openText(pou, CPOU_BASE::LANG_MSM,
                                {QStringLiteral("LBL    LACCW   X0"), QStringLiteral("      SALW Y0")});
    ASSERT_NE(ed, nullptr);
    // Ctrl+R maps to CMD_FORMAT_MIN_SPACE: "LBL    LACCW   X0" becomes "LBL LACCW   X0", where
    // only the gap after the label shrinks, and "      SALW Y0" becomes " SALW Y0".
    QTest::keyClick(ed->viewport(), Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(ed->fnModel().fnGetLines().mid(0, 2),
              (QStringList{QStringLiteral("LBL LACCW   X0"), QStringLiteral(" SALW Y0")}));
    // One undo brings the spacing back.
    QTest::keyClick(ed->viewport(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ed->fnModel().fnGetLine(1), QStringLiteral("      SALW Y0"));
}

TEST_F(TextViewSampleTest, StructuredTextHasNoAutoFormat) {
    std::unique_ptr<CPOU_BASE> pou;
    const QStringList text = {QStringLiteral("IF a THEN"), QStringLiteral("    b := 1;"),
                              QStringLiteral("END_IF;")};
    ColorEditWnd* ed = openText(pou, CPOU_BASE::LANG_ST, text);
    ASSERT_NE(ed, nullptr);
    ed->fnModel().fnSetCaretPos(3, 0);
    // Ctrl+I, Ctrl+K and Ctrl+R are the three formatting keys in fnCommandOfKey.
    for (const Qt::Key key : {Qt::Key_I, Qt::Key_K, Qt::Key_R})
        QTest::keyClick(ed->viewport(), key, Qt::ControlModifier);
    EXPECT_EQ(ed->fnModel().fnGetLines().mid(0, text.size()), text);
    std::unique_ptr<QMenu> menu = ed->fnBuildContextMenu();
    // The menu's actions are named by their command ids, which is how they are found here.
    for (const int id : {CColorEditModel::CMD_FORMAT_BY_INSTRUCTION, CColorEditModel::CMD_FORMAT_BY_PARAMETER,
                         CColorEditModel::CMD_FORMAT_MIN_SPACE})
        EXPECT_FALSE(menu->findChild<QAction*>(QString::number(id))->isEnabled()) << id;
}

TEST_F(TextViewSampleTest, WhatIsTypedAfterCtrlFGoesIntoTheFindField) {
    std::unique_ptr<CPOU_BASE> pou;
    const QStringList text{QStringLiteral(" LD X0"), QStringLiteral(" MOV K1 DV10"),
                           QStringLiteral(" LD X1")};
    ColorEditWnd* ed = openText(pou, CPOU_BASE::LANG_MSM, text);
    ASSERT_NE(ed, nullptr);
    CPouTextView* v = qobject_cast<CPouTextView*>(ed->parentWidget());
    ASSERT_NE(v, nullptr);
    // As a window system without a window manager does, a window that appears is not made active
    // by itself: the dialog has to ask for the keyboard.
    v->fnGetFindDialog()->setAttribute(Qt::WA_ShowWithoutActivating);
    // The first round uses Ctrl+F with an empty selection, the second Ctrl+Shift+F with "LD"
    // selected; both keys open the same dialog.
    for (const auto& [modifiers, seeded] :
         {std::pair{Qt::KeyboardModifiers(Qt::ControlModifier), false},
          std::pair{Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier), true}}) {
        // The window is activated again each round, because the dialog shown in the previous round
        // may have taken activation.
        win.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&win));
        ed->setFocus();
        // A one-line selection seeds the field; typing replaces it whole.
        if (seeded)
            ed->fnModel().fnSetSel(1, 0, 3, 0);
        else
            ed->fnModel().fnSetSel(0, 0, 0, 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == ed; }, 5000));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, modifiers);
        CDlgSearchFindInst* d = v->fnGetFindDialog();
        auto* find = d->findChild<QLineEdit*>(QStringLiteral("1015"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return d->isVisible(); }, 5000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == find; }, 5000)) << seeded;
        // The whole field text is selected (empty in the first round), so typed text replaces it.
        EXPECT_EQ(find->selectedText(), find->text());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("DV10"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(find->text(), QStringLiteral("DV10")) << seeded;
        EXPECT_EQ(ed->fnModel().fnGetLines().mid(0, text.size()), text) << seeded;
        EXPECT_EQ(ed->fnModel().fnGetSelText(), QStringLiteral("DV10")) << seeded;
        EXPECT_EQ(ed->fnModel().fnGetCaretLine(), 1);
        // The dialog is hidden so the next round opens it again.
        d->hide();
    }
}

TEST_F(TextViewSampleTest, CtrlFSearchesTheTextAndCtrlGGoesToALine) {
    std::unique_ptr<CPOU_BASE> pou;
    ColorEditWnd* ed = openText(pou, CPOU_BASE::LANG_MSM,
                                {QStringLiteral(" LD X0"), QStringLiteral(" OUT Y0"),
                                 QStringLiteral(" LD X1"), QStringLiteral(" OUT Y1")});
    ASSERT_NE(ed, nullptr);
    CPouTextView* v = qobject_cast<CPouTextView*>(ed->parentWidget());
    ASSERT_NE(v, nullptr);
    QTabWidget* tabs = win.fnGetDockOutput()->fnGetTabs();
    // The build tab is made current so the test can see that Ctrl+F does not switch the output
    // tabs.
    tabs->setCurrentIndex(CDockOutput::TAB_BUILD);
    ed->fnModel().fnSetSel(1, 2, 3, 2);
    QTest::keyClick(ed->viewport(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return v->fnGetFindDialog()->isVisible(); }, 5000));
    EXPECT_EQ(v->fnGetFindDialog()->findChild<QLineEdit*>(QStringLiteral("1015"))->text(),
              QStringLiteral("LD"));
    // The editor claims Ctrl+F in its ShortcutOverride handling, so the main window's own Ctrl+F
    // never fires.
    EXPECT_EQ(tabs->currentIndex(), CDockOutput::TAB_BUILD);
    v->fnGetFindDialog()->hide();
    ed->setFocus();
    // Ctrl+G asks for a line as the margin numbers it and shows that line selected.
    QString title;
    CModalScript script;
    // The scripted step acts on the window that Ctrl+G opens: it replaces the field's text with 3
    // and presses Return.
    script.fnThen([&](QWidget* w) {
        title = w->windowTitle();
        auto* edit = w->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("3"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    QTest::keyClick(ed->viewport(), Qt::Key_G, Qt::ControlModifier);
    // Zero pending steps means the script ran; the next check makes sure no other window turned
    // up.
    EXPECT_TRUE(QTest::qWaitFor([&] { return script.fnPending() == 0; }, 5000));
    EXPECT_TRUE(script.m_unexpected.isEmpty()) << script.m_unexpected.join(u'|').toStdString();
    EXPECT_FALSE(title.isEmpty());
    // The margin numbers lines from 0, so typing 3 selects index 3, " OUT Y1", whole.
    EXPECT_EQ(ed->fnModel().fnGetCaretLine(), 3);
    EXPECT_EQ(ed->fnModel().fnGetAnchorCol(), 0);
    EXPECT_EQ(ed->fnModel().fnGetCaretCol(), ed->fnModel().fnGetLineWidth(3));
}

TEST_F(TextViewSampleTest, CompileThisPouWorksBeforeTheFirstBuild) {
    // Sub0 uses automatically addressed variables, which only a build has addressed so far.
    CPOU_BASE* sub = pouNamed(QStringLiteral("Sub0"));
    ASSERT_NE(sub, nullptr);
    CPouFrame* f = fnOpen(*sub);
    ASSERT_NE(f, nullptr);
    ColorEditWnd* ed = f->fnGetEditor();
    ed->setFocus();
    // Alt+F7 maps to CMD_COMPILE, which the model runs directly without a build first.
    QTest::keyClick(ed->viewport(), Qt::Key_F7, Qt::AltModifier);
    COutputList* out = win.fnGetOutputList();
    ASSERT_GT(out->fnGetCount(), 0);
    EXPECT_EQ(out->fnGetLine(out->fnGetCount() - 1), QStringLiteral("Compile OK , No Errors Found !"))
        << out->fnCopyText().toStdString();
}

TEST_F(TextViewSampleTest, ABuildBringsTheBuildListForward) {
    QTabWidget* tabs = win.fnGetDockOutput()->fnGetTabs();
    auto* tm = dynamic_cast<CTaskMgrBase*>(project->fnGetCurDevice()->fnGetTaskMgr());
    ASSERT_NE(tm, nullptr);
    // Each build starts from a different tab and must switch the output pane to the build tab.
    for (const int shown : {int(CDockOutput::TAB_HELP), int(CDockOutput::TAB_SEARCH)}) {
        tabs->setCurrentIndex(shown);
        ASSERT_TRUE(tm->fnBuildProgram()) << win.fnGetOutputList()->fnCopyText().toStdString();
        EXPECT_EQ(tabs->currentIndex(), CDockOutput::TAB_BUILD) << shown;
    }
}
