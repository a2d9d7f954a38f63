// The POU windows inside the whole application: opened from a POU of the open project and from
// a double click on a line of the output pane, with the POU's variables above the text, and the
// pictures of both text languages in the main frame.

#include "ui/FrameCommands.h"
#include "app/OutputPane.h"
#include "app/tests/FrameTestSupport.h"
#include "assembler/ZqMP.h"
#include "assembler/ZqMPServices.h"
#include "editors/text/frame/PouFrame.h"
#include "editors/text/widget/ColorEditWnd.h"
#include "editors/variables/MyGridCtrl.h"
#include "editors/variables/VarView.h"
#include "pou/MsmCallText.h"
#include "pou/PouBase.h"
#include "taskmgr/TaskMgr.h"

#include <QFontDatabase>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>

namespace {

class PouWindowAppTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        fnStart();
        fnFrame().resize(1280, 800);
        fnInstallTextPouEditors(m_app->fnGetDocTemplate(DOC_POU_IL), m_app->fnGetDocTemplate(DOC_POU_ST));
        fnNewProject();
        fnArea()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto* tm = static_cast<CTaskMgrBase*>(fnDevice()->fnGetTaskMgr());
        m_pMsm = tm->fnNewPou(CPOU_BASE::KIND_PROGRAM, QStringLiteral("Main"), CPOU_BASE::LANG_MSM,
                              CPOU_BASE::LANG_MSM, false, nullptr, nullptr);
        m_pSt = tm->fnNewPou(CPOU_BASE::KIND_PROGRAM, QStringLiteral("Count"), CPOU_BASE::LANG_MSM,
                             CPOU_BASE::LANG_ST, false, nullptr, nullptr);
        ASSERT_TRUE(m_pMsm && m_pSt);
        m_pMsm->fnSetMsmText({"; 主程式", "LOOP P_LD @X0.1 ; start", " P_OUT @Y0.0", " CALL_API LIB:F(DV1)",
                              " CALL_OBJ_FUN AX.HOME", " JMP LOOP"});
        QStringList st{"(* 計數器 counter *)",
                       "IF Counter > 10 THEN",
                       "  msg := \"done\"; // finished",
                       "  Counter := 0;",
                       "ELSE",
                       "  Counter := Counter + 1;",
                       "END_IF;"};
        for (int i = 0; i < 40; ++i)
            st << QStringLiteral("x%1 := %1;").arg(i);
        m_pSt->fnSetStText(st);
        m_pSt->fnGetVarTable()->fnAddVar(false, QStringLiteral("Counter"), CVarType::VT_VAR, true, QString(),
                                         QStringLiteral("計數"), false, QStringLiteral("INT"),
                                         QStringLiteral("INT"), QStringLiteral("0"), nullptr, 0, false, 0.0);
    }
    void TearDown() override {
        if (m_app)
            fnArea()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CPOU_BASE::stFnSetEditorHost(nullptr);
        FrameTest::TearDown();
    }
    QMdiArea* fnArea() { return fnFrame().fnGetMdiArea(); }
    static CPouFrame* fnFrameOf(CPOU_BASE* pPou) { return dynamic_cast<CPouFrame*>(pPou->fnGetFrame()); }
    static void fnSaveShot(QWidget* w, const QString& name) {
        const QString folder = QStringLiteral(MOVIK_BINARY_DIR "/test-artifacts/text_editor");
        QDir().mkpath(folder);
        w->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    CPOU_BASE* m_pMsm = nullptr;
    CPOU_BASE* m_pSt = nullptr;
};

} // namespace

