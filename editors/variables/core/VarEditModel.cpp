/*
 * Holds the variable dialog's rules with no window. CVarDefTable keeps the grid of name/value
 * pairs, which is loaded from a record and stored back into one. CVarEditModel holds the field
 * values and the enabled and visible flags that the dialog copies into its controls. In edit mode
 * the dialog calls fnSetEdited before fnInit, then sends each control event to an fnOn handler,
 * which rewrites the fields and flags that depend on it. fnOk runs the checks in order and stops
 * at the first refusal, showing a message and setting a focus field. In add mode it adds the
 * record itself; in edit mode the caller then copies the fields in with fnApplyTo.
 */
#include "editors/variables/core/VarEditModel.h"
#include "foundation/UiText.h"
#include "editors/variables/core/VarRows.h"

#include "foundation/OpenProject.h"
#include "foundation/UiServices.h"
#include "model/DataType.h"
#include "model/DevAddr.h"
#include "pou/PouBase.h"
#include "project/DeviceBase.h"

#include <cstdlib>

namespace varedit {

namespace {
const QString kBool = QStringLiteral("BOOL");
const QString kInt = QStringLiteral("INT");

// Only DH and MH addresses turn retain on: a typed address in either area sets bRetain, and any
// other typed address clears it.
bool fnIsRetainArea(int kind) {
    return kind == DEV_AREA_DH || kind == DEV_AREA_MH;
}
// The areas where a variable keeps the type the user chose; fnOk derives the type from the area
// for any other explicit address.
bool fnIsVarArea(int kind) {
    return kind == DEV_AREA_MV || kind == DEV_AREA_MH || kind == DEV_AREA_DH || kind == DEV_AREA_DV;
}
// Timer and counter areas, whose variables fnOk always makes INT.
bool fnIsTimerArea(int kind) {
    return kind == DEV_AREA_T || kind == DEV_AREA_CU || kind == DEV_AREA_CD;
}
} // namespace

// --- definition table ----------------------------------------------------------------------------

CVarDefTable::CVarDefTable() {
    fnReset();
}

// Fills kRows + 1 entries, 31 in all, so rows 1 to kRows can be indexed directly.
void CVarDefTable::fnReset() {
    m_rows.clear();
    // Row 0 is the header row of the grid; rows 1 to 30 hold the pairs.
    for (int i = 0; i <= kRows; ++i)
        m_rows.append(VAR_DEF());
}

// Pairs past row 30 are dropped: a record with 35 pairs loads only its first 30.
void CVarDefTable::fnLoad(const CVariableTableBase::Var_UserDB& r) {
    fnReset();
    int row = 1;
    for (const VAR_DEF* d : r.defs) {
        if (row > kRows)
            break;
        m_rows[row++] = *d;
    }
}

// All of the record's pairs are deleted first, then only rows with a non-blank name are added
// back, so blank rows leave no gaps: names in rows 1 and 3 give two pairs.
void CVarDefTable::fnStore(CVariableTableBase::Var_UserDB& r) const {
    r.defs.fnDeleteAll();
    for (int row = 1; row <= kRows; ++row) {
        const QString name = m_rows[row].strFirst.trimmed();
        if (!name.isEmpty())
            r.defs.fnAddTail(new VAR_DEF(name, m_rows[row].strSecond));
    }
}

// --- the dialog's rules --------------------------------------------------------------------------

CVarEditModel::CVarEditModel(CDeviceBase* pDevice, CVariableTableBase* pTable, CPOU_BASE* pPou,
                             bool bGlobalView)
    : m_pDevice(pDevice), m_pTable(pTable), m_pPou(pPou), m_bGlobalView(bGlobalView),
      m_bApiItem(pPou && pPou->fnGetKind() == CPOU_BASE::KIND_API), m_checker(pDevice, pTable, nullptr) {
    // Add mode starts with an INT pointer type; fnInit also resets any pointer type outside its
    // list of four to INT.
    strPtrType = kInt;
}

// The checker is rebuilt with the record, and with null when leaving edit mode; a null record
// leaves the fields as they were.
void CVarEditModel::fnSetEdited(CVariableTableBase::Var_UserDB* r) {
    m_pEdited = r;
    m_checker = CVarChecker(m_pDevice, m_pTable, r);
    if (!r)
        return;
    strName = r->fnGetName();
    strComment = r->strComment;
    strClass = fnGetVarTypeName(r->nClass);
    // An automatic address shows as an empty field, which fnApplyTo turns back into an automatic
    // address.
    strAddress = r->bAutoAddr ? QString() : r->strAddress;
    bRetain = r->bRetain;
    // In API items, a BOOL is stored as INT with bApiBool set, so it is shown as BOOL again here.
    strType = (m_bApiItem && r->bApiBool && r->strType == kInt) ? kBool : r->strType;
    strPtrType = r->strPtrType;
    strInit = r->strInitValue;
}

// Searches VT_VAR through VT_VAR_IN_OUT by name; an unknown name gives VT_NONE, which
// fnOnClassChanged handles in its default branch.
int CVarEditModel::fnClassByName(const QString& name) {
    for (int c = CVarType::VT_VAR; c <= CVarType::VT_VAR_IN_OUT; ++c)
        if (fnGetVarTypeName(c) == name)
            return c;
    return CVarType::VT_NONE;
}

void CVarEditModel::fnInit() {
    static const QStringList ptrTypes{QStringLiteral("BOOL"), QStringLiteral("INT"), QStringLiteral("DINT"),
                                      QStringLiteral("REAL48")};
    if (!ptrTypes.contains(strPtrType))
        strPtrType = kInt;
    // Only API items offer the input, output and in-out classes; for them the address and retain
    // controls start disabled.
    classList = QStringList{fnGetVarTypeName(CVarType::VT_VAR)};
    if (m_bApiItem) {
        classList << fnGetVarTypeName(CVarType::VT_VAR_INPUT) << fnGetVarTypeName(CVarType::VT_VAR_OUTPUT)
                  << fnGetVarTypeName(CVarType::VT_VAR_IN_OUT);
        bAddressEnabled = false;
        bRetainEnabled = false;
    }
    defTable.fnReset();
    if (m_pEdited)
        defTable.fnLoad(*m_pEdited);
    if (fnIsEditMode()) {
        strOkCaption = fnGetUiServices()->fnLoadString(165);
        if (strOkCaption.isEmpty())
            strOkCaption = fnUiString(61035, "修改");
        bAddressEnabled = !fnIsClassType(strType) && !m_bApiItem && m_pPou != nullptr;
        // A BOOL initial value becomes its leading integer: "1x" gives "1" and "abc" gives "0".
        if (strType == kBool)
            strInit = QString::number(std::strtol(strInit.toLatin1().constData(), nullptr, 10));
        // A stored class that the list lacks, such as an input variable outside an API item, falls
        // back to the first entry, VAR.
        if (!classList.contains(strClass))
            strClass = classList.first();
    } else {
        strOkCaption = fnGetUiServices()->fnLoadString(166);
        if (strOkCaption.isEmpty())
            strOkCaption = fnUiString(32834, "新增");
        strType = kInt;
        strInit = QStringLiteral("0");
        strClass = classList.first();
    }
    if (m_pDevice) {
        strTimerHint = fnTimerRangeHint(m_pDevice->fnGetRelayOper());
        strCounterHint = fnCounterRangeHint(m_pDevice->fnGetRelayOper());
    }
    // fnOnClassChanged runs after the address-based enabling, so the class's init and retain
    // enabling is what the dialog starts with.
    _fnUpdateInitEnable();
    fnOnClassChanged(strClass);
    // A POU's own variables get automatic addresses.
    if (!m_bGlobalView)
        bAddressEnabled = false;
}

void CVarEditModel::_fnUpdateInitEnable() {
    // The address is trimmed and uppercased before parsing, so "mh10" counts as MH and disables
    // the initial value.
    const int kind = fnParseDevAddr(strAddress.trimmed().toUpper()).nKind;
    bInitEnabled = !(kind == DEV_AREA_MV || kind == DEV_AREA_MH || bRetain);
}

// A typed address decides retain and disables it; clearing the address enables retain again,
// except in API items.
void CVarEditModel::fnOnAddressChanged(const QString& address) {
    strAddress = address;
    const stDevAddr a = fnParseDevAddr(address.trimmed().toUpper());
    if (!address.trimmed().isEmpty()) {
        bRetainEnabled = false;
        bRetain = fnIsRetainArea(a.nKind);
    } else {
        bRetainEnabled = !m_bApiItem;
    }
    switch (a.nKind) {
    case DEV_AREA_X:
    case DEV_AREA_Y:
    case DEV_AREA_SM:
        strType = kBool;
        break;
    case DEV_AREA_T:
    case DEV_AREA_CU:
    case DEV_AREA_CD:
        strType = kInt;
        break;
    case DEV_AREA_MV:
    case DEV_AREA_MH:
    case DEV_AREA_DH:
    case DEV_AREA_DV:
        // In variable areas a bit address forces BOOL, while a word address only replaces BOOL
        // with INT, so DINT on a word address stays DINT.
        if (a.nBit >= 0)
            strType = kBool;
        else if (a.nIndex >= 0 && strType == kBool)
            strType = kInt;
        break;
    default:
        break;
    }
    _fnUpdateInitEnable();
}

bool CVarEditModel::fnOnAddressLeave() {
    QString a = strAddress;
    // The check runs on a copy, which is then written back; only ADDR_RANGE and ADDR_ERROR refuse
    // here, so an overlap passes and fnOk asks about it later.
    const int r = m_checker.fnCheckAddress(a);
    if (r == CVarChecker::ADDR_RANGE || r == CVarChecker::ADDR_ERROR) {
        fnGetUiServices()->fnMessageBox(
            fnMsgText(r == CVarChecker::ADDR_RANGE ? msg::kAddressRangeOnLeave : msg::kAddressError));
        strAddress.clear();
        m_focus = FIELD_ADDRESS;
        return false;
    }
    strAddress = a;
    return true;
}

void CVarEditModel::fnOnRetainClicked(bool bChecked) {
    bRetain = bChecked;
    _fnUpdateInitEnable();
}

void CVarEditModel::fnOnClassChanged(const QString& className) {
    strClass = className;
    bTypeEnabled = true;
    bPtrTypeVisible = false;
    // Type enabling and pointer visibility are reset before the switch. In-out forces INT, locks
    // the type and shows the pointer type, and VT_NONE falls to the default branch.
    switch (fnClassByName(className)) {
    case CVarType::VT_VAR_INPUT:
        bInitEnabled = false;
        bRetainEnabled = false;
        bDefTableVisible = true;
        break;
    case CVarType::VT_VAR_IN_OUT:
        bInitEnabled = false;
        bRetainEnabled = false;
        strType = kInt;
        bTypeEnabled = false;
        bPtrTypeVisible = true;
        bDefTableVisible = false;
        break;
    case CVarType::VT_VAR_OUTPUT:
        bInitEnabled = true;
        bRetainEnabled = false;
        bDefTableVisible = false;
        break;
    default:
        bInitEnabled = true;
        bRetainEnabled = !m_bApiItem;
        bDefTableVisible = false;
        break;
    }
}

void CVarEditModel::fnOnTypeChosen(const QString& type) {
    strType = type;
    // Object types take no address, so the address field is cleared and disabled, matching what
    // fnOk enforces.
    if (fnIsClassType(type)) {
        strAddress.clear();
        bAddressEnabled = false;
    } else {
        bAddressEnabled = true;
    }
}

void CVarEditModel::fnOnAddressPicked(const QString& area, const QString& word, const QString& bit) {
    QString a;
    // Area "D", word "100" and bit "3" give "D100.3"; an empty word gives an empty address, which
    // clears the address and re-enables retain.
    if (!word.isEmpty()) {
        a = area + word;
        if (!bit.isEmpty())
            a += QLatin1Char('.') + bit;
    }
    fnOnAddressChanged(a);
}

CVarEditModel::E_OK_RESULT CVarEditModel::_fnRefuse(const msg::stText& text, E_FIELD focus) {
    return _fnRefuse(fnMsgText(text), focus);
}

// Both overloads show the message, set the field that takes focus and return OK_REFUSED.
CVarEditModel::E_OK_RESULT CVarEditModel::_fnRefuse(const QString& text, E_FIELD focus) {
    fnGetUiServices()->fnMessageBox(text);
    m_focus = focus;
    return OK_REFUSED;
}

// Checks run in a fixed order: BOOL address, address check, fit for type, name, derived type,
// initial value, comment. A refusal leaves the field changes made before it.
CVarEditModel::E_OK_RESULT CVarEditModel::fnOk() {
    m_focus = FIELD_NONE;
    QString address = strAddress.trimmed();
    // Outside API items a BOOL variable needs an address.
    if (!m_bApiItem && strType == kBool && address.isEmpty())
        return _fnRefuse(msg::kAddressEmpty, FIELD_ADDRESS);
    // Objects always get automatic addresses.
    if (fnIsClassType(strType)) {
        address.clear();
        strAddress.clear();
    }
    switch (m_checker.fnCheckAddress(address)) {
    // An overlap only asks the user; answering no keeps the dialog open, while an error or range
    // result also empties the address.
    case CVarChecker::ADDR_OVERLAP:
        if (!fnGetUiServices()->fnAskYesNo(fnMsgText(msg::kAddressOverlap), false)) {
            m_focus = FIELD_ADDRESS;
            return OK_REFUSED;
        }
        break;
    case CVarChecker::ADDR_ERROR:
        strAddress.clear();
        return _fnRefuse(msg::kAddressError, FIELD_ADDRESS);
    case CVarChecker::ADDR_RANGE:
        strAddress.clear();
        return _fnRefuse(msg::kAddressRange, FIELD_ADDRESS);
    default:
        break;
    }
    strAddress = address;
    // The fit check uses the address as the checker left it.
    if (!m_checker.fnIsAddrFitForType(address, strType))
        return _fnRefuse(msg::kAddressOverflow, FIELD_ADDRESS);
    const QString nameError = m_checker.fnCheckName(strName);
    if (!nameError.isEmpty())
        return _fnRefuse(nameError, FIELD_NAME);
    if (!address.isEmpty()) {
        const stDevAddr a = fnParseDevAddr(address.toUpper());
        if (!fnIsVarArea(a.nKind))
            strType = fnIsTimerArea(a.nKind) ? kInt : (a.nBit >= 0 ? kBool : QStringLiteral("DINT"));
    }
    QString init = strInit.trimmed();
    if (init.isEmpty())
        init = QStringLiteral("0");
    // A value the type cannot hold is the user's to correct, never replaced behind their back.
    if (!CVarChecker::fnIsInitValueGood(strType, init))
        return _fnRefuse(msg::kInitValueError, FIELD_INIT);
    // A comment the clipboard lines and the variable files cannot hold would be lost on its way.
    if (const QString why = fnCheckComment(strComment); !why.isEmpty())
        return _fnRefuse(why, FIELD_COMMENT);
    const int nClass = fnClassByName(strClass);
    m_bApiBoolResult = false;
    QString type = strType;
    // API items store BOOL as INT with the flag set, and the value collapses to 0 or 1: "5" gives
    // "1", while "-2" and "abc" give "0".
    if (m_bApiItem) {
        if (type == kBool) {
            type = kInt;
            m_bApiBoolResult = true;
            init = std::strtol(init.toLatin1().constData(), nullptr, 10) < 1 ? QStringLiteral("0")
                                                                             : QStringLiteral("1");
        }
        // An in-out variable pointing at BOOL also carries the flag, though its type stays INT.
        if (nClass == CVarType::VT_VAR_IN_OUT && strPtrType == kBool)
            m_bApiBoolResult = true;
    }
    strType = type;
    strInit = init;

    // Edit mode writes nothing to the record here; the caller copies the checked fields in with
    // fnApplyTo.
    if (fnIsEditMode()) {
        fnMarkOpenProjectChanged();
        return OK_END;
    }
    // An empty address makes the address automatic; the grid's pairs are stored into the new
    // record, then the grid is cleared.
    m_pLastAdded =
        m_pTable->fnAddVar(m_bApiBoolResult, strName, nClass, address.isEmpty(), address, strComment, bRetain,
                           strType, strPtrType, strInit, nullptr, 0, false, 0.0);
    defTable.fnStore(*m_pLastAdded);
    defTable.fnReset();
    if (m_pPou)
        m_pPou->fnSetModified();
    else if (m_pDevice && m_pDevice->fnGetTaskMgr())
        m_pDevice->fnGetTaskMgr()->fnRefreshPouViews();
    // Only the name, address, comment and initial value are cleared for the next entry; type,
    // class and retain are kept.
    strName.clear();
    strAddress.clear();
    strComment.clear();
    strInit = QStringLiteral("0");
    _fnUpdateInitEnable();
    m_focus = FIELD_NAME;
    if (bAutoClose) {
        fnMarkOpenProjectChanged();
        return OK_END;
    }
    return OK_ADDED;
}

void CVarEditModel::fnApplyTo(CVariableTableBase::Var_UserDB& r) const {
    // The record is renamed only when the name differs.
    if (r.fnGetName() != strName)
        r.fnSetName(strName);
    r.strAddress = strAddress;
    r.nClass = fnClassByName(strClass);
    r.bAutoAddr = strAddress.isEmpty();
    r.bApiBool = m_bApiBoolResult;
    r.strType = strType;
    r.strPtrType = strPtrType;
    r.strComment = strComment;
    r.strInitValue = strInit;
    r.bRetain = bRetain;
    // An automatic address goes to DV, or to DH when retained; an explicit address takes the area
    // it parses to.
    if (r.bAutoAddr)
        r.nArea = r.bRetain ? DEV_AREA_DH : DEV_AREA_DV;
    else
        r.nArea = fnParseDevAddr(strAddress.toUpper()).nKind;
}

} // namespace varedit
