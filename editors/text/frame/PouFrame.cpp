#include "editors/text/frame/PouFrame.h"

#include "app/DocTemplate.h"
#include "app/MainFrame.h"
#include "app/MovikApp.h"
#include "editors/text/ColorEditModelST.h"
#include "editors/text/ColorizerST.h"
#include "editors/text/widget/ColorEditWnd.h"

#include <QCloseEvent>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QToolButton>
#include <QVBoxLayout>

void CPouFrame::fnCreateVarPane() {
    setObjectName(QStringLiteral("CPouFrame"));
    m_pSplit = new CSplitCtrl(Qt::Vertical, this);
    m_pSplit->setObjectName(QString::number(0xE900));
    m_pSplit->setChildrenCollapsible(false);
    // The variable pane; its grid comes with the variable editor, its toggle button is here.
    m_pVarPane = new QWidget(m_pSplit);
    m_pVarPane->setObjectName(QStringLiteral("CVarView"));
    m_pVarPane->setMinimumHeight(0);
    auto* varLayout = new QVBoxLayout(m_pVarPane);
    varLayout->setContentsMargins(2, 0, 2, 0);
    auto* toggle = new QToolButton(m_pVarPane);
    toggle->setObjectName(QStringLiteral("319"));
    toggle->setText(QStringLiteral("≡"));
    toggle->setFixedSize(18, 18);
    connect(toggle, &QToolButton::clicked, this, &CPouFrame::fnToggleVarPane);
    varLayout->addWidget(toggle, 0, Qt::AlignLeft | Qt::AlignTop);
    varLayout->addStretch(1);
}

CPouFrame::CPouFrame(CPOU_BASE* pPou, int lang, QWidget* pParent)
    : CBaseFrame(pParent), m_pPou(pPou), m_nLang(lang), m_owner(pPou) {
    fnCreateVarPane();

    std::unique_ptr<CColorEditModel> model;
    if (lang == CPOU_BASE::LANG_ST) {
        model = std::make_unique<CColorEditModelST>(&m_owner);
        m_pColorizer = std::make_unique<CColorizerST>();
    } else {
        model = std::make_unique<CColorEditModel>(&m_owner);
        m_pColorizer = std::make_unique<CColorizer>();
    }
    m_pColorizer->m_pPou = pPou;
    m_pEditor = new ColorEditWnd(m_pSplit, &m_owner, QStringLiteral("Courier New"), true, std::move(model));
    m_pEditor->fnModel().fnSetColorizer(m_pColorizer.get());
    m_pColorizer->fnLoadKeywords();
    m_pEditor->fnModel().fnRecolourLines(0, -1);
    fnPlaceViews(m_pEditor);
}

CPouFrame::CPouFrame(CPOU_BASE* pPou, QWidget* pLangView, QWidget* pParent)
    : CBaseFrame(pParent), m_pPou(pPou), m_nLang(pPou ? pPou->fnGetLang() : CPOU_BASE::LANG_LD), m_owner(pPou) {
    fnCreateVarPane();
    fnPlaceViews(pLangView);
}

void CPouFrame::fnPlaceViews(QWidget* pLangView) {
    m_pLangView = pLangView;
    pLangView->setParent(m_pSplit);
    m_pSplit->addWidget(m_pVarPane);
    m_pSplit->addWidget(pLangView);
    m_pSplit->setSizes({m_nVarHeight, 400});
    m_pSplit->setStretchFactor(1, 1);
    connect(m_pSplit, &CSplitCtrl::splitBarReleased, this, &CPouFrame::fnOnSplitterMoved);
    setWidget(m_pSplit);
    resize(800, 600);
}

CPouFrame::~CPouFrame() {
    fnHandBackText();
    if (m_pEditor)
        m_pEditor->fnModel().fnSetColorizer(nullptr);
}

