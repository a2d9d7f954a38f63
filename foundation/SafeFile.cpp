#include "foundation/SafeFile.h"

#include "foundation/UiText.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSysInfo>

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <limits>
#include <mutex>

#include <csignal>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
struct WriteFault {
    bool active = false;
    EWriteFaultAt at = EWriteFaultAt::Write;
    int nErrno = 0;
    qint64 nFreeBytes = 0;
    QString folder;
};
std::mutex g_faultMutex;
WriteFault g_fault;

// Whether the fault set strikes at this stage of a write into the folder (the lock is held).
bool fnFaultHere(EWriteFaultAt at, const QString& folder) {
    return g_fault.active && g_fault.at == at &&
           (g_fault.folder.isEmpty() || g_fault.folder == QDir::cleanPath(folder));
}

// How many of n bytes the simulated disk still takes; -1 with errno set when it takes none.
qint64 fnFaultAllowance(qint64 n, const QString& folder) {
    std::lock_guard<std::mutex> lock(g_faultMutex);
    if (!fnFaultHere(EWriteFaultAt::Write, folder))
        return n;
    if (g_fault.nFreeBytes <= 0) {
        errno = g_fault.nErrno;
        return -1;
    }
    const qint64 take = std::min(n, g_fault.nFreeBytes);
    g_fault.nFreeBytes -= take;
    return take;
}

// A disk set to fill a number of bytes short of the file learns the file's size here.
void fnFaultStartFile(qint64 nSize, const QString& folder) {
    std::lock_guard<std::mutex> lock(g_faultMutex);
    if (fnFaultHere(EWriteFaultAt::Write, folder) && g_fault.nFreeBytes < 0)
        g_fault.nFreeBytes = std::max<qint64>(0, nSize + g_fault.nFreeBytes);
}

// True (with errno set) when the simulated fault strikes at this stage.
bool fnFaultAt(EWriteFaultAt at, const QString& folder) {
    std::lock_guard<std::mutex> lock(g_faultMutex);
    if (!fnFaultHere(at, folder))
        return false;
    errno = g_fault.nErrno;
    return true;
}

QString fnSystemText(int nErrno) {
    return QString::fromLocal8Bit(std::strerror(nErrno));
}

