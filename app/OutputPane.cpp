/*
 * Builds the output dock: a tab widget holding the build list, the instruction help, the search
 * page, the parameter help and the news page. Both list views jump to code through COutputList and
 * one shared CProjectJumpHost, which finds the current device's task manager through the open
 * project on every call. Each help page passes topics, home pages and editor caret lines to its
 * COutputHelpModel and shows the targets it returns in a QTextBrowser, stepping with a 10 ms
 * follow timer; the commands page also polls the MSM caret every 50 ms. A jumpStarted from either
 * list sets a one-shot flag, so the next request for the help tab leaves the current tab alone.
 */
#include "app/OutputPane.h"
#include "foundation/UiText.h"

#include "ui/core/LangMgr.h"
#include "pou/ApiLib.h"
#include "pou/ApiMgr.h"
#include "pou/MsmCallText.h"
#include "project/DeviceBase.h"
#include "project/Project.h"
#include "taskmgr/TaskMgr.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QUrl>
#include <QTimer>
#include <QStyle>
#include <QHBoxLayout>

namespace {

// String ids of the tab captions and the find-variable button.
constexpr int IDS_TAB_BUILD = 300;
constexpr int IDS_TAB_HELP = 197;
constexpr int IDS_TAB_SEARCH = 255;
constexpr int IDS_TAB_PARA_HELP = 256;
constexpr int IDS_TAB_NEWS = 460;
constexpr int IDS_FIND_VARIABLE = 453;
constexpr int IDS_OUTPUT = 157;

} // namespace

namespace {

// Keeps no state and looks up the project, device and task manager on each call, so it follows a
// change of project or device; one instance serves every list.
class CProjectJumpHost : public IOutputJumpHost {
public:
    // Zero when there is no CProject, no current device or no CTaskMgrBase; the code-line map is
    // not consulted then.
    int fnGetCodeLineCount() override { return fnTaskMgr() ? fnGetCodeLineMap().fnGetCount() : 0; }
    // Turns a line of the code-line map into the POU it belongs to and the line within that POU.
    void fnGetCodeLine(int line, CPOU_BASE*& pPou, int& pouLine) override {
        const stCodeLine entry = fnGetCodeLineMap().fnGet(line);
        pPou = entry.pPou;
        pouLine = entry.nLine;
    }
    CPOU_BASE* fnGetWorkPou(bool bProgram) override {
        CTaskMgrBase* pTaskMgr = fnTaskMgr();
        if (!pTaskMgr)
            return nullptr;
        // bProgram picks the debug POU, otherwise the listing POU.
        return bProgram ? pTaskMgr->fnGetDebugPou() : pTaskMgr->fnGetListingPou();
    }
    // False when the API manager finds no owner for the POU. True when the owner has no library,
    // when the library is in edit mode, or, if bAlsoSecondFlag is set, when the library is
    // readable in user mode.
    bool fnMayEnterApiItem(CPOU_BASE* pPou, bool bAlsoSecondFlag) override {
        CAPI_Lib* pLib = nullptr;
        CAPI_Folder* pFolder = nullptr;
        if (!CAPI_Mgr::stFnGetInstance()->fnFindItemOwner(pPou, pLib, pFolder))
            return false;
        return !pLib || pLib->fnIsEditMode() || (bAlsoSecondFlag && pLib->fnIsReadableInUserMode());
    }
    // Opens no window: the jump fails when the POU has no frame open.
    bool fnGotoPouLine(CPOU_BASE* pPou, int line, bool bFocus) override {
        IPouFrame* pFrame = pPou->fnGetFrame();
        return pFrame && pFrame->fnGotoLine(line, bFocus);
    }

private:
    // Both dynamic casts give null for a project or task manager of another type, so callers see
    // that case as "nothing open".
    static CTaskMgrBase* fnTaskMgr() {
        auto* pProject = dynamic_cast<CProject*>(fnGetOpenProject());
        CDeviceBase* pDevice = pProject ? pProject->fnGetCurDevice() : nullptr;
        return pDevice ? dynamic_cast<CTaskMgrBase*>(pDevice->fnGetTaskMgr()) : nullptr;
    }
};

} // namespace

// A function-local static, created on first use and shared by the build list and the search list.
IOutputJumpHost* fnGetProjectJumpHost() {
    static CProjectJumpHost host;
    return &host;
}

// --- the list view ---------------------------------------------------------------------------------

