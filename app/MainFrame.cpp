#include "app/MainFrame.h"
#include "foundation/UiText.h"

#include "ui/BaseDoc.h"
#include "app/DlgCommSet.h"
#include "app/DlgNotify.h"
#include "ui/DlgPrjPwd.h"
#include "app/DlgSetTWXNET.h"
#include "app/MovikApp.h"
#include "app/OutputPane.h"
#include "ui/core/LangMgr.h"
#include "app/Retranslate.h"
#include "project/DeviceBase.h"
#include "project/Project.h"
#include "foundation/DriveWait.h"
#include "foundation/MsgException.h"
#include "foundation/Profile.h"
#include "foundation/ToolbarStatus.h"
#include "foundation/UiServices.h"
#include "link/ComPortPaths.h"
#include "link/ThreadSlot.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QDockWidget>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProcess>
#include <QStatusBar>
#include <QStandardPaths>
#include <QStyle>
#include <QTabBar>
#include <QThread>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

namespace {

// The toolbars that the editors fill, show and hide as they become active.
bool fnIsEditorBar(int bar) {
    return bar == CFrameWindow::TB_MSM || bar == CFrameWindow::TB_LADDER ||
           bar == CFrameWindow::TB_LADDER_DEVICE;
}

// The delay of the motion-network scan after the program started running.
constexpr int kTwxNetScanDelayMs = 1000;
// The caption's mark of a project open read-only.
constexpr int IDS_READ_ONLY_MARK = 63800;

// Pane table: caption string, object name, first docking side, initial size, and the command that
// toggles it.
struct stPaneInfo {
    int caption;
    const char* fallback;
    const char* name;
    Qt::DockWidgetArea side;
    int size;
    int command;
    const char* icon;
    QStyle::StandardPixmap iconFallback;
};
constexpr stPaneInfo kPanes[CMainFrame::PANE_COUNT] = {
    {101, "Project", "dockProject", Qt::LeftDockWidgetArea, 200, ID_VIEW_PROJECT, "folder",
     QStyle::SP_DirIcon},
    {113, "Extension library", "dockApi", Qt::RightDockWidgetArea, 200, ID_VIEW_API, "accessories-dictionary",
     QStyle::SP_FileDialogContentsView},
    {302, "Library comparison", "dockApiCompare", Qt::RightDockWidgetArea, 200, ID_VIEW_API_COMPARE,
     "view-dual", QStyle::SP_FileDialogDetailedView},
    {114, "Ladder input assistant", "dockLadder", Qt::RightDockWidgetArea, 200, ID_VIEW_LADDER_ASSIST,
     "input-keyboard", QStyle::SP_DialogHelpButton},
    {157, "Output", "dockOutput", Qt::BottomDockWidgetArea, 100, ID_VIEW_OUTPUT, "utilities-terminal",
     QStyle::SP_FileDialogListView},
    {110, "Monitor", "dockMonitor", Qt::RightDockWidgetArea, 100, ID_VIEW_MONITOR, "utilities-system-monitor",
     QStyle::SP_ComputerIcon},
    {111, "POU library", "dockLib", Qt::RightDockWidgetArea, 100, ID_VIEW_POU_LIB, "folder-documents",
     QStyle::SP_DirOpenIcon},
    {109, "CPU registers", "dockCpuReg", Qt::RightDockWidgetArea, 200, ID_VIEW_CPU_REG,
     "applications-engineering", QStyle::SP_DriveHDIcon},
};

// Toolbar names (string ids) and object names.
struct stBarInfo {
    int caption;
    const char* fallback;
    const char* name;
};
constexpr stBarInfo kBars[CMainFrame::TB_COUNT] = {
    {124, "Standard", "tbStandard"},     {102, "MSM toolbar", "tbMsm"},
    {106, "Ladder toolbar", "tbLadder"}, {112, "Ladder device toolbar", "tbLadderDevice"},
    {107, "Dockable panes", "tbPanes"},  {108, "Communication monitor", "tbComm"},
};

// Status bar pane widths (0 stretches).
constexpr int kStatusWidths[CMainFrame::kStatusPaneCount] = {200, 0, 0, 0, 140, 140, 80, 200};

// Themed icons with a fallback from the style, so a desktop without the theme still shows one.
QIcon fnIcon(const char* name, QStyle::StandardPixmap fallback) {
    static const bool bThemeReady = [] {
        // Without a desktop (the offscreen platform) Qt looks for themes in its resources only.
        QStringList paths = QIcon::themeSearchPaths();
        for (const QString& p :
             QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                       QStandardPaths::LocateDirectory))
            if (!paths.contains(p))
                paths << p;
        QIcon::setThemeSearchPaths(paths);
        if (QIcon::fallbackThemeName().isEmpty())
            QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
        if (QIcon::themeName().isEmpty() || !QIcon::hasThemeIcon(QStringLiteral("system-run")))
            QIcon::setThemeName(QStringLiteral("Adwaita"));
        return true;
    }();
    Q_UNUSED(bThemeReady);
    return QIcon::fromTheme(QLatin1String(name), QApplication::style()->standardIcon(fallback));
}

} // namespace

// --- construction --------------------------------------------------------------------------------