// The file to replace: symbolic links are followed to the end of their chain, so every link
// stays a link and the real file gets the content. A chain whose last link points nowhere yet
// ends at the file that link names. Empty, with errno, for a chain that never ends.
QString fnResolveTarget(const QString& path) {
    QString current = QFileInfo(path).absoluteFilePath();
    constexpr int kMaxLinks = 40; // the kernel's own limit for a path
    for (int i = 0; i <= kMaxLinks; ++i) {
        const QByteArray name = QFile::encodeName(current);
        struct stat st {};
        if (::lstat(name.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        QByteArray target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(name.constData(), target.data(), static_cast<size_t>(target.size()));
        if (n <= 0 || n >= target.size()) {
            // A link that cannot be read is not replaced by a file.
            if (n > 0)
                errno = ENAMETOOLONG;
            return QString();
        }
        target.truncate(n);
        const QString next = QFile::decodeName(target);
        // A relative target counts from the link's own folder.
        current = next.startsWith(QLatin1Char('/'))
                      ? next
                      : QFileInfo(current).absolutePath() + QLatin1Char('/') + next;
    }
    errno = ELOOP;
    return QString();
}

// The temporary files of this program: ".<name>.<8 hex digits>.<pid>@<8 hex digits>.movik.tmp"
// beside the file, where the name is the target's, cut short when the whole would pass the file
// system's limit on a name, the first number is random and the part after it names the writer:
// its process id and its machine (a hash of the host name). A save that was killed leaves its
// file behind; a save or an open in the folder later removes it as soon as its writer is known
// to be gone. Names without the writer (".<name>.<8 hex digits>.movik.tmp", of versions that
// wrote no identity) go once they have not been written to for a while (a save in progress
// writes all the time).
const QLatin1String kTempSuffix(".movik.tmp");
constexpr int kMaxNameBytes = 255;
constexpr qint64 kStaleTempSeconds = 3600;

// This machine in a temporary file's name: the same on every run, whatever the host name holds.
const QString& fnMachineToken() {
    static const QString token = [] {
        const QByteArray hash =
            QCryptographicHash::hash(QSysInfo::machineHostName().toUtf8(), QCryptographicHash::Sha256);
        return QString::fromLatin1(hash.left(4).toHex());
    }();
    return token;
}

// The name cut to whole characters so that it and a tail of the given bytes make a file name.
QString fnCutName(const QString& name, int nTailBytes) {
    const int room = kMaxNameBytes - 1 - nTailBytes;
    QString head = name;
    // Whole characters only: a cut through a multi-byte character would be no name.
    while (!head.isEmpty() && QFile::encodeName(head).size() > room) {
        head.chop(1);
        if (!head.isEmpty() && head.back().isHighSurrogate())
            head.chop(1);
    }
    return head;
}

QString fnTempName(const QString& name, quint32 random) {
    const QString tail = QStringLiteral(".%1.%2@%3")
                             .arg(random, 8, 16, QLatin1Char('0'))
                             .arg(::getpid())
                             .arg(fnMachineToken()) +
                         kTempSuffix;
    return QLatin1Char('.') + fnCutName(name, static_cast<int>(QFile::encodeName(tail).size())) + tail;
}

// A temporary file's name read back: the target's (cut) name, the bytes after it, and the
// writer when the name carries one.
struct stTempName {
    QString head;
    int nTailBytes = 0;
    bool bWriter = false;
    qint64 nPid = 0;
    QString machine;
};

bool fnParseTempName(const QString& name, stTempName& out) {
    static const QRegularExpression withWriter(
        QStringLiteral("^\\.(.*)(\\.[0-9a-f]{8}\\.([0-9]{1,10})@([0-9a-f]{8})\\.movik\\.tmp)$"),
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression plain(QStringLiteral("^\\.(.*)(\\.[0-9a-f]{8}\\.movik\\.tmp)$"),
                                          QRegularExpression::DotMatchesEverythingOption);
    QRegularExpressionMatch m = withWriter.match(name);
    out.bWriter = m.hasMatch();
    if (out.bWriter) {
        out.nPid = m.captured(3).toLongLong();
        out.machine = m.captured(4);
    } else {
        m = plain.match(name);
        if (!m.hasMatch())
            return false;
    }
    out.head = m.captured(1);
    out.nTailBytes = static_cast<int>(QFile::encodeName(m.captured(2)).size());
    return true;
}

// Whether a process of that id runs on this machine (one of another user's counts too).
bool fnProcessRuns(qint64 nPid) {
    if (nPid <= 0 || nPid > std::numeric_limits<pid_t>::max())
        return false;
    if (nPid == ::getpid())
        return true;
    return ::kill(static_cast<pid_t>(nPid), 0) == 0 || errno == EPERM;
}

// Removes this program's temporary files in the folder that no save is writing any more: a save
// holds a lock on its temporary file until it is in place, and the system drops the lock of a
// killed one. A file goes at once when it is of the file being saved (a killed save of the same file) or
// when its writer, of this machine, no longer runs; others once they have lain untouched for
// the limit as well (a writer on another machine may hold a lock this one does not see; a save
// of a version that wrote no identity held none). With bAllUnused every file no save holds goes
// (the program's own folders at start-up). Only regular files of this user, never a link, never
// a name of another pattern.
void fnRemoveStaleTemps(const QString& folder, const QString& savedName, bool bAllUnused) {
    const QDir dir(folder);
    const QStringList names = dir.entryList({QStringLiteral(".*") + kTempSuffix},
                                            QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    const std::time_t now = std::time(nullptr);
    for (const QString& name : names) {
        stTempName parsed;
        if (!fnParseTempName(name, parsed))
            continue;
        // The temporary names of the file being saved differ from each other only in the numbers.
        const bool bOwn = !savedName.isEmpty() && parsed.head == fnCutName(savedName, parsed.nTailBytes);
        const bool bWriterGone =
            parsed.bWriter && parsed.machine == fnMachineToken() && !fnProcessRuns(parsed.nPid);
        const QByteArray full = QFile::encodeName(dir.filePath(name));
        struct stat st {};
        if (::lstat(full.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        if (!bOwn && !bWriterGone && !bAllUnused && now - st.st_mtime < kStaleTempSeconds)
            continue;
        const int fd = ::open(full.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0)
            continue;
        struct stat held {};
        // A save in progress holds the lock; the file must still be the one looked at.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 && held.st_ino == st.st_ino &&
            held.st_dev == st.st_dev && ::lstat(full.constData(), &st) == 0 && held.st_ino == st.st_ino)
            (void)::unlink(full.constData());
        ::close(fd);
    }
}

class Writer {
public:
    Writer(const QString& path, QString* pReason, int nMode = -1)
        : m_path(path), m_pReason(pReason), m_nMode(nMode) {}
    ~Writer() { fnDiscard(); }

    HRESULT fnRun(const QByteArray& bytes) {
        const QString target = fnResolveTarget(m_path);
        if (target.isEmpty())
            return fnFailErrno(errno);
        const QFileInfo info(target);
        const QString folder = info.absolutePath();
        const QFileInfo folderInfo(folder);
        if (!folderInfo.exists())
            return fnFail(STG_E_PATHNOTFOUND,
                          fnUiString(63560, "the folder \"%1\" does not exist").arg(folder));
        if (!folderInfo.isDir())
            return fnFail(STG_E_PATHNOTFOUND, fnUiString(63561, "\"%1\" is not a folder").arg(folder));
        const QByteArray targetName = QFile::encodeName(target);
        struct stat old {};
        mode_t mode = 0666;
        bool hasOld = false;
        if (::stat(targetName.constData(), &old) == 0) {
            if (S_ISDIR(old.st_mode))
                return fnFailErrno(EISDIR);
            // Like the old file: a file the user may not write is not replaced behind his back.
            if (::access(targetName.constData(), W_OK) != 0)
                return fnFailErrno(errno);
            mode = old.st_mode & 07777;
            hasOld = true;
        }
        if (m_nMode >= 0) {
            mode = static_cast<mode_t>(m_nMode) & 0777;
            hasOld = true;
        }
        // Room first: a killed save's leftover may be what fills the disk.
        fnRemoveStaleTemps(folder, info.fileName(), false);
        // A folder that takes no new file (read-only) refuses here.
        if (fnFaultAt(EWriteFaultAt::Create, folder))
            return fnFailErrno(errno);
        RETURN_IF_FAILED(fnCreateTemp(folder, info.fileName(), mode));
        // The umask may have taken bits the old file had; best effort, the content matters more.
        if (hasOld)
            (void)::fchmod(m_fd, mode);
        const char* p = bytes.constData();
        qint64 left = bytes.size();
        fnFaultStartFile(left, folder);
        while (left > 0) {
            const qint64 allowed = fnFaultAllowance(std::min<qint64>(left, qint64(1) << 30), folder);
            const ssize_t n = allowed < 0 ? -1 : ::write(m_fd, p, static_cast<size_t>(allowed));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return fnFailErrno(errno);
            }
            if (n == 0)
                return fnFailErrno(EIO);
            p += n;
            left -= n;
        }
        // Some file systems report a full disk only when the data reach it.
        if (fnFaultAt(EWriteFaultAt::Sync, folder) || ::fsync(m_fd) != 0)
            return fnFailErrno(errno);
        struct stat now {};
        if (::fstat(m_fd, &now) != 0)
            return fnFailErrno(errno);
        if (now.st_size != bytes.size())
            return fnFailErrno(EIO);
        // The lock stays until the file is in place: without it another save of the same name
        // would take this file for a killed save's leftover and remove it before the rename.
        if (fnFaultAt(EWriteFaultAt::Rename, folder) ||
            ::rename(QFile::encodeName(m_temp).constData(), targetName.constData()) != 0)
            return fnFailRename(errno, folder);
        m_temp.clear();
        const int fd = m_fd;
        m_fd = -1;
        // The data are synced and in place: a late error of the close changes nothing on the disk.
        (void)::close(fd);
        // The rename is durable once the folder is synced; the new file is in place either way.
        const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            (void)::fsync(dir);
            ::close(dir);
        }
        return S_OK;
    }

private:
    HRESULT fnCreateTemp(const QString& folder, const QString& name, mode_t mode) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QString temp =
                folder + QLatin1Char('/') + fnTempName(name, QRandomGenerator::global()->generate());
            m_fd = ::open(QFile::encodeName(temp).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (m_fd >= 0) {
                // Held until the file is renamed or removed: it tells other saves that this one
                // is alive. A cleaner that came between the creation and the lock has removed
                // the name: another name then.
                struct stat st {};
                if (::flock(m_fd, LOCK_EX) != 0 || ::fstat(m_fd, &st) != 0 || st.st_nlink == 0) {
                    ::close(m_fd);
                    m_fd = -1;
                    continue;
                }
                m_temp = temp;
                return S_OK;
            }
            if (errno != EEXIST)
                return fnFailErrno(errno);
        }
        return fnFailErrno(EEXIST);
    }

    // The file goes while its lock is still held, as the clean-up of other saves expects.
    void fnDiscard() {
        if (!m_temp.isEmpty())
            ::unlink(QFile::encodeName(m_temp).constData());
        m_temp.clear();
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

    HRESULT fnFailErrno(int nErrno) {
        const HRESULT hr = fnHResultFromErrno(nErrno);
        // The generic code keeps the system's own text; the others have clear texts of their own.
        return fnFail(hr, fnGetFileErrorText(hr).isEmpty() || hr == STG_E_WRITEFAULT
                              ? fnSystemText(nErrno)
                              : fnGetFileErrorText(hr));
    }

    // A rename that found no file: the folder went, or something else removed the temporary
    // file (a clean-up of another program); a folder that is still there is not "missing".
    HRESULT fnFailRename(int nErrno, const QString& folder) {
        if (nErrno == ENOENT) {
            if (!QFileInfo(folder).isDir())
                return fnFail(STG_E_PATHNOTFOUND,
                              fnUiString(63560, "the folder \"%1\" does not exist").arg(folder));
            struct stat st {};
            if (m_fd >= 0 && ::fstat(m_fd, &st) == 0 && st.st_nlink == 0)
                return fnFail(
                    STG_E_WRITEFAULT,
                    fnUiString(63562, "its temporary file \"%1\" was removed before it replaced the file")
                        .arg(m_temp));
        }
        return fnFailErrno(nErrno);
    }

    HRESULT fnFail(HRESULT hr, const QString& why) {
        fnDiscard();
        if (m_pReason)
            *m_pReason = fnUiString(63563, "Cannot save \"%1\": %2").arg(m_path, why);
        return hr;
    }

    QString m_path;
    QString* m_pReason;
    QString m_temp;
    int m_fd = -1;
    int m_nMode = -1;
};
} // namespace

HRESULT fnWriteFileSafely(const QString& path, const QByteArray& bytes, QString* pReason) {
    return fnWriteFileSafely(path, bytes, pReason, -1);
}

HRESULT fnWriteFileSafely(const QString& path, const QByteArray& bytes, QString* pReason, int nMode) {
    if (path.isEmpty()) {
        if (pReason)
            *pReason = fnUiString(63564, "Cannot save: no file name");
        return STG_E_PATHNOTFOUND;
    }
    return Writer(path, pReason, nMode).fnRun(bytes);
}

HRESULT fnHResultFromErrno(int nErrno) {
    switch (nErrno) {
    case ENOSPC:
    case EDQUOT:
        return STG_E_MEDIUMFULL;
    case EFBIG:
        return STG_E_FILETOOLARGE;
    case ENOENT:
    case ENOTDIR:
        return STG_E_PATHNOTFOUND;
    case EACCES:
    case EPERM:
        return E_ACCESSDENIED;
    case EROFS:
        return STG_E_DISKISWRITEPROTECTED;
    default:
        return STG_E_WRITEFAULT;
    }
}

QString fnGetFileErrorText(HRESULT hr) {
    switch (hr) {
    case STG_E_MEDIUMFULL:
        return fnUiString(63565, "No space left on device");
    case STG_E_FILETOOLARGE:
        return fnUiString(63566, "File too large");
    case STG_E_PATHNOTFOUND:
        return fnUiString(63567, "The folder does not exist");
    case E_ACCESSDENIED:
        return fnUiString(63568, "Permission denied");
    case STG_E_DISKISWRITEPROTECTED:
        return fnUiString(63569, "Read-only file system");
    case STG_E_WRITEFAULT:
        return fnUiString(63570, "The file could not be written");
    default:
        return QString();
    }
}

void fnSetWriteFault(EWriteFaultAt at, int nErrno, qint64 nFreeBytes, const QString& folder) {
    std::lock_guard<std::mutex> lock(g_faultMutex);
    g_fault =
        WriteFault{true, at, nErrno, nFreeBytes,
                   folder.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(folder).absoluteFilePath())};
}

void fnRemoveLeftoverTemps(const QString& folder) {
    fnRemoveStaleTemps(folder, QString(), true);
}

void fnRemoveTempsOfEndedSaves(const QString& folder) {
    fnRemoveStaleTemps(folder, QString(), false);
}

void fnClearWriteFault() {
    std::lock_guard<std::mutex> lock(g_faultMutex);
    g_fault = WriteFault{};
}
