#include "project/Project.h"
#include "foundation/UiText.h"

#include "assembler/ZqMPServices.h"
#include "foundation/CoreContext.h"
#include "foundation/FileContainer.h"
#include "foundation/Profile.h"
#include "foundation/PasswordHash.h"
#include "foundation/Storage.h"
#include "foundation/ToolbarStatus.h"
#include "foundation/UiServices.h"
#include "foundation/UtilFunc.h"
#include "pou/DataTypeMgr.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QTime>

#include <algorithm>
#include <map>

namespace {
const QString kProjectProp = QStringLiteral("ProjectProp");
const QString kDeviceListData = QStringLiteral("DeviceListData");
// The autosaves of all programs: "AutoSave/<key>/File" and "AutoSave/<key>/Project". One
// entry per autosave, each written by its own program, so that programs running side by side
// keep theirs apart.
const QString kAutoSaveGroup = QStringLiteral("AutoSave");
const QString kAutoSaveFile = QStringLiteral("File");
const QString kAutoSaveProject = QStringLiteral("Project");
const QString kAutoSaveWorkspace = QStringLiteral("Workspace");
// Where an earlier version kept the path of its one autosave.
const QString kLegacyAutoSaveKey = QStringLiteral("Option/AutoSaveFilePath");
// A workspace larger than this is not one the windows wrote: it is not read.
constexpr int kMaxWorkspaceBytes = 1 << 20;
const QString kLibraryConflictText =
    QStringLiteral("專案使用到的函式庫與系統上的函式庫版本有衝突並標示為*號.\n編譯將使用舊專案*號函式庫編譯."
                   "\n存檔也會使用*號函式庫存檔.\n"
                   "使用者可選擇在衝突的函式庫滑鼠右鍵去除*號,如此,將套用系統的函式庫版本.");

bool fnMonitoring() {
    return CToolbarStatus::stFnGetInstance()->fnIsMonitoring();
}

void fnOutput(const QString& text, bool bSuperUserOnly) {
    if (IZqMPOutput* p = fnGetZqMPOutput())
        p->fnAddLine(text, bSuperUserOnly);
}

// The save lines' texts in the active language (the built-in English without a table).
constexpr int kIdSaveDone = 34033;
constexpr int kIdSaveFail = 34034;
constexpr int kIdAutoSaved = 34035;
constexpr int kIdAutoSaveFail = 34036;
constexpr int kIdFileInUse = 34743;
constexpr int kIdReadOnly = 34744;

// This program among those running side by side: its process id and a random part, since a
// process id comes back after its program ended.
const QString& fnProgramToken() {
    static const QString token =
        QStringLiteral("%1x%2")
            .arg(QCoreApplication::applicationPid())
            .arg(QRandomGenerator::global()->bounded(0x10000), 4, 16, QLatin1Char('0'));
    return token;
}

// The program of an autosave's key ("<program>-<n>").
QString fnProgramOfKey(const QString& key) {
    return key.left(key.lastIndexOf(QLatin1Char('-')));
}

QString fnOwnerLockPath(const QString& program) {
    return QDir(fnGetUserAutoSaveFolder()).filePath(program + QStringLiteral(".lock"));
}

// A program holds its lock in the autosave folder while it runs: an autosave whose program's
// lock can be taken belongs to a program that ended without closing its project.
void fnHoldOwnerLock() {
    static std::map<QString, std::unique_ptr<QLockFile>> s_locks;
    const QString path = fnOwnerLockPath(fnProgramToken());
    std::unique_ptr<QLockFile>& pLock = s_locks[path];
    if (pLock && pLock->isLocked())
        return;
    fnCreateFolder(fnGetUserAutoSaveFolder(), nullptr);
    pLock = std::make_unique<QLockFile>(path);
    pLock->setStaleLockTime(0);
    pLock->tryLock(0);
}

bool fnProgramRuns(const QString& program) {
    if (program == fnProgramToken())
        return true;
    QLockFile lock(fnOwnerLockPath(program));
    // Only a process that is gone makes its lock stale, never the lock's age.
    lock.setStaleLockTime(0);
    if (lock.tryLock(0)) {
        lock.unlock();
        return false;
    }
    return lock.error() == QLockFile::LockFailedError;
}

void fnWriteAutoSaveEntry(const QString& key, const QString& file, const QString& projectFile,
                          const QByteArray& workspace) {
    CProfile profile;
    profile.beginGroup(kAutoSaveGroup);
    profile.beginGroup(key);
    profile.setValue(kAutoSaveFile, file);
    profile.setValue(kAutoSaveProject, projectFile);
    profile.setValue(kAutoSaveWorkspace, workspace);
}

void fnRemoveAutoSaveEntry(const QString& key) {
    if (key.isEmpty())
        return;
    CProfile profile;
    profile.beginGroup(kAutoSaveGroup);
    profile.remove(key);
}

QString fnTimeStamp() {
    const QTime now = QTime::currentTime();
    return QString::asprintf("[%.2d:%.2d:%.2d] ", now.hour(), now.minute(), now.second());
}
} // namespace

