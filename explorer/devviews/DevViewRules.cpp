/*
 * Maps device addresses to grid cells and back for the comment window and the memory-map window,
 * and builds the memory map's occupancy model. Two static tables list the tabs of each window. The
 * fnCmt* and fnRam* functions turn an area's index and bit into a 1-based cell, a column header or
 * a row label; the comment grid puts bit 15 on the left, the memory map bit 0.
 * CRamMapModel::fnRefresh clears the model and feeds each variable table through fnPlaceTable and
 * fnPlaceVariable into _fnMark. The views then read the cell and text maps, keyed by fnKey.
 */
#include "explorer/devviews/DevViewRules.h"

#include "foundation/UtilFunc.h"
#include "model/DataType.h"
#include "model/DevAddr.h"
#include "model/VariableTable.h"
#include "pou/PouBase.h"
#include "pou/PouList.h"
#include "project/DeviceBase.h"
#include "taskmgr/TaskMgr.h"

namespace {
// Cells this far below the last labelled row are not shown: an address there comes from no
// area of any model, and the grid would grow without bound.
constexpr int kMaxExtraRows = 1024;
} // namespace

// Tab order of the comment window, built on first call and returned by reference. Only MV and SM
// lock rows: the first 100 of MV and all 16 of SM.
const std::array<stDevViewArea, 9>& fnDevCmtAreas() {
    static const std::array<stDevViewArea, 9> areas = {{
        {"MV", DEV_AREA_MV, true, 1016, 100, 328},
        {"SM", DEV_AREA_SM, true, 16, 16, 369},
        {"X", DEV_AREA_X, true, 924, 0, 327},
        {"Y", DEV_AREA_Y, true, 924, 0, 329},
        {"MH", DEV_AREA_MH, true, 128, 0, 357},
        {"DV", DEV_AREA_DV, true, 18432, 0, 332},
        {"T", DEV_AREA_T, false, 52, 0, 330},
        {"CU", DEV_AREA_CU, false, 52, 0, 334},
        {"CD", DEV_AREA_CD, false, 52, 0, 335},
    }};
    return areas;
}

// Tab order of the memory map: it has DH and no SM, and locks no row.
const std::array<stDevViewArea, 9>& fnDevRamAreas() {
    static const std::array<stDevViewArea, 9> areas = {{
        {"X", DEV_AREA_X, true, 924, 0, 358},
        {"Y", DEV_AREA_Y, true, 924, 0, 359},
        {"MV", DEV_AREA_MV, true, 1016, 0, 360},
        {"MH", DEV_AREA_MH, true, 128, 0, 361},
        {"DV", DEV_AREA_DV, true, 18432, 0, 362},
        {"DH", DEV_AREA_DH, true, 18432, 0, 363},
        {"T", DEV_AREA_T, false, 51, 0, 364},
        {"CU", DEV_AREA_CU, false, 51, 0, 365},
        {"CD", DEV_AREA_CD, false, 51, 0, 366},
    }};
    return areas;
}

// ---- device comments ---------------------------------------------------------------------------

stGridCell fnCmtCellOf(const stDevViewArea& area, int nIndex, int nBit) {
    // Index layout, ten indexes a row: CD37 gives row 4, column 8. Bit layout: DV100.3 gives row
    // 101, column 13, since bit 15 sits in column 1; bit -1, the word itself, lands in column 17.
    if (!area.bBit)
        return {nIndex / 10 + 1, nIndex % 10 + 1};
    return {nIndex + 1, nBit < 0 ? 17 : 16 - nBit};
}

// Inverse of fnCmtCellOf: row 4, column 8 of an index tab gives 3 * 10 + 7 = 37; row 101, column
// 13 of DV gives DV100.3.
QString fnCmtAddressOf(const stDevViewArea& area, int nRow, int nCol) {
    const QString prefix = QString::fromLatin1(area.prefix);
    if (!area.bBit)
        return prefix + QString::number((nRow - 1) * 10 + (nCol - 1));
    // The word column stands for the word itself.
    if (nCol >= 17)
        return prefix + QString::number(nRow - 1);
    return QStringLiteral("%1%2.%3").arg(prefix).arg(nRow - 1).arg(16 - nCol);
}

