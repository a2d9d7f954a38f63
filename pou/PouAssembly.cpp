// A POU as the assembler sees it.

#include "pou/PouBase.h"

QList<stZqMPVar> CPOU_BASE::fnZqmpLocalVars() const {
    QList<stZqMPVar> vars;
    if (m_pVarTable)
        for (const CVariableTableBase::Var_UserDB* p : m_pVarTable->fnGetList())
            vars.append(stZqMPVar{p->fnGetName(), p->strAddress});
    return vars;
}

IZqMPSymbols* CPOU_BASE::fnZqmpSymbols() const {
    if (!m_pDevice)
        return nullptr;
    // The scope is refreshed at each request: the table and the device may have changed.
    m_zqmpSymbols.fnSetScope(const_cast<CPOU_BASE*>(this)->fnGetSymbolScope());
    return &m_zqmpSymbols;
}