IProjectUi* fnGetProjectUi() {
    static IProjectUi headless;
    IProjectUi* p = fnGetCoreContext().pProjectUi;
    return p ? p : &headless;
}

IProjectUi* fnSetProjectUi(IProjectUi* pUi) {
    IProjectUi* old = fnGetCoreContext().pProjectUi;
    fnGetCoreContext().pProjectUi = pUi;
    return old;
}

// --- construction --------------------------------------------------------------------------------

CProject::CProject() {
    _fnBecomeOpen();
    m_bNeedCompile = true;
}

CProject::CProject(int nModelIndex, const QString& name, const QString& comment) {
    _fnBecomeOpen();
    fnSetName(name);
    m_strComment = comment;
    // Whoever makes a new project has settled the libraries' changes before.
    _fnAddDevice(nModelIndex, QStringLiteral("Device"));
    m_bModified = true;
    m_bNeedCompile = true;
    // A new project starts offline and out of the debug mode.
    CToolbarStatus::stFnGetInstance()->fnSetConnected(false);
    CToolbarStatus::stFnGetInstance()->fnSetOnline(false);
}

void CProject::_fnBecomeOpen() {
    fnSetOpenProject(this);
    // User data types have their sizes wherever a project is open.
    CDataType_Mgr::stFnGetInstance();
    m_deviceList.m_onDeviceCreated = [this](CDeviceBase* pDevice) { m_pCurDevice = pDevice; };
}

CProject::~CProject() {
    CToolbarStatus* pStatus = CToolbarStatus::stFnGetInstance();
    pStatus->fnSetPolling(false);
    if (fnGetOpenProject() == this && m_pCurDevice)
        m_pCurDevice->fnSetOnline(false);
    pStatus->fnStopOfflineActivity();
    fnDeleteAutoSaveFile();
    fnUnlockFile();
    m_pCurDevice = nullptr;
    m_deviceList.fnClearData();
    if (fnGetOpenProject() == this)
        fnSetOpenProject(nullptr);
}

void CProject::fnActivate() {
    fnSetOpenProject(this);
    CDataType_Mgr::stFnGetInstance();
    if (m_pCurDevice) {
        fnSetCurDevice(m_pCurDevice);
        m_pCurDevice->fnBindCmdSet();
        m_pCurDevice->fnLoadDeviceDB(m_pCurDevice->fnGetModelIndex());
    }
}

// --- devices -------------------------------------------------------------------------------------

void CProject::fnSetCurDevice(CDeviceBase* pDevice) {
    if (!pDevice)
        return;
    m_pCurDevice = pDevice;
    pDevice->fnMakeCurrent();
}

CDeviceBase* CProject::fnAddDevice(int nModelIndex, const QString& name) {
    if (nModelIndex == -1 || !fnGetProjectUi()->fnMayReloadLibraries())
        return nullptr;
    return _fnAddDevice(nModelIndex, name);
}

CDeviceBase* CProject::_fnAddDevice(int nModelIndex, const QString& name) {
    if (nModelIndex == -1)
        return nullptr;
    auto* pDevice = new CDeviceBase(nModelIndex, name);
    m_deviceList.fnAddTail(pDevice);
    fnSetCurDevice(pDevice);
    pDevice->fnLoadDeviceDB(nModelIndex);
    pDevice->fnGetParaMgr().fnLoadCfgFile();
    fnGetProjectUi()->fnDeviceReady(*pDevice);
    if (const auto& build = fnGetCoreContext().apiTreeBuild)
        build(pDevice);
    return pDevice;
}

