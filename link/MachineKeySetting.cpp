/*
 * Reads the default machine key from the program's profile, and falls back to the built-in drive
 * code when the setting is absent or empty.
 */
#include "link/MachineKeySetting.h"

#include "foundation/KeySettings.h"

#include <QSettings>

QString fnGetDefaultMachineKey() {
    const QSettings settings(QString::fromLatin1(kSettingsOrganisation),
                             QString::fromLatin1(kSettingsApplication));
    const QString key = settings.value(QString::fromLatin1(kDefaultMachineKeySetting)).toString();
    return key.isEmpty() ? QString::fromLatin1(DriveCodes::DEFAULT_MACHINE_KEY) : key;
}
