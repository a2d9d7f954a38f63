// The motion network's rescan and re-save from the project tree in the whole application against
// the drive simulator: the scan runs behind the progress dialog, whose Cancel stops it between two
// stations and leaves the station node saying so.
#include "app/DocTemplate.h"
#include "app/FrameCommands.h"
#include "editors/text/frame/PouFrame.h"
#include "explorer/DockProject.h"
#include "foundation/UiServices.h"
#include "link/TwxNetMgr.h"

#include "app/tests/FrameTestSupport.h"

#include <QDockWidget>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

namespace {

using stNode = CProjectTreeModel::stNode;

// Holds the scan after one station until the test lets it go on.
class CStationGate {
public:
    void fnArrive(int slot) {
        std::unique_lock lock(m_mutex);
        m_seen << slot;
        if (slot != m_nHoldAt)
            return;
        m_bHeld = true;
        m_cv.wait(lock, [this] { return m_bReleased; });
    }
    bool fnHeld() {
        std::lock_guard lock(m_mutex);
        return m_bHeld;
    }
    void fnRelease() {
        {
            std::lock_guard lock(m_mutex);
            m_bReleased = true;
        }
        m_cv.notify_all();
    }
    QList<int> fnSeen() {
        std::lock_guard lock(m_mutex);
        return m_seen;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    const int m_nHoldAt = 0;
    bool m_bHeld = false;
    bool m_bReleased = false;
    QList<int> m_seen;
};

class TwxNetPaneTest : public FrameTest {
protected:
    void TearDown() override {
        CTWXNET_MGR::stFnGetInstance().fnSetSlotReadObserver({});
        m_pPane = nullptr;
        FrameTest::TearDown();
    }
    CDockProject& fnStartWithPane() {
        m_app = std::make_unique<CMovikApp>();
        fnInstallTextPouEditors(m_app->fnGetDocTemplate(DOC_POU_IL), m_app->fnGetDocTemplate(DOC_POU_ST));
        EXPECT_TRUE(m_app->InitInstance({}, {false, true}));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&fnFrame()));
        m_pPane = fnInstallProjectPane(*m_app);
        fnFrame().fnGetPane(CMainFrame::PANE_PROJECT)->show();
        return *m_pPane;
    }
    void fnMenuCommand(stNode* pNode, int id) {
        ASSERT_NE(pNode, nullptr);
        m_pPane->fnSelectNode(pNode);
        std::unique_ptr<QMenu> menu(m_pPane->fnMakeContextMenu(pNode, m_pPane));
        ASSERT_NE(menu, nullptr);
        QAction* action = menu->findChild<QAction*>(QString::number(id));
        ASSERT_NE(action, nullptr) << id;
        ASSERT_TRUE(action->isEnabled()) << id;
        action->trigger();
    }
    // The slots whose registers the simulator was asked for, in order.
    QStringList fnSlotReads() const {
        QStringList reads;
        for (const QString& r : m_sim.fnLog(QStringLiteral("REQ")))
            for (int slot = 0; slot < 6; ++slot)
                if (r.startsWith(QStringLiteral("0103%1").arg(0x0342 + 2 * slot, 4, 16, QLatin1Char('0')).toUpper()))
                    reads << QString::number(slot);
        return reads;
    }
    // The values written into P3-32's station-request bits (4 to 7).
    QList<int> fnNetRequests() const {
        QList<int> requests;
        for (const QString& r : m_sim.fnLog(QStringLiteral("REQ")))
            if (r.startsWith(QStringLiteral("01100340")))
                requests << ((r.mid(14, 4).toInt(nullptr, 16) >> 4) & 0xF);
        return requests;
    }
    CDockProject* m_pPane = nullptr;
};

} // namespace