QString CProject::fnGetFreeDeviceName() const {
    for (int n = 1; n <= 99; ++n) {
        const QString name = QStringLiteral("Device%1").arg(n);
        bool bTaken = false;
        for (const CDeviceBase* d : m_deviceList)
            bTaken = bTaken || d->fnGetName() == name;
        if (!bTaken)
            return name;
    }
    return QString();
}

QString fnGetFreeProjectName(const std::vector<const CProject*>& openProjects) {
    for (int n = 1; n <= 99; ++n) {
        const QString name = QStringLiteral("Project_%1").arg(n);
        bool bTaken = false;
        for (const CProject* p : openProjects)
            bTaken = bTaken || (p && p->fnGetName() == name);
        if (!bTaken)
            return name;
    }
    return QString();
}

CProject* fnCreateProject(int nModelIndex, const QString& name, const QString& comment,
                          std::vector<std::unique_ptr<CProject>>& openProjects) {
    QString projectName = name;
    if (projectName.isEmpty()) {
        std::vector<const CProject*> open;
        for (const auto& p : openProjects)
            open.push_back(p.get());
        projectName = fnGetFreeProjectName(open);
    }
    openProjects.push_back(std::make_unique<CProject>(nModelIndex, projectName, comment));
    return openProjects.back().get();
}

// --- password ------------------------------------------------------------------------------------

void CProject::fnSetPassword(const QString& text) {
    m_strPassword = fnPasswordField(text);
}

bool CProject::fnCheckPassword(const QString& plain) const {
    return m_strPassword.isEmpty() || fnCheckStoredPassword(m_strPassword, plain);
}

// --- the root storage ----------------------------------------------------------------------------

HRESULT CProject::fnSave(CStorage* pStorage) {
    if (!pStorage)
        return E_FAIL;
    RETURN_IF_FAILED(fnWriteVersionRecord(pStorage));
    {
        CStreamPtr s;
        RETURN_IF_FAILED(fnCreateStream(pStorage, kProjectProp, s));
        RETURN_IF_FAILED(fnSaveProp(s.get()));
    }
    RETURN_IF_FAILED(fnSaveDeviceList(pStorage));
    // A file without the watch list it should hold is not a saved project either.
    return m_watchList.fnSave(pStorage);
}

HRESULT CProject::fnSaveProp(CStream* pStream) {
    // A legacy plain password is stored as a hash from now on.
    m_strPassword = fnUpgradeStoredPassword(m_strPassword);
    RETURN_IF_FAILED(fnWriteString(pStream, m_strName));
    RETURN_IF_FAILED(fnWriteString(pStream, m_strPassword));
    RETURN_IF_FAILED(fnWriteInt(pStream, m_nPwdRetry));
    RETURN_IF_FAILED(fnWriteString(pStream, m_strReserved));
    return fnWriteString(pStream, m_strComment);
}

HRESULT CProject::fnSaveDeviceList(CStorage* pStorage) {
    CStoragePtr sub;
    RETURN_IF_FAILED(fnCreateStorage(pStorage, kDeviceListData, sub));
    return m_deviceList.fnSave(sub.get());
}

