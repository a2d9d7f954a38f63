/*
 * Turns variable records into the grid's cell texts and colours, and builds header captions, sort
 * keys and a comma-separated copy of a row. It also formats live device values for monitoring.
 * fnRowText serves both the full fill and the redraw after an edit; the two differ only in how
 * fnTypeAndValue fills the type and value. fnFormatMonitorValue reads each element's words through
 * an IVarWordReader. CCmdSetWordReader supplies those words from a device command set and turns SM
 * flags into all-ones or zero words.
 */
#include "editors/variables/core/VarRows.h"
#include "foundation/UiText.h"

#include "foundation/Real48.h"
#include "link/DriveCmdSet.h"
#include "foundation/UiServices.h"
#include "foundation/UtilFunc.h"
#include "model/DataType.h"
#include "model/DevAddr.h"

namespace varedit {

namespace {

const QString kRowBool = QStringLiteral("BOOL");
const QString kRowInt = QStringLiteral("INT");
const QString kDint = QStringLiteral("DINT");
const QString kReal48 = QStringLiteral("REAL48");
const QString kNa = QStringLiteral("N/A");

// strtol of the text: leading blanks, an optional sign and the digits that follow.
long fnRowLeadingInt(const QString& text) {
    // " 42abc" gives 42, "-7" gives -7 and "abc" gives 0.
    const QByteArray b = text.toLatin1();
    return std::strtol(b.constData(), nullptr, 10);
}

// Column 3 and the value text of column 6 by the type; false for column 3 when the redraw after
// an edit leaves it.
void fnTypeAndValue(const Var& r, bool bApiItem, bool bAfterEdit, stVarCell& typeCell, QString& value) {
    // After an edit, BOOL shows no value and INT and DINT show their leading integer. REAL48
    // prints with "%f" ("1.5" becomes "1.500000"), and any other type leaves the type cell unset.
    if (bAfterEdit) {
        // The edit's redraw knows the four base types only.
        if (r.strType == kRowBool) {
            typeCell.strText = kRowBool;
            value.clear();
        } else if (r.strType == kRowInt) {
            typeCell.strText = QStringLiteral("INT(16-bit)");
            value = QString::number(fnRowLeadingInt(r.strInitValue));
        } else if (r.strType == kDint) {
            typeCell.strText = QStringLiteral("DINT(32-bit)");
            value = QString::number(fnRowLeadingInt(r.strInitValue));
        } else if (r.strType == kReal48) {
            typeCell.strText = QStringLiteral("REAL48(48-bit)");
            value = QString::asprintf("%f", fnCStrToDouble(r.strInitValue.toLatin1().constData()));
        } else {
            typeCell.bSet = false;
            value.clear();
        }
        return;
    }
    if (r.strType == kRowBool) {
        typeCell.strText = kRowBool;
        // A BOOL shows a value only in the DV area: init "2" gives TRUE and "0" gives FALSE.
        if (r.nArea == DEV_AREA_DV)
            value = fnRowLeadingInt(r.strInitValue) >= 1 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        else
            value.clear();
        return;
    }
    value = r.strInitValue;
    // An API output flagged as BOOL shows FALSE only for exactly "0" and TRUE for any other text.
    if (bApiItem && r.nClass == CVarType::VT_VAR_OUTPUT && r.bApiBool)
        value = r.strInitValue == QLatin1String("0") ? QStringLiteral("FALSE") : QStringLiteral("TRUE");
    // An in-out variable with pointer type DINT reads "INT(->DINT)".
    if (r.nClass == CVarType::VT_VAR_IN_OUT)
        typeCell.strText = QStringLiteral("INT(->") + r.strPtrType + QLatin1Char(')');
    else if (bApiItem && r.bApiBool && r.strType == kRowInt)
        typeCell.strText = kRowBool;
    else
        typeCell.strText = r.strType;
}

stVarRowText fnRowText(const Var& r, bool bGlobal, bool bApiItem, bool bAfterEdit) {
    stVarRowText row;
    auto& c = row.cells;
    if (bGlobal)
        c[COL_KIND].strText = r.bNotSaved ? QStringLiteral("SYSTEM") : QStringLiteral("USER");
    else
        c[COL_KIND].bSet = bAfterEdit; // the debug value stays until the next refill
    c[COL_CLASS].strText = fnGetVarTypeName(r.nClass);
    c[COL_NAME].strText = r.fnGetName();
    c[COL_NAME].ink = EInk::Blue;

    stVarCell& addr = c[COL_ADDRESS];
    addr.ink = r.bAutoAddr ? EInk::Black : EInk::Blue;
    addr.strText = r.bAutoAddr ? QStringLiteral("N/A [Auto]") : r.strAddress;
    // API items show a grey N/A address, replacing both the automatic and the explicit text.
    if (bApiItem) {
        addr.strText = kNa;
        addr.paper = EPaper::Grey;
    }
    if (bApiItem) {
        c[COL_RETAIN].strText = kNa;
        c[COL_RETAIN].paper = EPaper::Grey;
    } else {
        c[COL_RETAIN].strText = r.bRetain ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    }

    QString value;
    fnTypeAndValue(r, bApiItem, bAfterEdit, c[COL_TYPE], value);
    stVarCell& init = c[COL_INIT];
    // Outputs always show their value. Inputs, in-outs and any variable outside DV, such as a
    // retained automatic variable in DH, get a grey N/A.
    if (r.nClass == CVarType::VT_VAR_OUTPUT) {
        init.strText = value;
    } else if (r.nClass == CVarType::VT_VAR_INPUT || r.nClass == CVarType::VT_VAR_IN_OUT ||
               r.nArea != DEV_AREA_DV) {
        init.strText = kNa;
        init.paper = EPaper::Grey;
    } else {
        init.strText = value;
    }
    c[COL_COMMENT].strText = r.strComment;
    c[COL_REFS].strText = QString::number(r.nUseCount);
    // The reference count is filled only in the global view.
    c[COL_REFS].bSet = bGlobal;
    return row;
}

} // namespace

stVarRowText fnVarRowText(const Var& r, bool bGlobal, bool bApiItem) {
    return fnRowText(r, bGlobal, bApiItem, false);
}

stVarRowText fnVarRowTextAfterEdit(const Var& r, bool bGlobal, bool bApiItem) {
    return fnRowText(r, bGlobal, bApiItem, true);
}

QString fnVarHeaderText(int nColumn, bool bGlobal) {
    switch (nColumn) {
    case COL_KIND:
        // The first column's caption depends on the view, and the reference column has no caption
        // outside the global view.
        return bGlobal ? fnUiString(174, "系統") : fnUiString(171, "數值");
    case COL_CLASS:
        return fnUiString(136, "類別");
    case COL_NAME:
        return fnUiString(137, "名稱");
    case COL_TYPE:
        return fnUiString(138, "資料型態");
    case COL_ADDRESS:
        return fnUiString(139, "位址");
    case COL_RETAIN:
        return fnUiString(140, "斷電保持");
    case COL_INIT:
        return fnUiString(141, "初始值");
    case COL_COMMENT:
        return fnUiString(142, "註解");
    case COL_REFS:
        return bGlobal ? fnUiString(442, "引用次數") : QString();
    default:
        return QString();
    }
}

int fnSortKeyOfColumn(int nColumn, bool bDoubleClick) {
    // Columns 4 and 3 map to keys 2 and 3; column 7 gives 6 on a single click and -1 on a double
    // click; columns 1, 6 and any other give -1.
    switch (nColumn) {
    case 0:
        return 0;
    case 2:
        return 1;
    case 3:
        return 3;
    case 4:
        return 2;
    case 5:
        return 4;
    case 7:
        return bDoubleClick ? -1 : 6;
    case 8:
        return 5;
    default:
        return -1;
    }
}

QString fnVarRowPlainText(const stVarRowText& row) {
    QStringList parts;
    // Joins the cells from the first column through COL_COMMENT with commas, unquoted, and ends
    // the line with CR LF.
    for (int i = 0; i <= COL_COMMENT; ++i)
        parts << row.cells[static_cast<size_t>(i)].strText;
    return parts.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

bool CCmdSetWordReader::fnReadWords(const QString& address, int nWords, std::uint16_t* pWords) {
    // Without a command set nothing is read and the result is false.
    if (!m_pCmd)
        return false;
    // The drive answers for SM flags only as BOOL: all ones when set.
    if (fnParseDevAddr(address).nKind == DEV_AREA_SM) {
        // Only pWords[0] is written for an SM flag, whatever nWords asks for.
        std::uint8_t state = 0;
        if (!m_pCmd->fnReadDevValue(address, nullptr, QStringLiteral("BOOL"), &state, 1))
            return false;
        pWords[0] = state ? 0xFFFF : 0;
        return true;
    }
    return m_pCmd->fnReadDevValue(address, pWords, QString(), nullptr, nWords);
}

QString fnFormatMonitorValue(int nArea, const QString& address, const QString& type, IVarWordReader& reader) {
    // The element count comes from the type; loop stops after index 20, so a 30-element array
    // shows 21 values.
    const int n = fnGetElementCount(type, false);
    const QString elem = fnGetBaseType(type);
    const bool bTimerArea = nArea == DEV_AREA_T || nArea == DEV_AREA_CU || nArea == DEV_AREA_CD;
    QString result;
    QString at = address;
    // The drive shows at most 21 elements of an array: [0] to [20].
    for (int m = 0; m < n && m <= 20; ++m) {
        QString text;
        std::uint16_t w[3] = {0, 0, 0};
        if (elem == kRowInt) {
            if (reader.fnReadWords(at, 1, w))
                text = QString::number(static_cast<std::int16_t>(w[0]));
        } else if (elem == kDint) {
            if (bTimerArea) {
                if (reader.fnReadWords(at, 2, w))
                    text = QString::number(nArea == DEV_AREA_T ? (w[0] & 0x7FFF) : w[0]);
            } else if (reader.fnReadWords(at, 2, w)) {
                // The low word comes first: w[0] = 0x0001 and w[1] = 0x0002 give 0x00020001, which
                // is 131073.
                const auto v = static_cast<std::int32_t>(static_cast<std::uint32_t>(w[0]) |
                                                         (static_cast<std::uint32_t>(w[1]) << 16));
                text = QString::number(v);
            }
        } else if (elem == kReal48) {
            if (reader.fnReadWords(at, 3, w)) {
                REAL48 r;
                for (int i = 0; i < 3; ++i)
                    r.w[i] = w[i];
                // The three words are handed to the REAL48 conversion and printed with ten
                // decimals, padded to 21 characters.
                text = QString::asprintf("%21.10f", fnReal48ToDouble(r));
            }
        } else if (elem == kRowBool) {
            if (bTimerArea) {
                if (reader.fnReadWords(at, 2, w))
                    text = (w[1] & 0x8000) ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
            } else if (reader.fnReadWords(at, 1, w)) {
                const stDevAddr a = fnParseDevAddr(at);
                // The bit number is masked to 0..15, so bit 18 reads bit 2; an address without a
                // bit reads bit 15.
                const int bit = a.nBit >= 0 ? (a.nBit & 15) : 15;
                text = ((w[0] >> bit) & 1) ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
            }
        }
        // A single element returns its text alone, which is empty if the read failed.
        if (n == 1)
            return text;
        // Array elements read "[0]5,[1]7"; a failed read leaves just "[m]", and fnGetNextAddress
        // steps by the element type.
        result += QStringLiteral("[%1]").arg(m) + text + QLatin1Char(',');
        at = fnGetNextAddress(elem, at);
    }
    // The trailing comma is dropped; a type with no elements gives an empty string.
    if (result.endsWith(QLatin1Char(',')))
        result.chop(1);
    return result;
}

} // namespace varedit
