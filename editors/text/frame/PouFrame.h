#pragma once

#include "ui/BaseDoc.h"
#include "editors/text/PouEditOwner.h"
#include "pou/PouBase.h"

#include <memory>

class CDocTemplate;
class ColorEditWnd;
class CVarView;

// The window of a textual POU: the POU's variable table (CVarView) above (84 pixels, collapsible
// to 20, its dragged height remembered) and the language view below. While it is open the
// editor holds the POU's current text; closing it hands the text back to the POU and asks
// nothing.
class CPouFrame : public CBaseFrame, public IPouFrame {
    Q_OBJECT
public:
    static constexpr int kVarPaneHeight = 84;
    static constexpr int kCollapsedHeight = 20;

    // lang: 6 MSM or 4 Structured Text.
    CPouFrame(CPOU_BASE* pPou, int lang, QWidget* pParent = nullptr);
    ~CPouFrame() override;

    CPOU_BASE* fnGetPou() const { return m_pPou; }
    // The text editor window of the language view.
    ColorEditWnd* fnGetEditor() const { return m_pEditor; }
    // Pane row 1: the language view.
    QWidget* fnGetLanguageView() const { return m_pLangView; }
    // Pane row 0: the POU's variable table.
    CVarView* fnGetVarView() const { return m_pVarView; }
    QWidget* fnGetVarPane() const;
    CSplitCtrl* fnGetSplitter() const { return m_pSplit; }
    int fnGetRememberedHeight() const { return m_nVarHeight; }
    bool fnIsExpanded() const { return m_bExpanded; }
    void fnToggleVarPane();
    // The user let go of the split bar: the pane's height is remembered.
    void fnOnSplitterMoved();

    // IPouFrame
    void fnActivate() override;
    void fnSetTitle(const QString& title) override;
    void fnSetText(const QString& text) override;
    QStringList fnGetLines() override;
    void fnShowMarks(const std::vector<_MarkLineInfo>& marks) override;
    // A compiled-code listing takes the look of its state; other POUs keep theirs.
    void fnSetMsmEditorState(int state) override;
    void fnFormatMinSpace() override;
    void fnDetachAndClose() override;
    // Command 308: the line shown with four lines above it and selected whole.
    bool fnGotoLine(int line, bool bFocus) override;
    // The execution line of task debugging (-1 none) and an empty selection; both repaint.
    void fnSetExecMark(int line) override;
    void fnClearSelection() override;
    // The MSM editor's selection on one line; empty for other languages.
    QString fnGetActiveWord() const override;

protected:
    // A POU window around a language view of another kind (the ladder view): the same variable
    // pane above it, no text editor and no text to hand back.
    CPouFrame(CPOU_BASE* pPou, QWidget* pLangView, QWidget* pParent = nullptr);
    void closeEvent(QCloseEvent* e) override;

private:
    void fnCreateVarPane();
    void fnPlaceViews(QWidget* pLangView);
    void fnHandBackText();
    // Makes the language view of the POU's language (m_pLangView) and its editor window
    // (m_pEditor): the one place that knows which view a language gets.
    void fnCreateLanguageView();

    CPOU_BASE* m_pPou;
    int m_nLang;
    CPouEditOwner m_owner;
    int m_nVarHeight = kVarPaneHeight;
    bool m_bExpanded = true;
    CSplitCtrl* m_pSplit = nullptr;
    CVarView* m_pVarView = nullptr;
    QWidget* m_pLangView = nullptr;
    ColorEditWnd* m_pEditor = nullptr;
};

// Installs the makers of the MSM and Structured Text POU windows on their document templates,
// and makes the application the POUs' editor host (opening a POU opens its window in the main
// frame's editor area).
void fnInstallTextPouEditors(CDocTemplate* pMsm, CDocTemplate* pSt);