void CPouFrame::fnHandBackText() {
    if (!m_pPou)
        return;
    if (m_pEditor) {
        const QStringList lines = m_pEditor->fnModel().fnGetLines();
        if (m_nLang == CPOU_BASE::LANG_ST)
            m_pPou->fnSetStText(lines);
        else
            m_pPou->fnSetMsmText(lines);
    }
    CPOU_BASE* pPou = m_pPou;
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
    if (!m_pVarPane)
        return;
    m_bExpanded = !m_bExpanded;
    const int h = m_bExpanded ? m_nVarHeight : kCollapsedHeight;
    const QList<int> sizes = m_pSplit->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    m_pSplit->setSizes({h, std::max(total - h, 0)});
}

void CPouFrame::fnOnSplitterMoved() {
    m_nVarHeight = m_pVarPane->height();
    m_bExpanded = true;
}

void CPouFrame::fnActivate() {
    showMaximized();
    if (QMdiArea* area = mdiArea())
        area->setActiveSubWindow(this);
    m_pLangView->setFocus();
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
    m.fnDeleteAllMarks();
    for (const _MarkLineInfo& mark : marks)
        m.fnAddBookMark(mark.nLine, mark.strText, false);
}

void CPouFrame::fnSetMsmEditorState(int /*state*/) {}

void CPouFrame::fnDetachAndClose() {
    // The POU goes away: nothing may be handed back to it.
    m_pPou = nullptr;
    m_owner.fnSetPou(nullptr);
    close();
}

bool CPouFrame::fnGotoLine(int line, bool bFocus) {
    CColorEditModel& m = m_pEditor->fnModel();
    m.fnSetTopLine(line > 3 ? line - 4 : 0);
    m.fnSetAnchor(0, line);
    m.fnSetCaretPos(m.fnGetLineWidth(line), line);
    if (bFocus)
        m_pEditor->setFocus();
    return true;
}

namespace {

// Opens POU windows through the document templates, in the main frame's editor area.
class CPouEditorHost : public IPouEditorHost {
public:
    IPouFrame* fnCreatePouFrame(CPOU_BASE* pPou, int langValue) override {
        CMovikApp* app = CMovikApp::stFnGetInstance();
        CDocTemplate* t = app ? app->fnGetPouDocTemplate(langValue == CPOU_BASE::LANG_LD ? CPOU_BASE::LANG_LD
                                                         : langValue == CPOU_BASE::LANG_ST ? CPOU_BASE::LANG_ST
                                                                                           : CPOU_BASE::LANG_MSM)
                              : nullptr;
        if (!t)
            return nullptr;
        QMdiArea* area = app->fnGetMainFrame() ? app->fnGetMainFrame()->fnGetMdiArea() : nullptr;
        return dynamic_cast<IPouFrame*>(t->fnOpenDocument(area, pPou));
    }
    bool fnAskPouPassword(CPOU_BASE* pPou) override {
        bool ok = false;
        const QString pw = QInputDialog::getText(nullptr, pPou->fnGetName(), QStringLiteral("Password"),
                                                 QLineEdit::Password, QString(), &ok);
        return ok && pPou->fnCheckPassword(pw);
    }
};

QMdiSubWindow* fnMakeTextPouFrame(void* pObject, int lang) {
    auto* pPou = static_cast<CPOU_BASE*>(pObject);
    if (!pPou)
        return nullptr;
    auto* frame = new CPouFrame(pPou, lang);
    pPou->fnAttachView(frame);
    frame->fnSetTitle(pPou->fnGetFrameTitle());
    pPou->fnLoadEditor(false);
    frame->fnShowMarks(pPou->fnGetLineMarks());
    return frame;
}

} // namespace

void fnInstallTextPouEditors(CDocTemplate* pMsm, CDocTemplate* pSt) {
    static CPouEditorHost host;
    if (pMsm)
        pMsm->fnSetFrameMaker([](void* p) { return fnMakeTextPouFrame(p, CPOU_BASE::LANG_MSM); });
    if (pSt)
        pSt->fnSetFrameMaker([](void* p) { return fnMakeTextPouFrame(p, CPOU_BASE::LANG_ST); });
    CPOU_BASE::stFnSetEditorHost(&host);
}
