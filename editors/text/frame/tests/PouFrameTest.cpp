/*
 * Tests the textual POU window on its own, without the whole application. The fixture installs the
 * MSM and Structured Text window makers on two local templates, shows a main frame, and fills an
 * MSM and a Structured Text POU with text. Each test opens a window through the template that
 * matches the POU's sub-language and checks titles and text, the collapsible variable pane, the
 * hand-back of text on close, go-to-line scrolling, closing when the POU is deleted, and the debug
 * marks in the margin. Pictures go to the build folder's test artifacts.
 */
#include "ui/DocTemplate.h"
#include "app/MainFrame.h"
#include "editors/text/frame/PouFrame.h"
#include "editors/text/widget/ColorEditWnd.h"
#include "foundation/OpenProject.h"
#include "foundation/ToolbarStatus.h"
#include "monitor/OnlineState.h"
#include "pou/PouBase.h"

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QMdiArea>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Creates the QApplication only if none exists yet, so the result is null when another one was
// already running; argc and argv are static because QApplication keeps referring to them for as
// long as it lives.
QApplication* fnApp() {
    static int argc = 1;
    static char name[] = "text_editor_frame_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = QApplication::instance() ? nullptr : new QApplication(argc, argv);
    return app;
}

// Keeps the last flags the frame sets, so a test can see that typing marked the project as
// modified and as needing a compile.
class CFakeProject : public IOpenProject {
public:
    void fnSetModified(bool b) override { modified = b; }
    void fnSetNeedCompile(bool b) override { needCompile = b; }
    bool modified = false;
    bool needCompile = false;
};

class PouFrameTest : public ::testing::Test {
protected:
    // The makers must be installed before any window opens, and the main window must be exposed so
    // that layouts and grabs give real sizes.
    PouFrameTest() {
        fnInstallTextPouEditors(&msmTemplate, &stTemplate);
        win.resize(1100, 760);
        win.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&win));
        msm.fnSetMsmText({"LOOP LD X0 ; start", " OUT Y0", " CALL_API LIB:F(DV1)", ""});
        st.fnSetStText({"(* counter *)", "IF Counter > 10 THEN", "  x := \"text\";", "END_IF;", ""});
    }
    // The sub-windows are deleted in the body, which runs before the member POUs are destroyed;
    // the host is reset so that a later test does not open windows through a stale host.
    ~PouFrameTest() override {
        const auto subs = area->subWindowList();
        for (QMdiSubWindow* w : subs)
            delete w;
        CPOU_BASE::stFnSetEditorHost(nullptr);
    }
    // The template is chosen by sub-language, so st, whose first language is MSM, still gets the
    // Structured Text template; the dynamic_cast gives null if the template makes a window of
    // another kind.
    CPouFrame* fnOpen(CPOU_BASE& pou) {
        CDocTemplate& t = pou.fnGetSubLang() == CPOU_BASE::LANG_ST ? stTemplate : msmTemplate;
        auto* f = dynamic_cast<CPouFrame*>(t.fnOpenDocument(area, &pou));
        if (f)
            f->fnActivate();
        return f;
    }
    void fnSaveShot(QWidget* w, const QString& name) {
        const QString folder = QStringLiteral(MOVIK_BINARY_DIR "/test-artifacts/text_editor");
        QDir().mkpath(folder);
        w->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    // Members are built in the order they are declared, so this must stay above win and the POUs.
    QApplication* app = fnApp(); // before any widget
    CDocTemplate msmTemplate{DOC_POU_IL, "MSM"};
    CDocTemplate stTemplate{DOC_POU_ST, "Structured Text"};
    CMainFrame win;
    QMdiArea* area = win.fnGetMdiArea();
    CPOU_BASE msm{nullptr,
                  CPOU_BASE::KIND_PROGRAM,
                  QStringLiteral("Main"),
                  nullptr,
                  CPOU_BASE::LANG_MSM,
                  CPOU_BASE::LANG_MSM,
                  false,
                  nullptr};
    // Its sub-language LANG_ST is what sends it to stTemplate in fnOpen.
    CPOU_BASE st{nullptr,
                 CPOU_BASE::KIND_PROGRAM,
                 QStringLiteral("Count"),
                 nullptr,
                 CPOU_BASE::LANG_MSM,
                 CPOU_BASE::LANG_ST,
                 false,
                 nullptr};
};

} // namespace

TEST_F(PouFrameTest, TitlesAndText) {
    CPouFrame* f = fnOpen(msm);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Main[MSM]");
    EXPECT_EQ(f->fnGetEditor()->objectName(), "127");
    EXPECT_EQ(f->fnGetLines(), QStringList({"LOOP LD X0 ; start", " OUT Y0", " CALL_API LIB:F(DV1)", ""}));
    EXPECT_EQ(msm.fnGetFrame(), f);
    CPouFrame* g = fnOpen(st);
    EXPECT_EQ(g->windowTitle(), "Count[ST]");
    EXPECT_EQ(g->fnGetEditor()->objectName(), "427");
    fnSaveShot(&win, QStringLiteral("st-pou-window"));
    // The MSM window is brought back to the front so that the second picture shows it, not the
    // Structured Text window.
    area->setActiveSubWindow(f);
    f->fnActivate();
    fnSaveShot(&win, QStringLiteral("msm-pou-window"));
    CPOU_BASE api(nullptr, CPOU_BASE::KIND_API, QStringLiteral("Home"), nullptr, CPOU_BASE::LANG_LD,
                  CPOU_BASE::LANG_MSM, false, nullptr);
    EXPECT_EQ(api.fnGetFrameTitle(), "API:Home[LD]");
}

