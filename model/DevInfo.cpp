/*
 * Identifies the drive model from the family, series and type codes of a CDevInfo and serves the
 * per-model text tables and register base keyed by that model index. fnGetModelIndex matches the
 * three codes against g_modelCodes, and the free lookups take the resulting index and give the
 * empty text for -1. Identities are stored as a fixed record in the "DevInfo" stream. Two
 * process-wide hooks live in the core context: a lazily created CDevInfo and the project's
 * identity source, which fnGetDeviceDbFolder consults.
 */
#include "model/DevInfo.h"

#include "foundation/CoreContext.h"
#include "foundation/UtilFunc.h"

#include <array>
#include <memory>

namespace {
using Table = std::array<const char*, MODEL_COUNT>;
// Each table has one entry per model index, in the same row order as g_modelCodes.
const Table g_strSeriesModelName = {"VRKA_K-T", "VRKA_Q7", "VRKA_K-T-W"};
const Table g_strToolSection = {"DevK-T", "DevQ7", "DevK-T"};
const Table g_strToolBaud = {"401", "501", "401"};
const Table g_strToolSeriesIdx = {"2", "3", "2"};
const Table g_strToolServoIdx = {"1", "0", "1"};

// Out-of-range indices, including -1 from an unknown identity, give the empty text.
QString entry(const Table& t, int i) {
    if (i < 0 || i >= MODEL_COUNT)
        return QString();
    return QString::fromLatin1(t[static_cast<size_t>(i)]);
}

} // namespace

namespace {
// Family, series and type of each model, by model index.
constexpr std::int16_t g_modelCodes[MODEL_COUNT][3] = {{3, 6, 5}, {3, 7, 0}, {3, 6, 6}};
} // namespace

// All three codes must match and the versions play no part, so drives that differ only in version
// give the same index.
int CDevInfo::fnGetModelIndex() const {
    for (int i = 0; i < MODEL_COUNT; ++i)
        if (m_nFamily == g_modelCodes[i][0] && m_nSeries == g_modelCodes[i][1] &&
            m_nType == g_modelCodes[i][2])
            return i;
    return -1;
}

void CDevInfo::fnSetModel(int nIndex) {
    const bool bKnown = nIndex >= 0 && nIndex < MODEL_COUNT;
    m_nFamily = bKnown ? g_modelCodes[nIndex][0] : 0;
    m_nSeries = bKnown ? g_modelCodes[nIndex][1] : 0;
    m_nType = bKnown ? g_modelCodes[nIndex][2] : 0;
}

QString CDevInfo::fnGetModelName() const {
    const int i = fnGetModelIndex();
    return i < 0 ? QStringLiteral("NotSupport") : fnGetSeriesModelName(i);
}

// (3, 6, 5) is the row of model index 0.
void CDevInfo::fnSetDefault() {
    m_nFamily = 3;
    m_nSeries = 6;
    m_nType = 5;
    m_nVersion1 = 3005;
    m_nVersion2 = 11;
    m_nVersion3 = 0;
    m_nVersion4 = 0;
}

bool CDevInfo::operator==(const CDevInfo& o) const {
    return m_nFamily == o.m_nFamily && m_nSeries == o.m_nSeries && m_nType == o.m_nType &&
           m_nVersion1 == o.m_nVersion1 && m_nVersion2 == o.m_nVersion2 && m_nVersion3 == o.m_nVersion3 &&
           m_nVersion4 == o.m_nVersion4;
}

namespace {
const QString kDevInfoStream = QStringLiteral("DevInfo");
}

// Record layout: three 16-bit codes, then four 32-bit versions, 3 × 2 + 4 × 4 = 22 bytes, in the
// order fnLoad reads them.
HRESULT CDevInfo::fnSave(CStorage* pStorage) {
    if (!pStorage)
        return E_FAIL;
    CStreamPtr s;
    RETURN_IF_FAILED(fnCreateStream(pStorage, kDevInfoStream, s));
    for (std::int16_t v : {m_nFamily, m_nSeries, m_nType})
        RETURN_IF_FAILED(fnWriteShort(s.get(), v));
    for (std::int32_t v : {m_nVersion1, m_nVersion2, m_nVersion3, m_nVersion4})
        RETURN_IF_FAILED(fnWriteInt(s.get(), v));
    return S_OK;
}

HRESULT CDevInfo::fnLoad(CStorage* pStorage, void*) {
    CStreamPtr s;
    if (!pStorage || fnFailed(fnOpenStream(pStorage, kDevInfoStream, s))) {
        fnSetDefault();
        return S_OK;
    }
    // Fields are read into a copy and assigned only after all seven reads succeed.
    CDevInfo read;
    for (std::int16_t* p : {&read.m_nFamily, &read.m_nSeries, &read.m_nType})
        RETURN_IF_FAILED(fnReadShort(s.get(), *p));
    for (std::int32_t* p : {&read.m_nVersion1, &read.m_nVersion2, &read.m_nVersion3, &read.m_nVersion4})
        RETURN_IF_FAILED(fnReadInt(s.get(), *p));
    *this = read;
    return S_OK;
}

QString fnGetSeriesModelName(int i) {
    return entry(g_strSeriesModelName, i);
}
QString fnGetToolSection(int i) {
    return entry(g_strToolSection, i);
}
QString fnGetToolBaud(int i) {
    return entry(g_strToolBaud, i);
}
QString fnGetToolSeriesIdx(int i) {
    return entry(g_strToolSeriesIdx, i);
}
QString fnGetToolServoIdx(int i) {
    return entry(g_strToolServoIdx, i);
}
QString fnGetDbModelName(int i) {
    // Index 2 (K-T-W) maps to index 0; -1 stays -1 and gives the empty text.
    return fnGetSeriesModelName(i == 2 ? 0 : i);
}

// The first call, and the first call after each fnResetCurDevInfo, creates a fresh all-zero
// identity.
CDevInfo* fnGetCurDevInfo() {
    std::shared_ptr<void>& p = fnGetCoreContext().pCurDevInfo;
    if (!p)
        p = std::make_shared<CDevInfo>();
    return static_cast<CDevInfo*>(p.get());
}

void fnResetCurDevInfo() {
    fnGetCoreContext().pCurDevInfo.reset();
}

int fnGetDeviceRegBase() {
    // An identity that matches no model, such as the all-zero one, gives base 0.
    switch (fnGetCurDevInfo()->fnGetModelIndex()) {
    case 0:
    case 2:
        return 0x8000;
    case 1:
        return 0xC000;
    default:
        return 0;
    }
}

void fnSetCurDeviceIdentity(ICurDeviceIdentity* p) {
    fnGetCoreContext().pCurDeviceIdentity = p;
}
ICurDeviceIdentity* fnGetCurDeviceIdentitySource() {
    return fnGetCoreContext().pCurDeviceIdentity;
}

// Reads the identity through the installed source, not through fnGetCurDevInfo. Example: identity
// (3, 6, 6) gives index 2, database name "VRKA_K-T" and "<program folder>/data/DB/VRKA_K-T".
QString fnGetDeviceDbFolder() {
    const QString folder = fnGetAppFolder() + u'/';
    ICurDeviceIdentity* pSource = fnGetCurDeviceIdentitySource();
    const CDevInfo* p = pSource ? pSource->fnGetCurDeviceIdentity() : nullptr;
    if (!p)
        return folder;
    const QString model = fnGetDbModelName(p->fnGetModelIndex());
    if (model.isEmpty())
        return folder;
    return folder + QStringLiteral("data/DB/") + model;
}
