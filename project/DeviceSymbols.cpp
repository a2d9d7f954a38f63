// The device's symbol and address services: names and addresses resolved, register offsets of
// the model's layout, address checks and the automatic address allocation.

#include "project/DeviceBase.h"

#include "assembler/ZqMP.h"
#include "foundation/UiServices.h"
#include "foundation/UtilFunc.h"
#include "ladc/LadConvert.h"
#include "ladc/LadServices.h"
#include "pou/PouBase.h"
#include "model/AddrAllocator.h"
#include "model/DataType.h"
#include "model/SymbolScope.h"

#include <algorithm>

namespace {

// It is compared with the type text as given, so only this exact spelling counts as BOOL.
const QString kBool = QStringLiteral("BOOL");

} // namespace

// --- the global end of the symbol scope ------------------------------------------------------

QString CDeviceBase::fnResolveSymbol(const QString& symbol, QString* pType, bool* pGlobal) const {
    // Each of these global look-ups hands the question unchanged to m_globals.
    return m_globals.fnResolveSymbol(symbol, pType, pGlobal);
}

int CDeviceBase::fnGetOperandFlags(const QString& symbol) const {
    return m_globals.fnGetOperandFlags(symbol);
}

double CDeviceBase::fnGetInitValue(const QString& symbol) const {
    return m_globals.fnGetInitValue(symbol);
}

QString CDeviceBase::fnGetComment(const QString& name) const {
    return m_globals.fnGetComment(name);
}

CVariableTableBase::Var_UserDB* CDeviceBase::fnFindVar(const QString& name, bool* pGlobal) const {
    return m_globals.fnFindVar(name, pGlobal);
}

QString CDeviceBase::fnGetNameAt(const QString& address) const {
    return m_globals.fnGetNameAt(address);
}

// Text that passes as a device address gives its own word offset. Otherwise a non-BOOL global
// variable of that name gives the offset of its address, and anything else gives -1. The check
// runs on a copy, so text reaches fnGetWordOffset as given.
int CDeviceBase::fnGetRegisterOffset(const QString& text) const {
    QString check = text;
    if (fnCheckDevAddr(check, false) == 0)
        return fnGetWordOffset(text);
    if (const CVariableTableBase::Var_UserDB* p =
            m_pGlobalVars ? fnFindNonBoolVar(*m_pGlobalVars, text) : nullptr)
        return fnGetWordOffset(p->strAddress);
    return -1;
}

int CDeviceBase::fnGetDVBase() const {
    return fnGetAreaBase(DEV_AREA_DV, true);
}

// --- the look-ups with a POU -----------------------------------------------------------------

namespace {

// The ladder conversion on this device: timers and counters share one index range, laid out by
// the model's area sizes.
class CDeviceLadcServices : public CLadcServices {
public:
    // fnGetAreaSize answers with the area's last index (its size minus one), and with 0 for kinds
    // that fnGetAreaLastIndex does not list.
    explicit CDeviceLadcServices(const CDeviceBase& device) : m_device(device) {}
    int fnGetAreaSize(int area) override { return m_device.fnGetAreaLastIndex(area); }

private:
    const CDeviceBase& m_device;
};

} // namespace

// MSM text is compiled by the assembler singleton, and ladder is converted to MSM with the layout
// services above. A ladder POU without a ladder counts as verified, while a null POU or any other
// language fails.
bool CDeviceBase::fnVerifyPou(CPOU_BASE* pPou) {
    if (!pPou)
        return false;
    if (pPou->fnGetLang() == CPOU_BASE::LANG_MSM) {
        return CZqMP::stFnGetInstance()->fnCompile(pPou);
    }
    if (pPou->fnGetLang() == CPOU_BASE::LANG_LD) {
        CLadder* pLadder = pPou->fnGetLadder();
        CDeviceLadcServices services(*this);
        return pLadder ? fnConvertToMSM(*pLadder, true, &services) : true;
    }
    return false;
}

int CDeviceBase::fnLookupSymbol(const QString& text, CPOU_BASE* pPou) {
    // These look-ups use the POU's symbol scope when a POU is given, and the device's own scope
    // otherwise.
    return (pPou ? pPou->fnGetSymbolScope() : fnGetSymbolScope())->fnGetRegisterOffset(text);
}

QString CDeviceBase::fnResolveSymbolType(const QString& symbol, CPOU_BASE* pPou, QString& type,
                                         bool& bGlobal) {
    return (pPou ? pPou->fnGetSymbolScope() : fnGetSymbolScope())->fnResolveSymbol(symbol, &type, &bGlobal);
}