// processEvents lets the splitter lay out its panes before their heights are read.
TEST_F(PouFrameTest, TheVariablePaneCollapsesAndKeepsADraggedHeight) {
    CPouFrame* f = fnOpen(msm);
    QApplication::processEvents();
    EXPECT_EQ(f->fnGetVarPane()->height(), 84);
    f->fnToggleVarPane();
    EXPECT_EQ(f->fnGetVarPane()->height(), 20);
    f->fnToggleVarPane();
    EXPECT_EQ(f->fnGetVarPane()->height(), 84);
    // A drag to 150 pixels is remembered.
    const int total = f->fnGetSplitter()->sizes().value(0) + f->fnGetSplitter()->sizes().value(1);
    f->fnGetSplitter()->setSizes({150, total - 150});
    // Emitting the release signal makes the frame remember the pane's height, so expanding later
    // restores 150 instead of 84.
    emit f->fnGetSplitter()->splitBarReleased();
    f->fnToggleVarPane();
    EXPECT_EQ(f->fnGetVarPane()->height(), 20);
    f->fnToggleVarPane();
    EXPECT_EQ(f->fnGetVarPane()->height(), 150);
    // A drag while collapsed expands it; the next toggle collapses again.
    f->fnToggleVarPane();
    // A drag to 60 while the pane is collapsed counts as expanding it, so the next toggle
    // collapses it to 20 rather than expanding it.
    f->fnGetSplitter()->setSizes({60, total - 60});
    emit f->fnGetSplitter()->splitBarReleased();
    EXPECT_TRUE(f->fnIsExpanded());
    f->fnToggleVarPane();
    EXPECT_EQ(f->fnGetVarPane()->height(), 20);
}

TEST_F(PouFrameTest, ClosingAsksNothingAndReopeningShowsTheSameText) {
    CFakeProject project;
    // The frame reports modifications through the open project, so the fake has to be set before
    // any typing.
    fnSetOpenProject(&project);
    CPouFrame* f = fnOpen(msm);
    ColorEditWnd* ed = f->fnGetEditor();
    ed->setFocus();
    ed->fnModel().fnSetSel(7, 1, 7, 1);
    QTest::keyClicks(ed->viewport(), ".1");
    EXPECT_TRUE(msm.fnIsModified());
    EXPECT_TRUE(project.modified && project.needCompile);
    // While the window is open the POU pulls its text from the editor.
    msm.fnPullTextFromEditor();
    EXPECT_EQ(msm.fnGetMsmLines().value(1), " OUT Y0.1");
    EXPECT_TRUE(f->close());
    // processEvents lets the deferred close run, which detaches the window from the POU and hands
    // the text back to it.
    QApplication::processEvents();
    EXPECT_EQ(msm.fnGetFrame(), nullptr);
    EXPECT_EQ(msm.fnGetMsmLines(),
              QStringList({"LOOP LD X0 ; start", " OUT Y0.1", " CALL_API LIB:F(DV1)", ""}));
    CPouFrame* g = fnOpen(msm);
    EXPECT_EQ(g->fnGetLines(), QStringList({"LOOP LD X0 ; start", " OUT Y0.1", " CALL_API LIB:F(DV1)", ""}));
    // The global pointer is cleared because project is a local that dies at the end of the test.
    fnSetOpenProject(nullptr);
}

TEST_F(PouFrameTest, GoToLineSelectsTheLine) {
    QStringList lines;
    for (int i = 0; i < 60; ++i)
        lines << QStringLiteral(" LD X%1").arg(i);
    msm.fnSetMsmText(lines);
    CPouFrame* f = fnOpen(msm);
    EXPECT_TRUE(f->fnGotoLine(20, true));
    CColorEditModel& m = f->fnGetEditor()->fnModel();
    EXPECT_EQ(m.fnGetTopLine(), 16);
    EXPECT_EQ(m.fnGetAnchorLine(), 20);
    EXPECT_EQ(m.fnGetAnchorCol(), 0);
    EXPECT_EQ(m.fnGetCaretCol(), 7);
    EXPECT_EQ(m.fnGetCaretLine(), 20);
    EXPECT_TRUE(f->fnGotoLine(2, false));
    EXPECT_EQ(m.fnGetTopLine(), 0);
    EXPECT_TRUE(msm.fnGetFrame()->fnGotoLine(3, false));
}

