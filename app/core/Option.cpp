/*
 * Keeps the option flags in the profile and one lazily created process-wide record of them. A
 * table pairs each profile key with a pointer to its bool member, so loading and saving walk the
 * same five entries, and a new option needs only a field and a table row. After touching the
 * profile, both loading and saving pass the Structured Text optimise flag on through
 * fnSetStOptimize. The editor's path is kept apart, in the organisation's separate "COMM" profile.
 */
#include "app/core/Option.h"

#include "foundation/Profile.h"
#include "pou/StBridge.h"

#include <memory>

namespace {

struct stOptionKey {
    const char* key;
    // A pointer to a bool member of COption, so one loop can read or write any flag of a given
    // record.
    bool COption::*field;
};

const stOptionKey kOptionKeys[] = {
    {"Option/ShowAPI_Time", &COption::m_bShowApiTime},
    {"Option/SaveBeforeCompile", &COption::m_bSaveBeforeCompile},
    {"Option/SaveApiBeforeCompile", &COption::m_bSaveApiBeforeCompile},
    {"Option/LadderPreviewMSM", &COption::m_bLadderPreviewMsm},
    {"Option/ST_Optimize", &COption::m_bStOptimize},
};

// The record lives in a function-local static, so stFnReset can drop it and the next
// stFnGetInstance builds and loads a fresh one.
std::unique_ptr<COption>& fnInstance() {
    static std::unique_ptr<COption> p;
    return p;
}

} // namespace

COption& COption::stFnGetInstance() {
    std::unique_ptr<COption>& p = fnInstance();
    if (!p) {
        p = std::make_unique<COption>();
        // Loading before the first return means every caller sees the profile's values, not the
        // field defaults.
        p->fnLoad();
    }
    return *p;
}

void COption::stFnReset() {
    fnInstance().reset();
}

void COption::fnLoad() {
    const CProfile profile;
    // A default-constructed record supplies each missing key's fallback, so the defaults live only
    // in the class; with no "Option/ST_Optimize" entry the fallback is 1 and the flag reads true.
    const COption defaults;
    for (const stOptionKey& k : kOptionKeys)
        this->*k.field = profile.value(QLatin1String(k.key), defaults.*k.field ? 1 : 0).toInt() != 0;
    // Every Structured Text compile passes the option on.
    fnSetStOptimize(m_bStOptimize ? 1 : 0);
}

void COption::fnSave() const {
    CProfile profile;
    for (const stOptionKey& k : kOptionKeys)
        profile.setValue(QLatin1String(k.key), this->*k.field ? 1 : 0);
    fnSetStOptimize(m_bStOptimize ? 1 : 0);
}

// Other programs find the editor under the organisation's "COMM" profile.
void CRegistryHelper::stFnWritePath(const QString& path) {
    QSettings comm(QString::fromLatin1(kSettingsOrganisation), QStringLiteral("COMM"));
    comm.setValue(QStringLiteral("Movik/PATH"), path);
}

QString CRegistryHelper::stFnReadPath() {
    const QSettings comm(QString::fromLatin1(kSettingsOrganisation), QStringLiteral("COMM"));
    return comm.value(QStringLiteral("Movik/PATH")).toString();
}