QString CDeviceBase::fnResolveSymbolInfo(const QString& symbol, CPOU_BASE* pPou) {
    return (pPou ? pPou->fnGetSymbolScope() : fnGetSymbolScope())->fnResolveSymbol(symbol);
}

QString CDeviceBase::fnGetVarComment(const QString& name, CPOU_BASE* pPou) {
    return (pPou ? pPou->fnGetSymbolScope() : fnGetSymbolScope())->fnGetComment(name);
}

QString CDeviceBase::fnGetVarNameByAddr(const QString& address, CPOU_BASE* pPou) {
    return (pPou ? pPou->fnGetSymbolScope() : fnGetSymbolScope())->fnGetNameAt(address);
}

void CDeviceBase::fnListDeclarations(CPOU_BASE* pPou, QStringList& list, const QString& filter) {
    list.clear();
    QStringList globals, locals;
    if (m_pGlobalVars)
        m_pGlobalVars->fnGetDeclList(globals, filter);
    if (pPou && pPou->fnGetVarTable())
        pPou->fnGetVarTable()->fnGetDeclList(locals, filter);
    // Globals come first in their own order, then each local whose text is not already among the
    // globals, so a duplicate appears only once.
    list = globals;
    for (const QString& l : locals)
        if (!globals.contains(l))
            list.append(l);
}

// --- addresses -------------------------------------------------------------------------------

int CDeviceBase::_fnAreaSize(int nKind) const {
    const CRelayInfo* area = m_relay.fnGetRelayInfo(nKind);
    // A kind the relay info does not hold counts as size 0.
    return area ? area->fnGetSize() : 0;
}

int CDeviceBase::fnGetAreaBase(int nKind, bool bRelative) const {
    // Models 0 and 2 share the K-T layout and model 1 uses the Q7 layout; any other model puts
    // every area at 0.
    switch (fnGetModelIndex()) {
    case 0:
    case 2:
        return fnGetAreaBaseKT(nKind, bRelative);
    case 1:
        return fnGetAreaBaseQ7(nKind, bRelative);
    default:
        return 0;
    }
}

int CDeviceBase::fnGetAreaBaseKT(int nKind, bool bRelative) const {
    // MV follows the 128 words of MH; kind 0 lies right behind CD for the default sizes.
    const int base = _fnLayoutBase(nKind, 128, 2176);
    return bRelative ? base : base + fnGetDeviceRegBase();
}

int CDeviceBase::fnGetAreaBaseQ7(int nKind, bool bRelative) const {
    // MV and MH share their words.
    const int base = _fnLayoutBase(nKind, 0, 160);
    return bRelative ? base : base + fnGetDeviceRegBase();
}

// DH starts at 0 (it falls to the default case), followed by DV, MH (nMhWidth words), MV, X and Y,
// and then T, CU and CD with two words per index. With DH 100, DV 200, MV 64, X 8, Y 8, T 10, CU
// 10 and a width of 128, the bases are DV 100, MH 300, MV 428, X 492, Y 500, T 508, CU 528 and CD
// 548, and kind 0 sits at 300 + 2176 = 2476. With a width of 0, MH and MV both start at 300.
int CDeviceBase::_fnLayoutBase(int nKind, int nMhWidth, int nKind0Offset) const {
    const int dh = _fnAreaSize(DEV_AREA_DH), dv = _fnAreaSize(DEV_AREA_DV), mv = _fnAreaSize(DEV_AREA_MV);
    const int x = _fnAreaSize(DEV_AREA_X), y = _fnAreaSize(DEV_AREA_Y);
    const int t = dh + dv + mv + x + y + nMhWidth;
    switch (nKind) {
    case DEV_AREA_DV:
        return dh;
    case DEV_AREA_MH:
        return dh + dv;
    case DEV_AREA_MV:
        return dh + dv + nMhWidth;
    case DEV_AREA_X:
        return dh + dv + mv + nMhWidth;
    case DEV_AREA_Y:
        return dh + dv + mv + x + nMhWidth;
    case DEV_AREA_T:
        return t;
    case DEV_AREA_CU:
        return t + 2 * _fnAreaSize(DEV_AREA_T);
    case DEV_AREA_CD:
        return t + 2 * (_fnAreaSize(DEV_AREA_T) + _fnAreaSize(DEV_AREA_CU));
    case DEV_AREA_NONE:
        return dh + dv + nKind0Offset;
    default:
        return 0;
    }
}

