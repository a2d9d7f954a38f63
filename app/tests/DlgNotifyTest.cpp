// The port-release listener: a program of the same user asks this one to let go of the drive
// port; the frame's reaction is played by a stand-in that holds a real link to the simulator.

#include "TestApp.h"

#include "app/DlgNotify.h"
#include "foundation/tests/WaitFor.h"
#include "link/ComPortPaths.h"
#include "link/HCT_COMM.h"
#include "link/tests/PeerProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kPort = 61;
constexpr std::uint16_t kStationReg = 0x0300;

// Stands in for the main frame: online with the port open until it is asked to release it.
class CPortHolder : public QObject {
public:
    CHCT_COMM link;
    bool bOnline = false;
    bool bFullScreen = false;
    // The ports asked for, as the requests named them.
    QStringList asked;

    void fnAttach(CDlgNotify& notify) {
        connect(&notify, &CDlgNotify::releasePortRequested, this, [this](const QString& port) {
            asked << port;
            if (bOnline && CDlgNotify::stFnIsAskedFor(port, CComPortPaths::stFnGetPath(kPort))) {
                link.fnClose(true);
                bOnline = false;
            }
        });
        connect(&notify, &CDlgNotify::toggleFullScreenRequested, this,
                [this] { bFullScreen = !bFullScreen; });
    }
    bool fnGoOnline() {
        bOnline = link.fnOpen(kPort, 7, 6) == 1;
        return bOnline;
    }
};

class DlgNotifyTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString folder;
    CPeerProcess sim;

    void SetUp() override {
        fnTestApp();
        ASSERT_TRUE(dir.isValid());
        folder = dir.filePath(QStringLiteral("notify"));
        ASSERT_TRUE(sim.fnStartSim({"--station", "6"}));
        CComPortPaths::stFnSetPath(kPort, sim.fnPath());
    }
    void TearDown() override { CComPortPaths::stFnClearOverrides(); }

    // The port is free when this program's own link can open it and reach the drive.
    static bool fnPortIsFree(CHCT_COMM& mine) {
        if (mine.fnOpen(kPort, 7, 6) != 1)
            return false;
        std::uint16_t w = 0;
        const bool ok = mine.fnReadRegs(6, kStationReg, 1, &w) && w == 6;
        mine.fnClose(true);
        return ok;
    }
};

} // namespace

TEST_F(DlgNotifyTest, SecondInstanceMakesTheFirstReleaseItsPort) {
    CDlgNotify first(nullptr, folder), second(nullptr, folder);
    QString why;
    ASSERT_TRUE(first.fnListen(&why)) << why.toStdString();
    ASSERT_TRUE(second.fnListen(&why)) << why.toStdString();
    EXPECT_EQ(QFileInfo(folder).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther), 0);

    CPortHolder holder;
    holder.fnAttach(first);
    ASSERT_TRUE(holder.fnGoOnline());
    CHCT_COMM mine;
    EXPECT_FALSE(fnPortIsFree(mine));

    EXPECT_EQ(second.fnAskOthersToReleasePort(sim.fnPath()), 1);
    // The first one went offline before the call returned, so the port opens at once.
    EXPECT_FALSE(holder.bOnline);
    EXPECT_FALSE(holder.link.fnIsOpen());
    EXPECT_TRUE(fnPortIsFree(mine));

    // Asked again while offline: answered, nothing changes.
    EXPECT_EQ(second.fnAskOthersToReleasePort(sim.fnPath()), 1);
    EXPECT_FALSE(holder.bOnline);
    // Code 4 toggles the full-screen layout; twice gives the former layout; other codes do nothing.
    EXPECT_EQ(second.fnSendToOthers(CDlgNotify::CODE_TOGGLE_FULL_SCREEN), 1);
    EXPECT_TRUE(holder.bFullScreen);
    EXPECT_EQ(second.fnSendToOthers(7), 1);
    EXPECT_TRUE(holder.bFullScreen);
    EXPECT_EQ(second.fnSendToOthers(CDlgNotify::CODE_TOGGLE_FULL_SCREEN), 1);
    EXPECT_FALSE(holder.bFullScreen);

    // A program does not ask itself.
    ASSERT_TRUE(holder.fnGoOnline());
    QSignalSpy secondAsked(&second, &CDlgNotify::releasePortRequested);
    EXPECT_EQ(first.fnAskOthersToReleasePort(sim.fnPath()), 1);
    EXPECT_TRUE(holder.bOnline);
    EXPECT_FALSE(secondAsked.isEmpty());
}

