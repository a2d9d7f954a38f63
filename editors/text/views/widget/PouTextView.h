#pragma once

#include "editors/text/views/PouCompletionSource.h"
#include "editors/text/views/PouViewModel.h"
#include "ui/core/EditorDrop.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class CColorizer;
class QToolBar;
class CDlgSearchFindInst;
class CIntelliList;
class CIntelliTip;
class ColorEditWnd;
class IColorEditOwner;

// The language view of an MSM (CPouViewIL) or Structured Text (CPouViewST) POU: the editor
// filling the view, its completion list and signature tip, its find and replace dialog, and the
// view's rules (CPouViewILModel, CPouViewSTModel) as the editor's parent. This window only shows
// the popups and reaches the application's panes.
class CPouTextView : public QWidget, public ITextViewHost {
    Q_OBJECT
public:
    // lang: 6 MSM or 4 Structured Text. The owner is the POU's editing owner (the frame's).
    CPouTextView(QWidget* pParent, CPOU_BASE* pPou, int lang, IColorEditOwner* pOwner);
    ~CPouTextView() override;

    ColorEditWnd* fnGetEditor() const { return m_pEditor; }
    CIntelliList* fnGetList() const { return m_pList; }
    CIntelliTip* fnGetTip() const { return m_pTip; }
    CDlgSearchFindInst* fnGetFindDialog() const { return m_pFind; }
    CPouViewModel& fnModel() { return *m_pModel; }
    bool fnIsMsm() const { return m_bMsm; }
    // The POU goes away before the window.
    void fnForgetPou();
    // The look of a compiled-code listing: read-only, no caret, and the background of the last
    // build's outcome (state 0 success, otherwise failure).
    void fnShowListingState(int state);
    // Ctrl+G: asks for a line number and shows that line.
    void fnAskGotoLine();

    // ITextViewHost
    void fnPlaceList() override;
    void fnShowList() override;
    void fnHideList() override;
    void fnShowHelpTab() override;
    void fnShowBuildTab() override;
    void fnFindVariable(const QString& word) override;
    void fnShowGlobalVar(const QString& name) override;
    void fnAddToMonitor(const QString& text, const QString& address, const QString& type) override;
    void fnTakeFocus() override;
    void fnContinueTask() override;

    // The caret line of the MSM editor that has the focus (what the instruction help follows);
    // false when no MSM editor has it.
    static bool stFnFocusedMsmCaretLine(QString& line);

    // The view's window became the active one of the editor area (or another one did).
    void fnOnActivated(bool bActive);

    // Items dropped from the API library pane (PouTextViewDrop.cpp): what dropping the data here
    // does, and running it (the call dialogs, an object variable, the refusal in an API).
    editordrop::stEditorDrop fnDropFor(const class QMimeData* pData) const;
    bool fnRunDrop(const editordrop::stEditorDrop& drop);

protected:
    void hideEvent(QHideEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    // The main window's MSM toolbar: its buttons, and the text view they act on.
    static void fnFillMsmToolBar(QToolBar* bar);
    static QPointer<CPouTextView>& stFnActiveView();
    bool m_bMsm;
    CPouCompletionSource m_source;
    std::unique_ptr<CColorizer> m_pColorizer;
    ColorEditWnd* m_pEditor = nullptr;
    CIntelliList* m_pList = nullptr;
    CIntelliTip* m_pTip = nullptr;
    CDlgSearchFindInst* m_pFind = nullptr;
    std::unique_ptr<CPouViewModel> m_pModel;
    bool m_bActivationHooked = false;
};
