// The ladder view's writes into the drive inside the whole application: the window answers while
// the drive takes them.

#include "editors/ladder/widget/PouViewLD.h"

#include "app/tests/FrameTestSupport.h"
#include "app/tests/LoopGaps.h"
#include "editors/ladder/LadderCommandIds.h"
#include "ladc/tests/LadText.h"
#include "link/DriveCmdSet.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// A contact's bit toggled by a double click while online, and the monitor menu's "set ON", wait for
// the drive off the window's thread: a drive slow to take the write leaves the window answering
// with the busy cursor, a second double click meanwhile writes nothing, and the drive holds the bit
// once it has answered.
TEST_F(FrameTest, TheLadderViewsWritesKeepTheWindowAnsweringWhileTheDriveIsSlow) {
    const struct {
        const char* name;
        // The monitor menu's command; 0: the double click.
        int command;
    } cases[] = {{"a contact toggled", 0}, {"set ON", ID_LD_SET_ON}};
    // X0.3 := 1.
    const QString write = QStringLiteral("F5050400000008");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_app.reset();
        m_sim.fnStop();
        ASSERT_TRUE(fnStartSim({QStringLiteral("--fault"), QStringLiteral("slow:1700"),
                                QStringLiteral("--fault-match"), write}));
        fnStart();
        fnNewProject();
        fnCommand(ID_ONLINE);
        ASSERT_TRUE(fnOnline());
        CLadTextOwner owner;
        std::unique_ptr<CLadder> lad =
            fnMakeLadder(QStringLiteral("X0.3 - - - - - - - - (Y0.0)"), 10, &owner, 400);
        auto view = std::make_unique<CPouViewLD>(lad.get(), nullptr);
        view->fnSetCmdProvider(fnDevice()->fnGetPouCmdProvider());
        view->fnSetStyle(0);
        view->resize(1100, 500);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        // The contact's cell (style 0: cells 75 pixels wide, the first one right of the rail).
        const QPoint contact(75 + 10, 10);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, contact);
        const auto fnWrites = [&] {
            const QStringList requests = m_sim.fnLog(QStringLiteral("REQ"));
            return std::count_if(requests.begin(), requests.end(), [&](const QString& r) {
                return r.mid(2).startsWith(write, Qt::CaseInsensitive);
            });
        };
        CModalScript script;
        // The user double-clicks the contact again while the drive has the write.
        CPressWatch watch(
            [&] { return fnWrites() > 0; },
            [&] { QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, contact); });
        QElapsedTimer took;
        took.start();
        watch.fnPress([&] {
            if (c.command)
                EXPECT_TRUE(view->fnOnLadderViewCmd(c.command));
            else
                QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, contact);
        });
        EXPECT_GE(took.elapsed(), 1600) << "the write did not wait for the drive";
        EXPECT_LT(watch.fnLongestMs(), 1500);
        EXPECT_EQ(watch.fnNotBusy(), 0);
        EXPECT_TRUE(watch.fnPressedAgain());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(fnWrites(), 1);
        EXPECT_TRUE(script.m_messages.isEmpty()) << script.m_messages.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(script.m_unexpected.isEmpty())
            << script.m_unexpected.join(QLatin1Char('|')).toStdString();
        std::uint16_t raw[4] = {};
        std::uint8_t bit = 0;
        ASSERT_TRUE(fnDevice()->fnGetCmdSet()->fnReadDevValue(QStringLiteral("X0.3"), raw,
                                                              QStringLiteral("BOOL"), &bit, 0));
        EXPECT_EQ(bit, 1);
        EXPECT_TRUE(fnOnline());
        view.reset();
    }
}

} // namespace
