/*
 * Finds or creates a per-user folder named after the effective user id and accepts it only when it
 * is a private directory of that user. It also joins file names onto that folder.
 */
#include "foundation/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

QString fnGetTempFolder(QString* pError) {
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (base.isEmpty() || !QFileInfo(base).isDir())
        base = QDir::tempPath();
    const QString folder = base + QStringLiteral("/movik-%1").arg(geteuid());
    const QByteArray path = QFile::encodeName(folder);
    // mkdir with the final mode, so the folder is never open to others, not even for a moment.
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        if (pError)
            *pError = QStringLiteral("Cannot create the temporary folder %1.").arg(folder);
        return QString();
    }
    // lstat does not follow links, so a link fails the directory test. A folder owned by another
    // user, or one with any group or other permission bit, is refused too.
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid() ||
        (st.st_mode & 077) != 0) {
        if (pError)
            *pError = QStringLiteral("The temporary folder %1 is not private to this user.").arg(folder);
        return QString();
    }
    return folder;
}

QString fnGetTempFilePath(const QString& fileName) {
    const QString folder = fnGetTempFolder();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + fileName;
}
