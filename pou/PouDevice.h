#pragma once

#include "ladder/LadderOwner.h"
#include "model/SymbolScope.h"

#include <QString>
#include <QStringList>

#include <vector>

class CPOU_BASE;
class CVariableTableBase;
class ICmdImpl;

// What a POU needs of its device and of the device's task manager, library manager and build.
// The device side implements it. The defaults let a POU without a device (tests, a POU file
// opened alone) work; an operation that would have to reach the drive or the library manager
// reports failure.
class IPouDevice {
public:
    virtual ~IPouDevice() = default;

    // The device's command provider, handed to the POUs it creates.
    virtual ICmdImpl* fnGetPouCmdProvider() { return nullptr; }
    // The ladder size record {rows, cells per row, P labels, I labels}.
    virtual stLadderSize fnGetLadderSize() { return stLadderSize(); }
    // The row count that the collect operations walk.
    virtual int fnGetLadderRowCount() { return 10000; }
    // Model index of the device's drive identity, stored with every POU.
    virtual int fnGetModelIndex() { return 0; }

    // --- task manager ----------------------------------------------------------------------
    virtual bool fnHasTaskMgr() { return false; }
    // Whether a POU of the device other than pSkip already bears the name.
    virtual bool fnIsPouNameUsed(const QString& /*name*/, const CPOU_BASE* /*pSkip*/) { return false; }
    // The POU of the device's lists with exactly this name.
    virtual CPOU_BASE* fnFindPouByName(const QString& /*name*/) { return nullptr; }
    virtual void fnRegisterTaskTrigger(int /*task*/, CPOU_BASE* /*pTriggered*/, CPOU_BASE* /*pTriggering*/) {}
    // Sends the current breakpoint to the drive; false when it is refused or there is no drive.
    virtual bool fnApplyBreakpoint() { return false; }

    // --- variables ---------------------------------------------------------------------------
    // The device's global variable table, null when there is none.
    virtual CVariableTableBase* fnGetGlobalVarTable() { return nullptr; }
    // The device's symbol scope, that a POU's own table sits in front of. A device without a
    // register layout of its own answers from its global table alone.
    virtual const ISymbolScope* fnGetSymbolScope() {
        m_globalScope.fnSetTable(fnGetGlobalVarTable());
        return &m_globalScope;
    }

    // --- libraries and build -----------------------------------------------------------------
    virtual void fnSetCodeLine(int /*line*/, int /*first*/, int /*second*/) {}
    // The code address of a line of a POU's MSM text from the assembler's line table, with the
    // device's program base address added; -1 for a line that produced no code.
    virtual int fnGetLineCodeAddress(const CPOU_BASE* /*pPou*/, int /*line*/) { return -1; }

    // --- compiling one POU -------------------------------------------------------------------
    // Compiles a POU by its language: textual POUs (MSM, and Structured Text once translated)
    // through the assembler; a ladder POU through the ladder conversion, which only the device
    // reaches (it sits above the ladder compiler), so here a ladder with content fails and one
    // without a ladder model counts as compiled; any other language fails.
    virtual bool fnVerifyPou(CPOU_BASE* pPou);
    // Assembles the MSM lines that a ladder POU was converted to, as a program of the POU's name
    // with its variables (a check: the result changes nothing). Assembler messages link to the
    // ladder POU at the row of the line (pLineRows: one row per line; null links to row 0).
    // False for a POU that is not a ladder.
    virtual bool fnCompilePouAsProgram(const QStringList& lines, CPOU_BASE* pPou,
                                       const std::vector<int>* pLineRows);

private:
    CSymbolScope m_globalScope{nullptr, nullptr, true};
};
