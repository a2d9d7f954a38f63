/*
 * Answers the assembler's symbol queries from whichever scope was set last; with no scope, a
 * lookup gives -1, the DV base is 0 and the global list is empty.
 */
#include "pou/ZqMPScope.h"

int CZqMPScopeSymbols::fnLookupSymbol(const QString& text, IZqMPPou*) {
    return m_pScope ? m_pScope->fnGetRegisterOffset(text) : -1;
}

int CZqMPScopeSymbols::fnGetDVBase() {
    return m_pScope ? m_pScope->fnGetDVBase() : 0;
}

QList<stZqMPVar> CZqMPScopeSymbols::fnZqmpGlobalVars() const {
    QList<stZqMPVar> vars;
    const CVariableTableBase* pGlobals = m_pScope ? m_pScope->fnGetGlobalTable() : nullptr;
    if (pGlobals)
        for (const CVariableTableBase::Var_UserDB* p : pGlobals->fnGetList())
            vars.append(stZqMPVar{p->fnGetName(), p->strAddress});
    return vars;
}
