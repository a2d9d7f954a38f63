#pragma once

#include "model/DevAddr.h"
#include "model/SymbolScope.h"

#include <QString>

class CStringListMap;

// The grid sizes a device gives its ladders.
struct stLadderSize {
    int nRows = 10000;
    int nCellsPerRow = 10;
    int nPLabels = 256;
    int nILabels = 900;
};

// What a ladder needs of the POU that owns it and, through that POU, of its device, its task
// manager, the library manager and the build. The POU implements it; the defaults let a ladder
// without an owner (or a test) work, and an operation that must record something reports failure.
class ILadderOwner {
public:
    virtual ~ILadderOwner() = default;

    // The owner's symbol map: the names that cells refer to by their 12-bit symbol index.
    virtual CStringListMap* fnGetSymbolMap() { return nullptr; }
    // The scope that names and addresses of the cells are looked up in (the POU's table first,
    // then the device's global table); null for none. The look-ups below answer from it.
    virtual const ISymbolScope* fnGetSymbolScope() { return nullptr; }

    // The operand flag word of a name.
    virtual int fnGetOperandFlags(const QString& name) {
        const ISymbolScope* s = fnGetSymbolScope();
        return s ? s->fnGetOperandFlags(name) : 0;
    }
    // The declaration of a name (without regard to case) when it declares a constant, else null.
    // A variable is a constant only when it is declared in the K area: the operand flag word's
    // 0x80 bit is no sign of one, it also marks every word variable of DV, DH, MV and MH.
    const CVariableTableBase::Var_UserDB* fnFindConstantVar(const QString& name) {
        const ISymbolScope* s = fnGetSymbolScope();
        const CVariableTableBase::Var_UserDB* var = s ? s->fnFindVar(name) : nullptr;
        return var && var->nArea == DEV_AREA_K ? var : nullptr;
    }
    virtual double fnGetVarInitValue(const QString& name) {
        const ISymbolScope* s = fnGetSymbolScope();
        return s ? s->fnGetInitValue(name) : -1;
    }
    // The address of a name ("" when the name is no variable).
    virtual QString fnGetVarAddress(const QString& name) {
        const ISymbolScope* s = fnGetSymbolScope();
        return s ? s->fnResolveSymbol(name) : QString();
    }
    // The same look-up that also gives the variable's declared type.
    virtual QString fnGetVarAddress(const QString& name, QString& type) {
        type.clear();
        const ISymbolScope* s = fnGetSymbolScope();
        return s ? s->fnResolveSymbol(name, &type) : fnGetVarAddress(name);
    }
    virtual QString fnGetVarComment(const QString& name) {
        const ISymbolScope* s = fnGetSymbolScope();
        return s ? s->fnGetComment(name) : QString();
    }
    // The name of the variable declared at an address; "" for none.
    virtual QString fnGetVarNameAt(const QString& address) {
        const ISymbolScope* s = fnGetSymbolScope();
        return s ? s->fnGetNameAt(address) : QString();
    }
    // The grid row count that the device answers to the collect operations.
    virtual int fnGetDeviceRowCount() { return 10000; }

    // The ladder macro of the owner with exactly this name, null for none.
    virtual ILadderOwner* fnFindLadderMacro(const QString& /*name*/) { return nullptr; }
    // The description in the current user-interface language.
    virtual QString fnGetOwnerDescription() { return QString(); }

    // The owner's trigger entry of an index; false for a free entry or an index outside the table.
    virtual bool fnGetTriggerEntry(int /*index*/, int& /*task*/, QString& /*pouName*/, int& /*mode*/) {
        return false;
    }
    // Registers the POU of that name (found in the task manager) in the task's trigger lists.
    virtual void fnRegisterTrigger(int /*task*/, const QString& /*pouName*/) {}
    // Looks the library item up in the disk library manager and records it as used; false
    // when it is missing or nothing could record it.
    virtual bool fnUseApi(const QString& /*library*/, const QString& /*api*/) { return false; }
    // Sets one entry of the build's code-line map from a line record (CLadderMSM_Info): first
    // names the ladder itself or one of the owner's macros, second the row or the macro's line.
    virtual void fnSetCodeLine(int /*line*/, int /*first*/, int /*second*/) {}
    // Repaints the owner's open ladder view.
    virtual void fnRepaintView() {}
};