// A second Movik names the port it wants: a program that holds another port stays online, the
// one that holds that port (by any of its names) releases it. The drive configuration tool's
// request names none, and the port is released whichever it is.
TEST_F(DlgNotifyTest, OnlyTheProgramHoldingTheNamedPortReleasesIt) {
    CDlgNotify holding(nullptr, folder), asker(nullptr, folder);
    ASSERT_TRUE(holding.fnListen());
    ASSERT_TRUE(asker.fnListen());
    CPortHolder holder;
    holder.fnAttach(holding);
    // Another drive on another port, and a second name of the held port.
    CPeerProcess otherSim;
    ASSERT_TRUE(otherSim.fnStartSim({"--station", "6"}));
    const QString alias = dir.filePath(QStringLiteral("by-id-port"));
    ASSERT_TRUE(QFile::link(sim.fnPath(), alias));
    CHCT_COMM mine;
    const struct {
        const char* name;
        std::function<int()> ask;
        bool bReleased;
    } cases[] = {
        {"another port", [&] { return asker.fnAskOthersToReleasePort(otherSim.fnPath()); }, false},
        {"a port that does not exist",
         [&] { return asker.fnAskOthersToReleasePort(dir.filePath(QStringLiteral("ttyNone"))); }, false},
        {"the held port", [&] { return asker.fnAskOthersToReleasePort(sim.fnPath()); }, true},
        {"the held port by another name", [&] { return asker.fnAskOthersToReleasePort(alias); }, true},
        {"the drive configuration tool", [&] { return asker.fnSendToOthers(CDlgNotify::CODE_RELEASE_PORT); },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        holder.asked.clear();
        ASSERT_TRUE(holder.fnGoOnline());
        EXPECT_EQ(c.ask(), 1);
        EXPECT_EQ(holder.asked.size(), 1);
        EXPECT_EQ(holder.bOnline, !c.bReleased);
        EXPECT_EQ(fnPortIsFree(mine), c.bReleased);
        if (holder.bOnline) {
            holder.link.fnClose(true);
            holder.bOnline = false;
        }
    }
    // A request that cannot name a port asks nobody, rather than everybody.
    holder.asked.clear();
    for (const QString& port : {QString(), QStringLiteral("/dev/tty\nS0")}) {
        EXPECT_EQ(asker.fnAskOthersToReleasePort(port), 0);
    }
    EXPECT_TRUE(holder.asked.isEmpty());
}

// Runs only as the child of the next test: holds the port until it is asked to release it.
TEST(PortReleaseChild, HoldsThePortUntilAsked) {
    const QString folder = qEnvironmentVariable("MOVIK_RELEASE_FOLDER");
    if (folder.isEmpty())
        GTEST_SKIP() << "started by PortReleaseAcrossProcesses";
    fnTestApp();
    CComPortPaths::stFnSetPath(kPort, qEnvironmentVariable("MOVIK_RELEASE_PORT"));
    CDlgNotify notify(nullptr, folder);
    ASSERT_TRUE(notify.fnListen());
    CPortHolder holder;
    holder.fnAttach(notify);
    ASSERT_TRUE(holder.fnGoOnline());
    QEventLoop loop;
    // Each request says whether the port stayed; the child ends once it let the port go.
    QObject::connect(
        &notify, &CDlgNotify::releasePortRequested, &loop,
        [&] {
            std::printf(holder.bOnline ? "kept\n" : "released\n");
            std::fflush(stdout);
            if (!holder.bOnline)
                loop.quit();
        },
        Qt::QueuedConnection);
    // A parent that never asks must not leave the child behind.
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    std::printf("ready\n");
    std::fflush(stdout);
    loop.exec();
}

TEST_F(DlgNotifyTest, PortReleaseAcrossProcesses) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MOVIK_RELEASE_FOLDER"), folder);
    env.insert(QStringLiteral("MOVIK_RELEASE_PORT"), sim.fnPath());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=PortReleaseChild.HoldsThePortUntilAsked")});
    ASSERT_TRUE(child.waitForStarted(10000));
    QByteArray out;
    while (!out.contains("ready\n") && child.state() == QProcess::Running && child.waitForReadyRead(20000))
        out += child.readAllStandardOutput();
    ASSERT_TRUE(out.contains("ready\n")) << out.constData() << child.readAllStandardError().constData();

    CHCT_COMM mine;
    EXPECT_FALSE(fnPortIsFree(mine));
    CDlgNotify asker(nullptr, folder);
    // Another port first: the child keeps its own.
    EXPECT_EQ(asker.fnAskOthersToReleasePort(dir.filePath(QStringLiteral("ttyOther"))), 1);
    EXPECT_FALSE(fnPortIsFree(mine));
    EXPECT_EQ(asker.fnAskOthersToReleasePort(sim.fnPath()), 1);
    EXPECT_TRUE(fnPortIsFree(mine));

    const bool ended = child.waitForFinished(20000);
    out += child.readAllStandardOutput();
    if (!ended)
        child.kill();
    EXPECT_TRUE(out.contains("ready\nkept\nreleased\n")) << out.constData();
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.constData();
}

