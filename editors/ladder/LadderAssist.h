#pragma once

#include "assembler/InstSetTable.h"
#include "editors/ladder/LadderCommandIds.h"

#include <QString>
#include <QStringList>

#include <functional>

class CLadder;
class CLadderEditModel;
class CPOU_BASE;
class CDeviceBase;
class CVariableTableBase;

// The element palettes of the input-assistant pane: which command id selects which row of the
// element table (fnGetLdElemInfo), grouped by the toolbar that shows the button.
struct stLdPaletteButton {
    int nToolbar;
    int nCmd;
    int nRow;
};
const std::vector<stLdPaletteButton>& fnGetLdPaletteButtons();
// The row a palette command selects; -1 for any other id.
int fnLdPaletteRowForCommand(int nCmd);
// The toolbars in their order in the pane.
const std::vector<int>& fnGetLdPaletteToolbars();

// The palette selection shared by every ladder view of the process.
struct tagLdCurElem {
    int nRow = 0;
    const tagLdElemInfo& fnGetInfo() const { return fnGetLdElemInfo(nRow); }
    // The area names of the operand-1 mask of the selected row, joined by "/".
    QString fnGetAreaText() const { return stFnAreaText(fnGetInfo().nOp1Mask); }
    static QString stFnAreaText(int nMask);
};
tagLdCurElem& fnGetLdCurElem();

// The prompts of the assist for a row; null device: no open project.
struct stLdAssistHint {
    QString strPrompt1;
    QString strPrompt2;
    bool bSecondShown = false;
};
stLdAssistHint fnLdAssistHint(int nRow, const CDeviceBase* pDevice);

// The names of the variables of the tables (the POU's own first, then the device's globals, in
// table order) that an operand of that type and area mask admits.
QStringList fnLdOperandCandidates(const CVariableTableBase* pLocal, const CVariableTableBase* pGlobal,
                                  const QString& type, int nMask);
// Both operand lists of a row for a ladder POU (empty lists without one).
void fnLdAssistLists(int nRow, CPOU_BASE* pPou, QStringList& list1, QStringList& list2);

// The command line the assist sends: mnemonic and operand 1, and operand 2 when the row has a
// second operand.
QString fnLdAssistLine(int nRow, const QString& op1, const QString& op2);

// The entries of the instruction list of the application instruction dialog, one per element
// row: the mnemonic without its first two characters ("SET" for P_SET, ">" for LD>).
QStringList fnLdApInstructionEntries();

// The line OK sends to the active ladder (the dialog's or the pane's); empty, and nothing is sent,
// without an active ladder or while the program monitors. The operands go as typed: the command
// entry checks them.
QString fnLdAssistOkLine(const CLadder* pActiveLadder, int nRow, const QString& op1, const QString& op2);

// Sends a line of the assist to the ladder view's command entry. The command entry installs
// itself here; until it does, the line is placed as the row's element directly, with each
// operand that names a declared variable bound to it.
using FnLdRunCommandLine = std::function<bool(CLadderEditModel& view, const QString& line)>;
void fnSetLdCommandLineRunner(FnLdRunCommandLine fn);
bool fnLdAssistInsert(CLadderEditModel& view, int nRow, const QString& line);