TEST_F(TwxNetPaneTest, CancelOnTheProgressDialogStopsTheScanBetweenStations) {
    // The network runs: slot 0 holds and finds a K-T Slave; slot 1 holds one but finds a
    // VRK-TWX-XQ32AB, which a re-save would take over.
    ASSERT_TRUE(fnStartSim({"--reg", "0x0340=1", "--reg", "0x0342=7", "--reg", "0x0343=7", "--reg", "0x0344=2",
                            "--reg", "0x0345=7"}));
    CDockProject& pane = fnStartWithPane();
    CProjectTreeModel& model = pane.fnGetModel();
    fnNewProject();
    fnCommand(ID_ONLINE);
    ASSERT_TRUE(fnOnline());
    ASSERT_NE(model.m_hSlaveRoot, nullptr);
    IUiServices* ui = fnGetUiServices();
    const QString master = ui->fnLoadString(458);
    const QString cancelled = ui->fnLoadString(34090);
    ASSERT_FALSE(cancelled.isEmpty());
    CTWXNET_MGR& net = CTWXNET_MGR::stFnGetInstance();

    // A whole rescan: the master with its two stations.
    fnMenuCommand(model.m_hSlaveRoot, 33633);
    EXPECT_EQ(model.m_hSlaveRoot->caption, master);
    ASSERT_EQ(model.m_hSlaveRoot->children.size(), 2u);
    EXPECT_EQ(model.m_hSlaveRoot->children[0]->caption, QStringLiteral("[1]K-T Slave"));
    EXPECT_EQ(model.m_hSlaveRoot->children[1]->caption, QStringLiteral("[2]K-T Slave(New Device:VRK-TWX-XQ32AB)"));

    // The rescan and the re-save, each cancelled while the first station has just been read.
    for (const int command : {33633, 33639}) {
        SCOPED_TRACE(command);
        CStationGate gate;
        net.fnSetSlotReadObserver([&gate](int slot) { gate.fnArrive(slot); });
        const qsizetype readsBefore = fnSlotReads().size();
        const qsizetype requestsBefore = fnNetRequests().size();
        bool bClicked = false;
        bool bStayedAfterClick = false;
        QTimer press;
        QObject::connect(&press, &QTimer::timeout, &press, [&] {
            auto* dialog = fnFrame().findChild<QProgressDialog*>(QStringLiteral("driveWorkProgress"));
            if (!dialog || !dialog->isVisible() || !gate.fnHeld())
                return;
            press.stop();
            auto* cancel = dialog->findChild<QPushButton*>(QStringLiteral("driveWorkCancel"));
            if (!cancel)
                return gate.fnRelease();
            fnSaveFrameShot(&fnFrame(), QStringLiteral("twxnet-scan-progress"));
            QTest::mouseClick(cancel, Qt::LeftButton);
            bClicked = true;
            // The dialog waits for the scan to reach its next stop.
            bStayedAfterClick = dialog->isVisible() && !cancel->isEnabled();
            gate.fnRelease();
        });
        press.start(5);
        fnMenuCommand(model.m_hSlaveRoot, command);
        ASSERT_TRUE(bClicked) << "the scan's progress dialog had no Cancel button";
        EXPECT_TRUE(bStayedAfterClick);
        EXPECT_EQ(fnFrame().findChild<QProgressDialog*>(QStringLiteral("driveWorkProgress")), nullptr);
        // It stopped before the second station, did no re-save, and says it was cancelled.
        EXPECT_EQ(gate.fnSeen(), QList<int>{0});
        EXPECT_EQ(fnSlotReads().mid(readsBefore), QStringList{"0"});
        EXPECT_EQ(fnNetRequests().mid(requestsBefore), QList<int>{1}) << "only the rescan request";
        EXPECT_FALSE(net.m_bChangePending);
        EXPECT_EQ(model.m_hSlaveRoot->caption, cancelled);
        EXPECT_TRUE(model.m_hSlaveRoot->children.empty());
        fnSaveFrameShot(&fnFrame(), QStringLiteral("twxnet-scan-cancelled"));
        net.fnSetSlotReadObserver({});
    }

    // The next rescan that runs to its end shows the network again.
    fnMenuCommand(model.m_hSlaveRoot, 33633);
    EXPECT_EQ(model.m_hSlaveRoot->caption, master);
    EXPECT_EQ(model.m_hSlaveRoot->children.size(), 2u);
}