TEST_F(PouFrameTest, APouThatGoesAwayClosesItsWindow) {
    auto* pou = new CPOU_BASE(nullptr, CPOU_BASE::KIND_PROGRAM, QStringLiteral("Temp"), nullptr,
                              CPOU_BASE::LANG_MSM, CPOU_BASE::LANG_MSM, false, nullptr);
    pou->fnSetMsmText({" LD X0"});
    QPointer<CPouFrame> f = fnOpen(*pou);
    ASSERT_TRUE(f);
    delete pou;
    // The window is removed with a deferred delete, so QPointer becomes null only after those
    // events are flushed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.isNull());
}

TEST_F(PouFrameTest, OpeningThroughThePouUsesTheEditorHost) {
    // Without the application the host finds no template: nothing opens, nothing breaks.
    msm.fnOpen(false);
    EXPECT_EQ(msm.fnGetFrame(), nullptr);
}

// The debugging marks reach a text window through the POU's views: the clearing of every view
// drops the selection and the execution line of the MSM and the Structured Text window alike.
TEST_F(PouFrameTest, ExecutionLineAndSelectionOfTheDebugMarks) {
    for (CPOU_BASE* pou : {&msm, &st}) {
        CPouFrame* f = fnOpen(*pou);
        ASSERT_NE(f, nullptr);
        CColorEditModel& m = f->fnGetEditor()->fnModel();
        IPouFrame* view = pou->fnGetFrame();
        // The same calls are made through the POU's view interface for both languages, and the
        // model checks underneath are identical.
        view->fnSetExecMark(2);
        EXPECT_EQ(m.fnGetExecLine(), 2);
        EXPECT_TRUE(view->fnGotoLine(1, false));
        // fnGotoLine selects the whole line, so the anchor column and the caret column differ
        // until the marks are cleared.
        EXPECT_NE(m.fnGetAnchorCol(), m.fnGetCaretCol());
        fnClearDebugMarks();
        EXPECT_EQ(m.fnGetExecLine(), -1);
        EXPECT_EQ(m.fnGetAnchorLine(), m.fnGetCaretLine());
        EXPECT_EQ(m.fnGetAnchorCol(), m.fnGetCaretCol());
        EXPECT_EQ(m.fnGetCaretLine(), 1);
    }
}

// While the program runs, a breakpoint is a red dot in the margin and the held task's line the
// red execution arrow: on a line of its own each looks as it should, and where the task is held
// at the breakpoint both stay visible.
TEST_F(PouFrameTest, BreakpointDotsAndTheExecutionArrowLookApart) {
    CFakeProject project;
    fnSetOpenProject(&project);
    // Monitor mode is switched on so that the margin draws the breakpoint dots and the execution
    // arrow.
    CToolbarStatus::stFnGetInstance()->fnSetMonitor(true);
    CPouFrame* f = fnOpen(msm);
    ASSERT_NE(f, nullptr);
    ColorEditWnd* ed = f->fnGetEditor();
    CColorEditModel& m = ed->fnModel();
    m.fnAddBookMark(0, QString(), false);
    m.fnAddBookMark(2, QString(), false);
    msm.fnGetFrame()->fnSetExecMark(1); // held on a line without a breakpoint
    const QImage alone = ed->viewport()->grab().toImage();
    msm.fnGetFrame()->fnSetExecMark(2); // held at the breakpoint
    const QImage together = ed->viewport()->grab().toImage();
    fnSaveShot(ed, QStringLiteral("breakpoints-and-execution-arrow"));
    const int h = ed->fnLineHeight();
    // The dot's diameter is the line height less 6, for example 14 for a 20-pixel line, and it is
    // centred across the margin; left + d + 3 probes 3 pixels right of the dot, where only the
    // arrow's point is drawn.
    const int d = h - 6;
    const int left = (ColorEditWnd::kMargin - d) / 2;
    auto red = [](const QImage& img, int x, int y) {
        const QColor c = img.pixelColor(x, y);
        return c.red() > 200 && c.green() < 60 && c.blue() < 60;
    };
    const int mid = h / 2;
    // The breakpoint of line 0: a red dot and nothing right of it.
    EXPECT_TRUE(red(alone, left + d / 2, mid));
    EXPECT_FALSE(red(alone, left + d + 3, mid));
    // The held line 1: the arrow's point right of where a dot would be.
    EXPECT_TRUE(red(alone, left + d + 3, h + mid));
    EXPECT_FALSE(red(alone, left + d + 3, 2 * h + mid)) << "line 2 is a breakpoint only";
    // Held at the breakpoint of line 2: the dot and the arrow's point.
    EXPECT_TRUE(red(together, left + d / 2, 2 * h + mid));
    EXPECT_TRUE(red(together, left + d + 3, 2 * h + mid));
    EXPECT_FALSE(red(together, left + d + 3, h + mid));
    // Monitor mode and the open project are global, so both are reset before the next test.
    CToolbarStatus::stFnGetInstance()->fnSetMonitor(false);
    fnSetOpenProject(nullptr);
}
