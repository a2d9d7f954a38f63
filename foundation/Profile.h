#pragma once

#include "foundation/KeySettings.h"

#include <QSettings>

// The user's profile: the settings of organisation "Quorvel Industrial Automation", application
// "Movik", with the section and key names the rest of the program uses ("Recent", "Option",
// "Language", ...).
class CProfile : public QSettings {
public:
    CProfile()
        : QSettings(QString::fromLatin1(kSettingsOrganisation), QString::fromLatin1(kSettingsApplication)) {}
};