TEST_F(PouWindowAppTest, ADoubleClickOnABuildLineOpensThePouAtThatLine) {
    COutputList* out = fnFrame().fnGetOutputList();
    out->fnClear();
    out->fnAddLine(QStringLiteral("Build started"), false);
    out->fnAddLine(QStringLiteral("Count(31): error"), false);
    out->fnLinkLastLine(m_pSt, 30);
    // A line of the generated program: the code-line map names the POU line it came from.
    fnGetCodeLineMap().fnReset();
    fnGetCodeLineMap().fnSet(40, m_pMsm, 3);
    out->fnAddLine(QStringLiteral("line 42: error"), false);
    out->fnLinkLastLine(nullptr, 42);

    fnDoubleClickBuildLine(0); // no place: nothing opens
    EXPECT_TRUE(fnArea()->subWindowList().isEmpty());

    fnDoubleClickBuildLine(1);
    CPouFrame* st = fnFrameOf(m_pSt);
    ASSERT_NE(st, nullptr);
    EXPECT_EQ(fnArea()->activeSubWindow(), st);
    EXPECT_EQ(st->windowTitle(), QStringLiteral("Count[ST]"));
    const CColorEditModel& m = st->fnGetEditor()->fnModel();
    EXPECT_EQ(m.fnGetCaretLine(), 30);
    EXPECT_EQ(m.fnGetSelText(), QStringLiteral("x23 := 23;"));
    EXPECT_EQ(m.fnGetTopLine(), 26);
    EXPECT_EQ(QApplication::focusWidget(), st->fnGetEditor());

    fnDoubleClickBuildLine(2);
    CPouFrame* msm = fnFrameOf(m_pMsm);
    ASSERT_NE(msm, nullptr);
    EXPECT_EQ(fnArea()->activeSubWindow(), msm);
    EXPECT_EQ(msm->fnGetEditor()->fnModel().fnGetSelText(), QStringLiteral(" CALL_API LIB:F(DV1)"));

    // Back to the open window of the first POU: no second window.
    fnDoubleClickBuildLine(1);
    EXPECT_EQ(fnArea()->activeSubWindow(), st);
    EXPECT_EQ(fnArea()->subWindowList().size(), 2);

    // A POU deleted after the build is not reached any more.
    out->fnAddLine(QStringLiteral("Temp(1): error"), false);
    auto temp = std::make_unique<CPOU_BASE>(nullptr, CPOU_BASE::KIND_PROGRAM, QStringLiteral("Temp"), nullptr,
                                            CPOU_BASE::LANG_MSM, CPOU_BASE::LANG_MSM, false, nullptr);
    out->fnLinkLastLine(temp.get(), 0);
    temp.reset();
    fnDoubleClickBuildLine(3);
    EXPECT_EQ(fnArea()->subWindowList().size(), 2);
    fnGetCodeLineMap().fnReset();
}

TEST_F(PouWindowAppTest, AFailedBuildOpensThePouOfTheFirstError) {
    ASSERT_TRUE(CZqMP::stFnGetInstance()->fnLoadDB(QStringLiteral(MOVIK_SOURCE_DIR "/data/DB/VRKA_K-T")));
    auto* tm = static_cast<CTaskMgrBase*>(fnDevice()->fnGetTaskMgr());
    CPOU_BASE* bad = tm->fnNewPou(CPOU_BASE::KIND_TASK0, QStringLiteral("Bad"), CPOU_BASE::LANG_MSM,
                                  CPOU_BASE::LANG_MSM, false, nullptr, nullptr);
    ASSERT_NE(bad, nullptr);
    bad->fnSetMsmText({" P_LD @X0.1", " P_OUT @Y0.0", " NO_SUCH_INSTRUCTION 5", " P_OUT @Y0.1"});
    CModalScript script;
    script.fnAnswer(QMessageBox::Ok);
    fnCommand(ID_COMPILE);
    QApplication::processEvents();
    ASSERT_TRUE(CToolbarStatus::stFnGetInstance()->m_bLastBuildFailed);
    CPouFrame* f = fnFrameOf(bad);
    ASSERT_NE(f, nullptr) << fnFrame().fnGetOutputList()->fnCopyText().toStdString();
    EXPECT_EQ(fnArea()->activeSubWindow(), f);
    EXPECT_EQ(f->fnGetEditor()->fnModel().fnGetCaretLine(), 2);
    EXPECT_EQ(f->fnGetEditor()->fnModel().fnGetSelText().simplified(),
              QStringLiteral("NO_SUCH_INSTRUCTION 5"));
}

