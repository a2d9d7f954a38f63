/*
 * Builds the MDI window of a text POU: a vertical splitter with the variable view in row 0 and the
 * language view in row 1. The editor's lines go back to the POU once, on close or destruction.
 * After that the frame drops its POU, so later hand-backs do nothing, and fnDetachAndClose drops
 * the POU first so that nothing is handed back at all. At install time the document templates get
 * frame makers, and a single host object opens POU windows and asks for passwords.
 */
#include "editors/text/frame/PouFrame.h"
#include "explorer/PouDialogs.h"

#include "ui/DocTemplate.h"
#include "ui/AppHost.h"
#include "ui/FrameWindow.h"
#include "editors/text/AutoFormat.h"
#include "editors/text/views/widget/PouTextView.h"
#include "editors/text/widget/ColorEditWnd.h"
#include "editors/variables/VarView.h"
#include "project/DeviceBase.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>

void CPouFrame::fnCreateVarPane() {
    setObjectName(QStringLiteral("CPouFrame"));
    m_pSplit = new CSplitCtrl(Qt::Vertical, this);
    m_pSplit->setObjectName(QString::number(0xE900));
    m_pSplit->setChildrenCollapsible(false);

    // Row 0: the POU's own variables. Its title button folds the pane; its rung-comment combo
    // (ladder POUs) sends the language view to the chosen row.
    m_pVarView = new CVarView(m_pSplit);
    m_pVarView->setObjectName(QStringLiteral("CVarView"));
    m_pVarView->setMinimumHeight(0);
    // Without a POU the view is bound to nothing.
    m_pVarView->fnBind(m_pPou ? m_pPou->fnGetVarTable() : nullptr, m_pPou,
                       m_pPou ? dynamic_cast<CDeviceBase*>(m_pPou->fnGetDevice()) : nullptr);
    m_pVarView->fnRefresh();
    // The title button and the rung combo are connected only when the variable view has them.
    if (auto* title = m_pVarView->findChild<QPushButton*>(QStringLiteral("319")))
        connect(title, &QPushButton::clicked, this, &CPouFrame::fnToggleVarPane);
    if (auto* rungs = m_pVarView->findChild<QComboBox*>(QStringLiteral("390")))
        connect(rungs, &QComboBox::activated, this,
                [this, rungs](int i) { fnGotoLine(rungs->itemData(i).toInt(), true); });
}

CPouFrame::CPouFrame(CPOU_BASE* pPou, int lang, QWidget* pParent)
    : CBaseFrame(pParent), m_pPou(pPou), m_nLang(lang), m_owner(pPou) {
    // The variable pane must come first, since it creates the splitter the language view is
    // parented to.
    fnCreateVarPane();
    // Row 1: the language view.
    fnCreateLanguageView();
    fnPlaceViews(m_pLangView);
}

CPouFrame::CPouFrame(CPOU_BASE* pPou, QWidget* pLangView, QWidget* pParent)
    : CBaseFrame(pParent), m_pPou(pPou), m_nLang(pPou ? pPou->fnGetLang() : CPOU_BASE::LANG_LD),
      m_owner(pPou) {
    // The given language view is placed as it is, and this constructor sets no editor. Without a
    // POU the language falls back to ladder.
    fnCreateVarPane();
    fnPlaceViews(pLangView);
}

void CPouFrame::fnPlaceViews(QWidget* pLangView) {
    m_pLangView = pLangView;
    pLangView->setParent(m_pSplit);
    // The variable view is added first, which makes it row 0.
    m_pSplit->addWidget(m_pVarView);
    m_pSplit->addWidget(pLangView);
    m_pSplit->setSizes({m_nVarHeight, 400});
    // Only row 1 stretches, so resizing the window changes the language view and keeps the
    // variable pane's height.
    m_pSplit->setStretchFactor(1, 1);
    connect(m_pSplit, &CSplitCtrl::splitBarReleased, this, &CPouFrame::fnOnSplitterMoved);
    setWidget(m_pSplit);
    resize(800, 600);
}

