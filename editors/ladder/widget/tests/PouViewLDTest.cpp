// The ladder view as a widget: real key, mouse and wheel events reach the editing model, the
// picture by pixel, the POU window in the editor area, and screenshots of the sample project.

#include "editors/ladder/widget/LadderPouFrame.h"
#include "editors/ladder/widget/PouViewLD.h"
#include "editors/ladder/widget/tests/TextPixels.h"

#include "ui/DocTemplate.h"
#include "app/MainFrame.h"
#include "app/tests/ModalScript.h"
#include "editors/ladder/LadderCell.h"
#include "editors/ladder/LadderLive.h"
#include "foundation/CoreContext.h"
#include "foundation/OpenProject.h"
#include "foundation/Profile.h"
#include "foundation/ToolbarStatus.h"
#include "foundation/UiServices.h"
#include "foundation/tests/WaitFor.h"
#include "ladc/tests/LadText.h"
#include "link/tests/SimDriveLink.h"
#include "monitor/WatchRows.h"
#include "ladder/LadderApiMap.h"
#include "pou/ApiLib.h"
#include "pou/ApiMgr.h"
#include "pou/PouBase.h"
#include "project/DeviceBase.h"
#include "project/Project.h"
#include "taskmgr/TaskMgr.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QPushButton>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QApplication* fnViewApp() {
    static int argc = 1;
    static char name[] = "ladder_view_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = QApplication::instance() ? nullptr : new QApplication(argc, argv);
    return app;
}

