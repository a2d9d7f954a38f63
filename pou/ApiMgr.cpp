/*
 * Keeps the API libraries of each type in their own list, finds them by upper-case name, and fills
 * the lists by scanning library folders. Two managers exist, one for the program and one for the
 * project, each made on first request in its slot of the core context; both follow the device set
 * through stFnSetCurrentDevice. A scan reads a folder's entries, refuses file names no library may
 * have, adds a library per file and loads it, and drops and deletes it again when the load fails.
 * Basic libraries are kept in the device list with their basic flag set, which is the list that
 * saving, removal and the basic lookup walk. The used-API records are kept unique per upper-case
 * pair.
 */
#include "pou/ApiMgr.h"

#include "assembler/ZqMPServices.h"
#include "foundation/CoreContext.h"
#include "foundation/FileContainer.h"
#include "foundation/UiServices.h"
#include "foundation/UiText.h"
#include "foundation/UtilFunc.h"
#include "pou/PouBase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <dirent.h>

namespace {
// The slot holds the manager as shared_ptr<void>; make_shared still records CAPI_Mgr's deleter, so
// the manager is destroyed as a CAPI_Mgr when the slot lets it go.
CAPI_Mgr* fnInstance(std::shared_ptr<void>& slot) {
    if (!slot)
        slot = std::make_shared<CAPI_Mgr>();
    return static_cast<CAPI_Mgr*>(slot.get());
}
} // namespace

// One list per library type, made here and freed in the destructor after the libraries it holds
// are deleted.
CAPI_Mgr::CAPI_Mgr() {
    for (auto& p : m_lists)
        p = new CGenericList<CAPI_Lib>(true);
}

CAPI_Mgr::~CAPI_Mgr() {
    for (auto& p : m_lists) {
        p->fnDeleteAll();
        delete p;
    }
}

CAPI_Mgr* CAPI_Mgr::stFnGetInstance() {
    return fnInstance(fnGetCoreContext().pApiMgr);
}

CAPI_Mgr* CAPI_Mgr::stFnGetProjectInstance() {
    return fnInstance(fnGetCoreContext().pApiProjectMgr);
}

void CAPI_Mgr::fnSetDevInfo(const CDevInfo* pInfo, IPouDevice* pDevice) {
    m_pDevInfo = pInfo;
    m_pDevice = pDevice;
}

// Both managers get the same device, so libraries made by either carry the same item device.
void CAPI_Mgr::stFnSetCurrentDevice(const CDevInfo* pInfo, IPouDevice* pDevice) {
    stFnGetInstance()->fnSetDevInfo(pInfo, pDevice);
    stFnGetProjectInstance()->fnSetDevInfo(pInfo, pDevice);
}

// A manager is cleared only while it still points at the device info that goes away; a slot whose
// manager was never made has a null pointer and is skipped.
void CAPI_Mgr::stFnForgetDevice(const CDevInfo* pInfo) {
    for (std::shared_ptr<void>* slot : {&fnGetCoreContext().pApiMgr, &fnGetCoreContext().pApiProjectMgr}) {
        auto* pMgr = static_cast<CAPI_Mgr*>(slot->get());
        if (pMgr && pMgr->m_pDevInfo == pInfo)
            pMgr->fnSetDevInfo(nullptr, nullptr);
    }
}

// Without a device, a default CDevInfo gives the model name.
QString CAPI_Mgr::fnGetLibFolder(int type) const {
    return fnGetApiLibFolder(m_pDevInfo ? m_pDevInfo->fnGetModelName() : CDevInfo().fnGetModelName(), type);
}

// Only a device type with the "LOCAL" setting reads from the user's data; there the user's folder
// is not made by the scan, while any other folder is made when missing. The shipped folder is read
// second and only when it exists, so a user's library shadows a shipped one of the same name.
void CAPI_Mgr::scanLibByType(int type) {
    const QString model = m_pDevInfo ? m_pDevInfo->fnGetModelName() : CDevInfo().fnGetModelName();
    const bool bUserData =
        type == LIB_TYPE_DEVICE && fnGetApiLibPathSetting(model, type) == QLatin1String("LOCAL");
    // The user's own libraries come first; those shipped with the program are read beside them.
    // The user's folder is made when a library is first written there, not by a scan.
    _fnScanFolder(fnGetLibFolder(type), type, !bUserData);
    if (bUserData && QFileInfo(fnGetShippedApiLibFolder(model)).isDir())
        _fnScanFolder(fnGetShippedApiLibFolder(model), type, false);
}

