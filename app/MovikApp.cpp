#include "app/MovikApp.h"
#include "foundation/UiText.h"
#include "foundation/UiServices.h"

#include "app/BackDoorKeys.h"
#include "ui/WindowTitleFit.h"
#include "ui/BaseDoc.h"
#include "app/DlgLogo.h"
#include "ui/DlgPrjPwd.h"
#include "app/DlgSelProject.h"
#include "app/MainFrame.h"
#include "app/CompanionHost.h"
#include "app/OutputPane.h"
#include "app/RestoreDoc.h"
#include "serialports/SerialPortSource.h"
#include "app/TaskMgrUi.h"
#include "ui/core/LangMgr.h"
#include "app/core/LangSetting.h"
#include "app/core/Option.h"
#include "taskmgr/BatchBuild.h"
#include "taskmgr/TaskMgr.h"
#include "assembler/ZqMP.h"
#include "assembler/ZqMPServices.h"
#include "project/DeviceBase.h"
#include "foundation/FileContainer.h"
#include "foundation/CoreContext.h"
#include "foundation/FileIO.h"
#include "foundation/Profile.h"
#include "foundation/ToolbarStatus.h"
#include "foundation/SafeFile.h"
#include "foundation/UtilFunc.h"
#include "pou/ApiLadderMap.h"
#include "pou/ApiMgr.h"
#include "pou/PouBase.h"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {

CMovikApp* g_pApp = nullptr;

// The batch build opens each project as the File menu does, shows its step in the window's
// title and hands the report to the desktop's viewer when there is a desktop to show it on.
class CAppBatchHost : public IBatchBuildHost {
public:
    explicit CAppBatchHost(CMovikApp& app) : m_app(app) {}
    bool fnOpenProject(const QString& folder, const QString& fileName) override {
        if (m_app.fnOpenProject(folder, fileName, false))
            return true;
        // The batch run tells why on its terminal (a refused password has told it already).
        if (IZqMPOutput* pOut = m_app.fnWasPasswordRefused() ? nullptr : fnGetZqMPOutput())
            pOut->fnAddLine(m_app.fnGetLastOpenError(), false);
        return false;
    }
    void fnSetTitle(const QString& text) override {
        if (QWidget* pFrame = m_app.fnGetMainFrame()) {
            // The frame marks an open project's unsaved changes in every caption it carries.
            pFrame->setWindowTitle(text + QStringLiteral("[*]"));
            pFrame->repaint();
        }
    }
    void fnShowReport(const QString& path) override {
        const QString platform = QGuiApplication::platformName();
        if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
            return;
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }

private:
    CMovikApp& m_app;
};
std::unique_ptr<CAppBatchHost> g_pBatchHost;

const QString kRecentPath = QStringLiteral("Recent/ProjectPath");
const QString kRecentName = QStringLiteral("Recent/ProjectName");
const QString kRecentLastIsOk = QStringLiteral("Recent/LastIsOK");
const QString kRecentFileList = QStringLiteral("Recent File List/File%1");
const char* const kDownloadUrl = "https://www.quorvel.com/download";

// Texts of opening and saving a project another program holds, and of a batch run.
constexpr int IDS_BATCH_PASSWORD = 34740;
constexpr int IDS_PROJECT_IN_USE = 34741;
constexpr int IDS_READ_ONLY_SAVE = 34742;
constexpr int IDS_FILE_IN_USE = 34743;

QString fnSaveQuestion() {
    return fnUiString(IDS_SAVE_QUESTION, "Save Current Project?");
}

bool fnRunning() {
    return CToolbarStatus::stFnGetInstance()->fnIsMonitoring();
}

// The disk library manager's lists of the open project's APIs: those whose content differs
// from the disk, and those the disk lacks.
constexpr int kLibListMarked = 3;
constexpr int kLibListProjectOnly = 4;

void fnResetAssembler() {
    if (CZqMP* p = CZqMP::stFnGetInstance())
        p->fnReset();
}

// The compiler's date ("Sep 20 2016", the day padded with a blank) written the way the language
// writes a date ("Sep 20 2016", "2016年9月20日").
QString fnBuildDate() {
    const QString built = QString::fromLatin1(__DATE__).simplified();
    const QDate date = QLocale::c().toDate(built, QStringLiteral("MMM d yyyy"));
    if (!date.isValid())
        return built;
    return QLocale::c().toString(date, fnUiString(63665, "MMM d yyyy"));
}

} // namespace