COutputListView::COutputListView(COutputList* pList, QWidget* parent) : QListView(parent), m_pList(pList) {
    setModel(pList);
    // Uniform item sizes let the view skip measuring every row of a long build list.
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    // A double-click jumps to the same place as Enter on lists that jump on Enter.
    connect(this, &QListView::doubleClicked, this, [this] { fnGotoSelLine(); });
    // The list asks for a row by number, and the view scrolls it to the top.
    connect(pList, &COutputList::scrollToLineRequested, this,
            [this](int row) { scrollTo(model()->index(row, 0), QAbstractItemView::PositionAtTop); });
}

void COutputListView::fnCopy() {
    QApplication::clipboard()->setText(m_pList->fnCopyText());
}

// Climbs the parents to the first dock widget, hides it and gives focus to the dock's parent so
// keyboard focus does not stay in a hidden pane; with no dock above, nothing happens.
void COutputListView::fnHidePane() {
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* dock = qobject_cast<QDockWidget*>(w)) {
            dock->hide();
            if (QWidget* frame = dock->parentWidget())
                frame->setFocus();
            return;
        }
}

void COutputListView::fnGotoSelLine() {
    const QModelIndex index = currentIndex();
    if (!index.isValid())
        return;
    // Emitted before the jump, so the dock's skip flag is already set when the jump reaches the
    // editor and the editor asks for the help tab.
    emit jumpStarted();
    m_pList->fnGotoLine(index.row());
}

void COutputListView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("outputContextMenu"));
    menu.addAction(fnUiString(34061, "&Copy"), this, &COutputListView::fnCopy)->setData(ID_EDIT_COPY);
    menu.addAction(fnUiString(34062, "C&lear"), this, &COutputListView::fnClearLines)->setData(ID_EDIT_CLEAR);
    menu.addSeparator();
    menu.addAction(fnUiString(34063, "&Hide"), this, &COutputListView::fnHidePane)->setData(ID_HIDE);
    menu.exec(event->globalPos());
    // Focus comes back to the list once the menu closes, whichever action ran.
    setFocus();
}

void COutputListView::keyPressEvent(QKeyEvent* event) {
    // Enter jumps only on lists switched to jump on Enter (the search list is); otherwise the key
    // goes to QListView.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_pList->fnJumpOnEnter()) {
        fnGotoSelLine();
        return;
    }
    QListView::keyPressEvent(event);
}

// --- help page ------------------------------------------------------------------------------------

void COutputHelp::changeEvent(QEvent* event) {
    // On a language change the KEEP box and the home tooltip are retranslated; the accessible name
    // follows the tooltip.
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        m_pKeep->setText(fnUiString(62785, "KEEP"));
        m_pHome->setToolTip(fnUiString(63669, "Help home page"));
        m_pHome->setAccessibleName(m_pHome->toolTip());
    }
}

COutputHelp::COutputHelp(QWidget* parent) : QWidget(parent) {
    m_pKeep = new QCheckBox(fnUiString(62785, "KEEP"), this);
    m_pKeep->setObjectName(QStringLiteral("keep"));
    m_pHome = new QPushButton(this);
    m_pHome->setObjectName(QStringLiteral("1038"));
    m_pHome->setIcon(style()->standardIcon(QStyle::SP_DirHomeIcon));
    m_pHome->setToolTip(fnUiString(63669, "Help home page"));
    m_pHome->setAccessibleName(m_pHome->toolTip());
    m_pBrowser = new QTextBrowser(this);
    m_pBrowser->setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    m_pBrowser->setOpenExternalLinks(true);
    // The browser on the left, the KEEP box and the home button in a 50-pixel column.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pBrowser, 1);
    auto* column = new QVBoxLayout;
    column->addWidget(m_pKeep);
    column->addSpacing(20);
    m_pHome->setFixedSize(50, 40);
    column->addWidget(m_pHome);
    column->addStretch();
    layout->addLayout(column);
    // Every 10 ms the model is asked for the next target, given the KEEP state, and the timer
    // stops once the model's target equals the page last navigated to.
    m_pFollow = new QTimer(this);
    m_pFollow->setInterval(10);
    connect(m_pFollow, &QTimer::timeout, this, [this] {
        const QString target = m_model.fnFollowTick(fnIsKept());
        if (!target.isEmpty())
            fnNavigate(target);
        // Nothing left to follow: the steps rest until the target changes again.
        if (m_model.fnTarget() == m_model.fnLastNavigated())
            m_pFollow->stop();
    });
    // Started only for the commands page, in fnSetHomePage; it polls the MSM editor's caret line.
    m_pEditorTick = new QTimer(this);
    m_pEditorTick->setInterval(50);
    connect(m_pEditorTick, &QTimer::timeout, this, &COutputHelp::fnOnEditorTick);
    connect(m_pHome, &QPushButton::clicked, this, [this] {
        const QString target = m_model.fnHomeTarget();
        if (!target.isEmpty())
            fnNavigate(target);
    });
}

