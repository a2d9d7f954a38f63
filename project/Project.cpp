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

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTime>

namespace {
const QString kProjectProp = QStringLiteral("ProjectProp");
const QString kDeviceListData = QStringLiteral("DeviceListData");
const QString kAutoSaveKey = QStringLiteral("Option/AutoSaveFilePath");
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
    if (!fnCreateFolder(m_strFolder, &reason))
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
        CProfile().setValue(kAutoSaveKey, QString());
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

QString CProject::stFnAutoSaveFileName(const QString& fileName, const QString& projectName) {
    if (fileName.isEmpty())
        return projectName + QStringLiteral(".~qpf");
    // A name without a dot would come out unchanged, and the autosave would overwrite the
    // project file itself: such a name takes the autosave extension of its own.
    if (!fileName.contains(QLatin1Char('.')))
        return fileName + QStringLiteral(".~qpf");
    return QString(fileName).replace(QLatin1Char('.'), QStringLiteral(".~"));
}

QString CProject::stFnProjectFileNameOfAutoSave(const QString& autoSaveName) {
    if (!stFnIsAutoSaveFileName(autoSaveName))
        return QString();
    return QString(autoSaveName).replace(QStringLiteral(".~"), QStringLiteral("."));
}

bool CProject::stFnIsAutoSaveFileName(const QString& name) {
    return name.contains(QStringLiteral(".~"));
}

bool CProject::fnAutoSave() {
    // A project never saved has no folder of its own: its autosave goes to the user's data.
    const QString folder = m_strFolder.isEmpty() ? fnGetUserAutoSaveFolder() : m_strFolder;
    const QString path = QDir(folder).filePath(stFnAutoSaveFileName(m_strFileName, m_strName));
    QString reason;
    HRESULT hr = fnCreateFolder(folder, &reason) ? _fnWriteFile(path, reason) : E_FAIL;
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
    if (!m_strAutoSavePath.isEmpty() && m_strAutoSavePath != path)
        QFile::remove(m_strAutoSavePath);
    m_strAutoSavePath = path;
    CProfile().setValue(kAutoSaveKey, m_strAutoSavePath);
    fnOutput(fnTimeStamp() + fnUiString(kIdAutoSaved, "Project autosaved:") + QLatin1Char(' ') +
                 QDir::toNativeSeparators(path),
             false);
    return true;
}

bool CProject::fnDeleteAutoSaveFile() {
    if (m_strAutoSavePath.isEmpty())
        return true;
    // Only an autosave is ever deleted: a path that came from elsewhere (the profile after a
    // crash, an older version's name) and names the project file or any other file stays.
    const QFileInfo info(m_strAutoSavePath);
    const bool bProjectFile = !m_strFileName.isEmpty() &&
                              info.absoluteFilePath() == QFileInfo(_fnFilePath(false)).absoluteFilePath();
    if (!bProjectFile && stFnIsAutoSaveFileName(info.fileName()))
        QFile::remove(m_strAutoSavePath);
    m_strAutoSavePath.clear();
    return true;
}