// A build from the menu that stops at a command the device lacks, an instruction without its
// operand or an operand of the wrong type: the message leads to the POU and the line it names,
// and a double click on it opens that POU with the line selected.
TEST_F(PouWindowAppTest, EveryRefusedLineOfABuildLeadsToItsPouAndLine) {
    ASSERT_TRUE(CZqMP::stFnGetInstance()->fnLoadDB(QStringLiteral(MOVIK_SOURCE_DIR "/data/DB/VRKA_K-T")));
    auto* tm = static_cast<CTaskMgrBase*>(fnDevice()->fnGetTaskMgr());
    fnDevice()->fnGetGlobalVarTable()->fnAddVar(false, QStringLiteral("speed"), CVarType::VT_VAR, true,
                                                QString(), QString(), false, QStringLiteral("DINT"),
                                                QString(), QString(), nullptr, 0, false, 0.0);
    const struct {
        int kind;
        const char* pou;
        const char* bad;
        const char* message;
    } cases[] = {
        {CPOU_BASE::KIND_TASK0, "Prog", " COUNT cnt", "Error command: COUNT"},
        {CPOU_BASE::KIND_TASK0, "Step", " ADDW", "No Parameter !"},
        {CPOU_BASE::KIND_INIT, "InitMsm", " LACCW speed", "[InitMsm]Data Type is error: speed"},
    };
    // The other program POUs build; each case adds one POU with one refused line, third of four.
    m_pMsm->fnSetMsmText({" P_LD @X0.1", " P_OUT @Y0.0"});
    m_pSt->fnSetStText({"Counter := Counter + 1;"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bad);
        fnArea()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CPOU_BASE* pou = tm->fnNewPou(c.kind, QString::fromLatin1(c.pou), CPOU_BASE::LANG_MSM,
                                      CPOU_BASE::LANG_MSM, false, nullptr, nullptr);
        ASSERT_NE(pou, nullptr);
        pou->fnGetVarTable()->fnAddVar(false, QStringLiteral("cnt"), CVarType::VT_VAR, true, QString(),
                                       QString(), false, QStringLiteral("INT"), QString(), QString(), nullptr,
                                       0, false, 0.0);
        pou->fnSetMsmText({" LACCW cnt", " SALW cnt", QString::fromLatin1(c.bad), " P_OUT @Y0.1"});
        ASSERT_NO_FATAL_FAILURE(fnBuildThatFails());
        COutputList* out = fnFrame().fnGetOutputList();
        int row = -1;
        for (int r = 0; r < out->fnGetCount() && row < 0; ++r)
            if (out->fnGetLine(r).contains(QString::fromLatin1(c.message)))
                row = r;
        ASSERT_GE(row, 0) << out->fnCopyText().toStdString();
        ASSERT_NE(out->fnGetItem(row), nullptr) << out->fnGetLine(row).toStdString();
        // The line the user double-clicks opens the POU at the refused line.
        fnArea()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        fnDoubleClickBuildLine(row);
        CPouFrame* f = fnFrameOf(pou);
        ASSERT_NE(f, nullptr) << out->fnGetLine(row).toStdString();
        EXPECT_EQ(fnArea()->activeSubWindow(), f);
        EXPECT_EQ(f->fnGetEditor()->fnModel().fnGetCaretLine(), 2);
        EXPECT_EQ(f->fnGetEditor()->fnModel().fnGetSelText().simplified(),
                  QString::fromLatin1(c.bad).simplified());
        fnArea()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(tm->fnRemovePou(pou, nullptr));
    }
}

TEST_F(PouWindowAppTest, TextTypedInAnOpenWindowIsSavedWithTheProject) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    CProject* pProject = m_app->fnGetProject();
    pProject->fnSetFolder(dir.path());
    pProject->fnSetFileName(QStringLiteral("work.qpf"));
    m_pSt->fnOpen(true);
    ColorEditWnd* ed = fnFrameOf(m_pSt)->fnGetEditor();
    ed->setFocus();
    ed->fnModel().fnSetSel(2, 3, 2, 3);
    QTest::keyClicks(ed->viewport(), "y := 1; ");
    EXPECT_TRUE(pProject->fnIsModified());
    CModalScript script;
    ASSERT_EQ(m_app->fnSaveProject(false), 0);
    // The window stays open while the project is saved, closed and opened again.
    m_app->fnCloseProjectAndLibraries();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(fnArea()->subWindowList().isEmpty());
    ASSERT_TRUE(m_app->fnOpenProject(dir.path(), QStringLiteral("work.qpf"), false));
    auto* tm = static_cast<CTaskMgrBase*>(fnDevice()->fnGetTaskMgr());
    CPOU_BASE* reopened = tm->fnFindPouByName(QStringLiteral("Count"));
    ASSERT_NE(reopened, nullptr);
    reopened->fnOpen(true);
    ASSERT_NE(fnFrameOf(reopened), nullptr);
    EXPECT_EQ(fnFrameOf(reopened)->fnGetLines().value(3), QStringLiteral("  y := 1; Counter := 0;"));
    EXPECT_TRUE(script.m_unexpected.isEmpty()) << script.m_unexpected.join(QLatin1Char('|')).toStdString();
    m_pSt = m_pMsm = nullptr;
}

