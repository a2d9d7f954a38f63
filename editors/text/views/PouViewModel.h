#pragma once

#include "editors/text/ColorEditHost.h"
#include "editors/text/IntelliListModel.h"
#include "editors/text/views/MsmLineText.h"
#include "editors/text/views/TextViewHost.h"

class CColorEditModel;
class CPOU_BASE;

// The rules of a textual POU's language view, without a window: it is the parent of the view's
// editor (it hears the editor's notifications), drives the completion list's items and choice,
// and passes marks, compile requests and call lines on to the POU and the application. The
// MSM and Structured Text views derive from it; the widget around it only shows the popups.
class CPouViewModel : public IColorEditParent {
public:
    CPouViewModel(CColorEditModel& editor, CIntelliListModel& list, CPOU_BASE* pPou,
                  ITextCompletionSource* pSource, ITextViewHost* pHost);
    ~CPouViewModel() override;
    CPouViewModel(const CPouViewModel&) = delete;
    CPouViewModel& operator=(const CPouViewModel&) = delete;

    // The call dialogs of the process (the application installs them; null: none).
    static void stFnSetCallDialogs(ITextCallDialogs* pDialogs);
    static ITextCallDialogs* stFnGetCallDialogs();

    CColorEditModel& fnEditor() { return m_editor; }
    CIntelliListModel& fnList() { return m_list; }
    CPOU_BASE* fnGetPou() const { return m_pPou; }
    // The POU goes away (its window closes after it).
    void fnForgetPou() { m_pPou = nullptr; }
    void fnSetHost(ITextViewHost* pHost) { m_pHost = pHost ? pHost : &m_noHost; }
    bool fnIsListVisible() const { return m_bListVisible; }

    int fnOnEditNotify(CColorEditModel* pEditor, int code, int a, int b) override;

    // Compile this POU: the output pane's build list in front and emptied, then the POU compiled.
    bool fnCompilePou();
    // Opens the API dialog for a call (nothing for an API item whose library is locked); after OK
    // the POU's variable views are refreshed. The focus returns to the view.
    bool fnInsertApi(const stApiCallRequest& request);
    // The API dialog's result: the caret line replaced by the call line.
    virtual void fnInsertApiCallText(const QString& library, const QString& api, const stCallArgs& args,
                                     int trigger) = 0;

    // Hides the list (the view is deactivated, Esc, the caret left the word).
    void fnHideList();

protected:
    // The key pre-notification: Esc closes an open list, the paging keys move its selection
    // (and the editor then ignores them).
    int fnOnEditorKey(int key);
    // Shows the list when it has entries, else hides it.
    void fnShowOrHideList();
    void fnShowList();
    // The caret's character index in its line and the text before it.
    int fnCaretIndex() const;
    QString fnTextBeforeCaret() const;
    bool fnCaretInsideLine() const;
    // Replaces the characters from..to of the caret line with a text as one edit (the caret at
    // its end); false when the text may not be edited.
    bool fnReplaceRange(int from, int to, const QString& text);
    // The caret line selected whole and replaced by the text.
    bool fnReplaceCaretLine(const QString& text);
    // Collects every name that starts with the prefix (with a text in front of it); fnAddCollected
    // puts what was collected into the list at once.
    void fnAddMatching(const QStringList& names, const QString& prefix, const QString& front, int image,
                       Qt::CaseSensitivity cs);
    void fnAddCollected();
    void fnRecordStart();

    CColorEditModel& m_editor;
    CIntelliListModel& m_list;
    CPOU_BASE* m_pPou;
    ITextCompletionSource* m_pSource;
    ITextViewHost* m_pHost;
    ITextViewHost m_noHost;
    bool m_bListVisible = false;
    // The list holds the operand group of the mnemonic (MSM).
    bool m_bOperandGroup = false;
    std::vector<CIntelliListModel::stItem> m_collected;
};