CMainFrame::CMainFrame(QWidget* parent) : CFrameWindow(parent), m_pMdiArea(new QMdiArea(this)) {
    setObjectName(QStringLiteral("mainFrame"));
    // The online state's drive side (breakpoints, the monitor reader, the debug mode) reports here.
    COnlineState::stFnInstall(this);
    // What waits for the drive on this thread waits off it, as going online does.
    fnSetDriveWait([this](const std::function<void()>& work) {
        if (QThread::currentThread() != thread()) {
            work();
            return;
        }
        _fnAwaitDrive([&work] {
            work();
            return true;
        });
    });
    m_pMdiArea->setViewMode(QMdiArea::TabbedView);
    m_pMdiArea->setTabsClosable(true);
    m_pMdiArea->setTabsMovable(true);
    m_pMdiArea->setDocumentMode(true);
    setCentralWidget(m_pMdiArea);
    resize(1024, 720);
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks |
                   QMainWindow::AllowTabbedDocks);

    _fnCreateActions();
    _fnCreateMenus();
    // A look the user chose is applied again; without one the desktop's own look stands for
    // the default.
    if (const QVariant look = CProfile().value(QStringLiteral("ApplicationLook")); look.isValid())
        fnSetApplicationLook(look.toInt());
    _fnCreateToolBars();
    _fnCreateStatusBar();
    _fnCreateDockPanes();
    m_pAreaHint = new QLabel(m_pMdiArea);
    m_pAreaHint->setObjectName(QStringLiteral("areaHint"));
    m_pAreaHint->setAlignment(Qt::AlignCenter);
    m_pAreaHint->setWordWrap(true);
    m_pAreaHint->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pMdiArea->installEventFilter(this);
    connect(m_pMdiArea, &QMdiArea::subWindowActivated, this, [this] {
        _fnUpdateAreaHint();
        // Without an editor no editor's toolbar stands; the window that goes is still listed
        // while it is being closed.
        QTimer::singleShot(0, this, [this] {
            if (!m_pMdiArea->subWindowList().isEmpty())
                return;
            for (int i = 0; i < TB_COUNT; ++i)
                if (fnIsEditorBar(i))
                    m_toolBars[static_cast<size_t>(i)]->hide();
            // Nor its insert mode (pane 6) and cursor.
            for (int pane : {6, kStatusCursor})
                if (QLabel* label = fnGetStatusPane(pane))
                    label->clear();
        });
    });
    // The instruction help tab (its caption names the key).
    auto* help = new QAction(this);
    help->setObjectName(QStringLiteral("showHelpTab"));
    help->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    help->setShortcutContext(Qt::ApplicationShortcut);
    connect(help, &QAction::triggered, this, [this] {
        fnGetPane(PANE_OUTPUT)->show();
        m_pDockOutput->fnGetTabs()->setCurrentIndex(CDockOutput::TAB_HELP);
    });
    addAction(help);
    // A middle click on an editor tab closes that editor.
    if (QTabBar* tabs = m_pMdiArea->findChild<QTabBar*>())
        tabs->installEventFilter(this);

    // Timer 342: a killed program leaves the last autosave for the next start to offer.
    m_pAutoSave = new QTimer(this);
    m_pAutoSave->setInterval(kAutoSaveMs);
    connect(m_pAutoSave, &QTimer::timeout, this, &CMainFrame::fnOnAutoSaveTimer);
    m_pAutoSave->start();
    // The enable and check rules run when the program is idle, as the commands' states follow
    // the project, the device and the drive.
    m_pUpdateTimer = new QTimer(this);
    m_pUpdateTimer->setInterval(250);
    connect(m_pUpdateTimer, &QTimer::timeout, this, &CMainFrame::fnUpdateCommands);
    m_pUpdateTimer->start();
    // Timers 372, 375 and 376: the blinking run, monitor and online buttons.
    auto blink = [this](int id) {
        auto* t = new QTimer(this);
        t->setInterval(kBlinkMs);
        connect(t, &QTimer::timeout, this, [this, id] { _fnOnBlink(id); });
        return t;
    };
    m_pBlinkRun = blink(372);
    m_pBlinkMonitor = blink(375);
    m_pBlinkOnline = blink(376);

    connect(this, &CMainFrame::frameMessage, this, &CMainFrame::_fnOnMessage, Qt::QueuedConnection);
    // The build list's lines were just written: its tab comes forward with the pane.
    connect(&m_outputList, &COutputList::showPaneRequested, this, [this] {
        fnGetPane(PANE_OUTPUT)->show();
        if (m_pDockOutput)
            m_pDockOutput->fnGetTabs()->setCurrentIndex(CDockOutput::TAB_BUILD);
    });
    m_pPrevLinkNotify = fnSetLinkNotify(this);
    // Another program of this user that needs the port asks here: the link goes offline and the
    // port is free when the answer goes back.
    m_pNotify = new CDlgNotify(this, stFnGetNotifyFolder());
    m_pNotify->fnListen();
    connect(m_pNotify, &CDlgNotify::releasePortRequested, this, [this](const QString& port) {
        // While the online switch waits for the drive it cannot let go: it does once it is done,
        // when the port asked for is the one it went online on.
        if (m_bGoingOnline) {
            m_lstReleaseAsked << port;
            return;
        }
        _fnReleasePortFor(port);
    });
    connect(m_pNotify, &CDlgNotify::toggleFullScreenRequested, this, &CMainFrame::fnToggleFullScreen);
    fnUpdateTitle();
    fnUpdatePortStatus();
    fnUpdateCommands();
}

IOutputPane* CMainFrame::fnGetOutputPane() const {
    return m_pDockOutput;
}

CMainFrame::~CMainFrame() {
    if (COnlineState::stFnGetUi() == this)
        COnlineState::stFnInstall(nullptr);
    fnSetDriveWait({});
    // Workers first: the poller reads through this frame; then the link's close.
    stThreadSlot::fnStopAll();
    m_pPollDevice = nullptr;
    _fnFinishLinkClose();
    // The panes hide as the window goes, after this frame's own members are gone.
    for (QDockWidget* d : m_panes)
        disconnect(d, nullptr, this, nullptr);
    for (QMenu* m : m_menus)
        disconnect(m, nullptr, this, nullptr);
    if (fnGetLinkNotify() == this)
        fnSetLinkNotify(m_pPrevLinkNotify);
}