TEST_F(PouWindowAppTest, TheVariablePaneShowsThePousVariablesAndItsTitleFoldsIt) {
    m_pSt->fnOpen(true);
    CPouFrame* f = fnFrameOf(m_pSt);
    ASSERT_NE(f, nullptr);
    QApplication::processEvents();
    CVarView* vars = f->fnGetVarView();
    ASSERT_NE(vars, nullptr);
    EXPECT_EQ(vars, f->fnGetSplitter()->widget(0));
    EXPECT_EQ(f->fnGetLanguageView(), f->fnGetSplitter()->widget(1));
    EXPECT_FALSE(vars->fnIsGlobal());
    ASSERT_EQ(vars->fnGetGrid()->rowCount(), 1);
    EXPECT_EQ(vars->fnGetGrid()->item(0, varedit::COL_NAME)->text(), QStringLiteral("Counter"));
    EXPECT_EQ(vars->height(), CPouFrame::kVarPaneHeight);
    auto* title = vars->findChild<QPushButton*>(QStringLiteral("319"));
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->isEnabled());
    QTest::mouseClick(title, Qt::LeftButton);
    EXPECT_EQ(vars->height(), CPouFrame::kCollapsedHeight);
    QTest::mouseClick(title, Qt::LeftButton);
    EXPECT_EQ(vars->height(), CPouFrame::kVarPaneHeight);
}

TEST_F(PouWindowAppTest, ScreenshotsOfBothTextLanguagesInTheMainFrame) {
    // Chinese comments need a font that has them; without one the pictures would show boxes.
    ASSERT_FALSE(QFontDatabase::families(QFontDatabase::TraditionalChinese).isEmpty());
    fnFrame().fnGetOutputList()->fnAddLine(QStringLiteral("Count(2): the window opened from the project"),
                                           false);
    // The instruction names of the device's model (a device learns its model from the drive).
    ASSERT_TRUE(CZqMP::stFnGetInstance()->fnLoadDB(QStringLiteral(MOVIK_SOURCE_DIR "/data/DB/VRKA_K-T")));
    for (CPOU_BASE* pou : {m_pSt, m_pMsm}) {
        pou->fnOpen(true);
        CPouFrame* f = fnFrameOf(pou);
        ASSERT_NE(f, nullptr);
        ColorEditWnd* ed = f->fnGetEditor();
        QApplication::sendPostedEvents();
        QApplication::processEvents();
        const bool isSt = pou == m_pSt;
        fnSaveShot(&fnFrame(),
                   isSt ? QStringLiteral("app-st-pou-window") : QStringLiteral("app-msm-pou-window"));
        // The colours of the language, probed on the window's own picture.
        const QImage img = ed->viewport()->grab().toImage();
        const int lh = ed->fnLineHeight();
        const int cw = ed->fnCharWidth();
        auto holds = [&](int line, int a, int b, QColor c) {
            for (int y = line * lh; y < (line + 1) * lh; ++y)
                for (int x = ColorEditWnd::kMargin + a * cw; x < ColorEditWnd::kMargin + b * cw; ++x) {
                    const QColor p = img.pixelColor(x, y);
                    if (std::abs(p.red() - c.red()) + std::abs(p.green() - c.green()) +
                            std::abs(p.blue() - c.blue()) <=
                        24)
                        return true;
                }
            return false;
        };
        if (isSt) {
            EXPECT_TRUE(holds(0, 0, 10, QColor(0, 128, 0)));
            EXPECT_TRUE(holds(2, 9, 15, QColor(165, 42, 42)));
            EXPECT_TRUE(holds(1, 13, 15, QColor(255, 0, 255)));
        } else {
            EXPECT_TRUE(holds(1, 0, 4, QColor(183, 119, 13)));
            EXPECT_TRUE(holds(1, 5, 9, QColor(0, 0, 255))); // from the device's instruction list
            EXPECT_TRUE(holds(3, 1, 9, QColor(255, 100, 0)));
            EXPECT_TRUE(holds(4, 1, 13, QColor(255, 0, 255)));
        }
    }
}

