/*
 * Maps COM numbers to device paths. stFnGetPath checks three places in order: the process-wide
 * overrides set by stFnSetPath, then the user-scope native setting "ComPorts/COM<n>", then
 * /dev/ttyS<n-1>. The mutex guards only the override map, so clearing overrides makes every number
 * fall back to the settings or the default.
 */
#include "link/ComPortPaths.h"

#include "foundation/KeySettings.h"

#include <QMap>
#include <QSettings>

#include <mutex>

namespace {
std::mutex g_mutex;
QMap<int, QString>& fnOverrides() {
    // Built on the first call and shared by every caller in the process.
    static QMap<int, QString> map;
    return map;
}
} // namespace

QString CComPortPaths::stFnGetPath(int nPort) {
    {
        // The lock's scope ends before QSettings is opened, so a settings read never holds the
        // mutex.
        std::lock_guard<std::mutex> guard(g_mutex);
        auto it = fnOverrides().constFind(nPort);
        // An override is returned even when its path is empty; only the settings value gets the
        // empty check.
        if (it != fnOverrides().constEnd())
            return it.value();
    }
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromLatin1(kSettingsOrganisation), QString::fromLatin1(kSettingsApplication));
    const QString path = settings.value(QStringLiteral("ComPorts/COM%1").arg(nPort)).toString();
    if (!path.isEmpty())
        return path;
    // Example: COM1 maps to /dev/ttyS0 and COM4 to /dev/ttyS3 when neither has a setting.
    return QStringLiteral("/dev/ttyS%1").arg(nPort - 1);
}

void CComPortPaths::stFnSetPath(int nPort, const QString& path) {
    std::lock_guard<std::mutex> guard(g_mutex);
    // Replaces any earlier override for the same number.
    fnOverrides()[nPort] = path;
}

void CComPortPaths::stFnClearOverrides() {
    std::lock_guard<std::mutex> guard(g_mutex);
    fnOverrides().clear();
}