QAction* CMainFrame::_fnAction(int id, const char* icon, const QKeySequence& keys, bool bCheckable) {
    auto* a = new QAction(this);
    a->setData(id);
    a->setObjectName(QStringLiteral("cmd%1").arg(id));
    if (icon)
        a->setIcon(fnIcon(icon, QStyle::SP_FileIcon));
    a->setShortcut(keys);
    a->setCheckable(bCheckable);
    connect(a, &QAction::triggered, this, [this, id] {
        // The command under way, for the titles of what it opens (a nested one comes back).
        const int outer = std::exchange(m_nCommand, id);
        fnOnMenuCommand(id);
        m_nCommand = outer;
        fnUpdateCommands();
    });
    m_actions.insert(id, a);
    return a;
}

QString CMainFrame::_fnCommandWords(int id) const {
    const QAction* a = m_actions.value(id);
    return a ? fnMenuWords(a->text()) : QString();
}

void CMainFrame::_fnCreateActions() {
    _fnAction(ID_COMPILE, "system-run", QKeySequence(Qt::Key_F7));
    _fnAction(ID_DOWNLOAD, "go-bottom", QKeySequence(Qt::Key_F8));
    _fnAction(ID_COMPARE, "edit-select-all");
    _fnAction(ID_SEARCH, "edit-find", QKeySequence(Qt::CTRL | Qt::Key_F));
    _fnAction(ID_ONLINE, "network-offline", QKeySequence(Qt::Key_F5), true);
    _fnAction(ID_RUN_STOP, "media-playback-start", QKeySequence(Qt::Key_F9), true);
    _fnAction(ID_LADDER_MONITOR, "view-refresh", QKeySequence(), true);
    _fnAction(ID_DEBUG_MODE, "tools-check-spelling", QKeySequence(), true);
    _fnAction(ID_SINGLE_STEP, "go-next", QKeySequence(Qt::Key_F11));
    _fnAction(ID_STEP_OVER, "go-jump", QKeySequence(Qt::Key_F10));
    _fnAction(ID_GOTO_BREAKPOINT, "go-jump-definition");
    _fnAction(ID_BURN_Q7, "media-record");
    _fnAction(ID_LINK_SETTINGS, "preferences-system");
    _fnAction(ID_READ_IMAGE, "document-send");
    _fnAction(ID_DOWNLOAD_TOOL, "applications-engineering");
    _fnAction(ID_PROJECT_PASSWORD, "dialog-password");
    _fnAction(ID_TWXNET_STATION, "network-wired");
    _fnAction(ID_OPTIONS, "preferences-other");
    _fnAction(ID_MACHINE_KEY, "dialog-password");
    _fnAction(ID_WRITE_IMAGE, "document-save-as");
    // The window manager's text is string 132 ("Windows...").
    _fnAction(ID_WINDOW_MANAGER, nullptr)->setProperty("textId", 132);
    _fnAction(ID_VIEW_CUSTOMIZE, "preferences-desktop")->setProperty("textId", 125);
    _fnAction(ID_PRODUCT_PAGE, nullptr);
    _fnAction(ID_SOFTWARE_PAGE, nullptr);
    for (int id = ID_LOOK_FIRST; id <= ID_LOOK_LAST; ++id)
        _fnAction(id, nullptr, QKeySequence(), true)->setProperty("textId", 34070 + id - ID_LOOK_FIRST);
    _fnAction(ID_COMMISSIONING, "preferences-desktop-peripherals");
    // Each pane has a picture of its own, so the panes' toolbar tells them apart.
    for (const stPaneInfo& p : kPanes)
        _fnAction(p.command, nullptr, QKeySequence(), true)->setIcon(fnIcon(p.icon, p.iconFallback));
    _fnAction(ID_DEFAULT_LAYOUT, nullptr);
    _fnAction(ID_FULL_SCREEN, "view-fullscreen", QKeySequence(Qt::ALT | Qt::Key_Return), true)
        ->setShortcutContext(Qt::WidgetShortcut); // the application's key filter handles Alt+Enter
    for (int id : {ID_LANG_ENG, ID_LANG_CHT, ID_LANG_CHS})
        _fnAction(id, nullptr, QKeySequence(), true);
}

void CMainFrame::_fnCreateMenus() {
    auto menu = [this](int titleId, std::initializer_list<int> ids) {
        QMenu* m = menuBar()->addMenu(QString());
        m->setProperty("titleId", titleId);
        m->setObjectName(QStringLiteral("menu%1").arg(titleId));
        for (int id : ids) {
            if (id == 0)
                m->addSeparator();
            else
                m->addAction(m_actions.value(id));
        }
        m_menus << m;
        return m;
    };
    QMenu* view = menu(IDS_MENU_VIEW,
                       {ID_VIEW_PROJECT, ID_VIEW_OUTPUT, ID_VIEW_API, ID_VIEW_API_COMPARE, ID_VIEW_POU_LIB,
                        ID_VIEW_LADDER_ASSIST, ID_VIEW_MONITOR, ID_VIEW_CPU_REG, 0, ID_DEFAULT_LAYOUT,
                        ID_FULL_SCREEN, ID_WINDOW_MANAGER, 0, ID_SEARCH, 0, ID_OPTIONS});
    menu(IDS_MENU_BUILD, {ID_COMPILE, ID_DOWNLOAD, ID_COMPARE});
    menu(IDS_MENU_ONLINE,
         {ID_ONLINE, ID_RUN_STOP, ID_LADDER_MONITOR, ID_DEBUG_MODE, ID_BURN_Q7, ID_COMMISSIONING, 0,
          ID_SINGLE_STEP, ID_STEP_OVER, ID_GOTO_BREAKPOINT, 0, ID_LINK_SETTINGS, ID_TWXNET_STATION,
          ID_MACHINE_KEY, ID_WRITE_IMAGE, ID_READ_IMAGE, ID_DOWNLOAD_TOOL});
    m_pLangMenu = menu(IDS_MENU_LANGUAGE, {ID_LANG_ENG, ID_LANG_CHT, ID_LANG_CHS});
    QMenu* looks = view->addMenu(QString());
    looks->setObjectName(QStringLiteral("menuLooks"));
    looks->setProperty("titleId", static_cast<int>(IDS_MENU_LOOKS));
    for (int id = ID_LOOK_FIRST; id <= ID_LOOK_LAST; ++id)
        looks->addAction(m_actions.value(id));
    // The menus' rules also run when a menu opens, so it never shows a stale state.
    for (QMenu* m : m_menus)
        connect(m, &QMenu::aboutToShow, this, &CMainFrame::fnUpdateCommands);
}

