#include "app/DlgNotify.h"

#include "foundation/UiText.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>

#include <atomic>
#include <climits>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// A request or an answer is one line: a code, and a port's path after it; anything longer is not
// ours.
constexpr qint64 kMaxLine = PATH_MAX + 32;
// Listeners looked at in one request, at most.
constexpr int kMaxPeers = 64;

// The folder must be the user's own and closed to everyone else, or another user could place
// a listener of his there or watch the requests.
bool fnIsPrivateFolder(const QString& folder, QString* pWhy) {
    struct stat st {};
    if (::lstat(QFile::encodeName(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        *pWhy = fnUiString(62910, "%1 is not a folder").arg(folder);
        return false;
    }
    if (st.st_uid != ::getuid() || (st.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        *pWhy = fnUiString(62911, "%1 is open to other users").arg(folder);
        return false;
    }
    return true;
}

// Makes the folder (for the user only) when it is missing; then it must be private.
bool fnMakePrivateFolder(const QString& folder, QString* pWhy) {
    if (!QFileInfo::exists(folder)) {
        QDir().mkpath(QFileInfo(folder).absolutePath());
        if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && !QFileInfo::exists(folder)) {
            *pWhy = fnUiString(62912, "%1 cannot be made").arg(folder);
            return false;
        }
    }
    return fnIsPrivateFolder(folder, pWhy);
}

// The user id at the other end of a local socket; false where the system does not tell.
bool fnGetPeerUid(qintptr fd, uid_t& uid) {
    struct ucred cred {};
    socklen_t len = sizeof(cred);
    if (::getsockopt(static_cast<int>(fd), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof(cred))
        return false;
    uid = cred.uid;
    return true;
}

} // namespace

CDlgNotify::CDlgNotify(QObject* parent, const QString& folder)
    : QObject(parent), m_strFolder(folder.isEmpty() ? stFnDefaultFolder() : folder) {}

CDlgNotify::~CDlgNotify() {
    if (m_pServer)
        m_pServer->close();
}

QString CDlgNotify::stFnDefaultFolder() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty())
        base = QDir::tempPath() + QStringLiteral("/movik-%1").arg(::getuid());
    return base + QStringLiteral("/movik-notify");
}

bool CDlgNotify::fnListen(QString* pError) {
    QString why;
    if (fnMakePrivateFolder(m_strFolder, &why)) {
        // One name for each listener of the process.
        static std::atomic<int> s_nListeners{0};
        m_strSocket = m_strFolder + QStringLiteral("/%1-%2").arg(::getpid()).arg(++s_nListeners);
        // A socket file of an ended program with the same name is stale.
        QLocalServer::removeServer(m_strSocket);
        delete m_pServer;
        m_pServer = new QLocalServer(this);
        m_pServer->setSocketOptions(QLocalServer::UserAccessOption);
        connect(m_pServer, &QLocalServer::newConnection, this, &CDlgNotify::_fnOnNewConnection);
        if (m_pServer->listen(m_strSocket))
            return true;
        why = m_pServer->errorString();
        delete m_pServer;
        m_pServer = nullptr;
    }
    if (pError)
        *pError = why;
    return false;
}

bool CDlgNotify::fnIsListening() const {
    return m_pServer && m_pServer->isListening();
}

void CDlgNotify::_fnOnNewConnection() {
    while (QLocalSocket* sock = m_pServer->nextPendingConnection()) {
        connect(sock, &QLocalSocket::disconnected, sock, &QObject::deleteLater);
        uid_t uid = 0;
        if (!fnGetPeerUid(sock->socketDescriptor(), uid) || uid != ::getuid()) {
            sock->abort();
            sock->deleteLater();
            continue;
        }
        connect(sock, &QLocalSocket::readyRead, this, [this, sock] {
            if (!sock->canReadLine()) {
                if (sock->bytesAvailable() > kMaxLine)
                    sock->abort();
                return;
            }
            // The code, then the port's path when one is named.
            const QByteArray line = sock->readLine(kMaxLine).trimmed();
            const qsizetype blank = line.indexOf(' ');
            bool ok = false;
            const int code = (blank < 0 ? line : line.left(blank)).toInt(&ok);
            if (!ok) {
                sock->abort();
                return;
            }
            _fnHandle(code, blank < 0 ? QString() : QFile::decodeName(line.mid(blank + 1).trimmed()));
            // The asker goes on once the code has been handled.
            sock->write("1\n");
            sock->flush();
        });
    }
}

void CDlgNotify::_fnHandle(int code, const QString& port) {
    switch (code) {
    case CODE_RELEASE_PORT:
        emit releasePortRequested(port);
        break;
    case CODE_TOGGLE_FULL_SCREEN:
        emit toggleFullScreenRequested();
        break;
    default:
        break;
    }
}

int CDlgNotify::fnAskOthersToReleasePort(const QString& port, int timeoutMs) {
    // A path that cannot be one line names no port: nothing is asked rather than every port.
    const QByteArray path = QFile::encodeName(port);
    if (path.isEmpty() || path.contains('\n') || path.contains('\r') || path.size() > PATH_MAX)
        return 0;
    return _fnSendToOthers(QByteArray::number(CODE_RELEASE_PORT) + ' ' + path + '\n', timeoutMs);
}

int CDlgNotify::fnSendToOthers(int code, int timeoutMs) {
    return _fnSendToOthers(QByteArray::number(code) + '\n', timeoutMs);
}

bool CDlgNotify::stFnIsAskedFor(const QString& askedPort, const QString& heldPort) {
    if (askedPort.isEmpty())
        return true;
    if (heldPort.isEmpty())
        return false;
    // A device is the same through every name of it (a link in /dev/serial/by-id, for one).
    auto device = [](const QString& path) {
        const QFileInfo info(path);
        const QString canonical = info.canonicalFilePath();
        return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
    };
    return device(askedPort) == device(heldPort);
}

int CDlgNotify::_fnSendToOthers(const QByteArray& request, int timeoutMs) {
    QString why;
    if (!QFileInfo::exists(m_strFolder) || !fnIsPrivateFolder(m_strFolder, &why))
        return 0;
    const QFileInfoList entries =
        QDir(m_strFolder).entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    int answered = 0;
    int looked = 0;
    for (const QFileInfo& entry : entries) {
        if (looked++ >= kMaxPeers)
            break;
        const QString peer = entry.absoluteFilePath();
        if (peer == m_strSocket)
            continue;
        // The conversation runs in a local event loop, so that a listener of this same program
        // (and the program's timers) keep working; user input waits until it is over.
        QLocalSocket sock;
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        bool bAnswered = false;
        bool bRefused = false;
        connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        connect(&sock, &QLocalSocket::connected, &loop, [&] { sock.write(request); });
        connect(&sock, &QLocalSocket::readyRead, &loop, [&] {
            if (sock.canReadLine()) {
                bAnswered = sock.readLine(kMaxLine).trimmed() == "1";
                loop.quit();
            } else if (sock.bytesAvailable() > kMaxLine) {
                loop.quit();
            }
        });
        connect(&sock, &QLocalSocket::errorOccurred, &loop, [&](QLocalSocket::LocalSocketError e) {
            bRefused = e == QLocalSocket::ConnectionRefusedError;
            loop.quit();
        });
        timer.start(timeoutMs);
        sock.connectToServer(peer);
        if (!bAnswered && !bRefused && sock.state() != QLocalSocket::UnconnectedState)
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        sock.abort();
        if (bAnswered)
            ++answered;
        else if (bRefused)
            QFile::remove(peer); // a program that ended without closing its socket
    }
    return answered;
}