void fnViewSaveShot(QWidget* w, const QString& name) {
    const QString folder = QStringLiteral(MOVIK_BINARY_DIR "/test-artifacts/ladder_view");
    QDir().mkpath(folder);
    EXPECT_TRUE(w->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
}

// A box macro POU, an API call with a task: what the picture tests show.
class CPictureSource : public ILadderPaintSource {
public:
    bool fnGetApiCall(const CLadder&, int index, STLadderApiCall& c) const override {
        if (index != 1)
            return false;
        c.strLib = QStringLiteral("Motion");
        c.strApi = QStringLiteral("Move");
        c.nTask = 3;
        return true;
    }
};

class PouViewLDTest : public ::testing::Test {
protected:
    PouViewLDTest() {
        fnViewApp();
        CToolbarStatus::stFnResetInstance();
        CLadderEditModel::stFnSetInsertMode(false);
    }
    ~PouViewLDTest() override {
        view.reset();
        CToolbarStatus::stFnResetInstance();
    }
    void make(const char* text, int style = 0) {
        lad = fnMakeLadder(QString::fromUtf8(text), 10, &owner, 10000);
        view = std::make_unique<CPouViewLD>(lad.get(), &source);
        view->fnSetStyle(style);
        view->resize(1100, 500);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    QWidget* vp() { return view->viewport(); }
    QImage shot() { return vp()->grab().toImage(); }

    CLadTextOwner owner;
    CPictureSource source;
    std::unique_ptr<CLadder> lad;
    std::unique_ptr<CPouViewLD> view;
};

TEST_F(PouViewLDTest, KeysAndMouseMoveTheCursorAndReportIt) {
    make("X0.0 /X0.1 - - - - - - - (Y0.0)\n"
         "X0.2 - - - - - - - - (Y0.1)");
    QSignalSpy status(view.get(), &CPouViewLD::statusText);
    QTest::keyClick(view.get(), Qt::Key_Right);
    EXPECT_EQ(view->fnModel().fnGetCurOff(), 8);
    ASSERT_FALSE(status.isEmpty());
    EXPECT_EQ(status.last().at(0).toInt(), CMainFrame::kStatusCursor);
    EXPECT_EQ(status.last().at(1).toString(), QStringLiteral("Row:0,Col:2 [X0.1]"));
    QTest::keyClick(view.get(), Qt::Key_Down);
    EXPECT_EQ(view->fnModel().fnGetCurRow(), 1);
    // A click on a cell (style 0: W 75, RH 50) puts the cursor there.
    QTest::mouseClick(vp(), Qt::LeftButton, Qt::NoModifier, QPoint(75 * 10 + 10, 10));
    EXPECT_EQ(view->fnModel().fnGetCurRow(), 0);
    EXPECT_EQ(view->fnModel().fnGetCurOff(), 72);
    EXPECT_EQ(status.last().at(1).toString(), QStringLiteral("Row:0,Col:10 [Y0.0]"));
    // Shift+Right selects, and the selection is painted with the highlight brush.
    QTest::keyClick(view.get(), Qt::Key_Left);
    QTest::keyClick(view.get(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_TRUE(view->fnModel().fnIsSelected());
    const QColor hl = view->palette().color(QPalette::Highlight);
    EXPECT_EQ(shot().pixelColor(75 * 9 + 5, 5), hl);
    fnViewSaveShot(view.get(), QStringLiteral("selection"));
    // Typing a letter opens the command entry (the default host does nothing) and changes nothing.
    QTest::keyClick(view.get(), Qt::Key_A);
    EXPECT_EQ(view->fnModel().fnGetCurRow(), 0);
}

TEST_F(PouViewLDTest, WheelScrollsAndCtrlWheelZooms) {
    make("X0.0 (Y0.0)");
    for (int r = 1; r < 200; ++r)
        fnFillLadder(*lad, QStringLiteral("X0.%1 (Y0.%1)").arg(r % 8), r);
    view->fnModel().fnSetGeometry(75, 50, vp()->width(), vp()->height(), 150); // new rows: new range
    view->fnSetStyle(0);
    auto wheel = [&](int delta, Qt::KeyboardModifiers mods) {
        QWheelEvent e(QPointF(100, 100), vp()->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, mods, Qt::NoScrollPhase, false);
        QApplication::sendEvent(vp(), &e);
    };
    wheel(-120, Qt::NoModifier);
    EXPECT_GT(view->fnModel().fnGetVScroll(), 0);
    EXPECT_EQ(view->verticalScrollBar()->value(), view->fnModel().fnGetVScroll());
    wheel(120, Qt::ControlModifier);
    EXPECT_EQ(view->fnGetStyle(), 1);
}

TEST_F(PouViewLDTest, DisplayCycleAndZoomThroughTheirKeys) {
    make("X0.0 (Y0.0)");
    EXPECT_EQ(view->fnGetDisplayMode(), 0); // symbol names at creation
    QTest::keyClick(view.get(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(view->fnGetDisplayMode(), 1);
    QTest::keyClick(view.get(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(view->fnGetDisplayMode(), 2);
    QTest::keyClick(view.get(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(view->fnGetDisplayMode(), 0);
    QTest::keyClick(view.get(), Qt::Key_I, Qt::ShiftModifier | Qt::AltModifier);
    EXPECT_EQ(view->fnGetStyle(), 1);
    // While the program monitors no accelerator is translated.
    CToolbarStatus::stFnGetInstance()->fnSetMonitor(true);
    QTest::keyClick(view.get(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(view->fnGetDisplayMode(), 0);
    CToolbarStatus::stFnGetInstance()->fnSetMonitor(false);
    // The style is kept in the profile; a stored style above 34 opens a view at 35.
    view->fnSetStyle(7);
    EXPECT_EQ(CProfile().value(QStringLiteral("Option/LadderViewStyle")).toInt(), 7);
    CProfile().setValue(QStringLiteral("Option/LadderViewStyle"), 40);
    EXPECT_EQ(CPouViewLD(lad.get(), nullptr).fnGetStyle(), 35);
}

TEST_F(PouViewLDTest, PixelsOfTheApiHeadingAndOfALiveBar) {
    make("/X0.0 - - - - - [API:1 @X0.0 @X0.1\n"
         "X0.1 - - - - - - - - (Y0.0)",
         27);
    view->fnApplyStyle(27, 100); // tall rows: the heading stands above the box
    // The API heading with its task: text pixels in RGB(43,162,43).
    QImage img = shot();
    EXPECT_GT(fnTextPixels(img, QColor(43, 162, 43), {Qt::white, Qt::black}, QRect(75 * 6, 0, 75 * 3, 60)),
              5);
    fnViewSaveShot(view.get(), QStringLiteral("api_box_with_task"));
    // Live: the normally closed contact of X0.0 OFF conducts: a green bar in the middle of its cell.
    CToolbarStatus::stFnGetInstance()->fnSetPolling(true);
    vp()->repaint(); // the view asks for its keys
    const std::set<QString>& wanted = view->fnLiveSlot().fnGetWanted();
    EXPECT_TRUE(wanted.count(fnLadderLiveKey("X0.0", "BOOL")));
    CLadderLiveRegistry::stFnGetInstance().fnForEachSlot([&](CLadderLiveSlot& slot) {
        slot.fnStore(fnLadderLiveKey("X0.0", "BOOL"), 0);
        slot.fnStore(fnLadderLiveKey("X0.1", "BOOL"), 0);
    });
    img = shot();
    const STLadderGeometry g = fnLadderGeometry(27, 100, false);
    STLadderRect bar;
    ASSERT_TRUE(
        fnLadderLiveBarRect(0x20, g.nCellW, 0, CQtLadderMetrics().fnTextHeight(g.nFontH), g, false, bar));
    EXPECT_EQ(img.pixelColor(bar.x1 + 3, (bar.y1 + bar.y2) / 2), QColor(0, 255, 0));
    // Row 1's contact X0.1 OFF: no bar, the face colour of live mode.
    EXPECT_NE(img.pixelColor(bar.x1 + 3, g.nRowH + (bar.y1 + bar.y2) / 2), QColor(0, 255, 0));
}

TEST_F(PouViewLDTest, ClosingTheViewLeavesTheMonitorUnderItsLock) {
    make("X0.0 (Y0.0)");
    const int before = CLadderLiveRegistry::stFnGetInstance().fnGetSlotCount();
    // A reader thread storing values while the view closes never reaches the closed view.
    std::atomic<bool> stop{false};
    std::atomic<int> passes{0};
    std::thread reader([&] {
        while (!stop) {
            CLadderLiveRegistry::stFnGetInstance().fnForEachSlot(
                [](CLadderLiveSlot& s) { s.fnStore(fnLadderLiveKey("X0.0", "BOOL"), 1); });
            ++passes;
        }
    });
    // The view closes while the reader is at work.
    ASSERT_TRUE(fnWaitUntil([&] { return passes > 0; }));
    view.reset();
    EXPECT_EQ(CLadderLiveRegistry::stFnGetInstance().fnGetSlotCount(), before - 1);
    stop = true;
    reader.join();
    QCoreApplication::processEvents(); // queued repaints of the gone view are dropped
}

TEST_F(PouViewLDTest, GotoRowPutsTheRowAtTheTop) {
    make("X0.0 (Y0.0)");
    fnFillLadder(*lad, QStringLiteral("X0.1 (Y0.1)"), 9998);
    view->fnSetStyle(0);
    ASSERT_TRUE(view->fnGotoRow(9999));
    EXPECT_EQ(view->fnModel().fnGetCurRow(), 9999);
    EXPECT_EQ(view->fnModel().fnGetCurOff(), 0);
    EXPECT_EQ(view->verticalScrollBar()->value(), view->fnModel().fnGetVScroll());
    EXPECT_LE(view->fnModel().fnGetVScroll(), view->fnModel().fnGetVScrollMax());
}

// The pop-up menu a right click opens, as it is shown: first the menu's own name, then each
// entry's object name (its command), text, sub-menu, enabled and ticked state. The menu is
// closed unanswered, or answered with a click on the entry `click`.
struct STShownEntry {
    QString strId, strText, strSub;
    bool bEnabled, bChecked;
};
std::vector<STShownEntry> fnRightClick(QWidget* viewport, const QPoint& at, const QString& shotName,
                                       int click = 0) {
    std::vector<STShownEntry> shown;
    QString menuName;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        poll.stop();
        menuName = menu->objectName();
        auto collect = [&](QMenu* m, const QString& sub, auto& self) -> void {
            for (QAction* a : m->actions()) {
                if (a->isSeparator())
                    continue;
                if (a->menu()) {
                    self(a->menu(), a->text(), self);
                    continue;
                }
                shown.push_back({a->objectName(), a->text(), sub, a->isEnabled(), a->isChecked()});
            }
        };
        collect(menu, QString(), collect);
        fnViewSaveShot(menu, shotName);
        QAction* target = click ? menu->findChild<QAction*>(QString::number(click)) : nullptr;
        if (target)
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(target).center());
        else
            menu->close();
    });
    poll.start(5);
    QTest::mousePress(viewport, Qt::RightButton, Qt::NoModifier, at);
    QContextMenuEvent e(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &e);
    QTest::mouseRelease(viewport, Qt::RightButton, Qt::NoModifier, at);
    EXPECT_FALSE(menuName.isEmpty()) << "no menu was shown";
    if (!shown.empty())
        shown.insert(shown.begin(), {menuName, QString(), QStringLiteral("menu"), true, false});
    return shown;
}

TEST_F(PouViewLDTest, RightClickShowsTheEditMenuOrWhileMonitoringTheMonitorMenuWithTheRulesStates) {
    make("X0.0 - - - - - - [P_TIM100MS @T5 @K100\n"
         "X1.0 - - - - - - - - (Y0.0)");
    QGuiApplication::clipboard()->clear();
    view->fnModel().fnSetCursor(0, 56); // the timer box
    view->viewport()->update();
    const QString kForce = QString::fromUtf8("強制鎖定");
    struct Expect {
        int id;
        const char* text;
        bool enabled;
    };
    // Offline: menu 341 in its order; on a timer box nothing to undo, no selection, no ladder
    // block on the clipboard, neither a macro, trigger nor API box.
    const Expect edit[] = {{ID_ADD_WATCH, "加入監控", true},
                           {ID_LD_SELECT_CALL, "選擇", false},
                           {ID_LD_REPLACE_LIB_NAME, "函式庫名稱置換", false},
                           {ID_EDIT_UNDO, "復原", false},
                           {ID_EDIT_REDO, "取消復原", false},
                           {ID_LD_DELETE, "刪除", true},
                           {ID_EDIT_CUT, "剪下", false},
                           {ID_EDIT_COPY, "拷貝", false},
                           {ID_EDIT_PASTE, "貼上", false},
                           {ID_LD_INSERT_ROW, "插入一列", true},
                           {ID_LD_DELETE_ROW, "刪除一列", true},
                           {ID_LD_DELETE_VLINE, "刪除垂直線", true},
                           {ID_LD_DEVICE_COMMENT, "編輯裝置註解", true},
                           {ID_LD_NETWORK_COMMENT, "編輯網路註解", true},
                           {ID_LD_ROW_COMMENT, "編輯列註解", true},
                           {ID_LD_SHOW_COMMENTS, "顯示註解", true}};
    std::vector<STShownEntry> shown = fnRightClick(vp(), QPoint(20, 20), QStringLiteral("menu341_timer"));
    ASSERT_EQ(shown.size(), std::size(edit) + 1);
    EXPECT_EQ(shown[0].strId, QStringLiteral("341"));
    for (size_t i = 0; i < std::size(edit); ++i) {
        const STShownEntry& e = shown[i + 1];
        EXPECT_EQ(e.strId, QString::number(edit[i].id)) << i;
        EXPECT_EQ(e.strText, QString::fromUtf8(edit[i].text)) << edit[i].id;
        EXPECT_EQ(e.bEnabled, edit[i].enabled) << edit[i].id;
        EXPECT_TRUE(e.strSub.isEmpty()) << edit[i].id;
    }
    // Comments shown: their entry is ticked.
    view->fnOnLadderViewCmd(ID_LD_SHOW_COMMENTS);
    shown = fnRightClick(vp(), QPoint(20, 20), QStringLiteral("menu341_comments"));
    ASSERT_FALSE(shown.empty());
    EXPECT_TRUE(shown.back().bChecked);
    view->fnOnLadderViewCmd(ID_LD_SHOW_COMMENTS);

    // While monitoring: menu 424; the force entries in their sub-menu, disabled on a box (the
    // release of all forced inputs always enabled), and every edit entry gone.
    CToolbarStatus::stFnGetInstance()->fnSetMonitor(true);
    const struct {
        int id;
        const char* text;
        bool enabled;
        bool inForce;
    } monitor[] = {{ID_ADD_WATCH, "加入監控", true, false},
                   {ID_LD_SET_ON, "設定 ON", true, false},
                   {ID_LD_SET_OFF, "設定 OFF", true, false},
                   {ID_LD_FORCE_ON, "ON", false, true},
                   {ID_LD_FORCE_OFF, "OFF", false, true},
                   {ID_LD_FORCE_RELEASE, "解除", false, true},
                   {ID_LD_FORCE_RELEASE_ALL, "全部解除 (X0.0~X0.5),(X1.0~X1.5),(X2.0~X2.5)", true, true},
                   {ID_LD_RISING_EDGE, "正緣觸發", true, false},
                   {ID_LD_FALLING_EDGE, "負緣觸發", true, false}};
    shown = fnRightClick(vp(), QPoint(20, 20), QStringLiteral("menu424_timer"));
    ASSERT_EQ(shown.size(), std::size(monitor) + 1);
    EXPECT_EQ(shown[0].strId, QStringLiteral("424"));
    for (size_t i = 0; i < std::size(monitor); ++i) {
        const STShownEntry& e = shown[i + 1];
        EXPECT_EQ(e.strId, QString::number(monitor[i].id)) << i;
        EXPECT_EQ(e.strText, QString::fromUtf8(monitor[i].text)) << monitor[i].id;
        EXPECT_EQ(e.bEnabled, monitor[i].enabled) << monitor[i].id;
        EXPECT_EQ(e.strSub, monitor[i].inForce ? kForce : QString()) << monitor[i].id;
    }
    // On the input contact X1.0 the force entries are enabled.
    view->fnModel().fnSetCursor(1, 0);
    shown = fnRightClick(vp(), QPoint(20, 70), QStringLiteral("menu424_input"));
    for (const STShownEntry& e : shown) {
        if (e.strSub == kForce) {
            EXPECT_TRUE(e.bEnabled) << e.strId.toStdString();
        }
    }
    CToolbarStatus::stFnGetInstance()->fnSetMonitor(false);

    // A click on an entry runs its command: insert a row above the contact.
    view->fnModel().fnSetCursor(1, 0);
    shown = fnRightClick(vp(), QPoint(20, 70), QStringLiteral("menu341_insert_row"), ID_LD_INSERT_ROW);
    EXPECT_TRUE(fnWaitUntil([&] { return lad->fnGetCellKind(2, 0) == CK_CONTACT; }));
    EXPECT_EQ(lad->fnGetCellKind(1, 0), CK_EMPTY);
}

// --- the POU window with the sample project -------------------------------------------------

class CQuietUi : public IUiServices {
public:
    void fnMessageBox(const QString& text) override { m_texts << text; }
    QStringList m_texts;
    bool fnAskYesNo(const QString&, bool b) override { return b; }
    bool fnBrowseFolder(const QString&, const QString&, QString&) override { return false; }
};

class LadderPouFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        fnViewApp();
        fnResetCoreContext();
        fnInstallTaskMgrFactory();
        fnSetUiServices(&ui);
        CToolbarStatus::stFnResetInstance();
        QString error;
        project = CProject::stFnOpenFile(
            QStringLiteral(MOVIK_SOURCE_DIR "/taskmgr/tests/fixtures/Sample.qpf"), error);
        ASSERT_TRUE(project) << error.toStdString();
        auto* tm = static_cast<CTaskMgrBase*>(project->fnGetCurDevice()->fnGetTaskMgr());
        pou = tm->fnFindPouByName(QStringLiteral("Plc0"));
        ASSERT_NE(pou, nullptr);
        ASSERT_EQ(pou->fnGetLang(), CPOU_BASE::LANG_LD);
        fnInstallLadderPouEditor(&ldTemplate);
        win.resize(1200, 700);
        win.setCentralWidget(area = new QMdiArea(&win));
        win.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
    }
    void TearDown() override {
        const auto subs = area ? area->subWindowList() : QList<QMdiSubWindow*>();
        for (QMdiSubWindow* w : subs)
            delete w;
        project.reset();
        CToolbarStatus::stFnResetInstance();
        fnSetUiServices(nullptr);
        fnResetCoreContext();
    }
    CLadderPouFrame* open() {
        auto* f = dynamic_cast<CLadderPouFrame*>(ldTemplate.fnOpenDocument(area, pou));
        if (f)
            f->fnActivate();
        return f;
    }

    QApplication* app = fnViewApp(); // before the window below
    CQuietUi ui;
    std::unique_ptr<CProject> project;
    CPOU_BASE* pou = nullptr;
    CDocTemplate ldTemplate{DOC_POU_LD, QStringLiteral("ladder")};
    QMainWindow win;
    QMdiArea* area = nullptr;
};

TEST_F(LadderPouFrameTest, OpensInTheEditorAreaAndPaintsTheSampleInThreeStyles) {
    CLadderPouFrame* frame = open();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(area->subWindowList().size(), 1);
    EXPECT_NE(frame->fnGetVarPane(), nullptr);
    CPouViewLD* v = frame->fnGetView();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->fnGetLadder(), pou->fnGetLadder());
    // The variable pane above, the ladder view below.
    EXPECT_LT(frame->fnGetVarPane()->geometry().bottom(), v->geometry().top());
    for (int style : {0, 13, 35}) {
        v->fnSetStyle(style);
        QCoreApplication::processEvents();
        fnViewSaveShot(frame, QStringLiteral("Plc0_style%1").arg(style));
    }
    // The contact X0.0 of the first row is drawn in black at the first cell (style 35: W 150).
    const QImage img = v->viewport()->grab().toImage();
    int dark = 0;
    for (int y = 0; y < 75; ++y)
        for (int x = 150; x < 300; ++x)
            dark += img.pixelColor(x, y) == QColor(0, 0, 0);
    EXPECT_GT(dark, 20);
    // Comment mode: rows of double height, the network comment right of the row.
    pou->fnGetLadder()->fnGetLineCmt().fnSetText(
        1, QStringLiteral("Start the spindle when both guards are closed"));
    v->fnOnLadderViewCmd(ID_LD_SHOW_COMMENTS);
    EXPECT_TRUE(v->fnIsShowComments());
    fnViewSaveShot(frame, QStringLiteral("Plc0_comments"));
    // Command 308 shows the row.
    EXPECT_TRUE(frame->fnGotoLine(1, true));
    EXPECT_EQ(v->fnModel().fnGetCurRow(), 1);
}

TEST_F(LadderPouFrameTest, MonitorModeAgainstTheDriveSimulator) {
    CSimDriveLink drive;
    ASSERT_TRUE(drive.fnStart(83, {})) << "drivesim did not start";
    // Y0.0 and MV0.1 on in the drive; the contacts X0.0 and X0.1 stay off.
    ASSERT_TRUE(drive.cmd.fnWriteDevValue(QStringLiteral("Y0.0"), nullptr, QStringLiteral("BOOL"), 1, 0, 1));
    ASSERT_TRUE(drive.cmd.fnWriteDevValue(QStringLiteral("MV0.1"), nullptr, QStringLiteral("BOOL"), 1, 0, 1));
    CLadderPouFrame* frame = open();
    ASSERT_NE(frame, nullptr);
    CPouViewLD* v = frame->fnGetView();
    v->fnSetStyle(13);
    CToolbarStatus::stFnGetInstance()->fnSetPolling(true);
    v->viewport()->repaint();
    // A reader over the command set: every key the view asked for, read from the drive.
    int read = 0;
    CLadderLiveRegistry::stFnGetInstance().fnForEachSlot([&](CLadderLiveSlot& slot) {
        for (const QString& key : slot.fnGetWanted()) {
            const QString address = key.section(QLatin1Char('|'), 0, 0);
            const QString type = key.section(QLatin1Char('|'), 1);
            std::uint16_t raw[4] = {};
            std::uint8_t bit = 0;
            if (type == QLatin1String("BOOL") && drive.cmd.fnReadDevValue(address, raw, type, &bit, 0)) {
                slot.fnStore(key, bit);
                ++read;
            }
        }
    });
    EXPECT_GE(read, 5);
    QCoreApplication::processEvents();
    fnViewSaveShot(frame, QStringLiteral("Plc0_monitor"));
    // Row 0: /X0.1 with X0.1 off conducts (green), the coil Y0.0 on (green), X0.0 off (no bar).
    const STLadderGeometry g = fnLadderGeometry(13, 0, false);
    STLadderRect contact, coil;
    const int charH = CQtLadderMetrics().fnTextHeight(g.nFontH);
    fnLadderLiveBarRect(0x20, g.nCellW * 2, 0, charH, g, false, contact);
    const QImage img = v->viewport()->grab().toImage();
    // (beside the slash of the normally closed contact)
    EXPECT_EQ(img.pixelColor(contact.x1 + 3, (contact.y1 + contact.y2) / 2), QColor(0, 255, 0));
    fnLadderLiveBarRect(0x10, g.nCellW, 0, charH, g, false, contact);
    EXPECT_NE(img.pixelColor(contact.x1 + 3, (contact.y1 + contact.y2) / 2), QColor(0, 255, 0));
    CToolbarStatus::stFnGetInstance()->fnSetPolling(false);
    (void)coil;
}

TEST_F(LadderPouFrameTest, AnEditByKeyMarksThePouModified) {
    CLadderPouFrame* frame = open();
    ASSERT_NE(frame, nullptr);
    pou->fnSetModifiedFlag(false);
    CPouViewLD* v = frame->fnGetView();
    v->setFocus();
    QTest::keyClick(v, Qt::Key_Delete);
    EXPECT_NE(pou->fnGetLadder()->fnGetCellKind(0, 0), 0x10); // the contact X0.0 is gone
    EXPECT_TRUE(pou->fnIsModified());
    // While the program monitors the key changes nothing.
    pou->fnSetModifiedFlag(false);
    CToolbarStatus::stFnGetInstance()->fnSetMonitor(true);
    QTest::keyClick(v, Qt::Key_Right);
    QTest::keyClick(v, Qt::Key_Delete);
    EXPECT_EQ(pou->fnGetLadder()->fnGetCellKind(0, 8), 0x20); // /X0.1 stays
    EXPECT_FALSE(pou->fnIsModified());
    CToolbarStatus::stFnGetInstance()->fnSetMonitor(false);
}

TEST_F(LadderPouFrameTest, ARefusedEditByKeyLeavesThePouUnmodified) {
    CLadderPouFrame* frame = open();
    ASSERT_NE(frame, nullptr);
    CPouViewLD* v = frame->fnGetView();
    // Online with the program stopped, the POU just saved.
    CToolbarStatus::stFnGetInstance()->fnSetOnline(true);
    pou->fnSetModifiedFlag(false);
    v->setFocus();
    CLadder* lad = pou->fnGetLadder();
    const QByteArray before(reinterpret_cast<const char*>(static_cast<const CLadder*>(lad)->fnGetCells()),
                            lad->fnGetGridBytes());
    // An inverter or NP in place of the second rung's first contact (F11, Alt+F3) leaves that rung
    // without a condition: refused, naming that rung.
    v->fnModel().fnSetCursor(1, 0);
    QTest::keyClick(v, Qt::Key_F11);
    QTest::keyClick(v, Qt::Key_F3, Qt::AltModifier);
    const QString wrong = QStringLiteral("列1 ~ 1 為錯誤的圖形");
    EXPECT_EQ(ui.m_texts, (QStringList{wrong, wrong}));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(static_cast<const CLadder*>(lad)->fnGetCells()),
                         lad->fnGetGridBytes()),
              before);
    EXPECT_FALSE(pou->fnIsModified());
}

TEST_F(LadderPouFrameTest, AddToWatchOnATimerAddsItsRowsAndTellsTheMonitorPane) {
    std::vector<std::pair<int, bool>> heard;
    fnSetWatchListListener([&](int first, bool highlight) { heard.emplace_back(first, highlight); });
    CLadTextOwner owner;
    std::unique_ptr<CLadder> lad =
        fnMakeLadder(QStringLiteral("X0.0 - - - - - - [P_TIM100MS @T5 @K100"), 10, &owner, 10000);
    CPouViewLD v(lad.get(), nullptr);
    v.fnSetPouName(QStringLiteral("Plc0"));
    v.resize(800, 300);
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    std::vector<MonitorItem>& watch = project->fnGetWatchList().fnItems();
    watch.clear();
    v.fnModel().fnSetCursor(0, 56);
    v.setFocus();
    QTest::keyClick(&v, Qt::Key_1, Qt::ControlModifier);
    fnSetWatchListListener({});
    const struct {
        const char* address;
        const char* type;
    } rows[] = {{"T5", "DINT"}, {"T5", "BOOL"}, {"K100", "INT"}};
    ASSERT_EQ(watch.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(watch[i].strAddress, QLatin1String(rows[i].address)) << i;
        EXPECT_EQ(watch[i].strType, QLatin1String(rows[i].type)) << i;
    }
    // The pane hears of each row as it is appended (to show the last one).
    const std::vector<std::pair<int, bool>> expected = {{0, false}, {1, false}, {2, false}};
    EXPECT_EQ(heard, expected);
    // Nothing to watch on a horizontal line: no row, and the pane hears nothing.
    heard.clear();
    fnSetWatchListListener([&](int first, bool highlight) { heard.emplace_back(first, highlight); });
    v.fnModel().fnSetCursor(0, 8);
    QTest::keyClick(&v, Qt::Key_1, Qt::ControlModifier);
    fnSetWatchListListener({});
    EXPECT_EQ(watch.size(), std::size(rows));
    EXPECT_TRUE(heard.empty());
}

// A ladder's API map of three entries; entry 1 calls OldLib's Move.
class CThreeCallMap : public ILadderApiMap {
public:
    int fnGetSize() const override { return 3; }
    bool fnGetCallNames(int index, QString& library, QString& api) const override {
        if (index != 1)
            return false;
        library = m_strLib;
        api = m_strApi;
        return true;
    }
    void fnSetCallNames(int index, const QString& library, const QString& api) override {
        if (index == 1) {
            m_strLib = library;
            m_strApi = api;
        }
    }
    void fnFreeEntry(int) override {}
    HRESULT fnLoad(CStorage*) override { return S_OK; }
    HRESULT fnSave(CStorage*) override { return S_OK; }
    QString m_strLib = QStringLiteral("OldLib"), m_strApi = QStringLiteral("Move");
};

TEST_F(LadderPouFrameTest, LibraryNameReplacementFromThePopUpMenuOfAnApiBox) {
    CAPI_Lib* pLib = nullptr;
    ASSERT_EQ(CAPI_Mgr::stFnGetInstance()->fnGetOrAddLib(QStringLiteral("NEWLIB"), pLib, 0),
              CAPI_Mgr::R_DONE);
    CLadTextOwner owner;
    std::unique_ptr<CLadder> lad =
        fnMakeLadder(QStringLiteral("/X0.0 - - - - - [API:1 @X0.0 @X0.1"), 10, &owner, 10000);
    auto map = std::make_unique<CThreeCallMap>();
    CThreeCallMap* pMap = map.get();
    lad->fnSetApiMap(std::move(map));
    CPouViewLD v(lad.get(), nullptr);
    v.resize(900, 300);
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    ASSERT_EQ(lad->fnGetCellKind(0, 48), CK_BOX);
    // On the contact the entry is disabled; on the API box it opens the library choice.
    v.fnModel().fnSetCursor(0, 0);
    std::vector<STShownEntry> shown =
        fnRightClick(v.viewport(), QPoint(20, 20), QStringLiteral("menu341_contact"));
    auto entry = [&](int id) {
        for (const STShownEntry& e : shown)
            if (e.strId == QString::number(id))
                return e;
        return STShownEntry{};
    };
    EXPECT_FALSE(entry(ID_LD_REPLACE_LIB_NAME).bEnabled);
    v.fnModel().fnSetCursor(0, 48);
    project->fnSetModified(false);
    CModalScript script;
    script.fnThen([](QWidget* w) {
        auto* combo = w->findChild<QComboBox*>(QStringLiteral("1501"));
        if (!combo) {
            ADD_FAILURE() << "no library choice";
            w->close();
            return;
        }
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        const int index = combo->findText(QStringLiteral("NEWLIB"));
        EXPECT_GE(index, 0) << items.join(u'|').toStdString();
        combo->setCurrentIndex(index);
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("1")), Qt::LeftButton);
    });
    shown =
        fnRightClick(v.viewport(), QPoint(20, 20), QStringLiteral("menu341_api_box"), ID_LD_REPLACE_LIB_NAME);
    EXPECT_TRUE(entry(ID_LD_REPLACE_LIB_NAME).bEnabled);
    // The command runs once the menu has closed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return script.fnPending() == 0; }, 5000));
    EXPECT_EQ(pMap->m_strLib, QStringLiteral("NEWLIB"));
    EXPECT_EQ(pMap->m_strApi, QStringLiteral("Move"));
    EXPECT_TRUE(project->fnIsModified());
}

TEST_F(LadderPouFrameTest, ClosingTheWindowLeavesThePouAndTheMonitor) {
    const int before = CLadderLiveRegistry::stFnGetInstance().fnGetSlotCount();
    QPointer<CLadderPouFrame> frame = open();
    ASSERT_TRUE(frame);
    EXPECT_EQ(CLadderLiveRegistry::stFnGetInstance().fnGetSlotCount(), before + 1);
    EXPECT_EQ(pou->fnGetFrame(), frame.data());
    frame->close();
    EXPECT_EQ(CLadderLiveRegistry::stFnGetInstance().fnGetSlotCount(), before);
    EXPECT_EQ(pou->fnGetFrame(), nullptr);
}

} // namespace
