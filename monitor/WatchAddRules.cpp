/*
 * Pure functions behind the add-watch dialog. Each one parses the typed address with
 * fnParseDevAddr and uses its area kind and bit index to decide which type and word length follow,
 * and whether the rows fit the device. The device checks pass when there is no device. fnCheckRows
 * expands the dialog fields into rows, using the type fnTypeOnOk would store.
 */
#include "monitor/WatchAddRules.h"

#include "model/DevAddr.h"
#include "model/RelayOper.h"
#include "monitor/WatchRows.h"
#include "foundation/UiText.h"
#include "project/DeviceBase.h"

using namespace WatchRows;

namespace WatchAddRules {

namespace {

bool fnIsBitArea(int kind) {
    return kind == DEV_AREA_MV || kind == DEV_AREA_MH || kind == DEV_AREA_X || kind == DEV_AREA_Y ||
           kind == DEV_AREA_DH || kind == DEV_AREA_DV || kind == DEV_AREA_SM;
}

bool fnIsTimerArea(int kind) {
    return kind == DEV_AREA_T || kind == DEV_AREA_CU || kind == DEV_AREA_CD;
}

} // namespace

int fnTypeAfterAddress(const QString& address, int typeIndex) {
    const stDevAddr a = fnParseDevAddr(address);
    // A bit index of 0 or more forces BOOL. A word address cannot stay BOOL, so BOOL falls back to
    // INT and any other type is kept.
    if (fnIsBitArea(a.nKind)) {
        if (a.nBit >= 0)
            return TYPE_BOOL;
        return typeIndex == TYPE_BOOL ? TYPE_INT : typeIndex;
    }
    if (fnIsTimerArea(a.nKind) && !address.isEmpty() && typeIndex != TYPE_NONE && typeIndex != TYPE_BOOL &&
        typeIndex != TYPE_DINT)
        return TYPE_DINT;
    return typeIndex;
}

int fnTypeAfterTypeChange(const QString& address, int typeIndex) {
    return address.contains(QLatin1Char(',')) ? TYPE_BOOL : typeIndex;
}

int fnLengthOfType(int typeIndex, int currentLength) {
    switch (typeIndex) {
    case TYPE_BOOL:
        return 0;
    case TYPE_INT:
        return 1;
    case TYPE_DINT:
        return 2;
    case TYPE_REAL48:
        return 3;
    default:
        return currentLength;
    }
}

int fnCheckAddress(CDeviceBase* pDevice, QString& address) {
    if (address.isEmpty())
        return -3;
    if (!pDevice)
        return 0;
    const stDevAddr a = fnParseDevAddr(address);
    // Only the bit-capable areas and the timer or counter areas are watchable. The device's own
    // check runs on a copy, so a rejected address leaves the caller's text unchanged.
    if (!fnIsBitArea(a.nKind) && !fnIsTimerArea(a.nKind))
        return -2;
    QString checked = address;
    if (pDevice->fnGetRelayOper().fnCheckAddress(checked, 0, true) != 0)
        return -2;
    address = checked;
    return 0;
}

bool fnCheckRange(CDeviceBase* pDevice, const QString& address, int typeIndex, int length) {
    if (address.isEmpty())
        return false;
    const stDevAddr a = fnParseDevAddr(address);
    if (a.nBit >= 0 || (a.nKind != DEV_AREA_MH && a.nKind != DEV_AREA_DH && a.nKind != DEV_AREA_DV) ||
        !pDevice)
        return true;
    // With NONE the length field gives the word count; otherwise the type gives it, and BOOL gives
    // 0. Example: a DINT at index 98 of a 100-word area needs 98 + 2 = 100 <= 100 and fits; at
    // index 99 it does not.
    const int words = typeIndex == TYPE_NONE ? length : fnLengthOfType(typeIndex, 0);
    const CRelayInfo* pArea = pDevice->fnGetRelayOper().fnGetRelayInfo(a.nKind);
    return pArea && a.nIndex + words <= pArea->fnGetSize();
}

int fnParseCount(const QString& text) {
    // isDigit also accepts non-ASCII digits, which the code-point test turns away. A digit string
    // too long for int makes toInt give 0.
    for (QChar c : text)
        if (!c.isDigit() || c.unicode() > 0x7F)
            return 1;
    return text.isEmpty() ? 0 : text.toInt();
}

QString fnCheckRows(CDeviceBase* pDevice, const QString& address, int typeIndex, int length, int count) {
    if (count < 0 || count > kMaxAddCount)
        return fnUiString(60427, "%1 rows cannot be added at once: the count must be 0 to %2.")
            .arg(count)
            .arg(kMaxAddCount);
    // Rows are checked with the type that OK would store, and the first row outside its area stops
    // the check with its message.
    const int type = fnTypeOnOk(address, typeIndex);
    for (const MonitorItem& row : fnItemsFromDialog(address, QString(), type, length, count)) {
        QString why;
        if (!fnRowInArea(pDevice, row, &why))
            return why;
    }
    return QString();
}

int fnTypeOnOk(const QString& address, int typeIndex) {
    const stDevAddr a = fnParseDevAddr(address);
    if (fnIsTimerArea(a.nKind) && typeIndex != TYPE_NONE && typeIndex != TYPE_BOOL && typeIndex != TYPE_DINT)
        return TYPE_DINT;
    return typeIndex;
}

} // namespace WatchAddRules