// The compiled-code listings after builds from the menu: in SuperUser mode the device program
// opens in its own read-only window without a caret, with code addresses, in the colour of the
// outcome; back in the normal mode it closes, and the open listing takes the outcome's colour.
TEST_F(PouWindowAppTest, BuildsShowTheDeviceProgramOrTheListingInTheOutcomesColour) {
    ASSERT_TRUE(CZqMP::stFnGetInstance()->fnLoadDB(QStringLiteral(MOVIK_SOURCE_DIR "/data/DB/VRKA_K-T")));
    auto* tm = static_cast<CTaskMgrBase*>(fnDevice()->fnGetTaskMgr());
    // Only what the test adds is built.
    m_pMsm->fnSetAttrA(0);
    m_pSt->fnSetAttrA(0);
    CPOU_BASE* work = tm->fnNewPou(CPOU_BASE::KIND_TASK0, QStringLiteral("Work"), CPOU_BASE::LANG_MSM,
                                   CPOU_BASE::LANG_MSM, false, nullptr, nullptr);
    ASSERT_NE(work, nullptr);
    const QStringList good = {" P_LD @X0.1", " P_OUT @Y0.0"};
    const QStringList bad = {" P_LD @X0.1", " NO_SUCH_INSTRUCTION 5"};
    CPOU_BASE* program = tm->fnGetDebugPou();
    CPOU_BASE* listing = tm->fnGetListingPou();
    auto background = [](CPouFrame* f) {
        const QImage img = f->fnGetEditor()->viewport()->grab().toImage();
        return img.pixelColor(img.width() - 5, img.height() - 5);
    };
    const struct {
        const char* name;
        bool bSuperUser;
        bool bGood;
        bool bOpenListing; // the user opens the listing before the build
        QColor back;
    } steps[] = {
        {"SuperUser, success", true, true, false, ColorEditWnd::kReadOnlyB},
        {"SuperUser, failure", true, false, false, ColorEditWnd::kReadOnlyA},
        {"normal, failure", false, false, true, ColorEditWnd::kReadOnlyA},
        {"normal, success", false, true, false, ColorEditWnd::kReadOnlyB},
    };
    QPointer<CPouFrame> programWindow;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        fnSetSuperUserMode(s.bSuperUser);
        work->fnSetMsmText(s.bGood ? good : bad);
        work->fnLoadEditor(); // a failed build opened its window at the error
        if (s.bOpenListing)
            listing->fnOpen(false);
        CModalScript script;
        if (!s.bGood)
            script.fnAnswer(QMessageBox::Ok);
        fnCommand(ID_COMPILE);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        EXPECT_EQ(CToolbarStatus::stFnGetInstance()->m_bLastBuildFailed, !s.bGood);
        EXPECT_EQ(fnFrameOf(program) != nullptr, s.bSuperUser);
        if (s.bSuperUser) {
            // The same window stays open from build to build.
            if (programWindow) {
                EXPECT_EQ(fnFrameOf(program), programWindow.data());
            }
            programWindow = fnFrameOf(program);
        } else {
            EXPECT_TRUE(programWindow.isNull());
        }
        CPouFrame* shown = fnFrameOf(s.bSuperUser ? program : listing);
        ASSERT_NE(shown, nullptr);
        ColorEditWnd* ed = shown->fnGetEditor();
        EXPECT_TRUE(ed->fnModel().fnIsReadOnly());
        EXPECT_TRUE(ed->fnIsCaretHidden());
        EXPECT_EQ(background(shown), s.back);
        if (s.bSuperUser && s.bGood) {
            // Activated, with the code address in front of every line.
            EXPECT_EQ(fnArea()->activeSubWindow(), shown);
            // (The editor's own empty last line aside.)
            QStringList lines = shown->fnGetLines();
            if (!lines.isEmpty() && lines.last().isEmpty())
                lines.removeLast();
            ASSERT_EQ(lines.size(), program->fnGetMsmLines().size());
            for (const QString& line : lines)
                EXPECT_TRUE(line.startsWith(QStringLiteral("[0x")) ||
                            line.startsWith(QStringLiteral("[------]")))
                    << line.toStdString();
            // The code lines carry their addresses: the work POU's two instructions among them.
            EXPECT_EQ(
                lines.filter(QRegularExpression(QStringLiteral("^\\[0x[0-9A-F]{4}\\] P_(LD|OUT) "))).size(),
                2)
                << lines.join(QLatin1Char('\n')).toStdString();
            fnSaveShot(&fnFrame(), QStringLiteral("app-superuser-device-program"));
        }
        EXPECT_TRUE(script.m_unexpected.isEmpty())
            << script.m_unexpected.join(QLatin1Char('|')).toStdString();
    }
    fnSetSuperUserMode(false);
}

