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

    void fnAttach(CDlgNotify& notify) {
        connect(&notify, &CDlgNotify::releasePortRequested, this, [this] {
            if (bOnline) {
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

    EXPECT_EQ(second.fnAskOthersToReleasePort(), 1);
    // The first one went offline before the call returned, so the port opens at once.
    EXPECT_FALSE(holder.bOnline);
    EXPECT_FALSE(holder.link.fnIsOpen());
    EXPECT_TRUE(fnPortIsFree(mine));

    // Asked again while offline: answered, nothing changes.
    EXPECT_EQ(second.fnAskOthersToReleasePort(), 1);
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
    EXPECT_EQ(first.fnAskOthersToReleasePort(), 1);
    EXPECT_TRUE(holder.bOnline);
    EXPECT_FALSE(secondAsked.isEmpty());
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
    QObject::connect(&notify, &CDlgNotify::releasePortRequested, &loop, &QEventLoop::quit,
                     Qt::QueuedConnection);
    // A parent that never asks must not leave the child behind.
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    std::printf("ready\n");
    std::fflush(stdout);
    loop.exec();
    std::printf(holder.bOnline ? "still online\n" : "released\n");
    std::fflush(stdout);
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
    EXPECT_EQ(asker.fnAskOthersToReleasePort(), 1);
    EXPECT_TRUE(fnPortIsFree(mine));

    const bool ended = child.waitForFinished(20000);
    out += child.readAllStandardOutput();
    if (!ended)
        child.kill();
    EXPECT_TRUE(out.contains("released\n")) << out.constData();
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
        EXPECT_EQ(notify.fnAskOthersToReleasePort(), 0);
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
    EXPECT_EQ(asker.fnAskOthersToReleasePort(), 0);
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
