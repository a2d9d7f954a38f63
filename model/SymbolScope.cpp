/*
 * Answers each look-up from its own table first and hands it to the outer scope only when the
 * table has no answer, so a POU's local name hides a global one of the same name. Where the
 * interface reports it, a hit from the table is tagged with m_bGlobal. Register offsets and the DV
 * base always come from the outer scope, because only the device at the end of the chain knows the
 * layout.
 */
#include "model/SymbolScope.h"

#include "foundation/UtilFunc.h"
#include "model/DataType.h"

QString CSymbolScope::fnResolveSymbol(const QString& symbol, QString* pType, bool* pGlobal) const {
    if (m_pTable) {
        const int index = fnGetIndexInBrackets(symbol);
        const CVariableTableBase::Var_UserDB* r = nullptr;
        // A plain name goes through the index, which returns the earliest exact match. A bracketed
        // name walks the list in table order for the first exact name with more elements than the
        // index. For example, "A[3]" passes over an "A" of three elements and takes one of four.
        if (index == 0 && !symbol.contains(QLatin1Char('['))) {
            r = m_pTable->fnFindVarExact(symbol);
        } else {
            const QString name = fnGetNameWithoutIndex(symbol);
            for (const CVariableTableBase::Var_UserDB* p : m_pTable->fnGetList())
                if (p->fnGetName() == name && index < fnGetElementCount(p->strType, false)) {
                    r = p;
                    break;
                }
        }
        if (r) {
            if (pType)
                *pType = r->strType;
            if (pGlobal)
                *pGlobal = m_bGlobal;
            return index == 0 ? r->strAddress
                              : fnAdvanceAddress(r->strAddress, fnGetBaseType(r->strType), index);
        }
    }
    return m_pOuter ? m_pOuter->fnResolveSymbol(symbol, pType, pGlobal) : QString();
}

int CSymbolScope::fnGetOperandFlags(const QString& symbol) const {
    if (m_pTable) {
        QString resolved = symbol;
        // The table's look-up rewrites its argument to the stored spelling, so it is given a copy.
        // Its result carries 0x4000 on every hit and is 0 on a miss.
        const int flags = m_pTable->fnResolveSymbol(resolved, nullptr);
        if (flags & 0x4000)
            return flags + (m_bGlobal ? 0x400000 : 0x200000);
    }
    return m_pOuter ? m_pOuter->fnGetOperandFlags(symbol) : 0;
}

double CSymbolScope::fnGetInitValue(const QString& symbol) const {
    if (m_pTable) {
        // -1 is the table's answer for no variable, so an inner value of -1 also sends the
        // question on to the outer scope.
        const double v = m_pTable->fnGetInitValue(symbol);
        if (v != -1)
            return v;
    }
    return m_pOuter ? m_pOuter->fnGetInitValue(symbol) : -1;
}

QString CSymbolScope::fnGetComment(const QString& name) const {
    if (const CVariableTableBase::Var_UserDB* r = m_pTable ? m_pTable->fnFindVarExact(name) : nullptr)
        return r->strComment;
    return m_pOuter ? m_pOuter->fnGetComment(name) : QString();
}

CVariableTableBase::Var_UserDB* CSymbolScope::fnFindVar(const QString& name, bool* pGlobal) const {
    if (CVariableTableBase::Var_UserDB* r = m_pTable ? m_pTable->fnFindVar(name) : nullptr) {
        if (pGlobal)
            *pGlobal = m_bGlobal;
        return r;
    }
    return m_pOuter ? m_pOuter->fnFindVar(name, pGlobal) : nullptr;
}

QString CSymbolScope::fnGetNameAt(const QString& address) const {
    if (const CVariableTableBase::Var_UserDB* r = m_pTable ? m_pTable->fnFindVarAt(address) : nullptr)
        return r->fnGetName();
    return m_pOuter ? m_pOuter->fnGetNameAt(address) : QString();
}

const CVariableTableBase::Var_UserDB* fnFindNonBoolVar(const CVariableTableBase& table, const QString& name) {
    const CVariableTableBase::Var_UserDB* p = table.fnFindVarExact(name);
    if (!p || p->strType != QLatin1String("BOOL"))
        return p;
    // A BOOL of that name has no register; a later entry of the same name may.
    for (const CVariableTableBase::Var_UserDB* q : table.fnGetList())
        if (q->fnGetName() == name && q->strType != QLatin1String("BOOL"))
            return q;
    return nullptr;
}

int CSymbolScope::fnGetRegisterOffset(const QString& text) const {
    // Only the device knows the register layout; this table only turns a name into its address.
    if (!m_pOuter)
        return -1;
    // The assembler asks for every operand: the table's index answers, not a walk of the table.
    if (const CVariableTableBase::Var_UserDB* p = m_pTable ? fnFindNonBoolVar(*m_pTable, text) : nullptr)
        return m_pOuter->fnGetRegisterOffset(p->strAddress);
    // A text that is no local name goes to the outer scope unchanged, as a device address or a
    // global name.
    return m_pOuter->fnGetRegisterOffset(text);
}

const CVariableTableBase* CSymbolScope::fnGetGlobalTable() const {
    // Only the outermost scope answers, and only when it was built as global.
    if (m_pOuter)
        return m_pOuter->fnGetGlobalTable();
    return m_bGlobal ? m_pTable : nullptr;
}
