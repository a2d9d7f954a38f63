#include "explorer/library/core/LibraryCopyOps.h"

#include "foundation/SafeFile.h"
#include "foundation/UiServices.h"
#include "foundation/UiText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <climits>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {
// A file is copied through memory and the checked write; nothing this large belongs in a
// library's folders.
constexpr qint64 kMaxCopyBytes = qint64(1) << 30;

QString fnClean(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The real place of a path (links resolved) when it exists, else its clean form.
QString fnCanonical(const QString& path) {
    const QString c = QFileInfo(path).canonicalFilePath();
    return c.isEmpty() ? fnClean(path) : c;
}
// Reads the file whole (bounded) and writes it with its permission bits in one checked write.
bool fnCopyFileChecked(const QString& source, const QString& target, QString& why, int& code) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        why = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(source), in.errorString());
        code = static_cast<int>(in.error());
        return false;
    }
    if (in.size() > kMaxCopyBytes) {
        why = fnUiString(62795, "%1 is too large to copy").arg(source);
        code = EFBIG;
        return false;
    }
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError || bytes.size() != in.size()) {
        why = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(source), in.errorString());
        code = EIO;
        return false;
    }
    in.close();
    struct stat st {};
    const int mode =
        ::stat(QFile::encodeName(source).constData(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
    const HRESULT hr = fnWriteFileSafely(target, bytes, &why, mode);
    code = static_cast<int>(hr);
    return fnSucceeded(hr);
}

// Makes a link with the same target text as the source link (a relative one stays relative).
bool fnCopyLink(const QString& source, const QString& target, QString& why, int& code) {
    QByteArray to(PATH_MAX, '\0');
    const ssize_t n =
        ::readlink(QFile::encodeName(source).constData(), to.data(), static_cast<size_t>(to.size()));
    if (n <= 0 || n >= to.size()) {
        code = n < 0 ? errno : ENAMETOOLONG;
        why = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(source),
                                           QString::fromLocal8Bit(std::strerror(code)));
        return false;
    }
    to.truncate(n);
    const QByteArray name = QFile::encodeName(target);
    struct stat st {};
    // Only a file or a link is replaced; a folder in the way stays and the copy fails.
    if (::lstat(name.constData(), &st) == 0 && !S_ISDIR(st.st_mode))
        (void)::unlink(name.constData());
    if (::symlink(to.constData(), name.constData()) != 0) {
        code = errno;
        why = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(target),
                                           QString::fromLocal8Bit(std::strerror(code)));
        return false;
    }
    return true;
}

// After a move the folders whose files all went are removed; a folder that kept a refused file
// stays, and nothing is asked twice.
void fnRemoveEmptyFolders(const QString& folder) {
    for (const QFileInfo& e : QDir(folder).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        if (!e.isSymLink())
            fnRemoveEmptyFolders(e.absoluteFilePath());
    QDir().rmdir(folder);
}
} // namespace

CFExeption::CFExeption(int nSystemCode)
    : m_strMsg(QString::fromLocal8Bit(std::strerror(nSystemCode))), m_nCode(nSystemCode) {}

int fnGetPathKind(const QString& path) {
    const QFileInfo fi(path);
    if (!fi.exists() && !fi.isSymLink())
        return 0;
    if (fi.isDir())
        return 2;
    if (fi.isFile())
        return 1;
    return -1;
}

void fnAddBackslash(QString& path) {
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
}

QString fnGetLastFolderName(const QString& folderPath) {
    QString p = folderPath;
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    const int slash = p.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : p.mid(slash + 1);
}

bool fnIsDirectChildOf(const QString& folder, const QString& parent) {
    if (fnGetPathKind(folder) != 2)
        return false;
    // File names differ by case here: the comparison is exact, of the real places.
    return QFileInfo(fnCanonical(folder)).absolutePath() == fnCanonical(parent);
}

