#pragma once

#include "foundation/FileIO.h"

#include <QString>

#include <cstdint>

// The identity of a servo drive: family, series and type codes and four version words. It
// decides which of the supported drive models a device is; the model index keys every
// per-model table.
class CDevInfo : public IBasicDataIO {
public:
    CDevInfo() = default;
    CDevInfo(const CDevInfo&) = default;
    CDevInfo& operator=(const CDevInfo&) = default;
    ~CDevInfo() override = default;

    // Reads the 22-byte stream "DevInfo". Without the stream the identity becomes the default
    // one and the load succeeds; a stream too short for the record fails and changes nothing.
    HRESULT fnLoad(CStorage* pStorage, void* pContext = nullptr) override;
    HRESULT fnSave(CStorage* pStorage) override;
    int fnInitData() override { return 0; }
    int fnClearData() override { return 0; }

    std::int16_t m_nFamily = 0;
    std::int16_t m_nSeries = 0;
    std::int16_t m_nType = 0;
    std::int32_t m_nVersion1 = 0;
    std::int32_t m_nVersion2 = 0;
    std::int32_t m_nVersion3 = 0;
    std::int32_t m_nVersion4 = 0;

    // 0 K-T (3, 6, 5), 1 Q7 (3, 7, 0), 2 K-T-W (3, 6, 6), -1 any other identity.
    int fnGetModelIndex() const;
    // Family, series and type of a model index; any other index gives (0, 0, 0). The versions
    // are left as they are.
    void fnSetModel(int nIndex);
    // "VRKA_K-T", "VRKA_Q7", "VRKA_K-T-W" or "NotSupport".
    QString fnGetModelName() const;
    // The identity a project assumes when none is stored: a K-T drive.
    void fnSetDefault();

    bool operator==(const CDevInfo& o) const;
};

inline constexpr int MODEL_COUNT = 3;

// The per-model text tables, indexed by model index; the empty text outside 0 to 2.
QString fnGetSeriesModelName(int nIndex);
QString fnGetToolSection(int nIndex);
QString fnGetToolBaud(int nIndex);
QString fnGetToolSeriesIdx(int nIndex);
QString fnGetToolServoIdx(int nIndex);
// The model whose database a model uses: K-T-W shares the K-T database.
QString fnGetDbModelName(int nIndex);

// The process-wide copy of the current device's identity (all zero until a device sets it).
CDevInfo* fnGetCurDevInfo();
void fnResetCurDevInfo();
// Base register of the drive's data memory for the model of the current identity: 0x8000 for
// K-T and K-T-W, 0xC000 for Q7, 0 otherwise.
int fnGetDeviceRegBase();

// The open project's current device, as far as the model tables need it. The project installs
// it while it is open.
class ICurDeviceIdentity {
public:
    virtual ~ICurDeviceIdentity() = default;
    // Null when the project has no current device.
    virtual const CDevInfo* fnGetCurDeviceIdentity() const = 0;
};
void fnSetCurDeviceIdentity(ICurDeviceIdentity* p);
ICurDeviceIdentity* fnGetCurDeviceIdentitySource();
// The database folder of the current device's model, "<program folder>/data/DB/<model>"; the
// program folder followed by "/" without an open project or for an unsupported model.
QString fnGetDeviceDbFolder();
