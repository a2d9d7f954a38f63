#pragma once

#include "app/MainFrame.h"
#include "ui/AppHost.h"
#include "ui/DocTemplate.h"
#include "app/core/BackDoor.h"
#include "ui/core/LangMgr.h"
#include "project/Project.h"
#include "foundation/HResult.h"
#include "foundation/KeyValue.h"
#include "foundation/UiServices.h"

#include <QMessageBox>
#include <QObject>
#include <QStringList>

#include <map>
#include <memory>

class CMainFrame;
class CBackDoorKeys;
class CAppTaskUi;
class CDeviceBase;
class CPOU_BASE;
class CLangSetting;
class ITaskMgrUi;
class QAction;
class QMenu;

// The application object of the editor: start-up, the document templates, the project commands
// (new, open, save, save as, close, the recently used list, crash recovery), the keys that act
// before any window sees them, the about box and the help file. It is also the user-interface
// side of the core's messages and of the project's password prompt, and what the windows below
// it reach of the application (IAppHost, installed while it exists).
class CMovikApp : public QObject, public IUiServices, public IProjectUi, public IAppHost {
    Q_OBJECT
public:
    // Profile section "Recent" and the recently used list.
    static constexpr int kRecentCount = 10;

    struct stStartOptions {
        bool bSplash = true; // the logo for its 750 ms
        bool bShow = true;   // the main window shown (maximised)
    };

    CMovikApp();
    ~CMovikApp() override;
    CMovikApp(const CMovikApp&) = delete;
    CMovikApp& operator=(const CMovikApp&) = delete;

    // The one application object while it exists.
    static CMovikApp* stFnGetInstance();

    // Start-up; the arguments without the program's name. False when the program cannot run.
    bool InitInstance(const QStringList& arguments, const stStartOptions& options);
    bool InitInstance(const QStringList& arguments) { return InitInstance(arguments, stStartOptions()); }
    CMainFrame* fnGetMainFrame() const override { return m_pFrame.get(); }
    bool fnIsBatchMode() const { return m_bBatchMode; }
    // The process's exit code after a batch run: 0 when every project built and the report was
    // written, else 1.
    int fnGetExitCode() const { return m_nExitCode; }
    // The build's side in the windows (its progress window and saves).
    CAppTaskUi* fnGetTaskUi() const { return m_pTaskUi.get(); }

    // --- document templates ----------------------------------------------------------------------
    CDocTemplate* fnGetDocTemplate(int type) const override;
    // The template of a POU's editor by its language (2 ladder, 6 MSM, 4 Structured Text).
    CDocTemplate* fnGetPouDocTemplate(int lang) const override;

    // --- project commands -------------------------------------------------------------------------
    CProject* fnGetProject() const override { return m_pProject.get(); }
    bool fnOpenProject(const QString& folder, const QString& fileName, bool bShowMessages);
    // Why the last fnOpenProject failed (the container's text).
    const QString& fnGetLastOpenError() const { return m_strLastOpenError; }
    // The last open failed because its password was not given (which has been said already).
    bool fnWasPasswordRefused() const { return m_bPasswordRefused; }
    // 0 saved, 2 cancelled by the user, -1 no project or failure.
    int fnSaveProject(bool bForBuild);
    // S_OK saved (or nothing to save), E_ABORT cancelled, else the save's failure.
    HRESULT fnSaveProjectAs();
    bool fnRecoverAutoSave();
    // False (nothing closed) when the libraries' changes were kept: Cancel, or a failed save.
    bool fnCloseProjectAndLibraries();
    bool OnFileNew();
    void OnFileOpen();
    void OnFileSave() override;
    void OnFileSaveAs() override;
    void fnOnCloseProject();
    // The main window is closing: records the project as the one to reopen and asks to save it;
    // false when the user cancelled or the save failed.
    bool fnQueryCloseFrame();
    // Entry n (0 to 9) of the recently used list.
    void OnOpenRecentFile(int n);
    QStringList fnGetRecentFiles() const;
    QString fnGetDefaultFolder() const;

    // --- about, help, keys --------------------------------------------------------------------------
    void OnAppAbout();
    void fnOnOpenHelpPdf();
    static QString fnGetHelpPdfName();
    CBackDoor& fnGetBackDoor() { return m_backDoor; }