bool COutputHelp::fnIsKept() const {
    return m_pKeep->isChecked();
}

// The model decides whether the home page is shown now: an empty target leaves the browser as it
// is.
void COutputHelp::fnSetHomePage(int page, const QString& folder, const QString& home) {
    const QString target = m_model.fnSetHomePage(page, folder, home);
    if (!target.isEmpty())
        fnNavigate(target);
    if (page == COutputHelpModel::PAGE_COMMANDS)
        m_pEditorTick->start();
}

// The model records the topic and reports whether the follow timer should run.
void COutputHelp::fnShowPage(const QString& topic, const QString& anchor) {
    m_model.fnShowPage(topic, anchor);
    fnSetFollowState(m_model.fnFollowState());
}

// Library help always sets following to running, whatever the model reported before.
void COutputHelp::fnShowLibraryHelp(const QString& libFolder, const QString& library, const QString& entry) {
    m_model.fnShowLibraryHelp(libFolder, library, entry);
    fnSetFollowState(COutputHelpModel::FOLLOW_RUNNING);
}

// Starting a running QTimer restarts its interval, so repeated calls do not pile up steps.
void COutputHelp::fnSetFollowState(int state) {
    m_model.fnSetFollowState(state);
    if (state == COutputHelpModel::FOLLOW_RUNNING)
        m_pFollow->start();
    else
        m_pFollow->stop();
}

// Does nothing when no caret probe is installed or the probe reports no line; following starts
// only when the model takes the line as a new target.
void COutputHelp::fnOnEditorTick() {
    QString line;
    const auto& probe = IOutputPane::stFnGetMsmCaretProbe();
    if (!probe || !probe(line))
        return;
    if (m_model.fnFollowMsmLine(line))
        fnSetFollowState(COutputHelpModel::FOLLOW_RUNNING);
}

// Clearing "placeholder" keeps fnRetranslate from overwriting a real page with the not-installed
// text. For "Index.htm#Sec1" the local file part is loaded with fragment "Sec1", the text after
// the first '#'.
void COutputHelp::fnNavigate(const QString& target) {
    m_strShown = target;
    setProperty("placeholder", false);
    if (COutputHelpModel::stFnIsWeb(target)) {
        // A web page is offered as a link: the pane shows local pages only.
        m_pBrowser->setHtml(QStringLiteral("<a href=\"%1\">%1</a>").arg(target.toHtmlEscaped()));
        return;
    }
    QUrl url = QUrl::fromLocalFile(COutputHelpModel::stFnFilePart(target));
    const qsizetype hash = target.indexOf(QLatin1Char('#'));
    if (hash >= 0)
        url.setFragment(target.mid(hash + 1));
    m_pBrowser->setSource(url);
}

// --- search page ----------------------------------------------------------------------------------