void fnPrepareMessageBox(QMessageBox& box) {
    // A window manager cuts a title that is wider than the box ("M…ik"): the box is at least as
    // wide as its title with the room of the title bar's buttons.
    const int width = std::max(320, box.fontMetrics().horizontalAdvance(box.windowTitle()) + 200);
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(),
                      0, 1, grid->columnCount());
    // A main window that is being maximised has not its final place yet: the box goes to the
    // middle of the screen it will fill, as it will once the window got there.
    QWidget* parent = box.parentWidget() ? box.parentWidget()->window() : nullptr;
    if (!parent || !(parent->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    QScreen* screen = parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    QTimer::singleShot(0, &box, [&box, area] { box.move(area.center() - box.rect().center()); });
}

namespace {

// A box of the program gives the keyboard back when it closes: the window that was active before
// it (the frame, or the dialog that asked) is made the active window again. Without a window
// manager nothing else does, and a main window left holding the keyboard without being the active
// window never sees its shortcuts (F5 would do nothing).
class CGiveBackActivation {
public:
    explicit CGiveBackActivation(QWidget* pFallback)
        : m_before(QApplication::activeWindow()), m_fallback(pFallback) {}
    ~CGiveBackActivation() {
        if (!m_bGiveBack)
            return;
        QWidget* w = m_before && m_before->isVisible() ? m_before.data() : m_fallback.data();
        if (w && w->isVisible())
            w->activateWindow();
    }
    CGiveBackActivation(const CGiveBackActivation&) = delete;
    CGiveBackActivation& operator=(const CGiveBackActivation&) = delete;
    // A box that closed by itself while the user worked elsewhere takes nothing from there.
    void fnSetGiveBack(bool b) { m_bGiveBack = b; }

private:
    QPointer<QWidget> m_before;
    QPointer<QWidget> m_fallback;
    bool m_bGiveBack = true;
};

} // namespace

bool fnSplitPath(const QString& path, QString& folder, QString& fileName) {
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return false;
    folder = path.left(slash);
    if (folder.isEmpty())
        folder = QStringLiteral("/");
    fileName = path.mid(slash + 1);
    return true;
}

CMovikApp::CMovikApp() {
    g_pApp = this;
    fnSetAppHost(this);
    QCoreApplication::setOrganizationName(QString::fromLatin1(kSettingsOrganisation));
    QCoreApplication::setApplicationName(QString::fromLatin1(kSettingsApplication));
    m_pPrevUi = fnSetUiServices(this);
    m_pPrevProjectUi = fnSetProjectUi(this);
    fnInstallTaskMgrFactory();
    m_pTaskUi = std::make_unique<CAppTaskUi>(*this);
    m_pPrevTaskUi = fnGetCoreContext().pTaskMgrUi;
    fnSetTaskMgrUi(m_pTaskUi.get());
    g_pBatchHost = std::make_unique<CAppBatchHost>(*this);
    // The editors install their frame makers on the templates before the start-up opens a POU.
    _fnRegisterTemplates();
}

CMovikApp::~CMovikApp() {
    if (m_pBackDoorKeys)
        qApp->removeEventFilter(m_pBackDoorKeys.get());
    qApp->removeEventFilter(this);
    // The project goes before its windows and the hooks it reports through, after the frame's
    // workers that read it.
    if (m_pFrame)
        m_pFrame->fnOnProjectClosing();
    m_pProject.reset();
    if (m_pFrame && fnGetZqMPOutput() == m_pFrame->fnGetOutputList())
        fnSetZqMPOutput(nullptr);
    m_pFrame.reset();
    fnSetTaskMgrUi(m_pPrevTaskUi);
    m_pTaskUi.reset();
    fnSetProjectUi(m_pPrevProjectUi);
    fnSetUiServices(m_pPrevUi);
    if (fnGetCoreContext().pBatchBuildObj)
        CBatchBuild::stFnGetInstance()->fnSetHost(nullptr);
    g_pBatchHost.reset();
    if (fnGetAppHost() == this)
        fnSetAppHost(nullptr);
    g_pApp = nullptr;
}

CMovikApp* CMovikApp::stFnGetInstance() {
    return g_pApp;
}

QMdiSubWindow* CMovikApp::fnOpenPanelEditor(CDeviceBase& device, QMdiArea* pArea) {
    return CCompanionHost::stFnGetInstance().fnOpenPanelEditor(device, pArea);
}

QMdiSubWindow* CMovikApp::fnOpenDriveToolFunction(CDeviceBase& device, int code, QMdiArea* pArea) {
    return CCompanionHost::stFnGetInstance().fnOpenDriveToolFunction(device, code, pArea);
}

void CMovikApp::fnForgetCompanionDevice(CDeviceBase* pDevice) {
    CCompanionHost::stFnGetInstance().fnForgetDevice(pDevice);
}

// --- start-up ------------------------------------------------------------------------------------

bool CMovikApp::InitInstance(const QStringList& arguments, const stStartOptions& options) {
    fnSetBuildProgramVersion();
    // The logo shows for its time while the window is built behind it, so the window is ready
    // the moment the logo goes.
    std::unique_ptr<CDlgLogo> logo;
    if (options.bSplash) {
        logo = std::make_unique<CDlgLogo>();
        logo->show();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    CLangMgr::stFnGetInstance();
    // Ladders keep their API boxes' calls in the library subsystem's map.
    CAPI_LadderMap::stFnInstall();
    // The link settings list the machine's serial ports.
    static CSerialPortSource s_ports;
    fnSetComPortSource(&s_ports);
    CRegistryHelper::stFnWritePath(QCoreApplication::applicationFilePath());
    m_pFrame = std::make_unique<CMainFrame>();
    fnSetZqMPOutput(m_pFrame->fnGetOutputList());
    _fnBuildMenus();
    fnRegisterSuperUserUnit(m_backDoor, fnGetAppFolder());
    m_pBackDoorKeys = std::make_unique<CBackDoorKeys>(m_backDoor);
    qApp->installEventFilter(m_pBackDoorKeys.get());
    qApp->installEventFilter(this);
    // A window opens wide enough for its title in the language shown.
    static CWindowTitleFit s_titleFit;
    qApp->installEventFilter(&s_titleFit);
    m_bStarting = true;
    _fnRunCommandLine(arguments);
    m_bStarting = false;
    _fnShowNewsTab();
    // A batch build runs behind the logo too, as the window is built: it does not wait the
    // logo out first.
    if (m_bBatchMode) {
        IBatchBuild* pBatch = fnGetBatchBuild();
        pBatch->fnBuildAll();
        // Scripts tell by the exit code whether every project built and the report exists.
        const bool bReport = pBatch->fnWriteReport();
        m_nExitCode = bReport && pBatch->fnGetFailedCount() == 0 ? 0 : 1;
    }
    if (logo && logo->isVisible()) {
        QEventLoop wait;
        connect(logo.get(), &QDialog::finished, &wait, &QEventLoop::quit);
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    }
    logo.reset();
    if (m_bBatchMode) {
        m_pFrame->showMinimized();
        // Closes through the normal path once the event loop runs.
        QTimer::singleShot(0, m_pFrame.get(), &QWidget::close);
        return true;
    }
    if (options.bShow) {
        // Where no window manager maximises it (a bare X server), the window still opens at the
        // size of the screen's free area rather than at its small first size.
        if (QScreen* screen = m_pFrame->screen() ? m_pFrame->screen() : QGuiApplication::primaryScreen())
            m_pFrame->setGeometry(screen->availableGeometry());
        m_pFrame->showMaximized();
        m_pFrame->activateWindow();
    }
    _fnOpenFirstPou();
    if (!m_strStartMessage.isEmpty())
        fnMessageBox(m_strStartMessage);
    // Saves killed with an earlier run may have left their temporary files in the autosave folder.
    fnRemoveLeftoverTemps(fnGetUserAutoSaveFolder());
    fnRecoverAutoSave();
    m_pFrame->setFocus();
    return true;
}

void CMovikApp::_fnRunCommandLine(const QStringList& arguments) {
    m_strStartMessage.clear();
    if (arguments.size() == 1 && arguments[0].size() > 4 &&
        arguments[0].toUpper().endsWith(QLatin1String(".QPF"))) {
        // A name typed in a terminal is relative to its folder.
        const QFileInfo info(arguments[0]);
        QString folder, fileName;
        if ((info.isFile() || arguments[0].contains(QLatin1Char('/'))) &&
            fnSplitPath(info.absoluteFilePath(), folder, fileName)) {
            if (!fnOpenProject(folder, fileName, false))
                m_strStartMessage =
                    fnUiString(IDS_CANNOT_OPEN, "The project %1 could not be opened:\n%2")
                        .arg(QDir::toNativeSeparators(info.absoluteFilePath()), m_strLastOpenError);
            return;
        }
    }
    CBatchBuild::stFnGetInstance()->fnSetHost(g_pBatchHost.get());
    if (!arguments.isEmpty() && fnGetBatchBuild()->fnScanFolder(arguments[0]) > 0) {
        m_bBatchMode = true;
        return;
    }
    // A file the program does not open, or a name that leads nowhere, is not passed over in
    // silence; a folder without projects starts as usual.
    if (!arguments.isEmpty()) {
        const QFileInfo info(arguments[0]);
        const QString shown = QDir::toNativeSeparators(info.absoluteFilePath());
        if (info.isFile())
            m_strStartMessage =
                fnUiString(IDS_NOT_A_PROJECT, "%1 is not a project file (*.qpf): it was not opened.")
                    .arg(shown);
        else if (!info.exists())
            m_strStartMessage = fnUiString(IDS_CANNOT_OPEN, "The project %1 could not be opened:\n%2")
                                    .arg(shown, fnUiString(62797, "The file does not exist."));
    }
    m_pProject.reset();
    CProfile profile;
    const QString folder = profile.value(kRecentPath).toString();
    const QString fileName = profile.value(kRecentName).toString();
    const QString lastIsOk = profile.value(kRecentLastIsOk, QStringLiteral("YES")).toString();
    if (folder.isEmpty() || fileName.isEmpty() || lastIsOk != QLatin1String("YES") ||
        !QFileInfo(QDir(folder).filePath(fileName)).isFile())
        return;
    // A crash while this project opens leaves "NO" behind, so the next start does not retry it.
    profile.setValue(kRecentLastIsOk, QStringLiteral("NO"));
    profile.sync();
    fnOpenProject(folder, fileName, false);
    CProfile().setValue(kRecentLastIsOk, QStringLiteral("YES"));
}

void CMovikApp::_fnRegisterTemplates() {
    // The editors install their frame makers when they arrive; the restore form is here.
    const struct {
        DOC_TYPE type;
        const char* name;
    } kinds[] = {
        {DOC_POU_LD, "ladder"},        {DOC_POU_ST, "Structured Text"}, {DOC_POU_IL, "MSM"},
        {DOC_GVAR, "global variable"}, {DOC_HVQSOFT, "operator panel"}, {DOC_DEVCMT, "device comment"},
        {DOC_DEVRAM, "device memory"}, {DOC_RESTORE, "restore form"}};
    for (const auto& k : kinds)
        m_docTemplates.fnAddValue(k.type,
                                  std::make_shared<CDocTemplate>(k.type, QString::fromLatin1(k.name)));
    fnGetDocTemplate(DOC_HVQSOFT)->fnSetFrameMaker(&fnMakeCompanionFrame);
    fnGetDocTemplate(DOC_RESTORE)->fnSetFrameMaker([this](void*) -> QMdiSubWindow* {
        QPointer<CMainFrame> frame = m_pFrame.get();
        auto* pForm = new CRestoreFrame([frame] {
            if (frame)
                frame->fnSetRestoreForm(nullptr);
        });
        if (frame)
            frame->fnSetRestoreForm(pForm);
        return pForm;
    });
}

CDocTemplate* CMovikApp::fnGetDocTemplate(int type) const {
    std::shared_ptr<CDocTemplate> p;
    return m_docTemplates.fnGetValue(type, p) ? p.get() : nullptr;
}

CDocTemplate* CMovikApp::fnGetPouDocTemplate(int lang) const {
    static CKeyValue<int, int> langToDoc = [] {
        CKeyValue<int, int> t;
        t.fnAddValue(CPOU_BASE::LANG_LD, DOC_POU_LD);
        t.fnAddValue(CPOU_BASE::LANG_MSM, DOC_POU_IL);
        t.fnAddValue(CPOU_BASE::LANG_ST, DOC_POU_ST);
        return t;
    }();
    int type = 0;
    return langToDoc.fnGetValue(lang, type) ? fnGetDocTemplate(type) : nullptr;
}

// --- menus ---------------------------------------------------------------------------------------

void CMovikApp::_fnBuildMenus() {
    // The File menu goes in front of the frame's own menus. Menus and commands carry their
    // string ids: the frame renews every text when the language changes.
    QMenuBar* bar = m_pFrame->menuBar();
    QMenu* file = new QMenu(bar);
    file->setObjectName(QStringLiteral("menuFile"));
    file->setProperty("titleId", static_cast<int>(IDS_MENU_FILE));
    bar->insertMenu(bar->actions().value(0), file);
    auto add = [&](QMenu* menu, const char* name, int id, QKeySequence keys, auto slot) {
        QAction* a = menu->addAction(QString());
        a->setObjectName(QLatin1String(name));
        a->setData(id);
        a->setProperty("textId", id);
        a->setShortcut(keys);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    add(file, "fileNew", ID_FILE_NEW, QKeySequence::New, [this] { OnFileNew(); });
    add(file, "fileOpen", ID_FILE_OPEN, QKeySequence::Open, [this] { OnFileOpen(); });
    add(file, "fileSave", ID_FILE_SAVE, QKeySequence::Save, [this] { OnFileSave(); });
    m_projectActions << add(file, "fileSaveAs", ID_SAVE_PROJECT_AS, QKeySequence::SaveAs,
                            [this] { OnFileSaveAs(); });
    m_projectActions << add(file, "fileClose", ID_CLOSE_PROJECT, QKeySequence(),
                            [this] { fnOnCloseProject(); });
    // The frame's command: its rule enables it with a device.
    file->addAction(m_pFrame->fnGetAction(ID_PROJECT_PASSWORD));
    file->addSeparator();
    m_pRecentMenu = file->addMenu(QString());
    m_pRecentMenu->setObjectName(QStringLiteral("recentMenu"));
    m_pRecentMenu->setProperty("titleId", static_cast<int>(IDS_MENU_RECENT));
    // Filled at run time: none of its entries can go on a toolbar.
    m_pRecentMenu->setProperty("dynamicMenu", true);
    file->addSeparator();
    // The desktop's quit key; closing goes the window's way (the save question included).
    add(file, "appExit", ID_APP_EXIT, QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { m_pFrame->close(); });
    QMenu* help = bar->addMenu(QString());
    help->setObjectName(QStringLiteral("menuHelp"));
    help->setProperty("titleId", static_cast<int>(IDS_MENU_HELP));
    add(help, "helpPdf", ID_HELP_PDF, QKeySequence::HelpContents, [this] { fnOnOpenHelpPdf(); });
    // The frame's commands to the maker's pages.
    help->addAction(m_pFrame->fnGetAction(ID_PRODUCT_PAGE));
    help->addAction(m_pFrame->fnGetAction(ID_SOFTWARE_PAGE));
    help->addSeparator();
    add(help, "appAbout", ID_APP_ABOUT, QKeySequence(), [this] { OnAppAbout(); });
    m_pFrame->fnRetranslate();
    _fnUpdateRecentMenu();
    _fnUpdateCommands();
    // The user's toolbars draw on every menu, so they come back once all menus stand.
    m_pFrame->fnRestoreUserToolbars();
}

void CMovikApp::_fnUpdateRecentMenu() {
    if (!m_pRecentMenu)
        return;
    m_pRecentMenu->clear();
    const QStringList files = fnGetRecentFiles();
    for (int i = 0; i < files.size(); ++i) {
        QAction* a = m_pRecentMenu->addAction(
            QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(files[i])));
        a->setData(ID_FILE_MRU_FILE1 + i);
        connect(a, &QAction::triggered, this, [this, i] { OnOpenRecentFile(i); });
    }
    m_pRecentMenu->setEnabled(!files.isEmpty());
}

void CMovikApp::_fnUpdateCommands() {
    for (QAction* a : m_projectActions)
        a->setEnabled(m_pProject != nullptr);
}

void CMovikApp::_fnUpdateTitle() {
    if (m_pFrame)
        m_pFrame->fnUpdateTitle();
    _fnUpdateCommands();
}

// --- the recently used list ------------------------------------------------------------------------

QStringList CMovikApp::fnGetRecentFiles() const {
    const CProfile profile;
    QStringList files;
    for (int i = 1; i <= kRecentCount; ++i) {
        const QString path = profile.value(kRecentFileList.arg(i)).toString();
        if (!path.isEmpty())
            files << path;
    }
    return files;
}

namespace {
void fnWriteRecentFiles(const QStringList& files) {
    CProfile profile;
    for (int i = 1; i <= CMovikApp::kRecentCount; ++i) {
        if (i <= files.size())
            profile.setValue(kRecentFileList.arg(i), files[i - 1]);
        else
            profile.remove(kRecentFileList.arg(i));
    }
}
} // namespace

void CMovikApp::_fnAddRecentFile(const QString& path) {
    QStringList files = fnGetRecentFiles();
    files.removeAll(path);
    files.prepend(path);
    while (files.size() > kRecentCount)
        files.removeLast();
    fnWriteRecentFiles(files);
    _fnUpdateRecentMenu();
}

void CMovikApp::_fnRemoveRecentFile(const QString& path) {
    QStringList files = fnGetRecentFiles();
    files.removeAll(path);
    fnWriteRecentFiles(files);
    _fnUpdateRecentMenu();
}

QString CMovikApp::fnGetDefaultFolder() const {
    const QString folder = CProfile().value(kRecentPath).toString();
    return folder.isEmpty() ? fnGetUserProjectFolder() : folder;
}

// --- opening -------------------------------------------------------------------------------------

void CMovikApp::_fnDeleteProject() {
    // The tree's nodes refer to the project: they go first.
    if (m_pProjectPane && m_pProject) {
        std::unique_ptr<CProject> pGoing = std::move(m_pProject);
        m_pProjectPane->fnRebuildTree();
        m_pProject = std::move(pGoing);
    }
    if (m_pFrame) {
        m_pFrame->fnOnProjectClosing();
        m_pFrame->fnGetMdiArea()->closeAllSubWindows();
    }
    CCompanionHost::stFnGetInstance().fnForgetAll();
    m_pProject.reset();
    m_langSettings.clear();
    fnSetOpenProject(nullptr);
    fnResetAssembler();
    _fnForgetProjectLibraries();
}

void CMovikApp::_fnForgetProjectLibraries() {
    // The check groups (lists 3 and 4) and the used APIs come from the project that went; the
    // library pane's group nodes are refilled so that none keeps a library that is gone.
    CAPI_Mgr* pLibs = CAPI_Mgr::stFnGetInstance();
    pLibs->fnGetLibList(kLibListMarked).fnDeleteAll();
    pLibs->fnGetLibList(kLibListProjectOnly).fnDeleteAll();
    pLibs->fnClearUsedApis();
    if (const auto& refresh = fnGetCoreContext().apiCheckGroupsRefresh)
        refresh();
}

bool CMovikApp::_fnLoadInto(const QString& path, const QString& folder, const QString& fileName,
                            QString& error) {
    QString reason;
    std::unique_ptr<CProject> pProject = CProject::stFnOpenFile(path, error, &reason);
    if (!pProject) {
        // A sound container of another kind (a download image, a library) is not a project; a
        // sound project container whose content is damaged keeps the content error.
        int type = 0, kind = 0;
        const bool bProjectTrailer =
            CheckHeader(path, type, kind, true) == CR_OK && type == kContainerType && kind == FK_PROJECT;
        if (error != CProject::stFnUnsupportedFileText() && !bProjectTrailer && QFileInfo(path).isFile() &&
            (CheckHeader(path, type, kind, false) == CR_OK || CheckHeader(path, type, kind, true) == CR_OK))
            error = CProject::stFnUnsupportedFileText();
        // What exactly is damaged goes to the output list, beside the short message.
        else if (!reason.isEmpty() && !m_bPasswordRefused && m_pFrame)
            m_pFrame->fnGetOutputList()->fnAddLine(reason, false);
        fnSetOpenProject(nullptr);
        // What the failed load put into the check groups belongs to no project.
        _fnForgetProjectLibraries();
        m_langSettings.clear();
        return false;
    }
    pProject->fnSetFolder(folder);
    pProject->fnSetFileName(fileName);
    m_pProject = std::move(pProject);
    _fnSetHelpHomes();
    return true;
}

bool CMovikApp::fnOpenProject(const QString& folder, const QString& fileName, bool bShowMessages) {
    m_bOpenCancelled = false;
    // A file another program has open is offered read-only, or not opened: saved from both
    // programs, one would silently lose the other's work. Asked even at start-up, where no
    // message is shown: it is the user's choice.
    bool bReadOnly = false;
    {
        const QString path = QDir(folder).filePath(fileName);
        QString process, host;
        if (CProject::stFnIsLockedElsewhere(path, &process, &host)) {
            const auto answer =
                fnAsk(fnUiString(IDS_PROJECT_IN_USE,
                                 "The project %1 is open in another Movik (process %2 on %3).\nOpen "
                                 "it read-only? A project open read-only cannot be saved under its name.")
                          .arg(QDir::toNativeSeparators(path), process, host),
                      QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Yes);
            if (answer != QMessageBox::Yes) {
                m_bOpenCancelled = true;
                return false;
            }
            bReadOnly = true;
        }
    }
    _fnDeleteProject();
    // A batch run opens projects for its builds only: the user's last project and recently used
    // list stay as they were.
    const bool bRemember = !m_bBatchMode;
    if (bRemember) {
        CProfile profile;
        profile.setValue(kRecentPath, folder);
        profile.setValue(kRecentName, fileName);
        profile.sync();
    }
    const QString path = QDir(folder).filePath(fileName);
    QString error;
    m_bPasswordRefused = false;
    m_strLastOpenError.clear();
    if (!_fnLoadInto(path, folder, fileName, error)) {
        m_strLastOpenError = error;
        // A refused password has been answered in its own dialog.
        if (bShowMessages && !m_bPasswordRefused)
            fnMessageBox(error);
        _fnUpdateTitle();
        return false;
    }
    if (bReadOnly || !m_pProject->fnLockFile())
        m_pProject->fnSetReadOnly(true);
    if (!fnRunning())
        m_pProject->fnSetModified(false);
    _fnUpdateTitle();
    if (bRemember)
        _fnAddRecentFile(path);
    // The load rebuilt the tree before the project became the open one.
    fnRebuildProjectTree();
    // At start-up the window opens once the main window shows: opened into the editor area
    // before it has its size, it would keep a place that lies partly outside it.
    if (!m_bStarting)
        _fnOpenFirstPou();
    _fnShowNewsTab();
    return true;
}

void CMovikApp::_fnShowNewsTab() {
    if (CDockOutput* pOutput = m_pFrame ? m_pFrame->fnGetDockOutput() : nullptr)
        pOutput->fnShowOutputNewsTab();
}

void CMovikApp::fnDeviceReady(CDeviceBase& device) {
    std::unique_ptr<CLangSetting>& pSetting = m_langSettings[&device];
    pSetting = std::make_unique<CLangSetting>();
    pSetting->fnLoadMonItems(device.fnGetSeriesModelName(), device.fnGetLangSettingPath());
    pSetting->fnApplyParaNames(device.fnGetParaMgr());
}

const CLangSetting* CMovikApp::fnGetLangSetting(const CDeviceBase* pDevice) const {
    const auto it = m_langSettings.find(pDevice);
    return it == m_langSettings.end() ? nullptr : it->second.get();
}

void CMovikApp::fnRebuildProjectTree() {
    if (m_pProjectPane)
        m_pProjectPane->fnRebuildTree();
}

void CMovikApp::_fnOpenFirstPou() {
    CDeviceBase* pDevice = m_pProject ? m_pProject->fnGetCurDevice() : nullptr;
    auto* pTaskMgr = pDevice ? dynamic_cast<CTaskMgrBase*>(pDevice->fnGetTaskMgr()) : nullptr;
    CPOU_BASE* pPou = pTaskMgr ? pTaskMgr->fnGetProgramList().fnGetHead() : nullptr;
    // A protected POU waits for the user to open it with its password.
    if (pPou && !pPou->fnHasPassword())
        _fnOpenPouWindow(pPou);
}

void CMovikApp::_fnOpenPouWindow(CPOU_BASE* pPou) {
    CDocTemplate* pTemplate = fnGetPouDocTemplate(pPou->fnGetLang());
    if (!pTemplate)
        return;
    pTemplate->fnOpenDocument(m_pFrame ? m_pFrame->fnGetMdiArea() : nullptr, pPou);
    // As every POU window opens: maximised in the editor area, active, its view focused.
    if (IPouFrame* pFrame = pPou->fnGetFrame())
        pFrame->fnActivate();
}

namespace {
// "Save All API Library?" when a library in edit mode holds changes: false on Cancel, or when a
// library could not be written (it keeps its changes).
bool fnAskSaveLibraries(CMovikApp& app) {
    CAPI_Mgr* pLibs = CAPI_Mgr::stFnGetInstance();
    if (!pLibs->fnIsAnyLibModified())
        return true;
    const auto answer = app.fnAsk(fnUiString(61315, "Save All API Library?"),
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (answer != QMessageBox::Yes && answer != QMessageBox::No)
        return false;
    if (answer == QMessageBox::Yes && !pLibs->fnSaveEditedLibs(CAPI_Mgr::LIB_TYPE_DEVICE)) {
        app.fnMessageBox(fnUiString(61299, "Save failed!") + QLatin1Char('\n') + pLibs->fnGetLastError());
        return false;
    }
    return true;
}
} // namespace

bool CMovikApp::fnQueryCloseFrame() {
    // A batch run never saves and asks nothing.
    if (m_bBatchMode)
        return true;
    // Libraries left with changes in edit mode are offered first; one that cannot be written
    // keeps the program open with its changes.
    if (!fnAskSaveLibraries(*this))
        return false;
    if (m_pProject) {
        CProfile profile;
        profile.setValue(kRecentPath, m_pProject->fnGetFolder());
        profile.setValue(kRecentName, m_pProject->fnGetFileName());
        profile.setValue(kRecentLastIsOk, QStringLiteral("YES"));
    }
    return _fnAskSaveCurrent(true);
}

bool CMovikApp::_fnAskSaveCurrent(bool bStopOnFailedSave) {
    if (!m_pProject || !m_pProject->fnIsModified())
        return true;
    const auto answer =
        fnAsk(fnSaveQuestion(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (answer == QMessageBox::Cancel || answer == QMessageBox::Escape || answer == QMessageBox::NoButton)
        return false;
    if (answer == QMessageBox::No)
        return true;
    const int r = fnSaveProject(false);
    return !bStopOnFailedSave || r == 0;
}

void CMovikApp::OnFileOpen() {
    if (!_fnAskSaveCurrent(true))
        return;
    QFileDialog dlg(m_pFrame.get(), fnUiString(IDS_OPEN_FILE, "Open File"), fnGetDefaultFolder());
    dlg.setObjectName(QStringLiteral("openFileDialog"));
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setNameFilters({QStringLiteral("*.qpf"), QStringLiteral("*.*")});
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return;
    // The project's device reads its model's libraries again: changes still open are offered
    // first, and Cancel keeps them and the project that is open.
    if (!fnAskSaveLibraries(*this))
        return;
    QString folder, fileName;
    if (fnSplitPath(dlg.selectedFiles().first(), folder, fileName))
        fnOpenProject(folder, fileName, true);
}

void CMovikApp::OnOpenRecentFile(int n) {
    const QStringList files = fnGetRecentFiles();
    if (n < 0 || n >= files.size() || !_fnAskSaveCurrent(true) || !fnAskSaveLibraries(*this))
        return;
    QString folder, fileName;
    if (!fnSplitPath(files[n], folder, fileName) ||
        (!fnOpenProject(folder, fileName, true) && !m_bOpenCancelled))
        _fnRemoveRecentFile(files[n]);
}

// --- new -----------------------------------------------------------------------------------------

bool CMovikApp::fnCloseProjectAndLibraries() {
    // The next device reads its model's libraries again: changes still open are offered first,
    // while the project is still there; Cancel or a failed save keeps both as they are.
    if (!fnAskSaveLibraries(*this))
        return false;
    _fnDeleteProject();
    if (m_pFrame) {
        m_pFrame->fnGetOutputList()->fnClear();
        if (CDockOutput* pOutput = m_pFrame->fnGetDockOutput())
            pOutput->fnGetSearch()->fnGetList()->fnClear();
    }
    QGuiApplication::clipboard()->clear();
    return true;
}

bool CMovikApp::fnMayReloadLibraries() {
    return fnAskSaveLibraries(*this);
}

bool CMovikApp::OnFileNew() {
    // A project save that failed keeps the project open with its changes.
    if (!_fnAskSaveCurrent(true))
        return false;
    CDlgSelProject dlg(QStringLiteral("Project1"), m_pFrame.get());
    dlg.setObjectName(QStringLiteral("newProjectDialog"));
    if (dlg.exec() != QDialog::Accepted)
        return false;
    if (!fnCloseProjectAndLibraries())
        return false;
    m_pProject = std::make_unique<CProject>(dlg.m_nModel, dlg.m_strProjectName, dlg.m_strComment);
    CDeviceBase* pDevice = m_pProject->fnGetCurDevice();
    if (auto* pTaskMgr = pDevice ? dynamic_cast<CTaskMgrBase*>(pDevice->fnGetTaskMgr()) : nullptr) {
        CPOU_BASE* pPou = pTaskMgr->fnNewPou(CPOU_BASE::KIND_TASK0 + 4, QStringLiteral("BK_PLC_1"),
                                             CPOU_BASE::LANG_LD, CPOU_BASE::LANG_LD, false, nullptr, nullptr);
        if (pPou)
            _fnOpenPouWindow(pPou);
    }
    fnGetProjectUi()->fnRebuildProjectTree();
    _fnSetHelpHomes();
    if (!fnRunning()) {
        m_pProject->fnSetModified(true);
        m_pProject->fnSetNeedCompile(true);
    }
    _fnUpdateTitle();
    return true;
}

// --- saving --------------------------------------------------------------------------------------

int CMovikApp::fnSaveProject(bool bForBuild) {
    if (!m_pProject)
        return -1;
    // The file of a project opened read-only is another program's: a save goes elsewhere or
    // nowhere.
    if (!bForBuild && m_pProject->fnIsReadOnly() && !m_pProject->fnGetFileName().isEmpty()) {
        const QString path = QDir(m_pProject->fnGetFolder()).filePath(m_pProject->fnGetFileName());
        if (fnAsk(fnUiString(IDS_READ_ONLY_SAVE, "The project %1 is open read-only: another Movik has it "
                                                 "open.\nSave it under another name?")
                      .arg(QDir::toNativeSeparators(path)),
                  QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) != QMessageBox::Yes)
            return 2;
    }
    const HRESULT hr = m_pProject->fnGetFolder().isEmpty() || (!bForBuild && m_pProject->fnIsReadOnly())
                           ? fnSaveProjectAs()
                           : m_pProject->fnSaveToFile(bForBuild);
    if (hr == E_ABORT)
        return 2;
    if (fnSucceeded(hr) && !fnRunning() && !bForBuild)
        m_pProject->fnSetModified(false);
    _fnUpdateTitle();
    return fnSucceeded(hr) ? 0 : -1;
}

HRESULT CMovikApp::fnSaveProjectAs() {
    // A batch run saves nothing, and no file dialog may wait there for nobody.
    if (m_bBatchMode)
        return E_ABORT;
    // The dialog proposes the project's own name in the folder. A start folder that does not
    // exist yet would stand in the name field as the proposed file: it is made first.
    const QString startFolder = fnGetDefaultFolder();
    QDir().mkpath(startFolder);
    QFileDialog dlg(m_pFrame.get(), fnUiString(IDS_SAVE_FILE, "Save File"));
    dlg.setObjectName(QStringLiteral("saveFileDialog"));
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setDefaultSuffix(QStringLiteral("qpf"));
    dlg.setNameFilter(QStringLiteral("*.qpf (*.qpf)"));
    dlg.setDirectory(startFolder);
    if (m_pProject)
        dlg.selectFile(m_pProject->fnGetFileName().isEmpty()
                           ? m_pProject->fnGetName() + QStringLiteral(".qpf")
                           : m_pProject->fnGetFileName());
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return E_ABORT;
    if (!m_pProject)
        return S_OK;
    QString folder, fileName;
    const QString chosen = dlg.selectedFiles().first();
    if (!fnSplitPath(QFileInfo(chosen).absoluteFilePath(), folder, fileName) || fileName.isEmpty()) {
        fnMessageBox(fnUiString(IDS_SAVE_AS_SPLIT, "The path %1 names no folder and file: nothing was saved.")
                         .arg(QDir::toNativeSeparators(chosen)));
        return E_INVALIDARG;
    }
    // A file another program has open stays that program's.
    QString process, host;
    if (CProject::stFnIsLockedElsewhere(QDir(folder).filePath(fileName), &process, &host)) {
        fnMessageBox(fnUiString(IDS_FILE_IN_USE,
                                "The file %1 is open in another Movik (process %2 on %3): nothing was saved.")
                         .arg(QDir::toNativeSeparators(QDir(folder).filePath(fileName)), process, host));
        return E_ACCESSDENIED;
    }
    // The project takes its new name only once it is saved under it: a failed save leaves the
    // open project, its caption and "Recent" as they were.
    const QString oldFolder = m_pProject->fnGetFolder(), oldFileName = m_pProject->fnGetFileName();
    const bool bWasReadOnly = m_pProject->fnIsReadOnly();
    m_pProject->fnSetFileName(fileName);
    m_pProject->fnSetFolder(folder);
    m_pProject->fnSetReadOnly(false);
    const HRESULT hr = m_pProject->fnSaveToFile(false);
    if (fnFailed(hr)) {
        m_pProject->fnSetFileName(oldFileName);
        m_pProject->fnSetFolder(oldFolder);
        m_pProject->fnSetReadOnly(bWasReadOnly);
        return hr;
    }
    // The lock moves to the file the project now lives in.
    if (!m_pProject->fnLockFile())
        m_pProject->fnSetReadOnly(true);
    CProfile profile;
    profile.setValue(kRecentPath, folder);
    profile.setValue(kRecentName, fileName);
    profile.setValue(kRecentLastIsOk, QStringLiteral("YES"));
    // The next start reopens it and lists it then: the list shows it from now on.
    if (!m_bBatchMode)
        _fnAddRecentFile(QDir(folder).filePath(fileName));
    return hr;
}

void CMovikApp::OnFileSave() {
    fnSaveProject(false);
}

void CMovikApp::OnFileSaveAs() {
    if (!m_pProject)
        return;
    if (fnSaveProjectAs() == S_OK && !fnRunning())
        m_pProject->fnSetModified(false);
    _fnUpdateTitle();
}

// --- closing -------------------------------------------------------------------------------------

void CMovikApp::fnOnCloseProject() {
    if (!m_pProject || !_fnAskSaveCurrent(true))
        return;
    _fnDeleteProject();
    _fnUpdateTitle();
    fnGetProjectUi()->fnRebuildProjectTree();
}

// --- crash recovery ------------------------------------------------------------------------------

bool CMovikApp::fnRecoverAutoSave() {
    // Each program keeps its own autosave; those of programs still running are theirs. Of the
    // others the newest is offered; any further one is offered at the next start.
    const std::vector<stAutoSaveEntry> found = CProject::stFnFindOrphanAutoSaves();
    if (found.empty())
        return false;
    const stAutoSaveEntry& entry = found.front();
    const auto answer = fnAsk(fnLoadString(169), QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    if (answer != QMessageBox::Yes) {
        CProject::stFnDiscardAutoSave(entry);
        return false;
    }
    // The recovered project is the project file it is a copy of, under that file's own name; one
    // never saved comes back untitled, so that its first save asks where it goes.
    QString folder, fileName;
    if (!entry.strProjectFile.isEmpty())
        fnSplitPath(entry.strProjectFile, folder, fileName);
    _fnDeleteProject();
    QString error;
    m_bPasswordRefused = false;
    if (!_fnLoadInto(entry.strFile, folder, fileName, error)) {
        if (!m_bPasswordRefused)
            fnMessageBox(error);
        _fnUpdateTitle();
        return false;
    }
    // The autosave stays until the recovered project is saved or closed: until then it is the
    // only copy of the recovered edits, and a second crash must not lose them.
    m_pProject->fnAdoptAutoSave(entry);
    // The panes come back where the lost session had them.
    if (m_pFrame && !entry.workspace.isEmpty())
        m_pFrame->restoreState(entry.workspace);
    // Its file may have been opened by another program since: then it is not saved over there.
    if (!fileName.isEmpty() && !m_pProject->fnLockFile())
        m_pProject->fnSetReadOnly(true);
    if (!fnRunning()) {
        m_pProject->fnSetModified(true);
        m_pProject->fnSetNeedCompile(true);
    }
    _fnUpdateTitle();
    return true;
}

// --- about and help ------------------------------------------------------------------------------

void CMovikApp::OnAppAbout() {
    QDialog dlg(m_pFrame.get());
    dlg.setObjectName(QStringLiteral("aboutDialog"));
    dlg.setWindowTitle(fnUiString(IDS_ABOUT_TITLE, "About Movik"));
    auto* layout = new QVBoxLayout(&dlg);
    auto* product = new QLabel(QStringLiteral("Movik"), &dlg);
    product->setFont(QFont(QStringLiteral("Times New Roman"), 8));
    layout->addWidget(product);
    QString version;
    fnGetProgramVersionText(version);
    auto* versionLabel = new QLabel(fnUiString(IDS_ABOUT_VERSION, "Version:%1").arg(version), &dlg);
    versionLabel->setObjectName(QStringLiteral("version"));
    layout->addWidget(versionLabel);
    auto* dateLabel = new QLabel(fnUiString(IDS_ABOUT_DATE, "Release Date:%1").arg(fnBuildDate()), &dlg);
    dateLabel->setObjectName(QStringLiteral("releaseDate"));
    layout->addWidget(dateLabel);
    auto* link = new QLabel(
        QStringLiteral("<a href=\"%1\">%2</a>")
            .arg(QLatin1String(kDownloadUrl), fnUiString(IDS_ABOUT_LINK, "Movik Download!").toHtmlEscaped()),
        &dlg);
    link->setObjectName(QStringLiteral("downloadLink"));
    link->setToolTip(fnUiString(IDS_ABOUT_SITE, "Quorvel Site"));
    link->setTextInteractionFlags(Qt::TextBrowserInteraction);
    connect(link, &QLabel::linkActivated, &dlg,
            [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); });
    layout->addWidget(link);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dlg);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    layout->addWidget(buttons);
    dlg.exec();
}

namespace {
// The help file of the active language, in the program's folder.
QString fnLanguageHelpPdf() {
    switch (CLangMgr::stFnGetInstance().fnGetLang()) {
    case CLangMgr::LANG_CHS:
        return fnGetAppFilePath(QStringLiteral("CHS_Version.pdf"));
    case CLangMgr::LANG_ENG:
        return fnGetAppFilePath(QStringLiteral("ENG_Version.pdf"));
    default:
        return fnGetAppFilePath(QStringLiteral("CHT_Version.pdf"));
    }
}
} // namespace

QString CMovikApp::fnGetHelpPdfName() {
    const QString path = fnLanguageHelpPdf();
    return QFileInfo(path).isFile() ? path : fnGetAppFilePath(QStringLiteral("CHT_Version.pdf"));
}

void CMovikApp::fnOnOpenHelpPdf() {
    const QString path = fnGetHelpPdfName();
    if (QFileInfo(path).isFile())
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    else
        fnMessageBox(fnUiString(IDS_HELP_MISSING, "The help file %1 is not installed.")
                         .arg(QDir::toNativeSeparators(fnLanguageHelpPdf())));
}

// --- messages for the core -----------------------------------------------------------------------

void CMovikApp::_fnSetHelpHomes() {
    CDeviceBase* pDevice = m_pProject ? m_pProject->fnGetCurDevice() : nullptr;
    if (m_pFrame && m_pFrame->fnGetDockOutput() && pDevice)
        m_pFrame->fnGetDockOutput()->fnSetHelpHomes(pDevice->fnGetCmdHelpPath(),
                                                    pDevice->fnGetParaHelpPath());
}

bool CMovikApp::_fnNobodyToAsk(const QString& text) {
    // A batch run has nobody at its minimised window: a box would wait for ever. What it says
    // goes to the output list, where the batch build takes it as the reason of a failure.
    if (!m_bBatchMode)
        return false;
    if (IZqMPOutput* pOut = fnGetZqMPOutput())
        pOut->fnAddLine(text, false);
    else
        fnBatchSay(text);
    return true;
}

void CMovikApp::fnMessageBox(const QString& text) {
    if (_fnNobodyToAsk(text))
        return;
    const CGiveBackActivation giveBack(m_pFrame.get());
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Movik"), text, QMessageBox::Ok, m_pFrame.get());
    box.setObjectName(QStringLiteral("messageBox"));
    fnPrepareMessageBox(box);
    box.exec();
}

void CMovikApp::fnShowNotice(const QString& text, int closeAfterMs) {
    if (_fnNobodyToAsk(text))
        return;
    CGiveBackActivation giveBack(m_pFrame.get());
    QMessageBox box(QMessageBox::Information, QString(), text, QMessageBox::Ok, m_pFrame.get());
    box.setObjectName(QStringLiteral("noticeBox"));
    fnPrepareMessageBox(box);
    QPointer<QMessageBox> guard(&box);
    QTimer::singleShot(closeAfterMs, &box, [guard, &giveBack] {
        if (!guard)
            return;
        giveBack.fnSetGiveBack(guard->isActiveWindow());
        guard->accept();
    });
    box.exec();
}

QMessageBox::StandardButton CMovikApp::fnAsk(const QString& text, QMessageBox::StandardButtons buttons,
                                             QMessageBox::StandardButton defaultButton) {
    // Without anybody to answer, the question takes its default answer.
    if (_fnNobodyToAsk(text))
        return defaultButton;
    const CGiveBackActivation giveBack(m_pFrame.get());
    QMessageBox box(QMessageBox::Question, QStringLiteral("Movik"), text, buttons, m_pFrame.get());
    box.setObjectName(QStringLiteral("questionBox"));
    box.setDefaultButton(defaultButton);
    fnPrepareMessageBox(box);
    const int answer = box.exec();
    return box.clickedButton() ? box.standardButton(box.clickedButton())
                               : static_cast<QMessageBox::StandardButton>(answer);
}

bool CMovikApp::fnAskYesNo(const QString& text, bool bDefault) {
    return fnAsk(text, QMessageBox::Yes | QMessageBox::No, bDefault ? QMessageBox::Yes : QMessageBox::No) ==
           QMessageBox::Yes;
}

bool CMovikApp::fnBrowseFolder(const QString& title, const QString& startFolder, QString& path) {
    if (_fnNobodyToAsk(title)) {
        path.clear();
        return false;
    }
    path = QFileDialog::getExistingDirectory(m_pFrame.get(), title, startFolder);
    return !path.isEmpty();
}

QByteArray CMovikApp::fnWorkspaceState() {
    return m_pFrame && !m_bBatchMode ? m_pFrame->saveState() : QByteArray();
}

bool CMovikApp::fnAskProjectPassword(const CProject& project, int retryLimit) {
    // A protected project cannot be opened by a batch run: it fails with this reason.
    if (_fnNobodyToAsk(
            fnUiString(IDS_BATCH_PASSWORD, "The project is protected by a password: it was not opened."))) {
        m_bPasswordRefused = true;
        return false;
    }
    CDlgPrjPwdInput dlg(project.fnGetPassword(), retryLimit, m_pFrame.get());
    dlg.setObjectName(QStringLiteral("projectPasswordDialog"));
    const bool bOk = dlg.exec() == QDialog::Accepted;
    m_bPasswordRefused = !bOk;
    return bOk;
}

// --- keys before any window ----------------------------------------------------------------------

bool CMovikApp::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !m_pFrame)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (!(key->modifiers() & Qt::AltModifier))
        return false;
    // A key travels from the focus widget up to its window; act at its first stop only.
    QWidget* first = QApplication::focusWidget();
    if (!first)
        first = QApplication::activeWindow();
    if (watched != first)
        return false;
    return _fnAltKey(key->key());
}

bool CMovikApp::_fnAltKey(int key) {
    QMdiArea* area = m_pFrame->fnGetMdiArea();
    const QList<QMdiSubWindow*> tabs = area->subWindowList(QMdiArea::CreationOrder);
    auto focusActive = [area] {
        if (QMdiSubWindow* w = area->activeSubWindow(); w && w->widget())
            w->widget()->setFocus();
    };
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_pFrame->fnToggleFullScreen();
        return false;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        if (tabs.isEmpty())
            return false;
        const int at = tabs.indexOf(area->activeSubWindow());
        const int to = at + (key == Qt::Key_Left ? -1 : 1);
        if (at >= 0 && to >= 0 && to < tabs.size())
            area->setActiveSubWindow(tabs[to]);
        focusActive();
        return true;
    }
    case Qt::Key_Delete:
        if (QMdiSubWindow* w = area->activeSubWindow()) {
            w->close();
            return true;
        }
        return false;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // The ladder editor's detail rows; in other windows the keys go on as usual.
        auto* frame = qobject_cast<CBaseFrame*>(area->activeSubWindow());
        return frame && frame->fnStepDetailHeight(key == Qt::Key_Up ? 1 : -1);
    }
    default:
        return false;
    }
}
