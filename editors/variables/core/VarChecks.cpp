/*
 * Tests a variable's name, address, type, initial value and comment before it enters a table. Each
 * test returns an empty string, or a message looked up by id through fnMsgText. CVarChecker holds
 * the device, the table and the record being edited; a null device or table makes the tests that
 * need it pass. fnCheckRecord runs the tests in a fixed order and returns the first failure;
 * fnCheckComment is called separately.
 */
#include "editors/variables/core/VarChecks.h"

#include "assembler/ZqMP.h"
#include "foundation/CsvReader.h"
#include "foundation/UiText.h"
#include "foundation/UtilFunc.h"
#include "model/DataType.h"
#include "model/DevAddr.h"
#include "project/DeviceBase.h"

#include <QRegularExpression>

namespace varedit {

QString fnMsgText(const msg::stText& m) {
    return fnUiString(m.nId, m.text);
}

QString fnCheckComment(const QString& comment) {
    if (comment.size() > CCsvReader::kMaxFieldLength)
        return fnMsgText(msg::kCommentTooLong).arg(CCsvReader::kMaxFieldLength);
    for (qsizetype i = 0; i < comment.size(); ++i) {
        const QChar c = comment.at(i);
        // Characters below 0x20 other than tab, CR and LF are refused, as is DEL (0x7F).
        bool bBad = c.unicode() < 0x20 && c != u'\t' && c != u'\r' && c != u'\n';
        bBad = bBad || c.unicode() == 0x7F;
        // A surrogate's result replaces the control-character result, so only an unpaired half
        // fails. A lone 0xD800 at the end is reported as "U+D800".
        if (c.isHighSurrogate())
            bBad = i + 1 >= comment.size() || !comment.at(i + 1).isLowSurrogate();
        else if (c.isLowSurrogate())
            bBad = i == 0 || !comment.at(i - 1).isHighSurrogate();
        if (bBad)
            return fnMsgText(msg::kCommentBadChar)
                .arg(QStringLiteral("U+") +
                     QString::number(c.unicode(), 16).rightJustified(4, u'0').toUpper());
    }
    return QString();
}

CVarChecker::CVarChecker(CDeviceBase* pDevice, const CVariableTableBase* pTable,
                         const CVariableTableBase::Var_UserDB* pEdited)
    : m_pDevice(pDevice), m_pTable(pTable), m_pEdited(pEdited) {}

QString CVarChecker::fnCheckName(const QString& name, bool bTestDuplicate) const {
    const int code = fnCheckIdentifier(name);
    if (code != CUtilFunc::E_OK)
        return fnGetReturnCodeText(code);
    // The name is upper-cased before the lookup, so it matches instruction names regardless of its
    // own case.
    if (CZqMP::stFnGetInstance()->fnFindInst(name.toUpper()))
        return fnMsgText(msg::kNameIsInstruction);
    if (m_pDevice && !m_pDevice->fnIsValidSymbolName(name))
        return fnMsgText(msg::kNameNotAllowed);
    if (bTestDuplicate && m_pTable && m_pTable->fnIsNameUsed(name, m_pEdited))
        return fnMsgText(msg::kNameDuplicated);
    return QString();
}

int CVarChecker::fnCheckAddress(QString& address, bool bTestOverlap) const {
    // The trimmed text is written back even when a later test fails.
    address = address.trimmed();
    if (address.isEmpty())
        return ADDR_OK;
    QString text = address;
    if (m_pDevice) {
        // The device check may rewrite text. Its result 1 is a range fault and any other nonzero
        // result is a form fault; text is copied into address only when the check passes.
        const int r = m_pDevice->fnGetRelayOper().fnCheckAddress(text, 0, true);
        if (r == 1)
            return ADDR_RANGE;
        if (r != 0)
            return ADDR_ERROR;
    } else if (fnCheckDevAddr(text, true) != 0) {
        return ADDR_ERROR;
    }
    address = text;
    // Overlap is tested only on a normalised address and only when both the device and the table
    // are present.
    if (bTestOverlap && m_pDevice && m_pTable && m_pDevice->fnCheckAddrOverlap(address, m_pTable, m_pEdited))
        return ADDR_OVERLAP;
    return ADDR_OK;
}

bool CVarChecker::fnIsAddrFitForType(const QString& address, const QString& type) const {
    return !m_pDevice || m_pDevice->fnIsAddrFitForType(address, type);
}

QString CVarChecker::fnCheckType(const QString& type) const {
    // "ARRAY [10] OF INT" captures 10 and INT. Any other text holding '[' or a blank is refused
    // before the name lookups.
    static const QRegularExpression arrayForm(
        QStringLiteral("^ARRAY\\s*\\[\\s*(\\d+)\\s*\\]\\s*OF\\s+(\\S+)$"));
    QString elem = type.trimmed();
    const QRegularExpressionMatch m = arrayForm.match(elem);
    if (m.hasMatch()) {
        // An index of 0 is refused. So are digits too large for an int, because toInt then yields
        // 0.
        if (m.captured(1).toInt() < 1)
            return fnMsgText(msg::kTypeUnknown);
        elem = m.captured(2);
    } else if (elem.contains(QLatin1Char('[')) || elem.contains(QLatin1Char(' '))) {
        return fnMsgText(msg::kTypeUnknown);
    }
    // Base types are tried first, then user data types, then object classes; the element is
    // accepted on the first match.
    if (fnIsBaseTypeName(elem))
        return QString();
    if (fnGetUserDataTypes() && fnGetUserDataTypes()->fnIsUserType(elem))
        return QString();
    stClassInfo info;
    if (fnGetObjectClassInfo() && fnGetObjectClassInfo()->fnGetClassInfo(elem, info))
        return QString();
    return fnMsgText(msg::kTypeUnknown);
}

bool CVarChecker::fnIsInitValueGood(const QString& type, const QString& initValue) {
    return fnCheckInitValue(type, initValue);
}

QString CVarChecker::fnCheckRecord(const QString& name, QString& address, const QString& type,
                                   const QString& initValue) const {
    // Duplicate names are not tested here, so a record may share a name with a table entry at this
    // point.
    QString error = fnCheckName(name, false);
    if (!error.isEmpty())
        return error;
    switch (fnCheckAddress(address, false)) {
    case ADDR_ERROR:
        return fnMsgText(msg::kAddressError);
    case ADDR_RANGE:
        return fnMsgText(msg::kAddressRange);
    default:
        // An overlap is the user's choice in the dialog; the build reports it.
        break;
    }
    error = fnCheckType(type);
    if (!error.isEmpty())
        return error;
    // This runs only after the type has passed fnCheckType, and it takes the address as normalised
    // by fnCheckAddress.
    if (!fnIsAddrFitForType(address, type))
        return fnMsgText(msg::kAddressOverflow);
    if (!fnIsInitValueGood(type, initValue))
        return fnMsgText(msg::kInitValueError);
    return QString();
}

} // namespace varedit
