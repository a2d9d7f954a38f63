// The frame's project commands that reach dialogs and the current device: the project password,
// the project-wide search of the output pane, the drive's station on the motion network.
#include "app/DlgSetTWXNET.h"
#include "app/MainFrame.h"
#include "app/OutputPane.h"
#include "ui/core/LangMgr.h"
#include "link/DriveCmdSet.h"
#include "pou/PouBase.h"
#include "project/Project.h"
#include "taskmgr/TaskMgr.h"

#include "FrameTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

// Types a password into the edit of that name, as a user does.
void fnType(QWidget* dialog, const char* edit, const QString& text) {
    auto* e = dialog->findChild<QLineEdit*>(QLatin1String(edit));
    ASSERT_NE(e, nullptr) << edit;
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, text);
}

void fnClickOk(QWidget* dialog) {
    QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

QStringList fnLines(const COutputList& list) {
    QStringList lines;
    for (int i = 0; i < list.fnGetCount(); ++i)
        lines << list.fnGetLine(i);
    return lines;
}

} // namespace

TEST_F(FrameTest, ProjectPasswordIsSetAndChangedFromTheMenu) {
    CMainFrame& frame = fnStart();
    frame.fnUpdateCommands();
    EXPECT_FALSE(fnAction(ID_PROJECT_PASSWORD)->isEnabled()) << "no project";
    // The command is on the File menu.
    bool bOnFileMenu = false;
    for (QAction* menu : frame.menuBar()->actions())
        if (menu->menu() && menu->menu()->actions().contains(fnAction(ID_PROJECT_PASSWORD)))
            bOnFileMenu = menu->text() == QStringLiteral("&File");
    EXPECT_TRUE(bOnFileMenu);

    fnNewProject();
    CProject* p = m_app->fnGetProject();
    p->fnSetModified(false);
    // No password yet: the setting dialog at once.
    CModalScript script;
    script.fnThen([](QWidget* w) {
        fnType(w, "password", QStringLiteral("abcd1"));
        fnType(w, "confirm", QStringLiteral("abcd1"));
        // A new project allows three tries; two more.
        auto* count = w->findChild<QComboBox*>(QStringLiteral("limitCount"));
        EXPECT_TRUE(w->findChild<QCheckBox*>(QStringLiteral("limit"))->isChecked());
        EXPECT_EQ(count->currentText(), QStringLiteral("3"));
        count->setFocus();
        QTest::keyClick(count, Qt::Key_Down);
        QTest::keyClick(count, Qt::Key_Down);
        fnClickOk(w);
    });
    fnCommand(ID_PROJECT_PASSWORD);
    EXPECT_EQ(script.fnPending(), 0);
    EXPECT_TRUE(p->fnCheckPassword(QStringLiteral("abcd1")));
    EXPECT_FALSE(p->fnCheckPassword(QStringLiteral("abcd")));
    EXPECT_EQ(p->fnGetPasswordRetryLimit(), 5);
    EXPECT_TRUE(p->fnIsModified());
    EXPECT_TRUE(p->fnNeedsCompile());

    // With a password: the old one first. A wrong entry is refused and asked again; Cancel ends
    // the command without the setting dialog.
    bool bStillAsking = false;
    script
        .fnThen([&](QWidget* w) {
            fnType(w, "password", QStringLiteral("abcd"));
            // The refusal is a dialog of its own: the keys go in after this step has ended.
            QTimer::singleShot(0, w, [&, w] {
                QTest::keyClick(w->findChild<QLineEdit*>(QStringLiteral("password")), Qt::Key_Return);
                bStillAsking = w->isVisible();
                QTest::mouseClick(w->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel),
                                  Qt::LeftButton);
            });
        })
        .fnAnswer(QMessageBox::Ok);
    fnCommand(ID_PROJECT_PASSWORD);
    EXPECT_EQ(script.fnPending(), 0);
    EXPECT_EQ(script.m_messages, QStringList{fnLoadString(243)});
    EXPECT_TRUE(bStillAsking);
    EXPECT_TRUE(script.m_unexpected.isEmpty()) << script.m_unexpected.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(p->fnCheckPassword(QStringLiteral("abcd1")));

    // The right old password, then the new one removes the protection.
    script
        .fnThen([](QWidget* w) {
            fnType(w, "password", QStringLiteral("abcd1"));
            fnClickOk(w);
        })
        .fnThen([](QWidget* w) {
            fnType(w, "password", QString());
            fnType(w, "confirm", QString());
            fnClickOk(w);
        });
    fnCommand(ID_PROJECT_PASSWORD);
    EXPECT_EQ(script.fnPending(), 0);
    EXPECT_TRUE(p->fnGetPassword().isEmpty());
    EXPECT_TRUE(script.m_unexpected.isEmpty()) << script.m_unexpected.join(QLatin1Char('|')).toStdString();
}

