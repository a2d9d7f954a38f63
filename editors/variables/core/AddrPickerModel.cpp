/*
 * Backs a device address picker: a list of area prefixes, the word and bit lists for the chosen
 * area, and checks of the typed word and bit numbers. fnInit fills the area list from the relay
 * flag and area mask, then selects the first entry through fnOnAreaChange, which rebuilds wordList
 * and bitList and resets the word. fnCheckWord and fnCheckBit each validate one field and, on bad
 * input, rewrite the field to the last accepted text in strWord or strBit. fnOk runs the word
 * check and then stores both texts.
 */
#include "editors/variables/core/AddrPickerModel.h"

#include "foundation/UiServices.h"
#include "foundation/UiText.h"
#include "model/DevAddr.h"
#include "project/DeviceBase.h"

namespace varedit {

namespace {
void fnAddrInputError() {
    fnGetUiServices()->fnMessageBox(fnUiString(62733, "Input Error!"));
}

// The optional areas in the order in which they join the list.
struct stMaskArea {
    int nBit;
    int nKind;
};
// A set nBit in the mask adds the area; e.g. mask 0x14 adds MH and then X, in this table's order
// rather than bit order.
constexpr stMaskArea kMaskAreas[] = {{0x08, DEV_AREA_MV},  {0x04, DEV_AREA_MH}, {0x10, DEV_AREA_X},
                                     {0x20, DEV_AREA_Y},   {0x40, DEV_AREA_SM}, {0x100, DEV_AREA_T},
                                     {0x200, DEV_AREA_CU}, {0x400, DEV_AREA_CD}};

// Linear search over area kinds 1 to DEV_AREA_COUNT-1 by prefix text; an empty text gives 0 (no
// area) and an unknown one gives -1.
int fnKindOf(const QString& area) {
    for (int k = 1; k < DEV_AREA_COUNT; ++k)
        if (fnGetAreaPrefixText(k) == area)
            return k;
    return area.isEmpty() ? 0 : -1;
}
} // namespace

CAddrPickerModel::CAddrPickerModel(const CDeviceBase* pDevice, bool bRelayForm, int nAreaMask)
    : m_pDevice(pDevice), m_bRelayForm(bRelayForm), m_nMask(nAreaMask) {}

void CAddrPickerModel::fnInit() {
    areaList.clear();
    // Outside relay form the list starts with an empty "no area" entry, so that entry is what
    // fnInit selects.
    if (!m_bRelayForm)
        areaList << QString() << fnGetAreaPrefixText(DEV_AREA_DH) << fnGetAreaPrefixText(DEV_AREA_DV);
    for (const stMaskArea& a : kMaskAreas)
        if (m_nMask & a.nBit)
            areaList << fnGetAreaPrefixText(a.nKind);
    fnOnAreaChange(areaList.value(0));
    // These run after fnOnAreaChange, so they override the "0" word it set.
    nWordValue = 0;
    strWord = QStringLiteral("000");
    strBit.clear();
}

void CAddrPickerModel::fnOnAreaChange(const QString& area) {
    const int kind = fnKindOf(area);
    // Fills words 0..last; last is -1 when there is no device, which leaves the list empty.
    const auto words = [this](int last) {
        wordList.clear();
        for (int i = 0; i <= last; ++i)
            wordList << QString::number(i);
        nWordValue = 0;
        strWord = QStringLiteral("0");
    };
    const auto bits = [this] {
        bitList.clear();
        // Outside relay form an empty first entry lets "no bit" be chosen.
        if (!m_bRelayForm)
            bitList << QString();
        for (int i = 0; i < 16; ++i)
            bitList << QString::number(i);
        bBitVisible = true;
    };
    switch (kind) {
    case DEV_AREA_MV:
    case DEV_AREA_MH:
    case DEV_AREA_X:
    case DEV_AREA_Y:
    case DEV_AREA_DH:
    case DEV_AREA_DV:
        strArea = area;
        words(m_pDevice ? m_pDevice->fnGetAreaLastIndex(kind) : -1);
        bits();
        break;
    case DEV_AREA_SM:
        strArea = area;
        words(15);
        bits();
        break;
    case DEV_AREA_T:
    case DEV_AREA_CU:
    case DEV_AREA_CD:
        strArea = area;
        words(m_pDevice ? m_pDevice->fnGetAreaLastIndex(kind) : -1);
        strBit.clear();
        bBitVisible = false;
        break;
    case 0:
        strArea.clear();
        wordList.clear();
        bitList.clear();
        if (!m_bRelayForm)
            bitList << QString();
        bBitVisible = true;
        strBit.clear();
        nWordValue = 0;
        strWord.clear();
        break;
    // An unknown prefix (kind -1) leaves all state unchanged.
    default:
        break;
    }
}

int CAddrPickerModel::_fnWordLimit() const {
    const int kind = fnKindOf(strArea);
    switch (kind) {
    case DEV_AREA_DH:
    case DEV_AREA_DV:
    case DEV_AREA_MH:
    case DEV_AREA_MV:
    case DEV_AREA_X:
    case DEV_AREA_Y:
    case DEV_AREA_T:
    case DEV_AREA_CU:
    case DEV_AREA_CD:
        return m_pDevice ? m_pDevice->fnGetAreaLastIndex(kind) : -1;
    case DEV_AREA_SM:
        return 15;
    default:
        return -1;
    }
}

// Returns false and restores the field from strWord on rejection; on success the field is
// normalized.
bool CAddrPickerModel::fnCheckWord(QString& field) {
    if (!fnIsDigitText(field)) {
        fnAddrInputError();
        field = strWord;
        return false;
    }
    // Without an area no word applies, so the word is cleared.
    if (strArea.isEmpty()) {
        nWordValue = 0;
        field.clear();
        strWord.clear();
        return true;
    }
    const int kind = fnKindOf(strArea);
    // Areas without a range of their own take any word number.
    const bool bLimited = kind == DEV_AREA_SM || kind == DEV_AREA_DH || kind == DEV_AREA_DV ||
                          kind == DEV_AREA_MH || kind == DEV_AREA_MV || kind == DEV_AREA_X ||
                          kind == DEV_AREA_Y || kind == DEV_AREA_T || kind == DEV_AREA_CU ||
                          kind == DEV_AREA_CD;
    bool ok = false;
    // An empty field counts as word 0; text too large for qlonglong fails ok and gets the range
    // message.
    const qlonglong n = field.isEmpty() ? 0 : field.toLongLong(&ok);
    // With no device the limit is -1, so every word is rejected; for SM, "16" exceeds 15.
    if ((!field.isEmpty() && !ok) || (bLimited && n > _fnWordLimit())) {
        fnGetUiServices()->fnMessageBox(fnUiString(62734, "The input exceeded the range!"));
        field = strWord;
        return false;
    }
    nWordValue = static_cast<int>(n);
    // Normalizes the text, e.g. "007" becomes "7".
    field = QString::number(n);
    strWord = field;
    return true;
}

void CAddrPickerModel::fnCheckBit(QString& field) {
    // Timer and counter areas (prefix T or C) and the empty area carry no bit, so the bit is
    // cleared.
    if (strArea.isEmpty() || strArea.startsWith(u'T') || strArea.startsWith(u'C')) {
        field.clear();
        strBit.clear();
        return;
    }
    bool ok = true;
    const int n = field.isEmpty() ? 0 : field.toInt(&ok);
    // Accepts 0..15; a rejected field is restored from strBit, while an accepted one is kept as
    // typed.
    if (!fnIsDigitText(field) || !ok || n > 15) {
        fnAddrInputError();
        field = strBit;
        return;
    }
    strBit = field;
}

// Only the word goes through fnCheckWord; the bit text is stored as passed.
bool CAddrPickerModel::fnOk(QString& wordField, const QString& bitField) {
    if (!fnCheckWord(wordField))
        return false;
    strWord = wordField;
    strBit = bitField;
    return true;
}

} // namespace varedit
