#pragma once

#include "project/DeviceList.h"
#include "foundation/AutoName.h"
#include "foundation/FileIO.h"
#include "foundation/OpenProject.h"
#include "model/WatchList.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CProject;
class QLockFile;

// An autosave as the profile lists it: its entry's key (the program that wrote it and the
// project), its file, and the project file it is a copy of (empty for a project never saved).
struct stAutoSaveEntry {
    QString strKey;
    QString strFile;
    QString strProjectFile;
    // The windows' arrangement at the autosave (IProjectUi::fnWorkspaceState).
    QByteArray workspace;
};

// What the project needs of the windows: the password prompt of a protected project and the
// rebuild of the project tree after a load. The application installs it; without one a
// protected project cannot be opened and there is no tree to rebuild.
class IProjectUi {
public:
    virtual ~IProjectUi() = default;
    // The prompt with the stored password field and the number of tries allowed; true when the
    // user gave the password (check it with CProject::fnCheckPassword).
    virtual bool fnAskProjectPassword(const CProject& /*project*/, int /*retryLimit*/) { return false; }
    virtual void fnRebuildProjectTree() {}
    // A device made or loaded has its model's databases and parameters: what the windows keep
    // per device (the language settings) follows it.
    virtual void fnDeviceReady(CDeviceBase& /*device*/) {}
    // A device about to be added reads its model's libraries again, which drops what is not
    // saved: the changes still open are offered first. False (the device is not added) when
    // they are kept: Cancel, or a save that failed.
    virtual bool fnMayReloadLibraries() { return true; }
    // The windows' arrangement (panes, their places and sizes), kept with each autosave so that a
    // recovered session comes back as it was; empty without windows.
    virtual QByteArray fnWorkspaceState() { return QByteArray(); }
};
IProjectUi* fnGetProjectUi();
// Installs the windows' side (null restores the headless one); returns the previous one.
IProjectUi* fnSetProjectUi(IProjectUi* pUi);

// The open project: name, comment, password, the file it lives in, its devices with the
// current one, and the modified and needs-compile flags every subsystem consults. Constructing
// a project makes it the open one; its file is the compound file of its root storage in the
// project container (kind 0).
class CProject : public IBasicDataIO, public CAutoName, public IOpenProject {
public:
    // A new project with a first device "Device" of the model; modified and needing a compile.
    CProject(int nModelIndex, const QString& name, const QString& comment);
    // An empty project, without devices, about to be loaded.
    CProject();
    ~CProject() override;
    CProject(const CProject&) = delete;
    CProject& operator=(const CProject&) = delete;

    // --- name and flags ------------------------------------------------------------------------
    bool fnSetName(const QString& name) override { return _fnStoreName(name); }
    void fnSetModified(bool bModified) override { m_bModified = bModified; }
    void fnSetNeedCompile(bool bNeed) override { m_bNeedCompile = bNeed; }
    bool fnIsModified() const { return m_bModified; }
    bool fnNeedsCompile() const override { return m_bNeedCompile; }

    // --- storage of the root -------------------------------------------------------------------
    // "Version", "ProjectProp", "DeviceListData" and the watch list "CDockMonitor".
    HRESULT fnSave(CStorage* pStorage) override;
    HRESULT fnLoad(CStorage* pStorage, void* pContext = nullptr) override;
    int fnInitData() override { return 0; }
    int fnClearData() override { return 0; }
    HRESULT fnSaveProp(CStream* pStream);
    HRESULT fnLoadProp(CStream* pStream);
    HRESULT fnSaveDeviceList(CStorage* pStorage);
    HRESULT fnLoadDeviceList(CStorage* pStorage);

    // --- the file ------------------------------------------------------------------------------
    // Writes the project file (folder/file name, with ".tmp" appended for the build's copy) in
    // one checked write: on failure the previous file stays as it was, the modified flag stays
    // set and the message says why. The result of the contents' save, or of the write.
    HRESULT fnSaveToFile(bool bToTemporary);
    // Opens a project file into a new project, which becomes the open one. On failure null,
    // with the text to show in error (and the reason in *pReason); the project that was open
    // stays open and current, exactly as it was.
    static std::unique_ptr<CProject> stFnOpenFile(const QString& path, QString& error,
                                                  QString* pReason = nullptr);
    // What stFnOpenFile says of a file that is not a project of this program.
    static QString stFnUnsupportedFileText();
    // Removes the build's temporary copy (the project file's name with ".tmp").
    void fnDeleteTemporaryCopy();
    // The copy of the project in its file name with every "." made ".~" (or "<name>.~qpf"),
    // beside the project file or, for a project never saved, in the user's autosave folder;
    // folder, file name and flags stay. Shows no message box: the output list tells the result.
    // A failed autosave leaves the last good one tracked (path and profile key).
    bool fnAutoSave();
    // Removes the autosave and its entry in the profile.
    bool fnDeleteAutoSaveFile();
    // Takes an autosave file (a recovered one) as this project's own: it is replaced by the next
    // autosave and removed with the project.
    void fnAdoptAutoSaveFile(const QString& path) { m_strAutoSavePath = path; }
    // The same for an autosave the profile lists: its entry becomes this program's, so that no
    // other program offers it while this one runs.
    void fnAdoptAutoSave(const stAutoSaveEntry& entry);
    const QString& fnGetAutoSavePath() const { return m_strAutoSavePath; }
    // The autosaves whose program ended without closing their project (a crash, a kill), newest
    // first. An autosave of a program that still runs is not among them; entries whose file is
    // gone are dropped from the profile.
    static std::vector<stAutoSaveEntry> stFnFindOrphanAutoSaves();
    // Deletes an autosave found so and its entry (the user declined to recover it).
    static void stFnDiscardAutoSave(const stAutoSaveEntry& entry);
    // The save result of the last save: 0 success, 1 the disk was full, -1 any other failure.
    int fnGetSaveResult() const { return m_nSaveResult; }