TEST_F(FrameTest, SearchPageListsThePlacesOfTheCurrentDevice) {
    CMainFrame& frame = fnStart();
    COutputSearch* search = frame.fnGetDockOutput()->fnGetSearch();
    // Without a project the search lists nothing.
    fnCommand(ID_SEARCH);
    QTest::keyClicks(search->fnGetEdit(), QStringLiteral("x"));
    QTest::keyClick(search->fnGetEdit(), Qt::Key_Return);
    EXPECT_EQ(search->fnGetList()->fnGetCount(), 0);

    fnNewProject();
    auto* tm = dynamic_cast<CTaskMgrBase*>(fnDevice()->fnGetTaskMgr());
    ASSERT_NE(tm, nullptr);
    CPOU_BASE* main = tm->fnNewPou(CPOU_BASE::KIND_PROGRAM, QStringLiteral("MAIN"), CPOU_BASE::LANG_MSM,
                                   CPOU_BASE::LANG_MSM, false, nullptr, nullptr);
    CPOU_BASE* fun = tm->fnNewPou(CPOU_BASE::KIND_MACRO, QStringLiteral("HELPER"), CPOU_BASE::LANG_MSM,
                                  CPOU_BASE::LANG_MSM, false, nullptr, nullptr);
    ASSERT_TRUE(main && fun);
    main->fnSetMsmText({QStringLiteral("Loop: LACCW DV10"), QStringLiteral(" JMP $Loop")});
    fun->fnSetMsmText({QStringLiteral(" laccw DV12 ; speed")});

    // Ctrl+F (the search command) brings the page with its edit focused; Enter searches.
    search->fnGetEdit()->clear();
    fnCommand(ID_SEARCH);
    auto* tabs = frame.fnGetDockOutput()->fnGetTabs();
    EXPECT_EQ(tabs->currentIndex(), CDockOutput::TAB_SEARCH);
    QTest::keyClicks(search->fnGetEdit(), QStringLiteral("laccw"));
    QTest::keyClick(search->fnGetEdit(), Qt::Key_Return);
    EXPECT_EQ(fnLines(*search->fnGetList()),
              QStringList({QStringLiteral("[MAIN(0) Inst] Loop: LACCW DV10"),
                           QStringLiteral("[HELPER(0) Inst]  laccw DV12 ; speed")}));
    ASSERT_NE(search->fnGetList()->fnGetItem(1), nullptr);
    EXPECT_EQ(search->fnGetList()->fnGetItem(1)->pPou, fun);
    // The build list is not where the places go.
    EXPECT_TRUE(fnLines(*frame.fnGetOutputList()).filter(QStringLiteral("Inst]")).isEmpty());

    // A new text replaces the old places.
    search->fnGetEdit()->selectAll();
    QTest::keyClicks(search->fnGetEdit(), QStringLiteral("speed"));
    QTest::keyClick(search->fnGetEdit(), Qt::Key_Return);
    EXPECT_EQ(fnLines(*search->fnGetList()),
              QStringList{QStringLiteral("[HELPER(0) Comment]  laccw DV12 ; speed")});
    fnSaveFrameShot(&frame, QStringLiteral("search-page"));
}

TEST_F(FrameTest, MotionNetworkStationIsWrittenIntoTheDrive) {
    ASSERT_TRUE(fnStartSim());
    CMainFrame& frame = fnStart();
    fnNewProject();
    frame.fnUpdateCommands();
    EXPECT_FALSE(fnAction(ID_TWXNET_STATION)->isEnabled()) << "offline: there is no drive to write to";
    fnCommand(ID_ONLINE);
    ASSERT_TRUE(fnOnline());

    // Slave 3: three steps down the list, then OK; the drive holds it and so does the device.
    CModalScript script;
    int entries = 0;
    script
        .fnThen([&](QWidget* w) {
            auto* role = w->findChild<QComboBox*>(QString::number(CDlgSetTWXNET::IDC_ROLE));
            ASSERT_NE(role, nullptr);
            entries = role->count();
            role->setFocus();
            for (int i = 0; i < 3; ++i)
                QTest::keyClick(role, Qt::Key_Down);
            fnClickOk(w);
        })
        .fnAnswer(QMessageBox::Ok);
    fnCommand(ID_TWXNET_STATION);
    EXPECT_EQ(script.fnPending(), 0);
    EXPECT_EQ(entries, 13);
    EXPECT_EQ(script.m_messages, QStringList{fnLoadString(459)});
    EXPECT_EQ(fnDevice()->fnGetExtPtr(), 3);
    EXPECT_EQ(fnDevice()->fnGetCmdSet()->fnReadTwxNetStation(), 3);

    // Closed without OK: nothing is written and the drive needs no restart, so no note.
    script.fnThen([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    fnCommand(ID_TWXNET_STATION);
    EXPECT_EQ(script.fnPending(), 0);
    EXPECT_EQ(script.m_messages.size(), 1);
    EXPECT_TRUE(script.m_unexpected.isEmpty());
    EXPECT_EQ(fnDevice()->fnGetCmdSet()->fnReadTwxNetStation(), 3);

    // A drive that does not answer: the failure is said, not the restart note.
    m_sim.fnStop();
    script
        .fnThen([](QWidget* w) {
            auto* role = w->findChild<QComboBox*>(QString::number(CDlgSetTWXNET::IDC_ROLE));
            role->setFocus();
            QTest::keyClick(role, Qt::Key_Down);
            fnClickOk(w);
        })
        .fnAnswer(QMessageBox::Ok);
    fnCommand(ID_TWXNET_STATION);
    EXPECT_EQ(script.fnPending(), 0);
    ASSERT_EQ(script.m_messages.size(), 2);
    EXPECT_NE(script.m_messages.last(), fnLoadString(459));
    EXPECT_EQ(fnDevice()->fnGetExtPtr(), 3);
}