// Empty outside the data columns, so the word column 17 gets no label; bit column 1 reads "+15",
// column 16 reads "+0".
QString fnCmtColumnHeader(const stDevViewArea& area, int nCol) {
    if (nCol <= 0 || nCol > (area.bBit ? 16 : 10))
        return QString();
    return QStringLiteral("+%1").arg(area.bBit ? 16 - nCol : nCol - 1);
}

// A row is labelled with the first address it holds: row 4 of an index tab reads CD30, row 101 of
// a bit tab DV100.
QString fnCmtRowLabel(const stDevViewArea& area, int nRow) {
    if (nRow <= 0 || nRow > fnCmtDataRows(area))
        return QString();
    return QString::fromLatin1(area.prefix) + QString::number(area.bBit ? nRow - 1 : (nRow - 1) * 10);
}

// Both counts include header column 0, which the views subtract before sizing the grid.
int fnCmtColumnCount(const stDevViewArea& area) {
    return area.bBit ? 17 : 11;
}

int fnCmtDataRows(const stDevViewArea& area) {
    return area.nRows;
}

// ---- memory map --------------------------------------------------------------------------------

stGridCell fnRamCellOf(const stDevViewArea& area, int nIndex, int nBit) {
    // Bits run the other way from the comment grid: bit 3 is column 4, and a word itself (bit -1)
    // shares column 1 with bit 0.
    if (!area.bBit)
        return {nIndex / 10 + 1, nIndex % 10 + 1};
    return {nIndex + 1, (nBit < 0 ? 0 : nBit) + 1};
}

QString fnRamColumnHeader(const stDevViewArea& area, int nCol) {
    if (nCol <= 0 || nCol > (area.bBit ? 16 : 10))
        return QString();
    return QStringLiteral("+%1").arg(nCol - 1);
}

QString fnRamRowLabel(const stDevViewArea& area, int nRow) {
    if (nRow <= 0 || nRow > fnRamDataRows(area))
        return QString();
    return QString::fromLatin1(area.prefix) + QString::number(area.bBit ? nRow - 1 : (nRow - 1) * 10);
}

int fnRamColumnCount(const stDevViewArea& area) {
    return area.bBit ? 17 : 11;
}

int fnRamDataRows(const stDevViewArea& area) {
    // The index layout labels one row more than its count, so 52 rows cover indexes 0 to 519.
    return area.bBit ? area.nRows : area.nRows + 1;
}

void CRamMapModel::fnClear() {
    m_cells.clear();
    m_texts.clear();
}

// Null when no variable has marked the cell.
const CRamMapModel::stCell* CRamMapModel::fnCellAt(int nRow, int nCol) const {
    const auto it = m_cells.constFind(fnKey(nRow, nCol));
    return it == m_cells.cend() ? nullptr : &*it;
}

void CRamMapModel::_fnMark(int nRow, int nCol, const QString& label) {
    // Rows past the labelled rows plus kMaxExtraRows are dropped. The first label replaces the
    // empty text and each later one is appended after a comma, so two variables on one cell leave
    // nVars at 2.
    if (nRow < 1 || nRow > fnRamDataRows(m_area) + kMaxExtraRows)
        return;
    stCell& c = m_cells[fnKey(nRow, nCol)];
    c.strText = c.nVars == 0 ? label : c.strText + QLatin1Char(',') + label;
    ++c.nVars;
}

