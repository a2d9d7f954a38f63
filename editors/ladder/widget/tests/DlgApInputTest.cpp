// The application instruction dialog on the sample project's ladder: opened by the view's key,
// answered with real clicks and keys; OK sends the line to the ladder view active in the editor
// area and places the element at that view's cursor.

#include "editors/ladder/widget/DlgApInput.h"
#include "editors/ladder/widget/DlgLdCmd.h"
#include "editors/ladder/widget/LadderDialogs.h"
#include "editors/ladder/widget/LadderPouFrame.h"
#include "editors/ladder/widget/PouViewLD.h"
#include "editors/ladder/widget/tests/LadderDialogTestKit.h"

#include "ui/DocTemplate.h"
#include "app/tests/ModalScript.h"
#include "app/tests/TestApp.h"
#include "editors/ladder/LadderAssist.h"
#include "foundation/CoreContext.h"
#include "foundation/ToolbarStatus.h"
#include "foundation/tests/RecordingUi.h"
#include "foundation/tests/WaitFor.h"
#include "ladc/tests/LadText.h"
#include "pou/PouBase.h"
#include "project/DeviceBase.h"
#include "project/Project.h"
#include "taskmgr/TaskMgr.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Types an operand, the completion list closed afterwards.
void fnType(QWidget* dlg, const char* name, const QString& text) {
    auto* combo = fnLdChild<QComboBox>(dlg, name);
    if (!combo)
        return;
    QTest::keyClicks(combo->lineEdit(), text);
    if (QCompleter* c = combo->completer())
        c->popup()->hide();
    EXPECT_EQ(combo->currentText(), text);
}

class DlgApInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        fnTestApp();
        fnResetCoreContext();
        fnInstallTaskMgrFactory();
        fnSetUiServices(&ui);
        CToolbarStatus::stFnResetInstance();
        QString error;
        project = CProject::stFnOpenFile(
            QStringLiteral(MOVIK_SOURCE_DIR "/taskmgr/tests/fixtures/Sample.qpf"), error);
        ASSERT_TRUE(project) << error.toStdString();
        device = project->fnGetCurDevice();
        auto* tm = static_cast<CTaskMgrBase*>(device->fnGetTaskMgr());
        pou = tm->fnFindPouByName(QStringLiteral("Plc0"));
        ASSERT_NE(pou, nullptr);
        fnInstallLadderPouEditor(&ldTemplate);
        fnInstallLadderDialogs();
        win.resize(1200, 700);
        win.setCentralWidget(area = new QMdiArea(&win));
        win.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
        frame = dynamic_cast<CLadderPouFrame*>(ldTemplate.fnOpenDocument(area, pou));
        ASSERT_NE(frame, nullptr);
        frame->fnActivate();
        view = frame->fnGetView();
        lad = pou->fnGetLadder();
        row = lad->fnGetLastUsedRow() + 2;
    }
    void TearDown() override {
        fnSetLadderViewDialogs(nullptr);
        for (QMdiSubWindow* w : area ? area->subWindowList() : QList<QMdiSubWindow*>())
            delete w;
        second.reset();
        project.reset();
        CToolbarStatus::stFnResetInstance();
        fnSetUiServices(nullptr);
        fnResetCoreContext();
    }
    // The text of the box whose head stands in the row, as the ladder shows it; empty without one.
    static QString boxText(CLadder* l, int r) {
        for (int x = 0; x < l->fnGetRowWidth(); x += 8)
            if (l->fnGetCellKind(r, x) == 0x40)
                return l->fnGetOutputCmdText(r, x).simplified();
        return QString();
    }
    // Opens the dialog with the view's key for the command; the script answers it.
    void openWithKey(CModalScript& script) {
        view->setFocus();
        QTest::keyClick(view, Qt::Key_F6);
        EXPECT_TRUE(fnWaitUntil([&] { return script.fnPending() == 0; }));
        EXPECT_TRUE(script.m_unexpected.isEmpty()) << script.m_unexpected.join(u'|').toStdString();
    }

    QApplication* app = fnTestApp();
    CRecordingUi ui;
    std::unique_ptr<CProject> project;
    CDeviceBase* device = nullptr;
    CPOU_BASE* pou = nullptr;
    std::unique_ptr<CPOU_BASE> second;
    CDocTemplate ldTemplate{DOC_POU_LD, QStringLiteral("ladder")};
    QMainWindow win;
    QMdiArea* area = nullptr;
    CLadderPouFrame* frame = nullptr;
    CPouViewLD* view = nullptr;
    CLadder* lad = nullptr;
    int row = 0;
};

