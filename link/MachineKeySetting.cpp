#include "link/MachineKeySetting.h"

#include <QSettings>

QString fnGetDefaultMachineKey() {
    QSettings settings(QStringLiteral("Quorvel Industrial Automation"), QStringLiteral("Movik"));
    const QString key = settings
                            .value(QStringLiteral("Keys/DefaultMachineKey"),
                                   QString::fromLatin1(DriveCodes::DEFAULT_MACHINE_KEY))
                            .toString();
    return key.isEmpty() ? QString::fromLatin1(DriveCodes::DEFAULT_MACHINE_KEY) : key;
}
