#include "foundation/TempFolder.h"

#include <QDir>
#include <QTemporaryDir>

namespace {
QTemporaryDir& fnTempDir() {
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/Movik-XXXXXX"));
    return dir;
}
} // namespace

QString fnGetTempFolder() {
    QTemporaryDir& dir = fnTempDir();
    return dir.isValid() ? dir.path() : QString();
}

QString fnGetTempFilePath(const QString& fileName) {
    const QString folder = fnGetTempFolder();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + fileName;
}