TEST_F(DlgApInputTest, TheViewsKeyOpensItAndATimerLandsAtTheCursor) {
    fnFillLadder(*lad, QStringLiteral("X0.7"), row);
    view->fnModel().fnSetCursor(row, 8);
    CModalScript script;
    script.fnThen([this](QWidget* w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("353"));
        EXPECT_EQ(w->windowTitle(), QStringLiteral("應用指令"));
        auto* list = fnLdChild<QComboBox>(w, "1150");
        EXPECT_EQ(list->currentText(), QStringLiteral("SET"));
        EXPECT_FALSE(list->isEditable());
        // SET: one operand, prompted with its areas.
        EXPECT_EQ(fnLdChild<QLabel>(w, "1151")->text(), QStringLiteral("DV/MH/MV/Y"));
        EXPECT_FALSE(fnLdChild<QComboBox>(w, "1154")->isVisible());
        EXPECT_FALSE(fnLdChild<QLabel>(w, "1153")->isVisible());
        // Down to TIM100MS, the sixth entry.
        list->setFocus();
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(list, Qt::Key_Down);
        EXPECT_EQ(list->currentText(), QStringLiteral("TIM100MS"));
        EXPECT_EQ(fnLdChild<QLabel>(w, "1151")->text(), fnLdAssistHint(5, device).strPrompt1);
        EXPECT_TRUE(fnLdChild<QLabel>(w, "1151")->text().startsWith(QStringLiteral("T0~T")));
        EXPECT_EQ(fnLdChild<QLabel>(w, "1153")->text(), QStringLiteral("Value(0~32767):"));
        EXPECT_TRUE(fnLdChild<QComboBox>(w, "1154")->isVisible());
        // The operand lists are the fitting variables of the POU, then of the device.
        QStringList l1, l2;
        fnLdAssistLists(5, pou, l1, l2);
        QStringList shown;
        for (int i = 0; i < fnLdChild<QComboBox>(w, "1152")->count(); ++i)
            shown << fnLdChild<QComboBox>(w, "1152")->itemText(i);
        EXPECT_EQ(shown, l1);
        fnType(w, "1152", QStringLiteral("T3"));
        fnType(w, "1154", QStringLiteral("K25"));
        fnLdShot(w, QStringLiteral("application_instruction"));
        fnLdClick(w, "1");
    });
    openWithKey(script);
    EXPECT_EQ(boxText(lad, row), QStringLiteral("TIM100 T3 K25")) << ui.m_messages.join(u'|').toStdString();
    EXPECT_TRUE(ui.m_messages.isEmpty()) << ui.m_messages.join(u'|').toStdString();
    EXPECT_EQ(win.focusWidget(), view);
    fnLdShot(view, QStringLiteral("after_application_instruction"));
}

TEST_F(DlgApInputTest, OperandsGoToTheCommandEntryAsTyped) {
    fnFillLadder(*lad, QStringLiteral("X0.7"), row);
    view->fnModel().fnSetCursor(row, 8);
    CModalScript script;
    QPointer<QWidget> dialog;
    script.fnThen([&](QWidget* w) {
        dialog = w;
        // SET with nothing typed; Enter in the operand field reaches OK.
        QTest::keyClick(fnLdChild<QComboBox>(w, "1152")->lineEdit(), Qt::Key_Return);
    });
    openWithKey(script);
    // The dialog closed after handing the entry the mnemonic and a blank; checking the operand
    // is the entry's business.
    EXPECT_TRUE(!dialog || !dialog->isVisible());
    ASSERT_NE(view->fnCommandEntry(), nullptr);
    EXPECT_EQ(view->fnCommandEntry()->fnEdit()->text(), QStringLiteral("P_SET "));
    EXPECT_FALSE(view->fnCommandEntry()->isVisible());
}

TEST_F(DlgApInputTest, OkGoesToTheActiveLadderViewAndWaitsForOne) {
    fnFillLadder(*lad, QStringLiteral("X0.7"), row);
    view->fnModel().fnSetCursor(row, 8);
    // A second ladder window and a window that is not a ladder's.
    second = std::make_unique<CPOU_BASE>(device, CPOU_BASE::KIND_PROGRAM, QStringLiteral("Second"), device,
                                         CPOU_BASE::LANG_LD, CPOU_BASE::LANG_LD, false, nullptr);
    auto* otherFrame = dynamic_cast<CLadderPouFrame*>(ldTemplate.fnOpenDocument(area, second.get()));
    ASSERT_NE(otherFrame, nullptr);
    CLadder* otherLad = second->fnGetLadder();
    fnFillLadder(*otherLad, QStringLiteral("X0.4"), 0);
    otherFrame->fnGetView()->fnModel().fnSetCursor(0, 8);
    QMdiSubWindow* plain = area->addSubWindow(new QLabel(QStringLiteral("not a ladder")));
    plain->show();
    frame->fnActivate();
    area->setActiveSubWindow(frame);

    CModalScript script;
    script.fnThen([&](QWidget* w) {
        auto* list = fnLdChild<QComboBox>(w, "1150");
        list->setFocus();
        for (int i = 0; i < 9; ++i)
            QTest::keyClick(list, Qt::Key_Down);
        EXPECT_EQ(list->currentText(), QStringLiteral("CLK"));
        EXPECT_TRUE(fnLdChild<QLabel>(w, "1151")->text().startsWith(QStringLiteral("CD0~CD")));
        fnType(w, "1152", QStringLiteral("CD2"));
        fnType(w, "1154", QStringLiteral("K5"));
        // No ladder window active: OK stays, sending nothing.
        area->setActiveSubWindow(plain);
        fnLdClick(w, "1");
        EXPECT_TRUE(w->isVisible());
        // Nor while the program monitors.
        area->setActiveSubWindow(otherFrame);
        CToolbarStatus::stFnGetInstance()->fnSetMonitor(true);
        fnLdClick(w, "1");
        EXPECT_TRUE(w->isVisible());
        CToolbarStatus::stFnGetInstance()->fnSetMonitor(false);
        // The active ladder window takes it, not the one the dialog was opened from.
        fnLdClick(w, "1");
    });
    openWithKey(script);
    EXPECT_EQ(boxText(otherLad, 0), QStringLiteral("CLK CD2 K5")) << ui.m_messages.join(u'|').toStdString();
    EXPECT_EQ(boxText(lad, row), QString());
}

} // namespace