void CPouFrame::fnCreateLanguageView() {
    // The MSM or Structured Text view: the editor with its completion and find dialog.
    auto* view = new CPouTextView(m_pSplit, m_pPou, m_nLang, &m_owner);
    m_pEditor = view->fnGetEditor();
    m_pLangView = view;
}

QWidget* CPouFrame::fnGetVarPane() const {
    return m_pVarView;
}

CPouFrame::~CPouFrame() {
    fnHandBackText();
    // The model is given back its built-in colouriser before the frame goes.
    if (m_pEditor)
        m_pEditor->fnModel().fnSetColorizer(nullptr);
}

void CPouFrame::fnHandBackText() {
    if (!m_pPou)
        return;
    if (m_pEditor) {
        const QStringList lines = m_pEditor->fnModel().fnGetLines();
        // The text goes back as ST text for ST POUs and as MSM text otherwise.
        if (m_nLang == CPOU_BASE::LANG_ST)
            m_pPou->fnSetStText(lines);
        else
            m_pPou->fnSetMsmText(lines);
    }
    CPOU_BASE* pPou = m_pPou;
    // The POU is dropped before detaching, so the second call, from the destructor after
    // closeEvent, returns at the first check.
    m_pPou = nullptr;
    m_owner.fnSetPou(nullptr);
    pPou->fnDetachView(this);
}

void CPouFrame::closeEvent(QCloseEvent* e) {
    // The text goes back to the POU before the window goes; nothing is asked.
    fnHandBackText();
    CBaseFrame::closeEvent(e);
}

void CPouFrame::fnToggleVarPane() {
    if (!m_pVarView)
        return;
    m_bExpanded = !m_bExpanded;
    const int h = m_bExpanded ? m_nVarHeight : kCollapsedHeight;
    const QList<int> sizes = m_pSplit->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    // The two rows keep their total: expanding to a height of 200 in a 600-pixel split gives 200
    // and 400.
    m_pSplit->setSizes({h, std::max(total - h, 0)});
}

void CPouFrame::fnOnSplitterMoved() {
    // A drag of the bar keeps the new height as the expanded one and counts as expanded.
    m_nVarHeight = m_pVarView->height();
    m_bExpanded = true;
}

void CPouFrame::fnActivate() {
    showMaximized();
    if (QMdiArea* area = mdiArea())
        area->setActiveSubWindow(this);
    m_pLangView->setFocus();
}

QString CPouFrame::fnGetActiveWord() const {
    // Only an MSM editor offers a word, which is its selection with the blanks trimmed.
    if (m_nLang != CPOU_BASE::LANG_MSM || !m_pEditor)
        return QString();
    return m_pEditor->fnModel().fnGetSelText().trimmed();
}

void CPouFrame::fnSetTitle(const QString& title) {
    setWindowTitle(title);
}

void CPouFrame::fnSetText(const QString& text) {
    m_pEditor->fnModel().fnSetText(text);
}

QStringList CPouFrame::fnGetLines() {
    return m_pEditor->fnModel().fnGetLines();
}

void CPouFrame::fnShowMarks(const std::vector<_MarkLineInfo>& marks) {
    CColorEditModel& m = m_pEditor->fnModel();
    // The marks are replaced as a whole, never merged with the old ones.
    m.fnDeleteAllMarks();
    for (const _MarkLineInfo& mark : marks)
        m.fnAddBookMark(mark.nLine, mark.strText, false);
}

void CPouFrame::fnSetMsmEditorState(int state) {
    // The listing state shows only for a debug-kind POU whose language view is a text view.
    if (!m_pPou || m_pPou->fnGetKind() != CPOU_BASE::KIND_DEBUG)
        return;
    if (auto* view = qobject_cast<CPouTextView*>(m_pLangView))
        view->fnShowListingState(state);
}

void CPouFrame::fnFormatMinSpace() {
    if (!m_pEditor)
        return;
    CColorEditModel& m = m_pEditor->fnModel();
    QStringList lines = m.fnGetLines();
    // The formatting works on a copy of the lines, and the result replaces the whole text.
    fnFormatMinSpacing(lines);
    m.fnSetText(lines.join(QLatin1Char('\n')));
}

