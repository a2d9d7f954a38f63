/*
 * Forwards the assembler's questions about one POU to the wrapped CPOU_BASE, copies its local
 * variables out as name-and-address pairs, and hands out symbol services only when the POU has a
 * device.
 */
#include "pou/ZqMPPou.h"

#include "pou/PouBase.h"

CZqMPPou::CZqMPPou(CPOU_BASE* pPou) : m_pPou(pPou) {}

QString CZqMPPou::fnZqmpName() const {
    return m_pPou->fnGetName();
}

int CZqMPPou::fnZqmpKind() const {
    return m_pPou->fnGetKind();
}

int CZqMPPou::fnZqmpLanguage() const {
    return m_pPou->fnGetLang();
}

QStringList CZqMPPou::fnZqmpLines() const {
    return m_pPou->fnGetMsmLines();
}

QList<stZqMPVar> CZqMPPou::fnZqmpLocalVars() const {
    QList<stZqMPVar> vars;
    if (const CVariableTableBase* pTable = m_pPou->fnGetVarTable())
        for (const CVariableTableBase::Var_UserDB* p : pTable->fnGetList())
            vars.append(stZqMPVar{p->fnGetName(), p->strAddress});
    return vars;
}

void CZqMPPou::fnZqmpRefreshVarViews() {
    m_pPou->fnRefreshVarViews();
}

IZqMPSymbols* CZqMPPou::fnZqmpSymbols() const {
    // Without a device the POU's names have no registers: the assembler then sees no symbols.
    if (!m_pPou->fnGetDevice())
        return nullptr;
    // The single member adapter is re-pointed at the current scope on every call, so a pointer
    // returned by an earlier call sees the latest scope.
    m_symbols.fnSetScope(m_pPou->fnGetSymbolScope());
    return &m_symbols;
}