COutputSearch::COutputSearch(QWidget* parent) : QWidget(parent) {
    // The search list jumps on Enter and reaches code through the same shared jump host as the
    // build list.
    m_list.fnSetJumpOnEnter(true);
    m_list.fnSetJumpHost(fnGetProjectJumpHost());
    m_pEdit = new QLineEdit(this);
    m_pEdit->setObjectName(QStringLiteral("searchEdit"));
    m_pEdit->setGeometry(0, 5, 200, 18);
    m_pButton = new QPushButton(this);
    m_pButton->setObjectName(QStringLiteral("findVariable"));
    m_pButton->setGeometry(210, 0, 100, 25);
    m_pView = new COutputListView(&m_list, this);
    m_pView->setObjectName(QStringLiteral("searchList"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(m_pEdit);
    row->addWidget(m_pButton);
    row->addStretch(1);
    layout->addLayout(row);
    layout->addWidget(m_pView, 1);
    layout->setContentsMargins(0, 0, 0, 0);
    // Watches the edit for the Down key; see eventFilter.
    m_pEdit->installEventFilter(this);
    connect(m_pEdit, &QLineEdit::returnPressed, this, &COutputSearch::fnSearch);
    connect(m_pButton, &QPushButton::clicked, this, &COutputSearch::fnFindVariable);
    fnRetranslate();
}

namespace {
// Function-local static storage for the find-variable hook; empty until stFnSetFindVariable
// installs one.
COutputSearch::FindVariable& fnFindVariableHook() {
    static COutputSearch::FindVariable s_find;
    return s_find;
}
} // namespace

void COutputSearch::stFnSetFindVariable(FindVariable find) {
    fnFindVariableHook() = std::move(find);
}

void COutputSearch::fnFindVariable() {
    auto* pProject = dynamic_cast<CProject*>(fnGetOpenProject());
    CDeviceBase* pDevice = pProject ? pProject->fnGetCurDevice() : nullptr;
    const QString name = m_pEdit->text().trimmed();
    // Nothing happens without a current device, with a blank name after trimming, or while no hook
    // is installed.
    if (pDevice && !name.isEmpty() && fnFindVariableHook())
        fnFindVariableHook()(*pDevice, name);
}

void COutputSearch::fnRetranslate() {
    m_pButton->setText(fnUiString(IDS_FIND_VARIABLE, "Find variable"));
}

void COutputSearch::fnSearchText(const QString& text) {
    // The text is put in the edit first, so the box shows what the results are for.
    m_pEdit->setText(text);
    fnSearch();
}

void COutputSearch::fnSearch() {
    // The list is cleared first, so that an old result never stands for the new text.
    m_list.fnClear();
    auto* pProject = dynamic_cast<CProject*>(fnGetOpenProject());
    CDeviceBase* pDevice = pProject ? pProject->fnGetCurDevice() : nullptr;
    // Without a device or a CTaskMgrBase the list stays empty after the clear.
    if (auto* pTaskMgr = pDevice ? dynamic_cast<CTaskMgrBase*>(pDevice->fnGetTaskMgr()) : nullptr)
        pTaskMgr->fnSearchAll(m_pEdit->text(), &m_list);
}

void COutputSearch::fnFocusEdit() {
    m_pEdit->selectAll();
    m_pEdit->setFocus();
}

bool COutputSearch::eventFilter(QObject* watched, QEvent* event) {
    // Down in the edit moves focus to the result list and is consumed, so the edit never sees it.
    if (watched == m_pEdit && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down) {
        m_pView->setFocus();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// --- the pane -------------------------------------------------------------------------------------

CDockOutput::CDockOutput(COutputList* pBuildList, QWidget* parent)
    : QDockWidget(parent), m_pBuildList(pBuildList) {
    setObjectName(QStringLiteral("dockOutput"));
    m_pTabs = new QTabWidget(this);
    m_pTabs->setObjectName(QStringLiteral("outputTabs"));
    // The tabs sit at the bottom of the pane.
    m_pTabs->setTabPosition(QTabWidget::South);
    m_pBuildView = new COutputListView(pBuildList, m_pTabs);
    m_pBuildView->setObjectName(QStringLiteral("buildList"));
    m_pHelp = new COutputHelp(m_pTabs);
    m_pSearch = new COutputSearch(m_pTabs);
    m_pParaHelp = new COutputHelp(m_pTabs);
    m_pNews = new COutputHelp(m_pTabs);
    const QIcon list = QIcon::fromTheme(QStringLiteral("view-list-symbolic"));
    const QIcon help = QIcon::fromTheme(QStringLiteral("help-browser-symbolic"));
    // setCurrentIndex and setTabText address pages by the TAB_ values, so this order of addTab
    // must agree with them; captions are set by fnRetranslate below.
    m_pTabs->addTab(m_pBuildView, list, QString());
    m_pTabs->addTab(m_pHelp, help, QString());
    m_pTabs->addTab(m_pSearch, help, QString());
    m_pTabs->addTab(m_pParaHelp, help, QString());
    m_pTabs->addTab(m_pNews, help, QString());
    setWidget(m_pTabs);
    // A jump from a line must not be followed by the editor's help request taking the tab away.
    connect(m_pBuildView, &COutputListView::jumpStarted, this, &CDockOutput::fnSetSkipHelpOnce);
    connect(m_pSearch->fnGetView(), &COutputListView::jumpStarted, this, &CDockOutput::fnSetSkipHelpOnce);
    fnRetranslate();
    // The build list gets the shared jump host and starts empty.
    pBuildList->fnSetJumpHost(fnGetProjectJumpHost());
    pBuildList->fnClear();
}

// Only the three help-type tabs have a COutputHelp; the build and search tabs give null.
COutputHelp* CDockOutput::fnGetHelpPage(int tab) const {
    switch (tab) {
    case TAB_HELP:
        return m_pHelp;
    case TAB_PARA_HELP:
        return m_pParaHelp;
    case TAB_NEWS:
        return m_pNews;
    default:
        return nullptr;
    }
}

void CDockOutput::fnShowOutputHelpTab() {
    // The skip flag and the parameter page's KEEP box both block the switch; the flag is cleared
    // after every call, so one jump suppresses exactly one request.
    if (!m_bSkipHelpOnce && !m_pParaHelp->fnIsKept())
        m_pTabs->setCurrentIndex(TAB_HELP);
    m_bSkipHelpOnce = false;
}

void CDockOutput::fnShowBuildTab() {
    // The dock is shown first, in case it was hidden, then its build tab is selected.
    show();
    m_pTabs->setCurrentIndex(TAB_BUILD);
}

void CDockOutput::fnSearchText(const QString& text) {
    m_pSearch->fnSearchText(text);
}

void CDockOutput::fnShowHelpPage(const QString& topic, const QString& anchor) {
    m_pHelp->fnShowPage(topic, anchor);
}

void CDockOutput::fnShowLibraryHelp(const QString& libFolder, const QString& library, const QString& entry) {
    m_pHelp->fnShowLibraryHelp(libFolder, library, entry);
}

void CDockOutput::fnShowOutputNewsTab() {
    m_pTabs->setCurrentIndex(TAB_NEWS);
}

void CDockOutput::fnShowSearchPage() {
    show();
    // The dock is raised over docks stacked with it, and the edit's text is selected so typing
    // replaces the last search.
    raise();
    m_pTabs->setCurrentIndex(TAB_SEARCH);
    m_pSearch->fnFocusEdit();
}

void CDockOutput::fnSetHelpHomes(const QString& cmdFolder, const QString& paraFolder) {
    // Each home page is a topic in its folder: "CommandIndex" for commands and
    // "M_ParameterContent" for parameters. The news page is a file next to the executable and has
    // no separate home.
    m_pHelp->fnSetHomePage(COutputHelpModel::PAGE_COMMANDS, cmdFolder, QStringLiteral("CommandIndex"));
    m_pParaHelp->fnSetHomePage(COutputHelpModel::PAGE_PARAMETERS, paraFolder,
                               QStringLiteral("M_ParameterContent"));
    m_pNews->fnSetHomePage(COutputHelpModel::PAGE_NEWS,
                           QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("IE11.htm")),
                           QString());
}

void CDockOutput::fnRetranslate() {
    setWindowTitle(fnUiString(IDS_OUTPUT, "Output"));
    m_pTabs->setTabText(TAB_BUILD, fnUiString(IDS_TAB_BUILD, "Build"));
    m_pTabs->setTabText(TAB_HELP, fnUiString(IDS_TAB_HELP, "幫助(Ctrl+H)"));
    m_pTabs->setTabText(TAB_SEARCH, fnUiString(IDS_TAB_SEARCH, "搜尋(Ctrl+F)"));
    m_pTabs->setTabText(TAB_PARA_HELP, fnUiString(IDS_TAB_PARA_HELP, "參數說明"));
    m_pTabs->setTabText(TAB_NEWS, fnUiString(IDS_TAB_NEWS, "最新消息"));
    // The help pages come with their files; this installation has none, and says so rather than
    // showing an empty page.
    const struct {
        COutputHelp* page;
        int id;
        const char* fallback;
    } pages[] = {{m_pHelp, 34044, "The instruction help is not installed with this program."},
                 {m_pParaHelp, 34045, "The parameter descriptions are not installed with this program."},
                 {m_pNews, 34046, "No news: this installation has no news page."}};
    // A page with an empty document, or one still showing this notice, gets the notice in the
    // current language; the property marks it, so a later language change replaces it again and
    // fnNavigate clears it.
    for (const auto& p : pages)
        if (p.page->fnGetBrowser()->document()->isEmpty() || p.page->property("placeholder").toBool()) {
            p.page->fnGetBrowser()->setPlainText(fnUiString(p.id, p.fallback));
            p.page->setProperty("placeholder", true);
        }
    // The search page's button is retranslated together with the tab captions.
    m_pSearch->fnRetranslate();
}
