#pragma once

#include "model/VariableTable.h"

#include <QString>

// Every name and address look-up of the editors, the ladder, the assemblers and the Structured
// Text bridge goes through one symbol scope: a POU's own table first, then its device's global
// table. The device implements the global side (with the register layout of its model); a POU
// chains its own table in front of it.
class ISymbolScope {
public:
    virtual ~ISymbolScope() = default;

    // --- a name ---------------------------------------------------------------------------
    // The address of a symbol ("name" or "name[i]", the name compared exactly), advanced by the
    // index, with its declared type and whether a global variable answered; "" when no visible
    // variable has that name and enough elements (type and flag are then left as they are).
    virtual QString fnResolveSymbol(const QString& symbol, QString* pType = nullptr,
                                    bool* pGlobal = nullptr) const = 0;
    // The operand flag word of a symbol (names without regard to case) with 0x200000 added for
    // a local and 0x400000 for a global answer; 0 when no variable fits.
    virtual int fnGetOperandFlags(const QString& symbol) const = 0;
    // The initial value of a symbol; -1 when none.
    virtual double fnGetInitValue(const QString& symbol) const = 0;
    virtual QString fnGetComment(const QString& name) const = 0;
    // The record of a name without regard to case (an index is ignored); null for none.
    virtual CVariableTableBase::Var_UserDB* fnFindVar(const QString& name, bool* pGlobal = nullptr) const = 0;

    // --- an address ---------------------------------------------------------------------------
    // The name of the first variable whose address text is exactly this one; "" for none.
    virtual QString fnGetNameAt(const QString& address) const = 0;
    // The register offset of a device address or of a non-BOOL variable; -1 when there is none
    // (always, without a device that knows its register layout).
    virtual int fnGetRegisterOffset(const QString& text) const = 0;
    // The relative base of the DV area; 0 without a device.
    virtual int fnGetDVBase() const = 0;
    // The device's global table, null for none.
    virtual const CVariableTableBase* fnGetGlobalTable() const = 0;
};

// A scope over one variable table, in front of an optional outer scope. A POU's scope is its own
// table in front of the device's; a device without a register layout of its own (and every test)
// uses one over its global table alone.
// The first variable of the table named exactly so whose type is not BOOL; null for none.
const CVariableTableBase::Var_UserDB* fnFindNonBoolVar(const CVariableTableBase& table, const QString& name);

class CSymbolScope : public ISymbolScope {
public:
    explicit CSymbolScope(const CVariableTableBase* pTable = nullptr, const ISymbolScope* pOuter = nullptr,
                          bool bGlobal = false)
        : m_pTable(pTable), m_pOuter(pOuter), m_bGlobal(bGlobal) {}

    void fnSetTable(const CVariableTableBase* pTable) { m_pTable = pTable; }
    void fnSetOuter(const ISymbolScope* pOuter) { m_pOuter = pOuter; }
    const CVariableTableBase* fnGetTable() const { return m_pTable; }
    const ISymbolScope* fnGetOuter() const { return m_pOuter; }

    QString fnResolveSymbol(const QString& symbol, QString* pType = nullptr,
                            bool* pGlobal = nullptr) const override;
    int fnGetOperandFlags(const QString& symbol) const override;
    double fnGetInitValue(const QString& symbol) const override;
    QString fnGetComment(const QString& name) const override;
    CVariableTableBase::Var_UserDB* fnFindVar(const QString& name, bool* pGlobal = nullptr) const override;
    QString fnGetNameAt(const QString& address) const override;
    int fnGetRegisterOffset(const QString& text) const override;
    int fnGetDVBase() const override { return m_pOuter ? m_pOuter->fnGetDVBase() : 0; }
    const CVariableTableBase* fnGetGlobalTable() const override;

private:
    const CVariableTableBase* m_pTable;
    const ISymbolScope* m_pOuter;
    bool m_bGlobal;
};
