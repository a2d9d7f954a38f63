#pragma once

#include "model/VariableTable.h"

#include <QString>

#include <array>
#include <cstdint>

class CDriveCmdSet;

// What a variable grid shows of one record, worked out without a window: the texts and colours
// of the columns, the header texts, the sort keys of the columns and the debug value of a
// variable read from the drive.

namespace varedit {

enum E_VAR_COLUMN {
    COL_KIND = 0, // "SYSTEM"/"USER" in the global view, the debug value in a POU's view
    COL_CLASS = 1,
    COL_NAME = 2,
    COL_TYPE = 3,
    COL_ADDRESS = 4,
    COL_RETAIN = 5,
    COL_INIT = 6,
    COL_COMMENT = 7,
    COL_REFS = 8, // global view only
};
inline constexpr int kGlobalColumns = 9;
inline constexpr int kPouColumns = 8;

enum class EInk { Black, Blue };
enum class EPaper { White, Grey };

struct stVarCell {
    QString strText;
    EInk ink = EInk::Black;
    EPaper paper = EPaper::White;
    // False: the refill leaves the cell as it stands (a debug value, a type the row redraw
    // does not know).
    bool bSet = true;
};

using Var = CVariableTableBase::Var_UserDB;

struct stVarRowText {
    std::array<stVarCell, kGlobalColumns> cells;
};

// The texts of one row. bApiItem: the view's POU is an API item.
stVarRowText fnVarRowText(const Var& r, bool bGlobal, bool bApiItem);
// The row as the edit redraws it after the variable dialog: the same, except that column 3
// changes only for the four base types.
stVarRowText fnVarRowTextAfterEdit(const Var& r, bool bGlobal, bool bApiItem);

// Header texts of the grid (the string ids of the active language, these texts otherwise).
QString fnVarHeaderText(int nColumn, bool bGlobal);

// The table's sort key of a grid column; -1 for a column that does not sort. A double-click
// on the header sorts columns 0, 2, 3, 4, 5 and 8 only.
int fnSortKeyOfColumn(int nColumn, bool bDoubleClick);

// The "copy text" row of a record: the texts of columns 0 to 7 joined by "," and ended by
// CR LF.
QString fnVarRowPlainText(const stVarRowText& row);

// Raw words of the drive at an address (word addresses; a bit address reads the word that holds
// the bit).
class IVarWordReader {
public:
    virtual ~IVarWordReader() = default;
    virtual bool fnReadWords(const QString& address, int nWords, std::uint16_t* pWords) = 0;
};

// The words as the drive command set reads them.
class CCmdSetWordReader : public IVarWordReader {
public:
    explicit CCmdSetWordReader(CDriveCmdSet* pCmd) : m_pCmd(pCmd) {}
    bool fnReadWords(const QString& address, int nWords, std::uint16_t* pWords) override;

private:
    CDriveCmdSet* m_pCmd;
};

// The debug value of a variable: one element, or "[0]v,[1]v,..." for at most 21 elements.
QString fnFormatMonitorValue(int nArea, const QString& address, const QString& type, IVarWordReader& reader);

} // namespace varedit
