/*
 * Keeps a list of key sequences, each with a name, an on/off state and a callback, and matches
 * every typed key against all of them at once. The SuperUser unit is added only when both a
 * profile setting and a Log.txt file in the program's folder allow it.
 */
#include "app/core/BackDoor.h"

#include "foundation/Profile.h"
#include "assembler/ZqMPServices.h"
#include "foundation/UiServices.h"

#include <QFileInfo>

void CBackDoor::fnAddUnit(const QString& sequence, const QString& name, std::function<void(int)> callback) {
    auto unit = std::make_unique<tag_stBackDoorUnit>();
    unit->strSequence = sequence;
    unit->strName = name;
    unit->callback = std::move(callback);
    m_units.push_back(std::move(unit));
}

void CBackDoor::fnOnKey(int key) {
    for (const auto& unit : m_units) {
        const QString& seq = unit->strSequence;
        // Empty sequences are skipped, since matching needs a character at the unit's position.
        if (seq.isEmpty())
            continue;
        if (key == seq.at(unit->nMatched).unicode()) {
            if (++unit->nMatched < seq.size())
                continue;
            // The progress resets before the callback runs. The callback receives the new state
            // before bOn stores it.
            unit->nMatched = 0;
            const bool bOn = !unit->bOn;
            if (unit->callback)
                unit->callback(bOn ? 1 : 0);
            fnGetUiServices()->fnMessageBox(unit->strName +
                                            (bOn ? QStringLiteral(" On") : QStringLiteral(" Off")));
            unit->bOn = bOn;
        } else {
            // On a mismatch the key may start the sequence afresh. With "KWMZT", typing K W K
            // leaves one letter matched.
            unit->nMatched = key == seq.at(0).unicode() ? 1 : 0;
        }
    }
}

bool fnIsSuperUserAllowedByProfile() {
    // A missing entry reads as 0, which means not allowed.
    return CProfile().value(QStringLiteral("Developer/AllowSuperUser"), 0).toInt() != 0;
}

bool fnHasLogFile(const QString& folder) {
    return QFileInfo(folder + QStringLiteral("/Log.txt")).isFile();
}

bool fnRegisterSuperUserUnit(CBackDoor& backDoor, const QString& programFolder) {
    // A file beside the program is not enough: the mode changes what the build writes and what the
    // assembler accepts, so the user's profile must allow it first.
    if (!fnIsSuperUserAllowedByProfile() || !fnHasLogFile(programFolder))
        return false;
    backDoor.fnAddUnit(QStringLiteral("KWMZT"), QStringLiteral("SuperUser"),
                       [](int on) { fnSetSuperUserMode(on != 0); });
    return true;
}