// A path that is a file, or is missing and may not or cannot be made, ends the scan without a
// message.
void CAPI_Mgr::_fnScanFolder(const QString& folder, int type, bool bCreate) {
    const QFileInfo info(folder);
    if (info.exists() && !info.isDir())
        return;
    if (!info.exists() && (!bCreate || !fnCreateFolder(folder)))
        return;
    if (folder.size() > MAX_FOLDER_LENGTH) {
        fnGetUiServices()->fnMessageBox(fnUiString(62088, "Directory is too large!"));
        return;
    }
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir) {
        fnGetUiServices()->fnMessageBox(
            fnUiString(62687, "Invalid file handle. Error is %1.[CAPI_Mgr::scanLibByType]")
                .arg(unsigned(errno)));
        return;
    }
    // The entries are read first: loading a library may create its folders beside them.
    QStringList names;
    // errno is reset before each read, so a null entry with errno still 0 is the end of the folder
    // and a non-zero one an error; the entries read until then are still added before the error is
    // shown.
    for (;;) {
        errno = 0;
        const dirent* e = ::readdir(dir);
        if (!e)
            break;
        names.append(QFile::decodeName(e->d_name));
    }
    const int err = errno;
    ::closedir(dir);
    for (const QString& name : names)
        fnAddLibFile(name, type, folder);
    if (err != 0)
        fnGetUiServices()->fnMessageBox(
            fnUiString(62688, "FindNextFile error. Error is %1.").arg(unsigned(err)));
}

// The dot entries and subfolders give R_DONE without a library. An empty fromFolder means the
// folder of the type.
int CAPI_Mgr::fnAddLibFile(const QString& fileName, int type, const QString& fromFolder) {
    if (fileName == QLatin1String(".") || fileName == QLatin1String(".."))
        return R_DONE;
    const QString folder = fromFolder.isEmpty() ? fnGetLibFolder(type) : fromFolder;
    if (QFileInfo(folder + QLatin1Char('/') + fileName).isDir())
        return R_DONE;
    // A file whose name no library may have is no library this program wrote; it is left alone,
    // and the user hears why it is not in the list.
    QString why;
    if (!fnCheckApiLibName(fileName, &why)) {
        fnReportSkippedLibFile(folder, fileName, why);
        return R_NOT_LIBRARY;
    }
    CAPI_Lib* pLib = nullptr;
    const int r = fnGetOrAddScannedLib(m_pDevInfo ? *m_pDevInfo : CDevInfo(), fileName, pLib, type, folder);
    if (r != R_DONE)
        return r;
    if (pLib->fnLoadFile() != S_OK) {
        fnReportSkippedLibFile(folder, fileName, pLib->fnGetLastError());
        // A basic library sits in the device list, so every list is searched for the one that
        // holds it before it is deleted.
        for (auto* pList : m_lists)
            if (auto pos = pList->fnFind(pLib)) {
                pList->fnRemoveAt(pos);
                break;
            }
        delete pLib;
        return R_NOT_LIBRARY;
    }
    return R_DONE;
}

void CAPI_Mgr::fnReportSkippedLibFile(const QString& folder, const QString& fileName,
                                      const QString& why) const {
    if (IZqMPOutput* pOut = fnGetZqMPOutput())
        pOut->fnAddLine(QStringLiteral("The library file \"%1\" was not loaded: %2")
                            .arg(QDir::toNativeSeparators(folder + QLatin1Char('/') + fileName),
                                 why.isEmpty() ? QStringLiteral("it is no library") : why),
                        false);
}

// When a library of the upper-case name is already listed, R_EXISTED comes back and fnAddLibFile
// loads nothing: with "MyLib" in the user's folder and "MYLIB" shipped, the shipped file is
// skipped.
int CAPI_Mgr::fnGetOrAddScannedLib(const CDevInfo& identity, const QString& fileName, CAPI_Lib*& pOut,
                                   int type, const QString& folder) {
    if (!_fnIsType(type))
        return R_NOT_FOUND;
    const QString name = fileName.toUpper();
    if ((pOut = fnFindLib(name, type)))
        return R_EXISTED;
    // The file keeps its name on disk; the library is known by the upper-case one.
    pOut = new CAPI_Lib(identity, folder.isEmpty() ? fnGetLibFolder(type) : folder, fileName);
    pOut->fnInitName(name);
    pOut->fnSetItemDevice(m_pDevice);
    // The basic libraries are added to the device list.
    if (type == LIB_TYPE_BASIC) {
        // The system's own libraries live beside the device's: a device library of the same
        // name is not loaded after them.
        pOut->fnSetBasic(true);
        fnGetLibList(LIB_TYPE_DEVICE).fnAddTail(pOut);
    } else {
        fnGetLibList(type).fnAddTail(pOut);
    }
    return R_DONE;
}

