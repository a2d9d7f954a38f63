#pragma once

#include "compiler/assembler/ZqMPServices.h"
#include "pou/ZqMPScope.h"

class CPOU_BASE;

// A POU as the assembler sees it: its name, kind, language, MSM lines and local variables, and
// its symbol scope (its own table in front of its device's) as the assembler's symbol services.
class CZqMPPou : public IZqMPPou {
public:
    explicit CZqMPPou(CPOU_BASE* pPou);
    CPOU_BASE* fnGetPou() const { return m_pPou; }

    QString fnZqmpName() const override;
    int fnZqmpKind() const override;
    int fnZqmpLanguage() const override;
    QStringList fnZqmpLines() const override;
    QList<stZqMPVar> fnZqmpLocalVars() const override;
    void fnZqmpRefreshVarViews() override;
    IZqMPSymbols* fnZqmpSymbols() const override;

private:
    CPOU_BASE* m_pPou;
    mutable CZqMPScopeSymbols m_symbols;
};