namespace {

class PouWindowStartTest : public FrameTest {};

} // namespace

// The program starts with the project of the last run: the first POU of its program list opens
// in a window that fills the editor area once the main window shows, maximised and active, with
// no other window and no caption strip beside it.
TEST_F(PouWindowStartTest, TheFirstPouOfTheLastProjectFillsTheEditorAreaAtStart) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    fnStart();
    fnNewProject();
    auto* tm = static_cast<CTaskMgrBase*>(fnDevice()->fnGetTaskMgr());
    // The new project's ladder has no editor in this program: the text POU comes first.
    CPOU_BASE* ladder = tm->fnFindPouByName(QStringLiteral("BK_PLC_1"));
    ASSERT_NE(ladder, nullptr);
    ASSERT_TRUE(tm->fnRemovePou(ladder, nullptr));
    if (auto pos = tm->fnGetProgramList().fnFind(ladder))
        tm->fnGetProgramList().fnRemoveAt(pos);
    CPOU_BASE* main = tm->fnNewPou(CPOU_BASE::KIND_PROGRAM, QStringLiteral("Main"), CPOU_BASE::LANG_MSM,
                                   CPOU_BASE::LANG_MSM, false, nullptr, nullptr);
    ASSERT_NE(main, nullptr);
    main->fnSetMsmText({"; main program", "LOOP P_LD @X0.1", " P_OUT @Y0.0", " JMP LOOP"});
    CProject* pProject = m_app->fnGetProject();
    pProject->fnSetFolder(dir.path());
    pProject->fnSetFileName(QStringLiteral("work.qpf"));
    ASSERT_EQ(m_app->fnSaveProject(false), 0);
    {
        CProfile profile;
        profile.setValue(QStringLiteral("Recent/ProjectPath"), dir.path());
        profile.setValue(QStringLiteral("Recent/ProjectName"), QStringLiteral("work.qpf"));
        profile.setValue(QStringLiteral("Recent/LastIsOK"), QStringLiteral("YES"));
    }
    {
        CModalScript script;
        script.fnAnswer(QMessageBox::No);
        m_app.reset();
    }

    m_app = std::make_unique<CMovikApp>();
    fnInstallTextPouEditors(m_app->fnGetDocTemplate(DOC_POU_IL), m_app->fnGetDocTemplate(DOC_POU_ST));
    ASSERT_TRUE(m_app->InitInstance({}, {false, true}));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fnFrame()));
    ASSERT_NE(m_app->fnGetProject(), nullptr);
    QMdiArea* area = fnFrame().fnGetMdiArea();
    main = static_cast<CTaskMgrBase*>(fnDevice()->fnGetTaskMgr())->fnFindPouByName(QStringLiteral("Main"));
    ASSERT_NE(main, nullptr);
    CPouFrame* f = dynamic_cast<CPouFrame*>(main->fnGetFrame());
    ASSERT_NE(f, nullptr) << fnFrame().fnGetOutputList()->fnCopyText().toStdString();
    QApplication::processEvents();
    fnSaveFrameShot(&fnFrame(), QStringLiteral("start-reopened-pou"));
    EXPECT_EQ(area->subWindowList(), QList<QMdiSubWindow*>{f});
    EXPECT_EQ(area->activeSubWindow(), f);
    EXPECT_TRUE(f->isMaximized());
    // The window lies inside the editor area and fills it.
    QTRY_COMPARE_WITH_TIMEOUT(f->geometry(), area->viewport()->rect(), 10000);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Main[MSM]"));
}