// Both lists are emptied first; basic is scanned before device so that a device file named like a
// basic library finds it existing and is skipped.
void CAPI_Mgr::fnRescanLibs() {
    fnGetLibList(LIB_TYPE_BASIC).fnDeleteAll();
    fnGetLibList(LIB_TYPE_DEVICE).fnDeleteAll();
    scanLibByType(LIB_TYPE_BASIC);
    scanLibByType(LIB_TYPE_DEVICE);
}

// Unlike a scanned library, the new one is not read from a file, and its file name is the
// upper-case name; a refused name leaves the reason in m_strLastError.
int CAPI_Mgr::fnGetOrAddLib(const QString& name, CAPI_Lib*& pOut, int type) {
    pOut = nullptr;
    if (!_fnIsType(type))
        return R_NOT_FOUND;
    const QString upper = name.toUpper();
    if (!fnCheckApiLibName(upper, &m_strLastError))
        return R_NAME_REFUSED;
    if ((pOut = fnFindLib(upper, type)))
        return R_EXISTED;
    pOut = new CAPI_Lib(m_pDevInfo ? *m_pDevInfo : CDevInfo(), fnGetLibFolder(type), upper);
    pOut->fnSetItemDevice(m_pDevice);
    fnGetLibList(type).fnAddTail(pOut);
    return R_DONE;
}

// The item goes into the folder "MISC", made when missing. A null item, or a name some item of the
// library already has, gives R_EXISTED and adds nothing.
int CAPI_Mgr::fnAddApiItem(const QString& library, CPOU_BASE* pItem, int type) {
    CAPI_Lib* pLib = nullptr;
    const int r = fnGetOrAddLib(library, pLib, type);
    if (r != R_DONE && r != R_EXISTED)
        return r;
    if (!pItem || pLib->fnFindItem(pItem->fnGetName()))
        return R_EXISTED;
    CAPI_Folder* pFolder = nullptr;
    pLib->fnGetOrAddFolder(QStringLiteral("MISC"), pFolder);
    pFolder->fnGetItems().fnAddTail(pItem);
    return R_DONE;
}

// The type is ignored: every library of the device list in edit mode is written, the loop goes on
// after a failure, and m_strLastError keeps the reason of the last library that failed.
bool CAPI_Mgr::fnSaveEditedLibs(int /*type*/) {
    bool bAll = true;
    m_strLastError.clear();
    for (CAPI_Lib* pLib : fnGetLibList(LIB_TYPE_DEVICE))
        if (pLib->fnIsEditMode() && pLib->fnSaveFile() != S_OK) {
            bAll = false;
            m_strLastError = pLib->fnGetLastError();
        }
    return bAll;
}

bool CAPI_Mgr::fnIsAnyLibModified() const {
    for (const CAPI_Lib* pLib : fnGetLibList(LIB_TYPE_DEVICE))
        if (pLib->fnIsEditMode() && pLib->fnIsModified())
            return true;
    return false;
}

// Each item of an edited library revalidates its line marks; references are renamed only when
// oldLib is not empty, so an empty oldLib only revalidates.
void fnRenameApiRefsInEditedLibs(const CGenericList<CAPI_Lib>& libs, const QString& oldLib,
                                 const QString& oldApi, const QString& newLib, const QString& newApi) {
    for (CAPI_Lib* pLib : libs) {
        if (!pLib->fnIsEditMode())
            continue;
        for (CAPI_Folder* pFolder : pLib->fnGetFolders())
            for (CPOU_BASE* pItem : pFolder->fnGetItems()) {
                pItem->fnRevalidateLineMarks();
                if (!oldLib.isEmpty())
                    pItem->fnRenameApiRefs(oldLib, oldApi, newLib, newApi);
            }
    }
}