void CMainFrame::_fnCreateToolBars() {
    for (int i = 0; i < TB_COUNT; ++i) {
        QToolBar* bar = addToolBar(QString());
        bar->setObjectName(QLatin1String(kBars[i].name));
        bar->setIconSize(QSize(16, 16));
        m_toolBars[static_cast<size_t>(i)] = bar;
    }
    // The editors add the MSM and ladder buttons; the frame's own commands go on the others.
    QToolBar* standard = m_toolBars[TB_STANDARD];
    standard->addAction(m_actions.value(ID_COMPILE));
    standard->addAction(m_actions.value(ID_DOWNLOAD));
    standard->addAction(m_actions.value(ID_SEARCH));
    for (const stPaneInfo& p : kPanes)
        m_toolBars[TB_PANES]->addAction(m_actions.value(p.command));
    for (const int id : std::initializer_list<int>{ID_ONLINE, ID_RUN_STOP, ID_LADDER_MONITOR, ID_DEBUG_MODE,
                                                   ID_COMPARE, ID_BURN_Q7})
        m_toolBars[TB_COMM]->addAction(m_actions.value(id));
    // A toolbar without buttons would show only its handle: it appears when an editor fills it.
    for (QToolBar* bar : m_toolBars) {
        bar->installEventFilter(this);
        bar->setVisible(!bar->actions().isEmpty());
    }
}

void CMainFrame::_fnShowToolBars() {
    for (int i = 0; i < TB_COUNT; ++i) {
        QToolBar* bar = m_toolBars[static_cast<size_t>(i)];
        const bool bCanShow = !m_bFullScreen && !bar->actions().isEmpty();
        // An editor's toolbar stays as the active editor left it: a button added to it does not
        // bring it back over another editor.
        if (fnIsEditorBar(i) && bCanShow)
            continue;
        bar->setVisible(bCanShow);
    }
    for (const CUserToolbars::stBar& b : m_userToolbars.fnBars())
        if (QToolBar* bar = m_userBars.value(b.nId))
            bar->setVisible(!m_bFullScreen && b.bVisible);
}

void CMainFrame::_fnCreateStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("statusBar"));
    for (int i = 0; i < kStatusPaneCount; ++i) {
        auto* label = new QLabel(bar);
        label->setObjectName(QStringLiteral("statusPane%1").arg(i));
        if (kStatusWidths[i] > 0)
            label->setMinimumWidth(kStatusWidths[i]);
        if (i == 1)
            bar->addWidget(label, 1);
        else
            bar->addPermanentWidget(label);
        m_statusPanes[static_cast<size_t>(i)] = label;
    }
    // A message's tip belongs to that message alone.
    connect(bar, &QStatusBar::messageChanged, this, [this, bar](const QString& text) {
        if (text != m_strStatusTipFor || text.isEmpty())
            bar->setToolTip(QString());
    });
}

void CMainFrame::_fnCreateDockPanes() {
    for (int i = 0; i < PANE_COUNT; ++i) {
        const stPaneInfo& info = kPanes[i];
        QDockWidget* dock = nullptr;
        if (i == PANE_OUTPUT) {
            m_pDockOutput = new CDockOutput(&m_outputList, this);
            dock = m_pDockOutput;
        } else {
            // The panes' content comes with their subsystems; until then the dock holds its place.
            dock = new QDockWidget(this);
            dock->setWidget(new QWidget(dock));
        }
        dock->setObjectName(QLatin1String(info.name));
        dock->setAllowedAreas(Qt::AllDockWidgetAreas);
        dock->widget()->setMinimumSize(info.size / 2, info.size / 2);
        m_panes[static_cast<size_t>(i)] = dock;
        connect(dock, &QDockWidget::visibilityChanged, this, &CMainFrame::fnUpdateCommands);
    }
    fnRetranslate();
    fnDefaultLayout();
}

// --- texts ---------------------------------------------------------------------------------------

void CMainFrame::fnRetranslate() {
    // A command's text is the string of its id, or of the text id it names.
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
        const QVariant textId = it.value()->property("textId");
        it.value()->setText(fnLoadString(textId.isValid() ? textId.toInt() : it.key()));
    }
    // Every menu and command with a string id, the application's File and Help menus too.
    for (QMenu* m : menuBar()->findChildren<QMenu*>())
        if (const QVariant id = m->property("titleId"); id.isValid())
            m->setTitle(fnLoadString(id.toInt()));
    for (QAction* a : menuBar()->findChildren<QAction*>())
        if (const QVariant id = a->property("textId"); id.isValid())
            a->setText(fnLoadString(id.toInt()));
    for (int i = 0; i < TB_COUNT; ++i)
        m_toolBars[static_cast<size_t>(i)]->setWindowTitle(fnUiString(kBars[i].caption, kBars[i].fallback));
    for (int i = 0; i < PANE_COUNT; ++i)
        if (m_panes[static_cast<size_t>(i)])
            m_panes[static_cast<size_t>(i)]->setWindowTitle(
                fnUiString(kPanes[i].caption, kPanes[i].fallback));
    if (m_pDockOutput)
        m_pDockOutput->fnRetranslate();
    _fnShowFirmwarePane();
    _fnUpdateAreaHint();
    menuBar()->updateGeometry();
}