void CRamMapModel::fnPlaceVariable(int nIndex, int nBit, const QString& type, const QString& label) {
    // An address that did not parse is not shown: it must not reach a header or a label.
    if (nIndex < 0)
        return;
    // A count of zero or less places nothing.
    const int nCount = fnGetElementCount(type, false);
    if (nCount <= 0)
        return;
    const int nLastRow = fnRamDataRows(m_area) + kMaxExtraRows;
    // Index layout: each element takes the next index, so an array of 3 at index 8 marks (1,9),
    // (1,10) and (2,1); rows only grow, so the first row past the limit ends the loop.
    if (!m_area.bBit) {
        for (int k = 0; k < nCount; ++k) {
            const stGridCell cell = fnRamCellOf(m_area, nIndex + k, -1);
            if (cell.nRow > nLastRow)
                break;
            // Only the first element's cell gets a text, read after marking so it holds every
            // label placed there so far.
            _fnMark(cell.nRow, cell.nCol, label);
            if (k == 0)
                m_texts[fnKey(cell.nRow, cell.nCol)] = m_cells.value(fnKey(cell.nRow, cell.nCol)).strText;
        }
        return;
    }
    // Bit layout: the row is index + 1 and the column bit + 1.
    const int nFirstRow = nIndex + 1;
    const int nOwnCol = (nBit < 0 ? 0 : nBit) + 1;
    if (nFirstRow > nLastRow || nOwnCol > 16)
        return;
    const QString elem = fnGetBaseType(type).toUpper();
    // A BOOL takes only its own bit cell.
    if (elem == QLatin1String("BOOL")) {
        _fnMark(nFirstRow, nOwnCol, label);
        m_texts[fnKey(nFirstRow, nOwnCol)] = m_cells.value(fnKey(nFirstRow, nOwnCol)).strText;
        return;
    }
    // Other types take whole rows of 16 bits: words per element times the element count, so a DINT
    // array of 2 at DV10 marks every column of rows 11 to 14.
    int nWords = 0;
    if (elem == QLatin1String("INT"))
        nWords = 1;
    else if (elem == QLatin1String("DINT"))
        nWords = 2;
    else if (elem == QLatin1String("REAL48"))
        nWords = 3;
    else if (fnIsClassType(type) && fnGetObjectClassInfo())
        nWords = fnGetObjectClassInfo()->fnGetClassSize(type);
    // A user data type, or a class nobody knows: not shown.
    if (nWords <= 0)
        return;
    // Kept in 64 bits so a large class size times the count cannot overflow before the row limit
    // stops the loop.
    const qint64 nRows = qint64(nWords) * nCount;
    for (qint64 r = 0; r < nRows && nFirstRow + r <= nLastRow; ++r) {
        for (int col = 1; col <= 16; ++col) {
            _fnMark(int(nFirstRow + r), col, label);
            if (r == 0 && col == 1)
                m_texts[fnKey(nFirstRow, nOwnCol)] = m_cells.value(fnKey(nFirstRow, 1)).strText;
        }
    }
}

void CRamMapModel::fnPlaceTable(const QString& scope, const CVariableTableBase& table) {
    for (const CVariableTableBase::Var_UserDB* v : table.fnGetList()) {
        if (v->strAddress.isEmpty() || v->bAutoAddr || v->nArea == DEV_AREA_SM)
            continue;
        if (v->nArea != m_area.nKind)
            continue;
        const stDevAddr a = fnParseDevAddr(v->strAddress);
        // A label such as "[MAIN:Speed:INT]"; the global table has an empty scope, giving
        // "[:Speed:INT]".
        const QString label = QStringLiteral("[%1:%2:%3]").arg(scope, v->fnGetName(), v->strType);
        // A missing bit counts as bit 0, so a word address starts in column 1.
        fnPlaceVariable(a.nIndex, a.nBit < 0 ? 0 : a.nBit, v->strType, label);
    }
}

void CRamMapModel::fnRefresh(CDeviceBase* pDevice) {
    // Clearing first keeps a repeated refresh from counting each variable twice as an overlap.
    fnClear();
    if (!pDevice)
        return;
    if (const CVariableTableBase* g = pDevice->fnGetGlobalVarTable())
        fnPlaceTable(QString(), *g);
    auto* pTaskMgr = dynamic_cast<CTaskMgrBase*>(pDevice->fnGetTaskMgr());
    // Without a task manager of this type only the globals are placed.
    if (!pTaskMgr)
        return;
    // A program whose fnGetAttrA() is zero or that has no table is skipped; the others use their
    // name as the label scope.
    for (CPOU_BASE* p : pTaskMgr->fnGetProgramList())
        if (p->fnGetAttrA() != 0 && p->fnGetVarTable())
            fnPlaceTable(p->fnGetName(), *p->fnGetVarTable());
}