HRESULT CProject::fnLoad(CStorage* pStorage, void*) {
    if (!pStorage)
        return E_FAIL;
    {
        CStreamPtr s;
        if (fnSucceeded(fnOpenStream(pStorage, QStringLiteral("Version"), s))) {
            std::array<std::int32_t, 4> v{};
            for (std::int32_t& x : v)
                RETURN_IF_FAILED(fnReadInt(s.get(), x));
            m_fileVersion = v;
            fnOutput(QString::asprintf("Project Version:V%d.%d.%d.%d", v[0], v[1], v[2], v[3]), true);
        }
    }
    {
        CStreamPtr s;
        RETURN_IF_FAILED(fnOpenStream(pStorage, kProjectProp, s));
        RETURN_IF_FAILED(fnLoadProp(s.get()));
    }
    RETURN_IF_FAILED(fnLoadDeviceList(pStorage));
    fnGetProjectUi()->fnRebuildProjectTree();
    // The watch list is the monitor pane's convenience: a damaged one does not stop the open,
    // but the user hears that it is gone (a project without one has no stream).
    if (const HRESULT hr = m_watchList.fnLoad(pStorage); fnFailed(hr) && hr != STG_E_FILENOTFOUND)
        fnOutput(QStringLiteral("The watch list of the project (\"%1\") is damaged and was not loaded: %2")
                     .arg(CWatchList::stFnStreamName(), fnGetStorageErrorText(hr)),
                 false);
    return S_OK;
}

HRESULT CProject::fnLoadProp(CStream* pStream) {
    RETURN_IF_FAILED(fnReadString(pStream, m_strName));
    RETURN_IF_FAILED(fnReadString(pStream, m_strPassword));
    RETURN_IF_FAILED(fnReadInt(pStream, m_nPwdRetry));
    if (!m_strPassword.isEmpty() && !fnGetProjectUi()->fnAskProjectPassword(*this, m_nPwdRetry))
        return E_FAIL;
    RETURN_IF_FAILED(fnReadString(pStream, m_strReserved));
    return fnReadString(pStream, m_strComment);
}

HRESULT CProject::fnLoadDeviceList(CStorage* pStorage) {
    CStoragePtr sub;
    RETURN_IF_FAILED(fnOpenStorage(pStorage, kDeviceListData, sub));
    return m_deviceList.fnLoad(sub.get());
}

// --- the file ------------------------------------------------------------------------------------

QString CProject::_fnFilePath(bool bToTemporary) const {
    QString folder = m_strFolder;
    while (folder.size() > 1 && (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))))
        folder.chop(1);
    return folder + QLatin1Char('/') + m_strFileName + (bToTemporary ? QStringLiteral(".tmp") : QString());
}

HRESULT CProject::_fnWriteFile(const QString& path, QString& reason) {
    CStoragePtr root = CStorage::fnCreateRoot();
    HRESULT hr = fnSave(root.get());
    if (fnFailed(hr)) {
        reason = fnGetStorageErrorText(hr);
        return hr;
    }
    QByteArray compound;
    hr = root->fnSaveToMemory(compound);
    if (fnFailed(hr)) {
        reason = QStringLiteral("XOREncode Error!");
        return hr;
    }
    HRESULT hrWrite = S_OK;
    if (fnWriteContainerFile(path, FK_PROJECT, std::move(compound), &hrWrite) != CR_OK) {
        const QString why = fnGetFileErrorText(hrWrite);
        reason = why.isEmpty() ? fnGetStorageErrorText(hrWrite) : why;
        return fnFailed(hrWrite) ? hrWrite : E_FAIL;
    }
    return S_OK;
}

HRESULT CProject::fnSaveToFile(bool bToTemporary) {
    const QString path = _fnFilePath(bToTemporary);
    QString reason;
    HRESULT hr = S_OK;
    QString process, host;
    // The file of a project another program holds is that program's to write.
    if (!bToTemporary && stFnIsLockedElsewhere(path, &process, &host)) {
        reason = fnUiString(kIdFileInUse,
                            "The file %1 is open in another Movik (process %2 on %3): nothing was saved.")
                     .arg(QDir::toNativeSeparators(path), process, host);
        hr = E_ACCESSDENIED;
    } else if (!bToTemporary && m_bReadOnly) {
        reason = fnUiString(kIdReadOnly, "The project %1 is open read-only: it is not saved to its file.")
                     .arg(QDir::toNativeSeparators(path));
        hr = E_ACCESSDENIED;
    } else if (!fnCreateFolder(m_strFolder, &reason))
        hr = E_FAIL;
    else
        hr = _fnWriteFile(path, reason);
    if (fnFailed(hr))
        fnGetUiServices()->fnMessageBox(QStringLiteral("%1\n%2\n%3")
                                            .arg(fnUiString(kIdSaveFail, "Project saving fail!"),
                                                 QDir::toNativeSeparators(path), reason));
    if (fnSucceeded(hr))
        m_nSaveResult = 0;
    else
        m_nSaveResult = hr == STG_E_MEDIUMFULL ? 1 : -1;
    // Only a complete file of the project itself makes the changes saved; a failed save keeps
    // them marked, and the build's temporary copy does not count as saving the project.
    if (fnSucceeded(hr) && !bToTemporary) {
        if (!fnMonitoring())
            m_bModified = false;
        // The last autosave is no longer needed to recover the project: it goes, so that no
        // copy older than the file is left beside it.
        fnDeleteAutoSaveFile();
    }
    fnOutput(fnTimeStamp() + (fnSucceeded(hr) ? fnUiString(kIdSaveDone, "Project saving complete!")
                                              : fnUiString(kIdSaveFail, "Project saving fail!")),
             false);
    return hr;
}

