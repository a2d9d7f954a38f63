#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <vector>

// Hidden modes switched by typing a sequence of capital letters anywhere in the program.
class CBackDoor {
public:
    struct tag_stBackDoorUnit {
        QString strSequence;
        QString strName;
        int nMatched = 0;
        bool bOn = false;
        std::function<void(int)> callback; // 1 = switched on, 0 = switched off
    };

    void fnAddUnit(const QString& sequence, const QString& name, std::function<void(int)> callback);
    // Feeds one key code (the letter keys have their capital letter's code) to every unit. A
    // completed sequence toggles its unit, calls its callback and says "<name> On" or
    // "<name> Off" through the user-interface services.
    void fnOnKey(int key);
    int fnGetUnitCount() const { return static_cast<int>(m_units.size()); }

private:
    std::vector<std::unique_ptr<tag_stBackDoorUnit>> m_units;
};

// The developer setting that allows the SuperUser mode at all: "Developer"/"AllowSuperUser" in
// the profile, off when absent.
bool fnIsSuperUserAllowedByProfile();
// True when a file "Log.txt" lies in the folder.
bool fnHasLogFile(const QString& folder);
// Registers the SuperUser unit (sequence "KWMZT") when the developer setting is on and the
// program's folder holds "Log.txt"; true when registered. Typing the sequence then switches the
// process-wide SuperUser mode.
bool fnRegisterSuperUserUnit(CBackDoor& backDoor, const QString& programFolder);