void CMainFrame::_fnSetLanguage(int lang) {
    CLangMgr& mgr = CLangMgr::stFnGetInstance();
    if (mgr.fnGetLang() == lang)
        return;
    // Every open window follows: the texts of the language being left give their string ids.
    const QHash<QString, int> shown = fnShownTextIds(mgr);
    mgr.fnSetLang(lang);
    fnRetranslateOpenWindows(shown, mgr);
    fnRetranslate();
    fnUpdateTitle();
    fnUpdatePortStatus();
    fnUpdateCommands();
}

// --- caption and status bar ----------------------------------------------------------------------

CProject* CMainFrame::_fnProject() const {
    return dynamic_cast<CProject*>(fnGetOpenProject());
}

CDeviceBase* CMainFrame::_fnDevice() const {
    CProject* p = _fnProject();
    return p ? p->fnGetCurDevice() : nullptr;
}

CDriveCmdSet* CMainFrame::fnGetCmdSet() {
    CDeviceBase* d = _fnDevice();
    return d ? d->fnGetCmdSet() : nullptr;
}

void CMainFrame::fnOnAutoSaveTimer() {
    // Only changes not yet saved need a copy; a failure is told without stopping anyone, and
    // the next interval tries again.
    CProject* pProject = _fnProject();
    if (!pProject || !pProject->fnIsModified())
        return;
    if (!pProject->fnAutoSave())
        statusBar()->showMessage(
            fnUiString(IDS_AUTOSAVE_FAILED, "Project autosave failed: see the output list"));
}

void CMainFrame::fnUpdateTitle() {
    QString title = QStringLiteral("Movik-");
    const CProject* pProject = _fnProject();
    if (pProject) {
        if (pProject->fnGetFileName().isEmpty())
            title += QLatin1Char('(') + fnUiString(IDS_UNTITLED, "untitled") + QLatin1Char(')');
        else
            title += QStringLiteral("(%1)").arg(
                QDir::toNativeSeparators(QDir(pProject->fnGetFolder()).filePath(pProject->fnGetFileName())));
        // Another program holds the file: this one cannot save over it, and says so.
        if (pProject->fnIsReadOnly())
            title += QStringLiteral(" [%1]").arg(fnUiString(IDS_READ_ONLY_MARK, "read-only"));
        // The desktop's mark of unsaved changes ("*" after the name while modified).
        title += QStringLiteral("[*]");
    }
    setWindowTitle(title);
    setWindowModified(pProject && pProject->fnIsModified());
    _fnUpdateAreaHint();
}

stToolHandOver CMainFrame::fnToolHandOver() const {
    stToolHandOver h;
    h.nLang = CLangMgr::stFnGetInstance().fnGetLang();
    if (CDeviceBase* d = _fnDevice()) {
        const int port = CProfile().value(QStringLiteral("CHCT_COMM/ComPortSel"), 4).toInt();
        h.strPortPath = CComPortPaths::stFnGetPath(port);
        h.nStation = static_cast<int>(d->fnGetStationNo() & 0xFF);
    }
    return h;
}

void CMainFrame::fnUpdatePortStatus() {
    CDeviceBase* d = _fnDevice();
    if (!d || !d->fnGetLink()) {
        fnGetStatusPane(kStatusPort)->clear();
        return;
    }
    const int port = CProfile().value(QStringLiteral("CHCT_COMM/ComPortSel"), 4).toInt();
    QLabel* pane = fnGetStatusPane(kStatusPort);
    pane->setText(
        fnUiString(62781, "COM%1,Station:%2").arg(port).arg(static_cast<int>(d->fnGetStationNo() & 0xFF)));
    pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(pane->text()) + 8);
}

// --- panes, layout, full screen --------------------------------------------------------------------

void CMainFrame::_fnTogglePane(int pane) {
    QDockWidget* dock = fnGetPane(pane);
    if (dock->isVisible()) {
        dock->hide();
    } else {
        dock->show();
        dock->raise();
        dock->activateWindow();
    }
}

void CMainFrame::fnDefaultLayout() {
    auto pane = [this](int p) { return fnGetPane(p); };
    for (QDockWidget* d : m_panes)
        if (d->isFloating())
            d->setFloating(false);
    addDockWidget(Qt::LeftDockWidgetArea, pane(PANE_PROJECT));
    splitDockWidget(pane(PANE_PROJECT), pane(PANE_API), Qt::Vertical);
    splitDockWidget(pane(PANE_API), pane(PANE_API_COMPARE), Qt::Vertical);
    splitDockWidget(pane(PANE_API_COMPARE), pane(PANE_POU_LIB), Qt::Vertical);
    addDockWidget(Qt::RightDockWidgetArea, pane(PANE_LADDER));
    splitDockWidget(pane(PANE_LADDER), pane(PANE_CPU_REG), Qt::Vertical);
    splitDockWidget(pane(PANE_CPU_REG), pane(PANE_MONITOR), Qt::Vertical);
    addDockWidget(Qt::BottomDockWidgetArea, pane(PANE_OUTPUT));
    resizeDocks({pane(PANE_PROJECT), pane(PANE_LADDER)}, {240, 240}, Qt::Horizontal);
    resizeDocks({pane(PANE_OUTPUT)}, {150}, Qt::Vertical);
    for (int p : {PANE_PROJECT, PANE_API, PANE_POU_LIB, PANE_LADDER, PANE_CPU_REG, PANE_MONITOR, PANE_OUTPUT,
                  PANE_API_COMPARE})
        pane(p)->show();
}