void CProject::fnDeleteTemporaryCopy() {
    if (!m_strFileName.isEmpty())
        QFile::remove(_fnFilePath(true));
}

QString CProject::stFnUnsupportedFileText() {
    return fnUiString(62916, "Can't support the project file!");
}

std::unique_ptr<CProject> CProject::stFnOpenFile(const QString& path, QString& error, QString* pReason) {
    error.clear();
    QString reason;
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        error = fnGetContainerResultText(CR_OPEN_FILE_ERROR);
        if (pReason)
            *pReason = QStringLiteral("The file \"%1\" does not exist").arg(path);
        return nullptr;
    }
    // Saves killed in this folder (this project's, an autosave's) leave no file behind.
    fnRemoveTempsOfEndedSaves(QFileInfo(path).absolutePath());
    CStoragePtr root;
    HRESULT hr = S_OK;
    const int r = fnLoadStorageFile(path, FK_PROJECT, root, &hr, STGM_OPEN_READ, &reason);
    if (r != CR_OK) {
        // A sound container whose compound file is damaged is damaged content.
        error = r == CR_ID_NOT_MATCH ? CProject::stFnUnsupportedFileText()
                                     : fnGetContainerResultText(r == CR_FAIL ? CR_CONTENT_ERROR : r);
        if (pReason)
            *pReason = reason;
        return nullptr;
    }
    IOpenProject* pPrevious = fnGetOpenProject();
    auto pProject = std::make_unique<CProject>();
    const QFileInfo info(path);
    pProject->m_strFolder = info.absolutePath();
    pProject->m_strFileName = info.fileName();
    hr = pProject->fnLoad(root.get());
    if (fnFailed(hr)) {
        pProject.reset();
        if (auto* pOld = dynamic_cast<CProject*>(pPrevious))
            pOld->fnActivate();
        else
            fnSetOpenProject(pPrevious);
        error = fnGetContainerResultText(CR_CONTENT_ERROR);
        if (pReason)
            *pReason = QStringLiteral("The project could not be read: %1").arg(fnGetStorageErrorText(hr));
        return nullptr;
    }
    if (pProject->fnGetLibConflictFlag(0) || pProject->fnGetLibConflictFlag(1))
        fnGetUiServices()->fnMessageBox(kLibraryConflictText);
    if (!fnMonitoring())
        pProject->m_bModified = false;
    return pProject;
}

QString CProject::stFnAutoSaveFileName(const QString& fileName, const QString& projectName,
                                       const QString& key) {
    return QStringLiteral("%1.~%2.~qpf").arg(fileName.isEmpty() ? projectName : fileName, key);
}

bool CProject::stFnIsAutoSaveFileName(const QString& name) {
    return name.endsWith(QStringLiteral(".~qpf"));
}