    const QString& fnGetFileName() const { return m_strFileName; }
    void fnSetFileName(const QString& name) { m_strFileName = name; }
    const QString& fnGetFolder() const { return m_strFolder; }
    void fnSetFolder(const QString& folder) { m_strFolder = folder; }
    const QString& fnGetComment() const { return m_strComment; }
    void fnSetComment(const QString& comment) { m_strComment = comment; }
    const QString& fnGetReservedText() const { return m_strReserved; }

    // --- the lock of the project file ------------------------------------------------------------
    // While a project is open its file is locked (a lock file beside it), so that a second
    // program does not open it unasked and both save over each other. False when another running
    // program holds it; the holder's process and machine in *pHolder.
    bool fnLockFile(QString* pHolder = nullptr);
    void fnUnlockFile();
    bool fnHoldsFileLock() const;
    // Whether another running program holds the lock of the file (never this program).
    static bool stFnIsLockedElsewhere(const QString& path, QString* pProcess = nullptr,
                                      QString* pHost = nullptr);
    // A project opened read-only (another program holds its file): it is not saved to its file.
    bool fnIsReadOnly() const { return m_bReadOnly; }
    void fnSetReadOnly(bool bReadOnly) { m_bReadOnly = bReadOnly; }

    // --- password ------------------------------------------------------------------------------
    // The stored field: empty for none, a salted hash, or a plain text from an older file until
    // the next save upgrades it.
    const QString& fnGetPassword() const { return m_strPassword; }
    // A plain text is stored as a salted hash; the empty text removes the password.
    void fnSetPassword(const QString& text);
    bool fnCheckPassword(const QString& plain) const;
    std::int32_t fnGetPasswordRetryLimit() const { return m_nPwdRetry; }
    void fnSetPasswordRetryLimit(std::int32_t n) { m_nPwdRetry = n; }

    // --- devices -------------------------------------------------------------------------------
    CDeviceList& fnGetDeviceList() { return m_deviceList; }
    const CDeviceList& fnGetDeviceList() const { return m_deviceList; }
    CDeviceBase* fnGetCurDevice() const { return m_pCurDevice; }
    void fnSetCurDevice(CDeviceBase* pDevice);
    // A new device of the model, made current; null when the project UI keeps library changes
    // that the device's library reload would drop (fnMayReloadLibraries).
    CDeviceBase* fnAddDevice(int nModelIndex, const QString& name);
    QString fnGetFreeDeviceName() const;
    const std::array<std::int32_t, 4>& fnGetFileVersion() const { return m_fileVersion; }
    std::uint8_t fnGetLibConflictFlag(int i) const { return m_byLibConflict.at(static_cast<size_t>(i)); }
    void fnSetLibConflictFlag(int i, std::uint8_t v) { m_byLibConflict.at(static_cast<size_t>(i)) = v; }

    // --- the monitor pane's watch list -----------------------------------------------------------
    CWatchList& fnGetWatchList() { return m_watchList; }
    const CWatchList& fnGetWatchList() const { return m_watchList; }

    // Makes this project the open one again, with its current device current.
    void fnActivate();

    // The autosave's file name for a project file name and the autosave's key: the whole file
    // name (or the project's name) and the key, so that neither two projects whose names differ
    // in their extension nor two programs with the same project share one autosave
    // ("Line1.qpf", "12x0af3-1" -> "Line1.qpf.~12x0af3-1.~qpf").
    static QString stFnAutoSaveFileName(const QString& fileName, const QString& projectName,
                                        const QString& key);
    static bool stFnIsAutoSaveFileName(const QString& name);
    // This project's key in the profile's list of autosaves (made on the first autosave).
    const QString& fnGetAutoSaveKey() const { return m_strAutoSaveKey; }

private:
    CDeviceBase* _fnAddDevice(int nModelIndex, const QString& name);
    void _fnBecomeOpen();
    QString _fnFilePath(bool bToTemporary) const;
    // Writes the project's content to path in one checked write, without messages or flags.
    HRESULT _fnWriteFile(const QString& path, QString& reason);

    std::int32_t m_nSaveResult = 0;
    std::array<std::uint8_t, 2> m_byLibConflict{};
    QString m_strFileName;
    QString m_strFolder;
    QString m_strReserved;
    QString m_strComment;
    CDeviceList m_deviceList;
    QString m_strAutoSavePath;
    QString m_strAutoSaveKey;
    QString m_strPassword;
    std::int32_t m_nPwdRetry = 3;
    std::array<std::int32_t, 4> m_fileVersion{};
    CDeviceBase* m_pCurDevice = nullptr;
    bool m_bModified = false;
    bool m_bNeedCompile = false;
    CWatchList m_watchList;
    std::unique_ptr<QLockFile> m_pFileLock;
    bool m_bReadOnly = false;
};

// "Project_%d" for n = 1 .. 99, the first that no open project bears; empty when all are taken.
QString fnGetFreeProjectName(const std::vector<const CProject*>& openProjects);
// A new project of the model (a free name when the name is empty), appended to the open ones.
CProject* fnCreateProject(int nModelIndex, const QString& name, const QString& comment,
                          std::vector<std::unique_ptr<CProject>>& openProjects);