void CMainFrame::fnToggleFullScreen() {
    if (!m_bFullScreen) {
        for (int i = 0; i < PANE_COUNT; ++i) {
            m_paneWasVisible[static_cast<size_t>(i)] = m_panes[static_cast<size_t>(i)]->isVisible();
            m_panes[static_cast<size_t>(i)]->hide();
        }
        statusBar()->hide();
        menuBar()->hide();
        m_bWasMaximized = isMaximized();
        for (int i = 0; i < TB_COUNT; ++i)
            m_barWasVisible[static_cast<size_t>(i)] = m_toolBars[static_cast<size_t>(i)]->isVisible();
        m_bFullScreen = true;
        _fnShowToolBars();
        showFullScreen();
    } else {
        m_bFullScreen = false;
        statusBar()->show();
        menuBar()->show();
        _fnShowToolBars();
        for (int i = 0; i < TB_COUNT; ++i)
            if (fnIsEditorBar(i))
                m_toolBars[static_cast<size_t>(i)]->setVisible(m_barWasVisible[static_cast<size_t>(i)]);
        for (int i = 0; i < PANE_COUNT; ++i)
            m_panes[static_cast<size_t>(i)]->setVisible(m_paneWasVisible[static_cast<size_t>(i)]);
        if (m_bWasMaximized)
            showMaximized();
        else
            showNormal();
    }
    _fnUpdateAreaHint();
    fnUpdateCommands();
}

void CMainFrame::_fnUpdateAreaHint() {
    if (!m_pAreaHint)
        return;
    // An empty editor area says what to do, above all in full screen, where nothing else shows.
    const bool bEmpty = m_pMdiArea->subWindowList().isEmpty();
    QString text;
    if (m_bFullScreen)
        text = fnUiString(IDS_HINT_FULL_SCREEN, "Full screen: Alt+Enter returns to the window");
    else if (!_fnProject())
        text = fnUiString(IDS_HINT_NO_PROJECT,
                          "No project is open: File > New (Ctrl+N) or File > Open (Ctrl+O)");
    m_pAreaHint->setText(text);
    m_pAreaHint->setVisible(bEmpty && !text.isEmpty());
    _fnPlaceAreaHint();
}

void CMainFrame::_fnPlaceAreaHint() {
    if (!m_pAreaHint)
        return;
    // Wrapped to the area's width, in its middle.
    const QRect area = m_pMdiArea->rect();
    const int width =
        std::max(40, std::min(area.width() - 24,
                              m_pAreaHint->fontMetrics().horizontalAdvance(m_pAreaHint->text()) + 8));
    m_pAreaHint->resize(width, m_pAreaHint->heightForWidth(width));
    m_pAreaHint->move(area.center() - m_pAreaHint->rect().center());
}

void CMainFrame::fnRunFlagOn() {
    // After a second, as the drive settles into running; only while it still runs online.
    QTimer::singleShot(kTwxNetScanDelayMs, this, [] {
        CMovikApp* pApp = CMovikApp::stFnGetInstance();
        IProjectPane* pPane = pApp ? pApp->fnGetProjectPane() : nullptr;
        const CToolbarStatus* s = CToolbarStatus::stFnGetInstance();
        if (pPane && s->fnIsOnline() && s->fnIsMonitoring())
            pPane->fnStartTwxNetScan();
    });
}

QString CMainFrame::fnGetActiveWord() const {
    const auto* frame = qobject_cast<const CBaseFrame*>(m_pMdiArea->activeSubWindow());
    return frame ? frame->fnGetActiveWord() : QString();
}

void CMainFrame::fnShowSearch() {
    // The word selected in the MSM editor is what the user looks for; the search itself waits
    // for Enter, so the word can still be changed.
    const QString word = fnGetActiveWord();
    if (!word.isEmpty())
        m_pDockOutput->fnGetSearch()->fnGetEdit()->setText(word);
    m_pDockOutput->fnShowSearchPage();
}

// --- the command switch ----------------------------------------------------------------------------