bool CProject::fnAutoSave() {
    static int s_nProjects = 0;
    if (m_strAutoSaveKey.isEmpty())
        m_strAutoSaveKey = QStringLiteral("%1-%2").arg(fnProgramToken()).arg(++s_nProjects);
    fnHoldOwnerLock();
    // A project never saved has no folder of its own: its autosave goes to the user's data.
    const QString name = stFnAutoSaveFileName(m_strFileName, m_strName, m_strAutoSaveKey);
    QString folder = m_strFolder.isEmpty() ? fnGetUserAutoSaveFolder() : m_strFolder;
    QString path = QDir(folder).filePath(name);
    QString reason;
    HRESULT hr = fnCreateFolder(folder, &reason) ? _fnWriteFile(path, reason) : E_FAIL;
    // A folder that takes no new file (read-only media, no permission) keeps the project's file
    // as it is, but a crash must not lose the edits: the autosave goes to the user's data, and
    // its entry names the project file, which a recovery brings back.
    if ((hr == E_ACCESSDENIED || hr == STG_E_DISKISWRITEPROTECTED) && !m_strFolder.isEmpty()) {
        folder = fnGetUserAutoSaveFolder();
        path = QDir(folder).filePath(name);
        QString why;
        hr = fnCreateFolder(folder, &why) ? _fnWriteFile(path, why) : E_FAIL;
        reason += QStringLiteral("; ") + why;
    }
    if (fnFailed(hr)) {
        // Nobody may be at the window: the output list says it, the next interval tries again,
        // and the last good autosave stays the one a crash recovers.
        fnOutput(fnTimeStamp() + fnUiString(kIdAutoSaveFail, "Project autosave failed:") + QLatin1Char(' ') +
                     QDir::toNativeSeparators(path) + QStringLiteral(": ") + reason,
                 false);
        return false;
    }
    // The new autosave replaced one of the same name in one checked write; the old one is only
    // removed when it had another name, so a crash in between always leaves one of the two.
    if (!m_strAutoSavePath.isEmpty() && m_strAutoSavePath != path &&
        stFnIsAutoSaveFileName(m_strAutoSavePath))
        QFile::remove(m_strAutoSavePath);
    m_strAutoSavePath = path;
    fnWriteAutoSaveEntry(m_strAutoSaveKey, m_strAutoSavePath,
                         m_strFileName.isEmpty() ? QString() : _fnFilePath(false),
                         fnGetProjectUi()->fnWorkspaceState());
    fnOutput(fnTimeStamp() + fnUiString(kIdAutoSaved, "Project autosaved:") + QLatin1Char(' ') +
                 QDir::toNativeSeparators(path),
             false);
    return true;
}

bool CProject::fnDeleteAutoSaveFile() {
    fnRemoveAutoSaveEntry(m_strAutoSaveKey);
    if (m_strAutoSavePath.isEmpty())
        return true;
    // Only an autosave is ever deleted: a path that came from elsewhere (an older version's
    // name) and names the project file or any other file stays.
    const QFileInfo info(m_strAutoSavePath);
    const bool bProjectFile = !m_strFileName.isEmpty() &&
                              info.absoluteFilePath() == QFileInfo(_fnFilePath(false)).absoluteFilePath();
    if (!bProjectFile && stFnIsAutoSaveFileName(info.fileName()))
        QFile::remove(m_strAutoSavePath);
    m_strAutoSavePath.clear();
    return true;
}

void CProject::fnAdoptAutoSave(const stAutoSaveEntry& entry) {
    static int s_nAdopted = 0;
    if (entry.strKey.isEmpty())
        CProfile().remove(kLegacyAutoSaveKey);
    fnRemoveAutoSaveEntry(entry.strKey);
    if (m_strAutoSaveKey.isEmpty())
        m_strAutoSaveKey = QStringLiteral("%1-r%2").arg(fnProgramToken()).arg(++s_nAdopted);
    fnHoldOwnerLock();
    m_strAutoSavePath = entry.strFile;
    fnWriteAutoSaveEntry(m_strAutoSaveKey, entry.strFile, entry.strProjectFile, entry.workspace);
}

