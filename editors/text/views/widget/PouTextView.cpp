/*
 * Builds the MSM or Structured Text editing window around one ColorEditWnd. The constructor picks
 * the edit model and colorizer by language, creates the completion list, tip and find dialog on
 * the editor, and hands the editor's model to a view model (CPouViewILModel or CPouViewSTModel)
 * that calls back through the ITextViewHost methods here. Most of those methods reach the main
 * frame's output pane, MDI area or toolbars and return early when no host or frame exists. One
 * static active-view pointer, set on activation, ties the shared MSM toolbar to the text view
 * activated last.
 */
#include "editors/text/views/widget/PouTextView.h"
#include "foundation/UiText.h"
#include "foundation/UiServices.h"

#include "ui/FrameCommands.h"
#include "ui/AppHost.h"
#include "ui/FrameWindow.h"
#include "ui/SubWindowActivation.h"
#include "monitor/WatchRows.h"
#include "editors/text/ColorEditModelST.h"
#include "editors/text/ColorizerST.h"
#include "editors/text/views/PouViewILModel.h"
#include "editors/text/views/PouViewSTModel.h"
#include "editors/text/views/widget/DlgSearchFindInst.h"
#include "editors/text/widget/ColorEditWnd.h"
#include "editors/text/widget/IntelliList.h"
#include "editors/variables/GVarFrame.h"
#include "editors/variables/VarView.h"
#include "foundation/UiServices.h"
#include "project/DeviceBase.h"
#include "project/Project.h"

#include <QApplication>
#include <QInputDialog>
#include <QPointer>
#include <QShortcut>
#include <QToolBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// Background of the MSM editor of an error-catch POU (KIND_ERR_CATCH).
const QColor kErrCatchBack(200, 191, 231);

// Null when no application host is installed, so every caller tests the result before use.
CFrameWindow* fnMainFrame() {
    IAppHost* app = fnGetAppHost();
    return app ? app->fnGetMainFrame() : nullptr;
}
} // namespace