bool CMainFrame::fnOnMenuCommand(int id) {
    for (int i = 0; i < PANE_COUNT; ++i)
        if (kPanes[i].command == id) {
            _fnTogglePane(i);
            return true;
        }
    CDeviceBase* pDevice = _fnDevice();
    if (id == ID_SINGLE_STEP || id == ID_STEP_OVER || id == ID_GOTO_BREAKPOINT)
        return fnRunDebugCommand(id, true);
    if (id >= ID_LOOK_FIRST && id <= ID_LOOK_LAST) {
        fnSetApplicationLook(id);
        return true;
    }
    switch (id) {
    case ID_COMPILE:
        fnOnCompile();
        return true;
    case ID_SEARCH:
        fnShowSearch();
        return true;
    case ID_LINK_SETTINGS:
        _fnLinkSettings();
        return true;
    case ID_DOWNLOAD:
        fnOnDownload();
        return true;
    case ID_RUN_STOP:
        fnOnRunStop();
        return true;
    case ID_LADDER_MONITOR: {
        CToolbarStatus* s = CToolbarStatus::stFnGetInstance();
        s->fnSetPolling(!s->fnIsPolling());
        _fnRedrawPouViews();
        return true;
    }
    case ID_READ_IMAGE:
        if (pDevice)
            fnRunImageDialog(*pDevice, QString());
        return true;
    case ID_OPTIONS:
        fnRunOptions();
        return true;
    case ID_WINDOW_MANAGER:
        fnRunWindowManager();
        return true;
    case ID_VIEW_CUSTOMIZE:
        fnRunCustomize();
        return true;
    case ID_PRODUCT_PAGE:
    case ID_SOFTWARE_PAGE:
        fnOpenMakerPage(id == ID_SOFTWARE_PAGE);
        return true;
    case ID_MACHINE_KEY:
        if (pDevice)
            fnRunMachineKey(*pDevice);
        return true;
    case ID_WRITE_IMAGE:
        if (pDevice)
            fnWriteDownloadImage(*pDevice);
        return true;
    case ID_ONLINE:
        if (_fnProject())
            fnTakeOverPortAndGoOnline();
        return true;
    case ID_LANG_ENG:
        _fnSetLanguage(CLangMgr::LANG_ENG);
        return true;
    case ID_LANG_CHT:
        _fnSetLanguage(CLangMgr::LANG_CHT);
        return true;
    case ID_LANG_CHS:
        _fnSetLanguage(CLangMgr::LANG_CHS);
        return true;
    case ID_DEBUG_MODE:
        // The drive's debug mode; offline the link is opened for it and closed again (once the
        // close of the last session, which may wait for a request, is done: off this thread).
        if (m_linkClose.joinable()) {
            const auto pLastClose = std::make_shared<std::thread>(std::move(m_linkClose));
            fnAwaitDrive([pLastClose] { pLastClose->join(); });
        }
        COnlineState::stFnSetDebugMode(_fnDevice(), !CToolbarStatus::stFnGetInstance()->fnIsDebugMode());
        return true;
    case ID_COMPARE:
        fnCompareWithDrive(true);
        return true;
    case ID_DEFAULT_LAYOUT:
        fnDefaultLayout();
        return true;
    case ID_FULL_SCREEN:
        fnToggleFullScreen();
        return true;
    case ID_NO_ACTION:
        return true;
    case ID_BURN_Q7:
        if (pDevice) {
            // The drive's answers are waited for off this thread (fnAwaitDrive); a failure's text
            // is thrown there and reaches the box here.
            try {
                CDriveCmdSet* pCmd = pDevice->fnGetCmdSet();
                fnAwaitDrive([pCmd] { pCmd->fnBurnActionForQ7(); });
            } catch (const CMsgException& e) {
                fnGetUiServices()->fnMessageBox(e.fnText());
            }
        }
        return true;
    case ID_PROJECT_PASSWORD:
        fnRunProjectPasswordCommand(_fnProject(), this);
        return true;
    case ID_TWXNET_STATION:
        if (pDevice)
            _fnSetTwxNetStation(*pDevice);
        return true;
    case ID_COMMISSIONING:
        fnOnCommissioning();
        return true;
    case ID_DOWNLOAD_TOOL: {
        if (pDevice && pDevice->fnIsOnline())
            fnSwitchOnline();
        // The tool opens the port.
        _fnFinishLinkClose();
        const QString tool =
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("VRKToolkit"));
        // The tool comes up in the editor's language, on its port and station.
        QProcess process;
        process.setProgram(tool);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        fnWriteToolHandOver(fnToolHandOver(), env);
        process.setProcessEnvironment(env);
        if (!QFileInfo(tool).isExecutable() || !process.startDetached())
            fnGetUiServices()->fnMessageBox(
                fnUiString(IDS_TOOL_MISSING, "The download tool %1 is not installed.")
                    .arg(QDir::toNativeSeparators(tool)));
        return true;
    }
    default:
        return false;
    }
}

void CMainFrame::_fnSetTwxNetStation(CDeviceBase& device) {
    CDlgSetTWXNET dlg(ILangImpl::stFnGetInstance(), this);
    dlg.setObjectName(QStringLiteral("twxNetStationDialog"));
    // Nothing reached the drive after Cancel: no reason to restart it.
    if (dlg.exec() != QDialog::Accepted)
        return;
    QString failure;
    try {
        // The drive's answers are waited for off this thread (fnAwaitDrive); a failure's text is
        // the worker's to read (the command set keeps it per thread).
        CDriveCmdSet* pCmd = device.fnGetCmdSet();
        const int selected = dlg.fnGetSelectedIndex();
        const std::optional<int> station = fnAwaitDrive([pCmd, selected, &failure]() -> std::optional<int> {
            if (!pCmd->fnSetTwxNetStation(selected)) {
                failure = pCmd->fnGetLastError();
                return std::nullopt;
            }
            return pCmd->fnReadTwxNetStation();
        });
        if (station)
            device.fnSetExtPtr(*station);
    } catch (const CMsgException& e) {
        failure = e.fnText();
    }
    // A station that did not reach the drive is no reason to restart it either.
    if (!failure.isEmpty()) {
        fnGetUiServices()->fnMessageBox(failure);
        return;
    }
    fnGetUiServices()->fnMessageBox(fnLoadString(459));
}

// --- the enable and check rules --------------------------------------------------------------------

