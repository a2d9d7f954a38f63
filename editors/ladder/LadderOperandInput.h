#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class CLadderEditModel;
class CPOU_BASE;
class CDeviceBase;
class CStringListMap;

// --- shared by the ladder dialogs ---------------------------------------------------------------

// The POU that owns the ladder a view edits; null for a ladder without one.
CPOU_BASE* fnLdPouOf(CLadderEditModel& view);
CDeviceBase* fnLdDeviceOf(CPOU_BASE* pPou);

// What a dialog added to its POU while it worked: taken back when the element it made cannot be
// placed, so that a refused insertion leaves no entry behind.
class CLdDialogUndo {
public:
    explicit CLdDialogUndo(CPOU_BASE* pPou) : m_pPou(pPou) {}
    // Whether the POU's symbol pool can take the name (an equal entry or a free index): false,
    // with the message shown, when it is full. Nothing is stored: the name is bound to its cells
    // once the element stands (fnLdBindSymbols), as an entry that no cell names yet would be
    // collected by the next symbol refresh.
    bool fnCanAddSymbol(const QString& name);
    void fnAddedVariable(void* pRecord, bool bLocal) { m_vars.push_back({pRecord, bLocal}); }
    void fnAddedStringEntry(CStringListMap* pMap, int nIndex, const QString& oldText, int nOldInfo);
    void fnAddedJump(int nIndex) { m_jumps.push_back(nIndex); }
    void fnAddedMacro(CPOU_BASE* pMacro) { m_macros.push_back(pMacro); }
    // Takes back everything recorded, in reverse order.
    void fnRollback();
    // Keeps everything recorded.
    void fnCommit();

private:
    struct Var {
        void* pRecord;
        bool bLocal;
    };
    struct Entry {
        CStringListMap* pMap;
        int nIndex;
        QString strOld;
        int nOldInfo;
    };
    CPOU_BASE* m_pPou;
    std::vector<Var> m_vars;
    std::vector<Entry> m_entries;
    std::vector<int> m_jumps;
    std::vector<CPOU_BASE*> m_macros;
};

// A variable name bound to the cells of an element that hold its address.
struct stLdSymbolBind {
    QString strName;
    QString strAddress;
};

// Places the pending element at the view's cursor and binds the names to its cells; on a
// refusal the recorded entries are taken back and the user told so. True when the element
// stands.
bool fnLdPlaceElement(CLadderEditModel& view, CLdDialogUndo& undo, int nClass, const QString& line, int nInst,
                      int nBoxIndex, const std::vector<stLdSymbolBind>& binds = {});
// Shown after a refusal, besides the view's own reason.
QString fnLdRefusedText();

// The address of a declared variable of the POU's scope; empty when the name is not declared.
QString fnLdDeclaredAddress(CPOU_BASE* pPou, const QString& name);

// --- the operand dialog -----------------------------------------------------------------------

// Mnemonics of the contact and coil kinds 0 to 12.
QString fnLdElementPrefix(int nKind);
// The title of the operand dialog for an element kind.
QString fnLdOperandTitle(int nKind, bool bInverse);
// The variables whose placement an operand of the mask admits (the POU's own, then the globals).
QStringList fnLdOperandWords(CPOU_BASE* pPou, int nMask);

// What the variable dialog hands back.
struct stLdNewVar {
    QString strAddress;
    QString strComment;
    bool bLocal = false;
};

// The rules of the operand dialog of a contact or coil.
class CLdOperandInputModel {
public:
    // Runs the variable dialog for a new name; false when it was cancelled.
    using FnAskNewVar = std::function<bool(const QString& name, stLdNewVar& result)>;
    enum E_RESULT { R_STAY, R_INSERTED, R_REFUSED };

    CLdOperandInputModel(CLadderEditModel* pView, int nMask, int nKind, bool bInverse);
    QString fnTitle() const { return fnLdOperandTitle(m_nKind, m_bInverse); }
    QStringList fnWords() const { return fnLdOperandWords(m_pPou, m_nMask); }
    // OK with the typed text: R_STAY keeps the dialog open (after a message, or a cancelled
    // variable dialog), R_INSERTED closes it with OK, R_REFUSED closes it without (the element
    // could not be placed and nothing was added).
    E_RESULT fnAccept(const QString& text, const FnAskNewVar& askNewVar);
    CPOU_BASE* fnGetPou() const { return m_pPou; }
    int fnGetMask() const { return m_nMask; }

private:
    E_RESULT place(CLdDialogUndo& undo, const QString& name, const QString& address);

    CLadderEditModel* m_pView;
    CPOU_BASE* m_pPou;
    int m_nMask;
    int m_nKind;
    bool m_bInverse;
};

// --- the variable dialog ----------------------------------------------------------------------

QString fnLdSetVarTitle(int nMask);
// The timer and counter hints; empty without a device.
QString fnLdTimerHint(const CDeviceBase* pDevice);
QString fnLdCounterHint(const CDeviceBase* pDevice);
// 0 accepted (the text normalised), -2 not a bit address of an operand area, -3 DH, -4 an area
// the mask does not admit.
int fnLdCheckSetVarAddress(QString& text, int nMask);
// The message of a result of fnLdCheckSetVarAddress; empty for 0.
QString fnLdSetVarAddressMessage(int nResult);