// m_bMsm is true for every lang other than LANG_ST, so only LANG_ST gets the Structured Text model
// and colorizer.
CPouTextView::CPouTextView(QWidget* pParent, CPOU_BASE* pPou, int lang, IColorEditOwner* pOwner)
    : QWidget(pParent), m_bMsm(lang != CPOU_BASE::LANG_ST), m_source(pPou) {
    setObjectName(m_bMsm ? QStringLiteral("CPouViewIL") : QStringLiteral("CPouViewST"));
    std::unique_ptr<CColorEditModel> model;
    if (m_bMsm) {
        model = std::make_unique<CColorEditModel>(pOwner);
        m_pColorizer = std::make_unique<CColorizer>();
    } else {
        model = std::make_unique<CColorEditModelST>(pOwner);
        m_pColorizer = std::make_unique<CColorizerST>();
    }
    m_pColorizer->m_pPou = pPou;
    // The edit model is moved into the editor; the colorizer stays owned by this view and is only
    // lent to the model.
    m_pEditor = new ColorEditWnd(this, pOwner, QStringLiteral("Courier New"), true, std::move(model));
    // The colorizer is attached and its keywords loaded before the first recolouring, so the
    // initial text is coloured with them.
    m_pEditor->fnModel().fnSetColorizer(m_pColorizer.get());
    m_pColorizer->fnLoadKeywords();
    m_pEditor->fnModel().fnRecolourLines(0, -1);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(m_pEditor);
    // Focus given to the view is passed on to the editor.
    setFocusProxy(m_pEditor);
    // Drops on the editor reach the view.
    setAcceptDrops(true);

    m_pTip = new CIntelliTip(m_pEditor);
    m_pList = new CIntelliList(m_pEditor);
    m_pList->hide();
    m_pFind = new CDlgSearchFindInst(m_pEditor);
    // The editor's find and go-to-line requests call back into this view through these
    // captured-this callbacks.
    m_pEditor->m_fnShowFind = [this] { m_pFind->fnShowForEditor(); };
    m_pEditor->m_fnGotoLine = [this] { fnAskGotoLine(); };
    CColorEditModel& m = m_pEditor->fnModel();
    // The view model works on the editor's model and the list's model, reads the POU through
    // m_source, and uses this view as its host.
    if (m_bMsm)
        m_pModel = std::make_unique<CPouViewILModel>(m, m_pList->fnModel(), pPou, &m_source, this);
    else
        m_pModel = std::make_unique<CPouViewSTModel>(m, m_pList->fnModel(), pPou, &m_source, this);

    // The instruction-help page follows the caret line of the focused MSM editor.
    static const bool probeInstalled = [] {
        // A function-local static initializes once per process, so the first view constructed
        // installs the probe for all views; the probe finds the focused view itself.
        IOutputPane::stFnSetMsmCaretProbe(&CPouTextView::stFnFocusedMsmCaretLine);
        return true;
    }();
    (void)probeInstalled;

    // Build, download and run or stop of the device from the view (Ctrl+F7, Ctrl+F8, Ctrl+F9), not
    // while the drive is monitored.
    const std::pair<QKeyCombination, int> frameKeys[] = {{Qt::CTRL | Qt::Key_F7, ID_COMPILE},
                                                         {Qt::CTRL | Qt::Key_F8, ID_DOWNLOAD},
                                                         {Qt::CTRL | Qt::Key_F9, ID_RUN_STOP}};
    for (const auto& [keys, id] : frameKeys) {
        // WidgetWithChildrenShortcut limits each key to this view and its editor, so several open
        // views do not clash.
        auto* sc = new QShortcut(QKeySequence(keys), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        // Copied out because a structured binding cannot be captured by a lambda before C++20.
        const int command = id;
        connect(sc, &QShortcut::activated, this, [this, command] {
            CFrameWindow* f = fnMainFrame();
            // The command runs only with a main frame, an open project and no monitoring;
            // otherwise the key does nothing.
            if (f && m_pEditor->fnModel().fnIsProjectOpen() && !m_pEditor->fnModel().fnIsMonitoring())
                f->fnOnMenuCommand(command);
        });
    }

    // The looks the POU's kind gives the MSM editor: the compiled-code listing is read-only.
    if (m_bMsm && pPou && pPou->fnGetKind() == CPOU_BASE::KIND_DEBUG)
        fnShowListingState(pPou->fnGetEditorState());
    // Checked separately from the listing case above, since a POU has one kind and at most one of
    // the two applies.
    if (m_bMsm && pPou && pPou->fnGetKind() == CPOU_BASE::KIND_ERR_CATCH)
        m_pEditor->fnSetTextBackground(kErrCatchBack);
}

CPouTextView::~CPouTextView() {
    // The view model refers to the editor's model, so it goes first.
    m_pModel.reset();
    // Members are destroyed before the QWidget base deletes the child editor, so m_pColorizer is
    // freed while the editor still lives; detaching it here keeps the model from holding a
    // dangling colorizer.
    m_pEditor->fnModel().fnSetColorizer(nullptr);
}

void CPouTextView::fnShowListingState(int state) {
    // Only the background depends on state; read-only and the hidden caret apply to every state.
    m_pEditor->fnSetReadOnlyBkColor(state != 0);
    m_pEditor->fnModel().fnSetReadOnly(true);
    m_pEditor->fnSetCaretHidden(true);
}

void CPouTextView::fnAskGotoLine() {
    // An empty resource string falls back to the built-in text.
    auto text = [](int id, const char* fallback) {
        const QString s = fnGetUiServices()->fnLoadString(id);
        return s.isEmpty() ? QString::fromUtf8(fallback) : s;
    };
    CColorEditModel& m = m_pEditor->fnModel();
    // The numbers as the margin shows them.
    const int last = std::max(m.fnGetLineCount() - 1, 0);
    QInputDialog dlg(this);
    dlg.setObjectName(QStringLiteral("gotoLine"));
    dlg.setWindowTitle(text(60000, "移至行"));
    dlg.setLabelText(text(60001, "行號 (0 - %1):").arg(last));
    dlg.setInputMode(QInputDialog::IntInput);
    dlg.setIntRange(0, last);
    dlg.setIntValue(m.fnGetCaretLine());
    // Cancel leaves the caret where it was.
    if (dlg.exec() != QDialog::Accepted)
        return;
    m.fnShowLine(dlg.intValue());
    m_pEditor->setFocus();
}

void CPouTextView::fnForgetPou() {
    // The view model, the completion source and the colorizer each let go of the POU, so none
    // keeps a pointer to it once it is deleted.
    m_pModel->fnForgetPou();
    m_source.fnSetPou(nullptr);
    m_pColorizer->m_pPou = nullptr;
}

void CPouTextView::fnPlaceList() {
    // Only follows the caret while the list is already shown; fnShowList is what brings it up.
    if (!m_pList->isVisible())
        return;
    const QPoint caret = m_pEditor->fnCaretPoint();
    // One line below the caret: a caret at (40, 100) with 16-pixel lines puts the list at (40,
    // 116).
    m_pList->fnMoveTo(QPoint(caret.x(), caret.y() + m_pEditor->fnLineHeight()));
}

void CPouTextView::fnShowList() {
    const QPoint caret = m_pEditor->fnCaretPoint();
    m_pList->fnMoveTo(QPoint(caret.x(), caret.y() + m_pEditor->fnLineHeight()));
    m_pList->fnShowNoActivate();
}

void CPouTextView::fnHideList() {
    // The signature tip goes with the list.
    m_pList->hide();
    m_pTip->hide();
}

void CPouTextView::fnShowHelpTab() {
    if (CFrameWindow* f = fnMainFrame())
        if (IOutputPane* d = f->fnGetOutputPane())
            d->fnShowOutputHelpTab();
}

void CPouTextView::fnShowBuildTab() {
    if (CFrameWindow* f = fnMainFrame())
        if (IOutputPane* d = f->fnGetOutputPane())
            d->fnShowBuildTab();
}

void CPouTextView::fnFindVariable(const QString& word) {
    if (CFrameWindow* f = fnMainFrame()) {
        // The search panel is shown before the output pane is asked to search the word.
        f->fnShowSearch();
        if (IOutputPane* d = f->fnGetOutputPane())
            d->fnSearchText(word);
    }
}

void CPouTextView::fnShowGlobalVar(const QString& name) {
    CFrameWindow* f = fnMainFrame();
    CPOU_BASE* pPou = m_pModel->fnGetPou();
    // Only a POU whose device is a CDeviceBase has a global variable view to open.
    auto* pDevice = pPou ? dynamic_cast<CDeviceBase*>(pPou->fnGetDevice()) : nullptr;
    if (!f || !pDevice)
        return;
    fnShowGlobalVariable(f->fnGetMdiArea(), pDevice, name);
}

void CPouTextView::fnAddToMonitor(const QString& text, const QString& address, const QString& type) {
    fnAddWatchVariable(text, address, type);
}

void CPouTextView::fnTakeFocus() {
    m_pEditor->setFocus();
}

void CPouTextView::fnContinueTask() {
    // Only while the CPU register pane exists: its debugger holds the task's state.
    CFrameWindow::fnRunDebugCommand(ID_CONTINUE_TASK, true);
}

void CPouTextView::hideEvent(QHideEvent* e) {
    // Goes through the view model rather than the list directly, so the model's own list handling
    // runs too.
    m_pModel->fnHideList();
    QWidget::hideEvent(e);
}

void CPouTextView::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Hooked once; if hooking fails, the next show tries again.
    if (!m_bActivationHooked)
        m_bActivationHooked = fnOnSubWindowActivated(
            this, this, [this](bool active, QMdiSubWindow*) { fnOnActivated(active); });
}

