#pragma once

#include "editors/text/views/PouViewModel.h"

// The MSM view's rules: completion of instructions, operands, registers, variables and labels,
// the CALL_API template (mnemonic, library, API, then the API dialog), call lines written and
// read back, go to definition, add to monitor, and the line marks it forwards to the POU.
class CPouViewILModel : public CPouViewModel {
public:
    // The states of the CALL_API template.
    enum E_TEMPLATE { TPL_IDLE = 0, TPL_CALL_API = 1, TPL_LIBRARY = 2, TPL_API = 3, TPL_WRITTEN = 4 };
    static inline const QStringList kIndexRegisters = {
        QStringLiteral("AR0"), QStringLiteral("AR0H"), QStringLiteral("AR1"), QStringLiteral("AR1H"),
        QStringLiteral("AR2"), QStringLiteral("AR2H"), QStringLiteral("AR3"), QStringLiteral("AR3H"),
        QStringLiteral("AR4"), QStringLiteral("AR4H"), QStringLiteral("AR5"), QStringLiteral("AR5H")};

    using CPouViewModel::CPouViewModel;

    int fnOnEditNotify(CColorEditModel* pEditor, int code, int a, int b) override;

    // Typing (after the editor handled the character) and Enter before it.
    void fnOnCharAfter(int ch, int flags);
    void fnOnCharBefore(int ch);
    // A double click in the list: its entry inserted.
    void fnAcceptListEntry();
    // A CALL_API or CALL_OBJ_FUN line opens its dialog with its arguments.
    bool fnEditCallOnLine(int line);
    void fnOnCtrlEnter();
    QString fnGetOperandAtCaret() const;
    void fnGotoDefinition();
    // The watch entry of the operand at the caret: "[POU] name" for a local variable, the bare
    // name for a global one (and for every variable of the compiled-code listing).
    bool fnAddOperandToMonitor();
    // Enter or Delete inserted or removed a line: every mark of the POU is dropped.
    void fnDropLineMarks();

    void fnInsertApiCallText(const QString& library, const QString& api, const stCallArgs& args,
                             int trigger) override;
    void fnInsertObjFunCallText(const QString& object, const QString& function, const stCallArgs& args);
    bool fnInsertObjFun(const stObjFunCallRequest& request);

    int fnGetTemplateState() const { return m_nTemplate; }
    bool fnIsOperandGroupList() const { return m_bOperandGroup; }
    const stMsmWords& fnGetWords() const { return m_words; }

private:
    void fnFillInstructions(const QString& word);
    // The mnemonic's first-operand group into the list (shown when it has entries).
    bool fnFillOperandGroup(const QString& text);
    void fnCompleteOperand(const QString& inst, const QString& operand);
    void fnInsertEntry(const QString& entry, bool bWholeLine);
    void fnStoreTemplateWord(const QString& word);
    void fnAdvanceTemplate();
    void fnRunTemplateStep();
    QString fnTemplatePrefix() const;

    int m_nTemplate = TPL_IDLE;
    QString m_strLibWord;
    QString m_strApiWord;
    stMsmWords m_words;
};