int CDeviceBase::fnGetWordOffset(const QString& address) const {
    // Any text with a comma gives -1. Parsing reads the copy as the check left it.
    if (address.contains(QLatin1Char(',')))
        return -1;
    QString normal = address;
    if (fnCheckDevAddr(normal, true) != 0)
        return -1;
    const stDevAddr a = fnParseDevAddr(normal);
    // SM words count from 0 on their own, outside the layout. T, CU and CD take two words per
    // index, so T5 with the T base at 508 lies at 518. The PLC stack gets the fixed marker 0xFFFF.
    switch (a.nKind) {
    case DEV_AREA_MV:
    case DEV_AREA_MH:
    case DEV_AREA_X:
    case DEV_AREA_Y:
    case DEV_AREA_DH:
    case DEV_AREA_DV:
        return fnGetAreaBase(a.nKind, true) + a.nIndex;
    case DEV_AREA_SM:
        return a.nIndex;
    case DEV_AREA_T:
    case DEV_AREA_CU:
    case DEV_AREA_CD:
        return fnGetAreaBase(a.nKind, true) + 2 * a.nIndex;
    case DEV_AREA_PLC_STK:
        return 0xFFFF;
    default:
        return -1;
    }
}

int CDeviceBase::fnGetCDEnd() const {
    const int base = fnGetAreaBase(DEV_AREA_CD, true);
    const stRelayBound* b = m_relay.fnGetRelayInfo(DEV_AREA_CD)->fnFindBound(0);
    // This is the last word of CD's first bound, at two words per index: base 548 with bound 0..9
    // gives 548 + 18 + 1 = 567. Without a bound it is base - 1, the word just before CD.
    return b ? base + 2 * (b->nEnd - b->nStart) + 1 : base - 1;
}

bool CDeviceBase::fnIsOperandAddr(const QString& address) {
    QString normal = address;
    if (fnCheckDevAddr(normal, true) != 0)
        return false;
    const stDevAddr a = fnParseDevAddr(normal);
    switch (a.nKind) {
    case DEV_AREA_MV:
    case DEV_AREA_MH:
    case DEV_AREA_X:
    case DEV_AREA_Y:
    case DEV_AREA_DV:
    case DEV_AREA_SM:
        return true;
    case DEV_AREA_T:
    case DEV_AREA_CU:
    case DEV_AREA_CD:
        // Timers and counters qualify only as a whole word with no bit; DH and every other
        // unlisted kind do not qualify.
        return a.nBit == -1;
    default:
        return false;
    }
}

void CDeviceBase::fnListAreaNames(QStringList& list, int flags) const {
    list.clear();
    // Areas follow this fixed order whatever the flags. For example, flags 0x14 lists every MH
    // name (prefix plus 0 up to size - 1) and then every X name.
    static constexpr std::pair<int, int> kOrder[] = {
        {0x4, DEV_AREA_MH},  {0x8, DEV_AREA_MV},   {0x10, DEV_AREA_X},  {0x20, DEV_AREA_Y},
        {0x100, DEV_AREA_T}, {0x200, DEV_AREA_CU}, {0x400, DEV_AREA_CD}};
    for (const auto& [bit, kind] : kOrder) {
        if (!(flags & bit))
            continue;
        const QString prefix = fnGetAreaPrefixText(kind);
        for (int i = 0, n = _fnAreaSize(kind); i < n; ++i)
            list.append(prefix + QString::number(i));
    }
}

bool CDeviceBase::fnCheckAddrOverlap(const QString& address, const CVariableTableBase* pTable,
                                     const CVariableTableBase::Var_UserDB* pSkip) const {
    // Returns true on a conflict. Empty text and SM addresses never conflict, unparsable text
    // always does, and without a table nothing is compared.
    if (address.isEmpty())
        return false;
    const stDevAddr a = fnParseDevAddr(address.toUpper());
    if (a.nKind == DEV_AREA_SM)
        return false;
    if (a.nKind < 0 || a.nIndex < 0)
        return true;
    // T, CU and CD indices are doubled to words, as in fnGetWordOffset. The value 16 or 32 serves
    // only to mark a whole word, since it lies beyond any bit number.
    const bool bDouble = a.nKind == DEV_AREA_T || a.nKind == DEV_AREA_CU || a.nKind == DEV_AREA_CD;
    const int wholeWord = bDouble ? 32 : 16;
    const int word = bDouble ? 2 * a.nIndex : a.nIndex;
    if (!pTable)
        return false;
    for (const CVariableTableBase::Var_UserDB* p : pTable->fnGetList()) {
        if (p == pSkip || p->bAutoAddr || p->strAddress.isEmpty())
            continue;
        const stDevAddr o = fnParseDevAddr(p->strAddress.toUpper());
        if (o.nKind != a.nKind || o.nIndex < 0)
            continue;
        const int first = bDouble ? 2 * o.nIndex : o.nIndex;
        const int mark = o.nBit == -1 ? wholeWord : o.nBit;
        // A variable covers its type's size in words from its first word, and at least one word.
        // Bits clash when either side is a whole word or the two bits are equal. So a two-word
        // variable at word 10 of an area makes word 11 bit 3 of the same area a conflict.
        const int n = std::max(1, fnGetTypeSizeInWords(p->strType));
        if (word >= first && word < first + n && (a.nBit == -1 || mark == wholeWord || mark == a.nBit))
            return true;
    }
    return false;
}