// Library names are kept in upper case, so upper-casing the query makes the match ignore letter
// case.
CAPI_Lib* CAPI_Mgr::fnFindLib(const QString& name, int type) const {
    if (!_fnIsType(type))
        return nullptr;
    const QString upper = name.toUpper();
    for (CAPI_Lib* pLib : fnGetLibList(type))
        if (pLib->fnGetName() == upper)
            return pLib;
    return nullptr;
}

// Only the device list is searched whatever the type; a null or unlisted library gives R_NOT_FOUND
// and is not deleted.
int CAPI_Mgr::fnRemoveLib(CAPI_Lib* pLib, int /*type*/) {
    CGenericList<CAPI_Lib>& list = fnGetLibList(LIB_TYPE_DEVICE);
    auto pos = pLib ? list.fnFind(pLib) : nullptr;
    if (!pos)
        return R_NOT_FOUND;
    list.fnRemoveAt(pos);
    delete pLib;
    return R_DONE;
}

CPOU_BASE* CAPI_Mgr::fnFindBasicApi(const QString& api) const {
    for (CAPI_Lib* pLib : fnGetLibList(LIB_TYPE_DEVICE))
        if (pLib->fnIsBasic())
            if (CPOU_BASE* pItem = pLib->fnFindItem(api))
                return pItem;
    return nullptr;
}

// Types are tried in order; the first library of that name holding the item wins.
CPOU_BASE* CAPI_Mgr::fnFindApi(const QString& lib, const QString& api) const {
    for (int type = 0; type < LIB_TYPE_COUNT; ++type)
        if (CAPI_Lib* pLib = fnFindLib(lib, type))
            if (CPOU_BASE* pItem = pLib->fnFindItem(api))
                return pItem;
    return nullptr;
}

bool CAPI_Mgr::fnFindItemOwner(const CPOU_BASE* pItem, CAPI_Lib*& pLib, CAPI_Folder*& pFolder) const {
    for (const auto* pList : m_lists)
        for (CAPI_Lib* p : *pList)
            if (p->fnFindItemFolder(pItem, pLib, pFolder))
                return true;
    return false;
}

// The new name must be free in every type, the library's own name included: renaming "abc" to
// "ABC" finds "ABC" itself and gives R_NAME_TAKEN. A file that cannot be moved is also reported as
// R_NAME_REFUSED, with the library's reason.
int CAPI_Mgr::fnRenameLib(int type, const QString& oldName, const QString& newName) {
    if (!_fnIsType(type))
        return R_NOT_FOUND;
    const QString upper = newName.toUpper();
    if (!fnCheckApiLibName(upper, &m_strLastError))
        return R_NAME_REFUSED;
    for (int t = 0; t < LIB_TYPE_COUNT; ++t)
        if (fnFindLib(upper, t))
            return R_NAME_TAKEN;
    CAPI_Lib* pLib = fnFindLib(oldName, type);
    if (!pLib)
        return R_NOT_FOUND;
    if (!pLib->fnRenameFile(upper)) {
        m_strLastError = pLib->fnGetLastError();
        return R_NAME_REFUSED;
    }
    return R_DONE;
}

// Both parts are compared in upper case, by a walk through the list.
const CAPI_Mgr::tagUsedAPI* CAPI_Mgr::fnFindUsedApi(const QString& lib, const QString& api) const {
    const QString l = lib.toUpper();
    const QString a = api.toUpper();
    for (const tagUsedAPI* p : m_usedApis)
        if (p->strLib == l && p->strApi == a)
            return p;
    return nullptr;
}

// A pair already recorded is returned as it is, so each pair is stored once.
const CAPI_Mgr::tagUsedAPI* CAPI_Mgr::fnAddUsedApi(const QString& lib, const QString& api) {
    if (const tagUsedAPI* p = fnFindUsedApi(lib, api))
        return p;
    auto* p = new tagUsedAPI{lib.toUpper(), api.toUpper()};
    m_usedApis.fnAddTail(p);
    return p;
}

// 0 only when the header reads and names the expected container type and the API library kind;
// every other outcome is R_NOT_LIBRARY_FILE.
int fnCheckApiLibFileHeader(const QString& path) {
    int type = 0, kind = 0;
    const int r = CheckHeader(path, type, kind, true);
    return (r == CR_OK && type == kContainerType && kind == FK_API_LIBRARY) ? 0
                                                                            : CAPI_Mgr::R_NOT_LIBRARY_FILE;
}