QString fnMakeCopyFileName(const QString& path) {
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    const QString folder = path.left(slash + 1);
    const QString file = path.mid(slash + 1);
    const int dot = file.lastIndexOf(QLatin1Char('.'));
    const QString title = dot > 0 ? file.left(dot) : file;
    const QString ext = dot > 0 ? file.mid(dot) : QString();

    static const QRegularExpression numbered(QStringLiteral("^Copy \\((\\d{1,9})\\) of (.*)$"),
                                             QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression first(QStringLiteral("^Copy of (.*)$"),
                                          QRegularExpression::DotMatchesEverythingOption);
    QString newTitle;
    if (const QRegularExpressionMatch m = numbered.match(title); m.hasMatch())
        newTitle = QStringLiteral("Copy (%1) of %2").arg(m.captured(1).toLongLong() + 1).arg(m.captured(2));
    else if (const QRegularExpressionMatch f = first.match(title); f.hasMatch())
        newTitle = QStringLiteral("Copy (1) of ") + f.captured(1);
    else
        newTitle = QStringLiteral("Copy of ") + title;
    return folder + newTitle + ext;
}

bool CDirOperation::fnCopy(const QString& source, const QString& target) {
    if (fnIsDirectChildOf(source, target))
        return true;
    try {
        fnCopyOrMove(source, target, false);
    } catch (const CFExeption& e) {
        m_strLastError = e.fnGetMessage();
        m_nLastErrorCode = e.fnGetCode();
        m_nDepthBudget = -1;
        return false;
    }
    m_nDepthBudget = -1;
    return true;
}

void CDirOperation::fnSetDepthBudget(const QString& source, const QString& target) {
    const QString s = fnCanonical(source);
    const QString t = fnCanonical(target);
    if (t != s && !t.startsWith(s + QLatin1Char('/')))
        return;
    const int n = static_cast<int>(t.count(QLatin1Char('/')) - s.count(QLatin1Char('/')));
    if (n >= 0)
        m_nDepthBudget = n;
}

void CDirOperation::fnCopyOrMove(const QString& source, const QString& target, bool bMove) {
    fnSetDepthBudget(source, target);
    const int kS = fnGetPathKind(source);
    if (kS == 0)
        throw CFExeption(fnUiString(62758, "%1 not found").arg(source));
    const int kT = fnGetPathKind(target);
    if (kT == 0)
        throw CFExeption(fnUiString(62758, "%1 not found").arg(target));
    if (kS == 2 && kT == 1)
        throw CFExeption(fnUiString(62759, "Wrong operation"));
    if (kS == 2 && kT == 2) {
        QString s = source;
        QString t = target;
        fnAddBackslash(s);
        fnAddBackslash(t);
        if (!QDir(s).isReadable())
            throw CFExeption(fnUiString(62758, "%1 not found").arg(source));
        // The folder itself arrives as a subfolder of the target.
        const QString name = fnGetLastFolderName(s);
        if (!name.isEmpty()) {
            t += name + QLatin1Char('/');
            if (!QDir().mkpath(t))
                throw CFExeption(fnUiString(62762, "Cannot create the folder %1").arg(t), EACCES);
        }
        fnCopyTree(s, t, bMove);
        if (bMove)
            fnRemoveEmptyFolders(s);
        return;
    }
    if (kS == 1 && kT == 1) {
        fnCopyFile(source, target, bMove);
        return;
    }
    if (kS == 1 && kT == 2) {
        QString t = target;
        fnAddBackslash(t);
        fnCopyFile(source, t + QFileInfo(source).fileName(), bMove);
    }
}

void CDirOperation::fnCopyTree(const QString& sourceFolder, const QString& targetFolder, bool bMove) {
    QString t = targetFolder;
    fnAddBackslash(t);
    const QFileInfoList entries =
        QDir(sourceFolder)
            .entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& e : entries) {
        // A link arrives as a link, never as what it points at: a linked file may lie outside
        // the folder, and a linked folder may lead back into the copy.
        if (e.isSymLink()) {
            fnCopyFile(e.absoluteFilePath(), t + e.fileName(), bMove);
        } else if (e.isDir()) {
            if (m_nDepthBudget == 0)
                continue;
            const QString sub = t + e.fileName() + QLatin1Char('/');
            if (!QFileInfo(sub).isDir() && !QDir().mkpath(sub))
                throw CFExeption(fnUiString(62762, "Cannot create the folder %1").arg(sub), EACCES);
            // Counts descents over the whole copy, which is what bounds a copy into itself.
            if (m_nDepthBudget > 0)
                --m_nDepthBudget;
            fnCopyTree(e.absoluteFilePath(), sub, bMove);
        } else if (e.isFile()) {
            fnCopyFile(e.absoluteFilePath(), t + e.fileName(), bMove);
        }
    }
}

bool fnCopyFileSafely(const QString& source, const QString& target, QString* pWhy) {
    QString why;
    int code = 0;
    const bool bOk = fnCopyFileChecked(source, target, why, code);
    if (!bOk && pWhy)
        *pWhy = why;
    return bOk;
}

void CDirOperation::fnCopyFile(const QString& source, const QString& target, bool bMove) {
    QString t = target;
    if (!m_bOverwrite) {
        while (QFileInfo::exists(t) || QFileInfo(t).isSymLink())
            t = fnMakeCopyFileName(t);
    }
    QString why;
    int code = 0;
    // A link is copied as the link it is: what it points at (perhaps a file far outside the
    // library) is never read into the copy.
    const bool bOk = QFileInfo(source).isSymLink() ? fnCopyLink(source, t, why, code)
                                                   : fnCopyFileChecked(source, t, why, code);
    if (!bOk)
        throw CFExeption(why, code);
    if (bMove)
        fnDelete(source);
}

void CDirOperation::fnDelete(const QString& path) {
    const QFileInfo fi(path);
    // A link goes as a link: what it points at is not ours to delete.
    if (fi.isSymLink() || fnGetPathKind(path) == 1) {
        if (!fi.isSymLink() && !fnPrepareDeleteFile(path)) {
            m_bSkipped = true;
            return;
        }
        QFile f(path);
        if (!f.remove())
            throw CFExeption(f.errorString(), static_cast<int>(f.error()));
        return;
    }
    if (fnGetPathKind(path) != 2)
        return;
    const QFileInfoList entries =
        QDir(path).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& e : entries)
        fnDelete(e.absoluteFilePath());
    if (!QDir().rmdir(path) && !m_bSkipped)
        throw CFExeption(fnUiString(62763, "Cannot remove the folder %1").arg(path), ENOTEMPTY);
}

bool CDirOperation::fnPrepareDeleteFile(const QString& file) {
    const QFileInfo fi(file);
    if (!fi.exists())
        return false;
    const QFileDevice::Permissions perms = fi.permissions();
    if (perms & QFileDevice::WriteOwner)
        return true;
    if (m_bAskReadOnly) {
        const QString text = fnUiString(62765, "%1 is read olny. Do you want delete it?").arg(fi.fileName());
        const int answer = m_fnAsk ? m_fnAsk(text) : (fnGetUiServices()->fnAskYesNo(text, false) ? 0 : 1);
        if (answer == 2) {
            m_bSkipped = true;
            throw CFExeption(fnUiString(62764, "Cancelled"));
        }
        if (answer != 0)
            return false;
    }
    return QFile::setPermissions(file, perms | QFileDevice::WriteOwner | QFileDevice::WriteUser);
}