QPointer<CPouTextView>& CPouTextView::stFnActiveView() {
    // QPointer turns null when the view is destroyed, so toolbar buttons pressed after it closes
    // do nothing.
    static QPointer<CPouTextView> view;
    return view;
}

void CPouTextView::fnFillMsmToolBar(QToolBar* bar) {
    // Save and save as, then the editor's clipboard and undo commands; each acts on the text
    // view activated last, and an editor command its rule leaves disabled does nothing.
    static const struct {
        int id;
        const char* text; // UTF-8
    } kButtons[] = {{ID_SAVE_PROJECT, "儲存"},
                    {ID_SAVE_PROJECT_AS, "另存新檔"},
                    {0, nullptr},
                    {CColorEditModel::CMD_CUT, "剪下"},
                    {CColorEditModel::CMD_COPY, "拷貝"},
                    {CColorEditModel::CMD_PASTE, "貼上"},
                    {0, nullptr},
                    {CColorEditModel::CMD_UNDO, "復原"},
                    {CColorEditModel::CMD_REDO, "取消復原"}};
    for (const auto& b : kButtons) {
        // An id of 0 marks a separator.
        if (!b.id) {
            bar->addSeparator();
            continue;
        }
        auto* a = new QAction(fnUiString(b.id, b.text), bar);
        a->setObjectName(QStringLiteral("cmd%1").arg(b.id));
        a->setData(b.id);
        const int id = b.id;
        // The toolbar is the connection's context, so the handler goes away with the toolbar, not
        // with any view.
        connect(a, &QAction::triggered, bar, [id] {
            IAppHost* app = fnGetAppHost();
            if (id == ID_SAVE_PROJECT || id == ID_SAVE_PROJECT_AS) {
                // Save commands act on the project and need no active view, only an application
                // host with a project.
                if (app && app->fnGetProject())
                    id == ID_SAVE_PROJECT ? app->OnFileSave() : app->OnFileSaveAs();
                return;
            }
            if (CPouTextView* v = stFnActiveView()) {
                v->m_pEditor->fnModel().fnOnCommand(id);
                v->m_pEditor->setFocus();
            }
        });
        bar->addAction(a);
    }
}