void CMainFrame::fnUpdateCommands() {
    const CToolbarStatus* s = CToolbarStatus::stFnGetInstance();
    CProject* pProject = _fnProject();
    CDeviceBase* pDevice = _fnDevice();
    const bool bOnline = pDevice && pDevice->fnIsOnline();
    const bool bRuns = s->fnIsMonitoring();
    const bool bNeedCompile = pProject && pProject->fnNeedsCompile();
    // Drive work, or the online switch waiting for the drive, has the link.
    const bool bBusy = m_bDriveWorkRunning || m_bGoingOnline;
    auto set = [this](int id, bool bEnabled, int check = -1) {
        if (QAction* a = m_actions.value(id)) {
            a->setEnabled(bEnabled);
            if (check >= 0)
                a->setChecked(check != 0);
        }
    };
    set(ID_COMPILE, pProject != nullptr);
    setWindowModified(pProject && pProject->fnIsModified());
    for (int i = 0; i < PANE_COUNT; ++i)
        set(kPanes[i].command, true, m_panes[static_cast<size_t>(i)]->isVisible() ? 1 : 0);
    set(ID_LINK_SETTINGS, true);
    set(ID_DOWNLOAD, !s->m_bLastBuildFailed && !bNeedCompile && !bBusy);
    set(ID_RUN_STOP, bOnline && !bBusy, bRuns ? 1 : 0);
    set(ID_LADDER_MONITOR, pProject && bRuns && s->m_bLadderMonitorAllowed, s->fnIsPolling() ? 1 : 0);
    // The transfer dialog is the only way to open, write and read image files by hand.
    set(ID_READ_IMAGE, pDevice != nullptr && !bBusy);
    set(ID_ONLINE, pDevice != nullptr && !bBusy, bOnline ? 1 : 0);
    const int lang = CLangMgr::stFnGetInstance().fnGetLang();
    set(ID_LANG_ENG, true, lang == CLangMgr::LANG_ENG);
    set(ID_LANG_CHT, true, lang == CLangMgr::LANG_CHT);
    set(ID_LANG_CHS, true, lang == CLangMgr::LANG_CHS);
    set(ID_DEBUG_MODE, pDevice != nullptr, s->fnIsConnected() ? 1 : 0);
    for (int id : {ID_SINGLE_STEP, ID_STEP_OVER, ID_GOTO_BREAKPOINT})
        set(id, fnRunDebugCommand(id, false));
    set(ID_COMPARE, pProject && !bNeedCompile && bOnline && !bBusy);
    set(ID_BURN_Q7, pDevice && pDevice->fnGetModelIndex() == 1 && bOnline);
    set(ID_FULL_SCREEN, true, m_bFullScreen ? 1 : 0);
    set(ID_PROJECT_PASSWORD, pDevice != nullptr);
    set(ID_OPTIONS, true);
    set(ID_WINDOW_MANAGER, true);
    set(ID_VIEW_CUSTOMIZE, true);
    for (int look = ID_LOOK_FIRST; look <= ID_LOOK_LAST; ++look)
        set(look, true, look == m_nLook ? 1 : 0);
    set(ID_PRODUCT_PAGE, true);
    set(ID_SOFTWARE_PAGE, true);
    set(ID_MACHINE_KEY, pDevice != nullptr);
    set(ID_WRITE_IMAGE, pDevice != nullptr && !bBusy);
    // The station is written into the drive.
    set(ID_TWXNET_STATION, bOnline && !bBusy);
    // Goes online itself when needed.
    set(ID_COMMISSIONING, pDevice != nullptr && !bBusy);

    // The blinking buttons follow the run, monitor and online states.
    auto blink = [](QTimer* t, bool bOn) {
        if (bOn && !t->isActive())
            t->start();
        else if (!bOn && t->isActive())
            t->stop();
    };
    blink(m_pBlinkRun, bOnline && bRuns);
    blink(m_pBlinkMonitor, bOnline && s->fnIsPolling());
    blink(m_pBlinkOnline, bOnline);
    if (!bOnline)
        m_actions.value(ID_ONLINE)->setIcon(fnIcon("network-offline", QStyle::SP_DriveNetIcon));
    if (!bRuns)
        m_actions.value(ID_RUN_STOP)->setIcon(fnIcon("media-playback-start", QStyle::SP_MediaPlay));
    fnGetStatusPane(kStatusRun)
        ->setText(bOnline ? (bRuns ? fnUiString(63950, "RUN") : fnUiString(63951, "STOP")) : QString());
}

void CMainFrame::_fnOnBlink(int timer) {
    switch (timer) {
    case 372:
        m_bBlinkRun = !m_bBlinkRun;
        m_actions.value(ID_RUN_STOP)
            ->setIcon(m_bBlinkRun ? fnIcon("media-playback-start", QStyle::SP_MediaPlay)
                                  : fnIcon("media-playback-pause", QStyle::SP_MediaPause));
        break;
    case 375:
        m_bBlinkMonitor = !m_bBlinkMonitor;
        m_actions.value(ID_LADDER_MONITOR)
            ->setIcon(m_bBlinkMonitor ? fnIcon("view-refresh", QStyle::SP_BrowserReload)
                                      : fnIcon("process-stop", QStyle::SP_BrowserStop));
        break;
    case 376:
        m_bBlinkOnline = !m_bBlinkOnline;
        m_actions.value(ID_ONLINE)->setIcon(m_bBlinkOnline
                                                ? fnIcon("network-transmit-receive", QStyle::SP_DriveNetIcon)
                                                : fnIcon("network-idle", QStyle::SP_DriveNetIcon));
        break;
    default:
        break;
    }
}

// --- closing ---------------------------------------------------------------------------------------

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (m_bDriveWorkRunning || m_bGoingOnline) {
        // Drive work in progress ends first (its dialog offers the cancel); going online ends
        // within the link's tries.
        event->ignore();
        return;
    }
    CToolbarStatus* s = CToolbarStatus::stFnGetInstance();
    if (CDeviceBase* d = _fnDevice(); d && d->fnIsOnline()) {
        d->fnSetOnline(false);
        // The poller sees the device offline and idles; it ends before the frame goes.
        stThreadSlot::fnStop(stThreadSlot::kPollerSlot);
        stThreadSlot::fnStop(stThreadSlot::kMonitorSlot);
        _fnFinishLinkClose();
        if (auto* pLink = d->fnGetLink())
            pLink->fnClose(true);
    }
    s->fnSetConnected(false);
    if (CMovikApp* app = CMovikApp::stFnGetInstance(); app && !app->fnQueryCloseFrame()) {
        event->ignore();
        return;
    }
    fnOnProjectClosing();
    event->accept();
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    if ((event->type() == QEvent::ActionAdded || event->type() == QEvent::ActionRemoved) &&
        std::find(m_toolBars.begin(), m_toolBars.end(), watched) != m_toolBars.end())
        QTimer::singleShot(0, this, &CMainFrame::_fnShowToolBars);
    if (watched == m_pMdiArea && event->type() == QEvent::Resize)
        _fnPlaceAreaHint();
    if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        auto* me = static_cast<QMouseEvent*>(event);
        auto* bar = qobject_cast<QTabBar*>(watched);
        if (bar && me->button() == Qt::MiddleButton) {
            const int tab = bar->tabAt(me->position().toPoint());
            const QList<QMdiSubWindow*> windows = m_pMdiArea->subWindowList(QMdiArea::CreationOrder);
            if (tab >= 0 && tab < windows.size()) {
                windows[tab]->close();
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