void CPouFrame::fnDetachAndClose() {
    // The POU goes away: nothing may be handed back to it.
    // A ladder POU's window has no text editor.
    if (auto* view = m_pEditor ? qobject_cast<CPouTextView*>(m_pEditor->parentWidget()) : nullptr)
        view->fnForgetPou();
    m_pPou = nullptr;
    m_owner.fnSetPou(nullptr);
    close();
}

bool CPouFrame::fnGotoLine(int line, bool bFocus) {
    m_pEditor->fnModel().fnShowLine(line);
    if (bFocus)
        m_pEditor->setFocus();
    return true;
}

void CPouFrame::fnSetExecMark(int line) {
    // The held task's line takes the execution arrow, which a breakpoint's dot on the same line
    // leaves visible.
    if (m_pEditor)
        m_pEditor->fnModel().fnSetExecLine(line);
}

void CPouFrame::fnClearSelection() {
    if (!m_pEditor)
        return;
    // The caret stays where it is; only the anchor joins it.
    CColorEditModel& m = m_pEditor->fnModel();
    // The anchor moves onto the caret, which leaves an empty selection, and the repaint shows it.
    m.fnSetAnchor(m.fnGetCaretCol(), m.fnGetCaretLine());
    m_pEditor->update();
}

namespace {

// Opens POU windows through the document templates, in the main frame's editor area.
class CPouEditorHost : public IPouEditorHost {
public:
    IPouFrame* fnCreatePouFrame(CPOU_BASE* pPou, int langValue) override {
        IAppHost* app = fnGetAppHost();
        // Ladder and ST choose their own template, and any other value chooses the MSM template.
        CDocTemplate* t =
            app ? app->fnGetPouDocTemplate(langValue == CPOU_BASE::LANG_LD   ? CPOU_BASE::LANG_LD
                                           : langValue == CPOU_BASE::LANG_ST ? CPOU_BASE::LANG_ST
                                                                             : CPOU_BASE::LANG_MSM)
                : nullptr;
        if (!t)
            return nullptr;
        QMdiArea* area = app->fnGetMainFrame() ? app->fnGetMainFrame()->fnGetMdiArea() : nullptr;
        // The result is null when no template exists or the opened window is no IPouFrame.
        return dynamic_cast<IPouFrame*>(t->fnOpenDocument(area, pPou));
    }
    bool fnAskPouPassword(CPOU_BASE* pPou) override {
        IAppHost* app = fnGetAppHost();
        CDlgUnlockPWD dlg(pPou->fnGetPassword(), pPou->fnGetName(), app ? app->fnGetMainFrame() : nullptr);
        // The POU is unlocked only when the dialog is accepted.
        return dlg.exec() == QDialog::Accepted;
    }
};

QMdiSubWindow* fnMakeTextPouFrame(void* pObject, int lang) {
    auto* pPou = static_cast<CPOU_BASE*>(pObject);
    if (!pPou)
        return nullptr;
    // The frame is attached to the POU before the POU loads the editor and the marks are shown.
    auto* frame = new CPouFrame(pPou, lang);
    pPou->fnAttachView(frame);
    frame->fnSetTitle(pPou->fnGetFrameTitle());
    pPou->fnLoadEditor(false);
    frame->fnShowMarks(pPou->fnGetLineMarks());
    return frame;
}

} // namespace

void fnInstallTextPouEditors(CDocTemplate* pMsm, CDocTemplate* pSt) {
    // A static host outlives every POU, so the pointer handed to CPOU_BASE stays valid.
    static CPouEditorHost host;
    // A missing template is skipped, and that language gets no frame maker.
    if (pMsm)
        pMsm->fnSetFrameMaker([](void* p) { return fnMakeTextPouFrame(p, CPOU_BASE::LANG_MSM); });
    if (pSt)
        pSt->fnSetFrameMaker([](void* p) { return fnMakeTextPouFrame(p, CPOU_BASE::LANG_ST); });
    CPOU_BASE::stFnSetEditorHost(&host);
}