void CPouTextView::fnOnActivated(bool bActive) {
    // Deactivation only closes the completion list; the toolbars stay as they are.
    if (!bActive) {
        m_pModel->fnHideList();
        return;
    }
    // The text views' toolbar instead of the ladder's.
    if (CFrameWindow* f = fnMainFrame()) {
        // Set before the toolbar is filled, so its buttons act on this view.
        stFnActiveView() = this;
        if (QToolBar* msm = f->fnGetToolBar(CFrameWindow::TB_MSM)) {
            // Filled only the first time, when it is still empty; later activations would
            // otherwise add the buttons again.
            if (msm->actions().isEmpty())
                fnFillMsmToolBar(msm);
            msm->show();
        }
        for (int bar : {CFrameWindow::TB_LADDER, CFrameWindow::TB_LADDER_DEVICE})
            if (QToolBar* t = f->fnGetToolBar(bar))
                t->hide();
    }
    // The MSM view brings the instruction help forward (the output pane keeps its page while
    // its KEEP box is set) and takes the focus.
    if (m_bMsm) {
        fnShowHelpTab();
        m_pEditor->setFocus();
    }
}

bool CPouTextView::stFnFocusedMsmCaretLine(QString& line) {
    // Only an editor whose direct parent is an MSM text view counts; anything else returns false
    // and leaves line unchanged.
    auto* editor = qobject_cast<ColorEditWnd*>(QApplication::focusWidget());
    auto* view = editor ? qobject_cast<CPouTextView*>(editor->parentWidget()) : nullptr;
    if (!view || !view->m_bMsm)
        return false;
    line = editor->fnModel().fnGetCaretLineText();
    return true;
}
