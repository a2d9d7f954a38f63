#pragma once

#include "compiler/ladder/LadderOwner.h"

#include <QString>

class CPOU_BASE;
class CVariableTableBase;
class ICmdImpl;

// What a POU needs of its device and of the device's task manager, library manager and build.
// The device side implements it; every answer has a harmless default so that a POU without a
// device (tests, a POU file opened alone) still works.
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
    // Sends the current breakpoint to the drive; false when it is refused.
    virtual bool fnApplyBreakpoint() { return true; }

    // --- variables ---------------------------------------------------------------------------
    // The device's global variable table, null when there is none.
    virtual CVariableTableBase* fnGetGlobalVarTable() { return nullptr; }
    // The global table's operand flag word of a name (0 when none).
    virtual int fnGetGlobalOperandFlags(const QString& /*name*/) { return 0; }
    virtual double fnGetGlobalInitValue(const QString& /*name*/) { return -1; }
    // The device's name-to-address look-up for a POU (POU table first).
    virtual QString fnGetVarAddress(const QString& /*name*/, CPOU_BASE* /*pPou*/, QString* /*pSecond*/) {
        return QString();
    }
    virtual QString fnGetVarComment(const QString& /*name*/, CPOU_BASE* /*pPou*/) { return QString(); }
    virtual QString fnGetVarNameAt(const QString& /*address*/, CPOU_BASE* /*pPou*/) { return QString(); }

    // --- libraries and build -----------------------------------------------------------------
    // Looks a library item up in the disk library manager and records it as used.
    virtual bool fnUseApi(const QString& /*library*/, const QString& /*api*/) { return true; }
    // Whether the library of an API item is open for editing.
    virtual bool fnIsApiLibEditable(const CPOU_BASE* /*pPou*/) { return false; }
    virtual void fnSetCodeLine(int /*line*/, int /*first*/, int /*second*/) {}
    // The code address of a line of a POU's MSM text from the assembler's line table, with the
    // device's program base address added; -1 for a line that produced no code.
    virtual int fnGetLineCodeAddress(const CPOU_BASE* /*pPou*/, int /*line*/) { return -1; }
};
