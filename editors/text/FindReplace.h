#pragma once

#include <QString>

class CColorEditModel;

// Find and replace in one editor, the engine of its modeless dialog. It keeps no position of its
// own: every search starts at the editor's caret. Matches lie within one line.
class CFindReplace {
public:
    explicit CFindReplace(CColorEditModel* pEditor) : m_pEditor(pEditor) {}

    const QString& fnGetFindText() const { return m_strFind; }
    void fnSetFindText(const QString& text) { m_strFind = text; }
    const QString& fnGetReplaceText() const { return m_strReplace; }
    void fnSetReplaceText(const QString& text) { m_strReplace = text; }
    bool fnIsMatchCase() const { return m_bMatchCase; }
    void fnSetMatchCase(bool b) { m_bMatchCase = b; }
    // When the dialog is shown: the find text becomes the editor's one-line selection (or empty).
    void fnSeedFromSelection();

    // Selects the next occurrence after the caret, wrapping once to the top; false when there is
    // none (the selection stays).
    bool fnFindNext(bool bScroll);
    // The buttons: find next; replace the selection when it is the find text, then find next;
    // replace every occurrence once (each its own undoable edit) and report how many.
    bool fnOnFindNext();
    bool fnOnReplace();
    int fnOnReplaceAll();

private:
    CColorEditModel* m_pEditor;
    QString m_strFind;
    QString m_strReplace;
    bool m_bMatchCase = false;
};
