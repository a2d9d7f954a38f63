#pragma once

#include "editors/text/views/TextViewHost.h"

class CPOU_BASE;

// The completion names of a POU's view from the real services: the instruction databases of the
// assembler, the POU's device (areas, declarations, task manager), the POU's and the global
// variable tables, the disk library manager, the class manager and the text alias table.
class CPouCompletionSource : public ITextCompletionSource {
public:
    explicit CPouCompletionSource(CPOU_BASE* pPou) : m_pPou(pPou) {}
    void fnSetPou(CPOU_BASE* pPou) { m_pPou = pPou; }

    QStringList fnInstructionNames() override;
    QStringList fnOperandGroup(const QString& inst) override;
    QStringList fnSecondOperandNames(const QString& inst) override;
    QStringList fnRegisterNames(bool bPointers) override;
    QStringList fnAddressNames() override;
    QStringList fnDeclarations(const QString& inst) override;
    bool fnIsInstReadOnly(const QString& inst) override;
    QString fnGetInstDataType(const QString& inst) override;
    QStringList fnLabels() override;
    bool fnObjectAttributes(const QString& object, std::vector<stAttr>& attrs) override;
    QStringList fnLibraryNames() override;
    QStringList fnApiNames(const QString& library) override;
    bool fnFindApi(const QString& library, const QString& api, stApiInfo& info) override;
    bool fnFindObjFun(const QString& object, const QString& function, stObjFunInfo& info) override;
    QStringList fnAliasNames() override;
    QStringList fnLocalNames() override;
    QStringList fnGlobalNames() override;
    bool fnFindVariable(const QString& name, stVarInfo& info) override;

private:
    // The object's record: the POU's table first, then the global one (exact names).
    const void* fnFindObjectVar(const QString& name, QString& type) const;

    CPOU_BASE* m_pPou;
    // The device's element addresses do not change while it lives: read once.
    const void* m_pAddressDevice = nullptr;
    QStringList m_addresses;
};
