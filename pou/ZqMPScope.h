#pragma once

#include "assembler/ZqMPServices.h"
#include "model/SymbolScope.h"

// The assembler's symbol services answered from a POU's symbol scope: the assembler owns its
// narrow interface (it links the foundation only), this adapter fills it from the one scope.
class CZqMPScopeSymbols : public IZqMPSymbols {
public:
    explicit CZqMPScopeSymbols(const ISymbolScope* pScope = nullptr) : m_pScope(pScope) {}
    void fnSetScope(const ISymbolScope* pScope) { m_pScope = pScope; }

    int fnLookupSymbol(const QString& text, IZqMPPou* pPou) override;
    int fnGetDVBase() override;
    QList<stZqMPVar> fnZqmpGlobalVars() const override;

private:
    const ISymbolScope* m_pScope;
};