std::vector<stAutoSaveEntry> CProject::stFnFindOrphanAutoSaves() {
    std::vector<stAutoSaveEntry> found;
    QStringList gone;
    {
        CProfile profile;
        profile.beginGroup(kAutoSaveGroup);
        const QStringList keys = profile.childGroups();
        for (const QString& key : keys) {
            stAutoSaveEntry entry{key, profile.value(key + QLatin1Char('/') + kAutoSaveFile).toString(),
                                  profile.value(key + QLatin1Char('/') + kAutoSaveProject).toString(),
                                  profile.value(key + QLatin1Char('/') + kAutoSaveWorkspace).toByteArray()};
            if (entry.workspace.size() > kMaxWorkspaceBytes)
                entry.workspace.clear();
            if (entry.strFile.isEmpty() || !QFileInfo(entry.strFile).isFile() ||
                !stFnIsAutoSaveFileName(QFileInfo(entry.strFile).fileName())) {
                gone << key;
                continue;
            }
            if (!fnProgramRuns(fnProgramOfKey(key)))
                found.push_back(entry);
        }
    }
    for (const QString& key : gone)
        fnRemoveAutoSaveEntry(key);
    // The autosave an earlier version left: the name of its project file cannot be told for sure
    // from the autosave's name ("Line1.~qpf" may copy "Line1" or "Line1.qpf"), so it comes back
    // untitled and its first save asks where it goes.
    const QString legacy = CProfile().value(kLegacyAutoSaveKey).toString();
    if (!legacy.isEmpty() && QFileInfo(legacy).isFile() &&
        stFnIsAutoSaveFileName(QFileInfo(legacy).fileName()) &&
        std::none_of(found.begin(), found.end(),
                     [&legacy](const stAutoSaveEntry& e) { return e.strFile == legacy; }))
        found.push_back({QString(), legacy, QString(), QByteArray()});
    std::sort(found.begin(), found.end(), [](const stAutoSaveEntry& a, const stAutoSaveEntry& b) {
        return QFileInfo(a.strFile).lastModified() > QFileInfo(b.strFile).lastModified();
    });
    return found;
}

void CProject::stFnDiscardAutoSave(const stAutoSaveEntry& entry) {
    if (entry.strKey.isEmpty())
        CProfile().remove(kLegacyAutoSaveKey);
    fnRemoveAutoSaveEntry(entry.strKey);
    if (stFnIsAutoSaveFileName(QFileInfo(entry.strFile).fileName()))
        QFile::remove(entry.strFile);
}

// --- the lock of the project file ----------------------------------------------------------------

namespace {
QString fnLockPathOf(const QString& projectFile) {
    return projectFile + QStringLiteral(".lock");
}
} // namespace

bool CProject::stFnIsLockedElsewhere(const QString& path, QString* pProcess, QString* pHost) {
    QLockFile lock(fnLockPathOf(path));
    qint64 pid = 0;
    QString host, app;
    if (!lock.getLockInfo(&pid, &host, &app))
        return false;
    if (pid == QCoreApplication::applicationPid() && (host.isEmpty() || host == QSysInfo::machineHostName()))
        return false;
    // Only a holder that is gone makes the lock stale, never its age.
    lock.setStaleLockTime(0);
    if (lock.tryLock(0)) {
        lock.unlock();
        return false;
    }
    if (lock.error() != QLockFile::LockFailedError)
        return false;
    if (pProcess)
        *pProcess = QString::number(pid);
    if (pHost)
        *pHost = host;
    return true;
}

bool CProject::fnLockFile(QString* pHolder) {
    if (m_strFileName.isEmpty())
        return true;
    const QString lockPath = fnLockPathOf(_fnFilePath(false));
    if (m_pFileLock && m_pFileLock->isLocked() && m_pFileLock->fileName() == lockPath)
        return true;
    fnUnlockFile();
    auto pLock = std::make_unique<QLockFile>(lockPath);
    pLock->setStaleLockTime(0);
    if (pLock->tryLock(0)) {
        m_pFileLock = std::move(pLock);
        return true;
    }
    QString process, host;
    if (pLock->error() == QLockFile::LockFailedError &&
        stFnIsLockedElsewhere(_fnFilePath(false), &process, &host)) {
        if (pHolder)
            *pHolder = QStringLiteral("%1 %2").arg(process, host);
        return false;
    }
    // A folder where no lock can be made (read-only media): nobody else can save there either.
    return true;
}

void CProject::fnUnlockFile() {
    if (m_pFileLock)
        m_pFileLock->unlock();
    m_pFileLock.reset();
}

bool CProject::fnHoldsFileLock() const {
    return m_pFileLock && m_pFileLock->isLocked();
}
