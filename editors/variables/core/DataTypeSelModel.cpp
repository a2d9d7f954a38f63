/*
 * Turns a chosen base type or object class and a size text into the type text the data type dialog
 * returns. The constructor picks the starting base from the element type's name. fnInit fills and
 * sorts the class list. fnOnBaseChosen and fnOk both force the size back to 1 for BOOL and for a
 * class, each with a notice. fnOk then builds the text that fnGetType returns.
 */
#include "editors/variables/core/DataTypeSelModel.h"

#include "foundation/UiServices.h"
#include "foundation/UiText.h"
#include "pou/ClassMgr.h"

#include <algorithm>

namespace varedit {

namespace {
void fnSayTypeRefusal(int id, const char* text) {
    fnGetUiServices()->fnMessageBox(fnUiString(id, text));
}
void fnNoObjectArray() {
    fnSayTypeRefusal(62730, "Not support Object Array!");
}
void fnNoBoolArray() {
    fnSayTypeRefusal(62731, "Not support BOOL Array!");
}
const char* const kBaseNames[] = {"BOOL", "INT", "DINT", "REAL48"};
} // namespace

CDataTypeSelModel::CDataTypeSelModel(const QString& elementType, const QString& sizeText, bool bBoolAllowed_)
    : strSize(sizeText), bBoolAllowed(bBoolAllowed_), m_strElementType(elementType) {
    nBase = BASE_CLASS;
    // The index i follows E_BASE order, so kBaseNames[nBase] is the name of each base other than
    // BASE_CLASS; any other element type leaves BASE_CLASS.
    for (int i = 0; i < 4; ++i)
        if (elementType == QLatin1String(kBaseNames[i]))
            nBase = i;
}

void CDataTypeSelModel::fnInit() {
    classList.clear();
    for (const CClass* c : CClassMgr::stFnGetInstance()->fnGetClasses())
        classList << c->NAME;
    std::sort(classList.begin(), classList.end());
    strClass = classList.contains(m_strElementType) ? m_strElementType : classList.value(0);
}

void CDataTypeSelModel::fnOnBaseChosen(int base) {
    nBase = base;
    if ((base == BASE_CLASS || base == BASE_BOOL) && strSize.trimmed() != QLatin1String("1")) {
        base == BASE_CLASS ? fnNoObjectArray() : fnNoBoolArray();
        strSize = QStringLiteral("1");
    }
}

bool CDataTypeSelModel::fnOk() {
    // toInt gives 0 for text that is not a number, so an empty size or "abc" is refused as an
    // invalid size.
    int n = strSize.trimmed().toInt();
    if (n <= 0) {
        fnSayTypeRefusal(62732, "Invalid size");
        return false;
    }
    QString type;
    if (nBase == BASE_CLASS) {
        type = strClass;
        if (n != 1) {
            fnNoObjectArray();
            strSize = QStringLiteral("1");
        }
        n = 1;
    } else {
        type = QString::fromLatin1(kBaseNames[nBase]);
        if (nBase == BASE_BOOL && n != 1) {
            fnNoBoolArray();
            strSize = QStringLiteral("1");
            n = 1;
        }
    }
    // Example: INT with size "4" gives "ARRAY [4] OF INT"; size "1" gives plain "INT".
    m_strType = n > 1 ? QStringLiteral("ARRAY [%1] OF ").arg(n) + type : type;
    return true;
}

} // namespace varedit