TEST_F(DlgNotifyTest, RefusesFoldersOpenToOthers) {
    const QString file = dir.filePath(QStringLiteral("plain"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString shared = dir.filePath(QStringLiteral("shared"));
    ASSERT_EQ(::mkdir(QFile::encodeName(shared).constData(), 0755), 0);
    ::chmod(QFile::encodeName(shared).constData(), 0755);
    const struct {
        QString folder;
        const char* why;
    } cases[] = {{file, "is not a folder"}, {shared, "is open to other users"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        CDlgNotify notify(nullptr, c.folder);
        QString why;
        EXPECT_FALSE(notify.fnListen(&why));
        EXPECT_FALSE(notify.fnIsListening());
        EXPECT_TRUE(why.contains(QLatin1String(c.why))) << why.toStdString();
        // Nor is anything sent through such a folder.
        EXPECT_EQ(notify.fnAskOthersToReleasePort(QStringLiteral("/dev/ttyS0")), 0);
    }
}

TEST_F(DlgNotifyTest, StaleSocketOfAnEndedProgramIsDropped) {
    CDlgNotify asker(nullptr, folder);
    ASSERT_TRUE(asker.fnListen());
    // A socket file whose program ended without removing it.
    const QString stale = folder + QStringLiteral("/999999");
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof(addr.sun_path), "%s", QFile::encodeName(stale).constData());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo::exists(stale));
    EXPECT_EQ(asker.fnAskOthersToReleasePort(QStringLiteral("/dev/ttyS0")), 0);
    EXPECT_FALSE(QFileInfo::exists(stale));
}

TEST_F(DlgNotifyTest, AnotherUsersProgramIsRefused) {
    if (::getuid() != 0)
        GTEST_SKIP() << "needs a second user id";
    CDlgNotify notify(nullptr, folder);
    ASSERT_TRUE(notify.fnListen());
    QSignalSpy asked(&notify, &CDlgNotify::releasePortRequested);
    // Open the way to the socket, as a careless set-up might, so that only the peer check stands.
    ::chmod(QFile::encodeName(dir.path()).constData(), 0711);
    ::chmod(QFile::encodeName(folder).constData(), 0711);
    ::chmod(QFile::encodeName(notify.fnGetSocketPath()).constData(), 0777);
    const QByteArray path = QFile::encodeName(notify.fnGetSocketPath());
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // 2: no connection; 1: closed without an answer; 0: answered.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(3);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::snprintf(addr.sun_path, sizeof(addr.sun_path), "%s", path.constData());
        if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0)
            ::_exit(2);
        if (::write(fd, "0\n", 2) != 2)
            ::_exit(1);
        pollfd p{fd, POLLIN, 0};
        char buf[8] = {};
        if (::poll(&p, 1, 20000) == 1 && ::read(fd, buf, sizeof(buf)) > 0 && buf[0] == '1')
            ::_exit(0);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_TRUE(fnWaitUntil([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_TRUE(asked.isEmpty());
}
