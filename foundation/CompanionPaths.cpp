/*
 * Reads and writes where the companion programs lie. The drive tool's path and version come from a
 * settings key that the tool keeps itself. The panel editor's path is this program's own profile
 * setting, with a built-in default.
 */
#include "foundation/CompanionPaths.h"

#include "foundation/KeySettings.h"
#include "foundation/Profile.h"

#include <QFileInfo>
#include <QSettings>

namespace {

// The only recorded version that counts as installed; any other makes fnIsDriveToolInstalled
// false.
constexpr int kDriveToolVersion = 2;
const QString kDriveToolPath = QStringLiteral("VRKASoft/PATH");
const QString kDriveToolVer = QStringLiteral("VRKASoft/VER");
const QString kPanelEditorPath = QStringLiteral("Companion/PanelEditorPath");

QSettings fnToolKey() {
    return QSettings(QString::fromLatin1(kSettingsOrganisation), QStringLiteral("COMM"));
}

} // namespace

QString fnGetDriveToolPath() {
    return fnToolKey().value(kDriveToolPath).toString();
}

int fnGetDriveToolVersion() {
    bool bOk = false;
    // The text is trimmed before parsing, so " 2 " reads as 2, while "2a" or an absent value fails
    // and yields 0.
    const int ver = fnToolKey().value(kDriveToolVer).toString().trimmed().toInt(&bOk, 10);
    return bOk ? ver : 0;
}

bool fnIsDriveToolInstalled() {
    const QString path = fnGetDriveToolPath();
    // An empty path stops before the file system is asked, and the path must name an existing
    // regular file.
    return !path.isEmpty() && QFileInfo(path).isFile() && fnGetDriveToolVersion() == kDriveToolVersion;
}

QString fnGetPanelEditorPath() {
    return CProfile()
        .value(kPanelEditorPath,
               QStringLiteral(
                   "C:\\Program Files (x86)\\Quorvel Industrial Automation\\HVQSoft 2.00.04\\HVQSoft.exe"))
        .toString();
}

void fnSetDriveToolPath(const QString& path) {
    QSettings key = fnToolKey();
    // Removing the entry rather than storing an empty string lets the getter return its default
    // again.
    if (path.isEmpty())
        key.remove(kDriveToolPath);
    else
        key.setValue(kDriveToolPath, path);
}

void fnSetPanelEditorPath(const QString& path) {
    CProfile profile;
    if (path.isEmpty())
        profile.remove(kPanelEditorPath);
    else
        profile.setValue(kPanelEditorPath, path);
}