    // --- IUiServices, IProjectUi ------------------------------------------------------------------
    void fnMessageBox(const QString& text) override;
    void fnShowNotice(const QString& text, int closeAfterMs) override;
    bool fnAskYesNo(const QString& text, bool bDefault) override;
    // A question box of the program (title, width and place as every box of the program).
    QMessageBox::StandardButton fnAsk(const QString& text, QMessageBox::StandardButtons buttons,
                                      QMessageBox::StandardButton defaultButton) override;
    bool fnBrowseFolder(const QString& title, const QString& startFolder, QString& path) override;
    // The core asks for texts of the active language module; inside the application an
    // unqualified fnLoadString also means this one, so it must answer from the module.
    QString fnLoadString(int id) override { return ::fnLoadString(id); }
    bool fnAskProjectPassword(const CProject& project, int retryLimit) override;
    QByteArray fnWorkspaceState() override;
    void fnRebuildProjectTree() override;
    // Reads the device's language settings: its monitor items and its parameters' descriptions.
    void fnDeviceReady(CDeviceBase& device) override;
    bool fnMayReloadLibraries() override;
    // The language settings of a device of the open project; null for one not made or loaded.
    const CLangSetting* fnGetLangSetting(const CDeviceBase* pDevice) const;
    // The project tree pane (null until one is installed).
    void fnSetProjectPane(IProjectPane* pPane) override { m_pProjectPane = pPane; }
    IProjectPane* fnGetProjectPane() const override { return m_pProjectPane; }
    // IAppHost: the companion programs' host windows.
    QMdiSubWindow* fnOpenPanelEditor(CDeviceBase& device, QMdiArea* pArea) override;
    QMdiSubWindow* fnOpenDriveToolFunction(CDeviceBase& device, int code, QMdiArea* pArea) override;
    void fnForgetCompanionDevice(CDeviceBase* pDevice) override;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // In a batch run: says the text where the run reports and true (no box may wait there).
    bool _fnNobodyToAsk(const QString& text);
    // The output pane's help pages for the current device.
    void _fnSetHelpHomes();
    void _fnRegisterTemplates();
    void _fnBuildMenus();
    void _fnUpdateRecentMenu();
    void _fnUpdateCommands();
    void _fnUpdateTitle();
    void _fnAddRecentFile(const QString& path);
    void _fnRemoveRecentFile(const QString& path);
    // The save question; false when the command is to end (Cancel, or a save that failed).
    bool _fnAskSaveCurrent(bool bStopOnFailedSave);
    void _fnDeleteProject();
    // Loads a project file into a new current project; the container text on failure.
    bool _fnLoadInto(const QString& path, const QString& folder, const QString& fileName, QString& error);
    void _fnOpenFirstPou();
    void _fnOpenPouWindow(CPOU_BASE* pPou);
    void _fnShowNewsTab();
    void _fnForgetProjectLibraries();
    void _fnRunCommandLine(const QStringList& arguments);
    bool _fnAltKey(int key);

    CKeyValue<int, std::shared_ptr<CDocTemplate>> m_docTemplates;
    std::unique_ptr<CProject> m_pProject;
    std::unique_ptr<CMainFrame> m_pFrame;
    CBackDoor m_backDoor;
    std::unique_ptr<CBackDoorKeys> m_pBackDoorKeys;
    QMenu* m_pRecentMenu = nullptr;
    QList<QAction*> m_projectActions;
    bool m_bBatchMode = false;
    // The last open was declined (its file is open in another program).
    bool m_bOpenCancelled = false;
    // Inside InitInstance before the main window shows.
    bool m_bStarting = false;
    int m_nExitCode = 0;
    // Why the last open failed; what start-up has to tell once the window shows.
    QString m_strLastOpenError;
    QString m_strStartMessage;
    bool m_bPasswordRefused = false;
    IUiServices* m_pPrevUi = nullptr;
    IProjectUi* m_pPrevProjectUi = nullptr;
    // The build's progress window and saves, for the whole process.
    std::unique_ptr<CAppTaskUi> m_pTaskUi;
    ITaskMgrUi* m_pPrevTaskUi = nullptr;
    IProjectPane* m_pProjectPane = nullptr;
    // By device of the open project; emptied with it.
    std::map<const CDeviceBase*, std::unique_ptr<CLangSetting>> m_langSettings;
};

// Gives a message box of the program a width that shows its whole title, and centres it on the
// main window's screen while that window is not placed yet (maximised at start-up).
void fnPrepareMessageBox(QMessageBox& box);

// Splits a path at its last separator into folder and file name; false when it has none.
bool fnSplitPath(const QString& path, QString& folder, QString& fileName);