bool CDeviceBase::fnIsValidSymbolName(const QString& text) {
    // Rejected: empty or invalid identifiers, digits only (with or without a leading '-'), any
    // character other than letters, digits and '_', and any text that parses as a device address
    // or passes the address check.
    if (text.isEmpty() || fnCheckIdentifier(text) != CUtilFunc::E_OK)
        return false;
    const QString digits = text.startsWith(QLatin1Char('-')) ? text.mid(1) : text;
    if (!digits.isEmpty() && fnIsDigitText(digits))
        return false;
    for (QChar c : text)
        if (!c.isLetterOrNumber() && c != QLatin1Char('_'))
            return false;
    QString upper = text.toUpper();
    if (fnParseDevAddr(upper).nKind < 0)
        return fnCheckDevAddr(upper, false) != 0;
    return false;
}

int CDeviceBase::fnGetAreaLastIndex(int nKind) const {
    switch (nKind) {
    case DEV_AREA_MV:
    case DEV_AREA_MH:
    case DEV_AREA_X:
    case DEV_AREA_Y:
    case DEV_AREA_DH:
    case DEV_AREA_DV:
    case DEV_AREA_SM:
    case DEV_AREA_T:
    case DEV_AREA_CU:
    case DEV_AREA_CD:
        // An empty area gives -1, so no index fits it; unlisted kinds give 0.
        return _fnAreaSize(nKind) - 1;
    default:
        return 0;
    }
}

bool CDeviceBase::fnIsAddrFitForType(const QString& address, const QString& type) const {
    if (address.isEmpty())
        return true;
    const stDevAddr a = fnParseDevAddr(address.toUpper());
    const int last = fnGetAreaLastIndex(a.nKind);
    // A bit address needs a bit from 0 to 15 and an index within the area.
    const bool bBitFits = a.nBit >= 0 && a.nBit <= 15 && a.nIndex >= 0 && a.nIndex <= last;
    switch (a.nKind) {
    case DEV_AREA_MV:
    case DEV_AREA_MH:
    case DEV_AREA_DH:
    case DEV_AREA_DV:
        if (type == kBool)
            return bBitFits;
        if (type == QLatin1String("INT") || fnGetBaseType(type) == QLatin1String("INT") ||
            type == QLatin1String("DINT") || type == QLatin1String("REAL48"))
            return a.nIndex >= 0 && a.nIndex + fnGetVarSizeInWords(type) - 1 <= last;
        return true;
    case DEV_AREA_X:
    case DEV_AREA_Y:
    case DEV_AREA_SM:
        return type == kBool && bBitFits;
    case DEV_AREA_T:
    case DEV_AREA_CU:
    case DEV_AREA_CD:
        // Timers and counters take only the exact type "INT", and only as a whole word.
        return type == QLatin1String("INT") && a.nBit == -1 && a.nIndex >= 0 && a.nIndex <= last;
    default:
        return true;
    }
}

QString CDeviceBase::fnGetDataPath(const QString& name) const {
    return fnGetAppFolder() + QStringLiteral("/Data/") + fnGetSeriesModelName() + QLatin1Char('/') + name;
}

// --- automatic address allocation ------------------------------------------------------------

bool CDeviceBase::fnAllocateAddresses(CVariableTableBase* pTableA, CVariableTableBase* pTableB) {
    // The fixed addresses of both tables are marked before either table gets automatic ones, so
    // table A's automatic variables also avoid table B's fixed addresses. MV is blocked before
    // anything is marked. The first failure returns false and skips the final clamp of the DV
    // counters.
    CAddrAllocator alloc(m_relay, m_nDvLowEnd, m_nDvHighEnd);
    alloc.fnResetDvCounters();
    alloc.fnInitMaps();
    alloc.fnBlockArea(DEV_AREA_MV);
    if (!alloc.fnMarkFixed(pTableA) || !alloc.fnMarkFixed(pTableB))
        return false;
    if (!alloc.fnAssignAuto(pTableA) || !alloc.fnAssignAuto(pTableB))
        return false;
    alloc.fnClampDvCounters();
    return true;
}
