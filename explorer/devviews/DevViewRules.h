#pragma once

#include <QHash>
#include <QString>

#include <array>

class CDeviceBase;
class CVariableTableBase;

// The rules of the device comment window and the memory-map window without a window: which
// areas they show, where an address lies in a tab's grid, and which cells the variables with a
// fixed address take. Grid coordinates count the header row and column as 0, as the windows
// show them: data rows and columns start at 1.

struct stGridCell {
    int nRow = 0;
    int nCol = 0;
    bool operator==(const stGridCell&) const = default;
};

// One tab of either window.
struct stDevViewArea {
    const char* prefix;
    int nKind;       // area kind (index of the prefix in the area-prefix table)
    bool bBit;       // 16 bit columns per word row, else 10 index columns per row
    int nRows;       // data rows (bit layout), or the row count of the index layout
    int nLockedRows; // comment tabs: data rows 1..n that cannot be edited
    int nGridId;
};

// ---- device comments ---------------------------------------------------------------------------

// The nine comment tabs in their order: MV, SM, X, Y, MH, DV, T, CU, CD.
const std::array<stDevViewArea, 9>& fnDevCmtAreas();
// Bit layout: 17 columns, "+15" ... "+0" left to right, bit 15 at the left; a word's own comment
// (bit -1) in column 17. Index layout: 11 columns "+0" ... "+9", ten indexes a row.
stGridCell fnCmtCellOf(const stDevViewArea& area, int nIndex, int nBit);
// The address an edited cell stands for: "DV100.3", a word's "DV100" in column 17, "CD37".
QString fnCmtAddressOf(const stDevViewArea& area, int nRow, int nCol);
QString fnCmtColumnHeader(const stDevViewArea& area, int nCol);
QString fnCmtRowLabel(const stDevViewArea& area, int nRow);
int fnCmtColumnCount(const stDevViewArea& area);
int fnCmtDataRows(const stDevViewArea& area);

// ---- memory map --------------------------------------------------------------------------------

// The nine memory-map tabs in their order: X, Y, MV, MH, DV, DH, T, CU, CD.
const std::array<stDevViewArea, 9>& fnDevRamAreas();
// Bit layout: "+0" ... "+15", bit 0 at the left; index layout as the comments'.
stGridCell fnRamCellOf(const stDevViewArea& area, int nIndex, int nBit);
QString fnRamColumnHeader(const stDevViewArea& area, int nCol);
QString fnRamRowLabel(const stDevViewArea& area, int nRow);
int fnRamColumnCount(const stDevViewArea& area);
int fnRamDataRows(const stDevViewArea& area);

// What one tab of the memory map shows: the cells the variables take and the labels on them.
class CRamMapModel {
public:
    struct stCell {
        QString strText; // the labels of every variable on the cell, joined by ","
        int nVars = 0;   // 1 occupied, 2 and more taken twice
    };

    explicit CRamMapModel(const stDevViewArea& area) : m_area(area) {}

    // Forgets everything, then places the current device's global variables and the own
    // variables of its enabled program POUs.
    void fnRefresh(CDeviceBase* pDevice);
    // Places every variable with a fixed address of the area.
    void fnPlaceTable(const QString& scope, const CVariableTableBase& table);
    // Marks the cells of one variable at (index, bit) of the area.
    void fnPlaceVariable(int nIndex, int nBit, const QString& type, const QString& label);
    void fnClear();

    const stDevViewArea& fnGetArea() const { return m_area; }
    const QHash<quint64, stCell>& fnGetCells() const { return m_cells; }
    // The texts shown: only a variable's first cell gets one.
    const QHash<quint64, QString>& fnGetTexts() const { return m_texts; }
    const stCell* fnCellAt(int nRow, int nCol) const;
    QString fnTextAt(int nRow, int nCol) const { return m_texts.value(fnKey(nRow, nCol)); }

    static quint64 fnKey(int nRow, int nCol) { return (quint64(quint32(nRow)) << 32) | quint32(nCol); }
    static stGridCell fnCellOfKey(quint64 key) { return {int(key >> 32), int(key & 0xFFFFFFFFu)}; }

private:
    void _fnMark(int nRow, int nCol, const QString& label);

    stDevViewArea m_area;
    QHash<quint64, stCell> m_cells;
    QHash<quint64, QString> m_texts;
};
