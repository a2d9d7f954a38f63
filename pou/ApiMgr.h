#pragma once

#include "foundation/GenericList.h"
#include "pou/ApiLib.h"

#include <QString>

#include <array>

class CPOU_BASE;
class IPouDevice;

// The API libraries the system knows, and the APIs the program being built calls. Two
// process-wide instances: the disk manager (the libraries of the current model's folders, the
// user's new ones and those a project brings along; every look-up of the editors, compilers and
// the build goes here) and the project manager (the APIs exactly as they were saved with the
// open project; the ladder API map rebuilds its boxes' parameters from it).
//
// Library names are kept in upper case and every look-up upper-cases the wanted name, so library
// and API references are without regard to letter case.
class CAPI_Mgr {
public:
    static constexpr int LIB_TYPE_COUNT = 6;
    static constexpr int LIB_TYPE_DEVICE = 0;
    static constexpr int LIB_TYPE_BASIC = 5;
    // A folder name longer than this is refused by the scan.
    static constexpr int MAX_FOLDER_LENGTH = 129;

    // Result codes of the operations.
    enum E_RESULT {
        R_DONE = 0,
        R_EXISTED = 1,
        R_NO_MEMORY = 2,
        R_NAME_TAKEN = 3,
        R_NOT_FOUND = 4,
        R_NOT_LIBRARY = 6,
        R_NOT_LIBRARY_FILE = 7,
        // A library name that is no plain name (fnCheckApiLibName); fnGetLastError says why.
        R_NAME_REFUSED = 8,
    };

    struct tagUsedAPI {
        QString strLib;
        QString strApi;
    };

    CAPI_Mgr();
    ~CAPI_Mgr();
    CAPI_Mgr(const CAPI_Mgr&) = delete;
    CAPI_Mgr& operator=(const CAPI_Mgr&) = delete;

    static CAPI_Mgr* stFnGetInstance();
    static CAPI_Mgr* stFnGetProjectInstance();

    // The current device's identity (not owned) and the device new items belong to.
    void fnSetDevInfo(const CDevInfo* pInfo, IPouDevice* pDevice = nullptr);
    const CDevInfo* fnGetDevInfo() const { return m_pDevInfo; }
    // Sets the identity of both instances (a device becomes current).
    static void stFnSetCurrentDevice(const CDevInfo* pInfo, IPouDevice* pDevice = nullptr);
    // A device going away: no instance keeps pointing at it (none is created for that).
    static void stFnForgetDevice(const CDevInfo* pInfo);

    QString fnGetLibFolder(int type) const;
    // Adds and loads every library file of the type's folder; the device libraries of the "LOCAL"
    // setting come from the user's folder first, then from those shipped with the program.
    void scanLibByType(int type);
    // One file of the scan; a file that is no loadable library (its name breaks the library
    // name rule, or it does not read) is dropped with a line on the output list.
    // fromFolder: the folder the file lies in (empty: the type's folder).
    int fnAddLibFile(const QString& fileName, int type, const QString& fromFolder = QString());
    int fnGetOrAddScannedLib(const CDevInfo& identity, const QString& fileName, CAPI_Lib*& pOut, int type,
                             const QString& folder = QString());
    // Deletes the libraries of lists 5 and 0, then scans type 5, then type 0.
    void fnRescanLibs();
    int fnGetOrAddLib(const QString& name, CAPI_Lib*& pOut, int type);
    // Takes the item over into folder "MISC" of the library of that name in the type's list (made
    // when missing), as the APIs a project was saved with are held. R_DONE when taken; the item
    // stays the caller's on R_EXISTED (the library has an item of that name) and R_NAME_REFUSED.
    int fnAddApiItem(const QString& library, CPOU_BASE* pItem, int type = LIB_TYPE_DEVICE);
    // Saves every library of list 0 in edit mode; false when a save failed.
    bool fnSaveEditedLibs(int type);
    // Whether a library of list 0 in edit mode holds changes not yet written.
    bool fnIsAnyLibModified() const;
    CAPI_Lib* fnFindLib(const QString& name, int type) const;
    int fnRemoveLib(CAPI_Lib* pLib, int type);
    CPOU_BASE* fnFindBasicApi(const QString& api) const;
    CPOU_BASE* fnFindApi(const QString& lib, const QString& api) const;
    bool fnFindItemOwner(const CPOU_BASE* pItem, CAPI_Lib*& pLib, CAPI_Folder*& pFolder) const;
    int fnRenameLib(int type, const QString& oldName, const QString& newName);

    const tagUsedAPI* fnFindUsedApi(const QString& lib, const QString& api) const;
    const tagUsedAPI* fnAddUsedApi(const QString& lib, const QString& api);
    const CGenericList<tagUsedAPI>& fnGetUsedApis() const { return m_usedApis; }
    // Empties the used-API list (the start of a build).
    void fnClearUsedApis() { m_usedApis.fnDeleteAll(); }

    CGenericList<CAPI_Lib>& fnGetLibList(int type) { return *m_lists.at(static_cast<size_t>(type)); }
    const CGenericList<CAPI_Lib>& fnGetLibList(int type) const {
        return *m_lists.at(static_cast<size_t>(type));
    }
    // Why the last operation that refused a name or a save failed.
    const QString& fnGetLastError() const { return m_strLastError; }

private:
    void fnReportSkippedLibFile(const QString& folder, const QString& fileName, const QString& why) const;
    // Reads the libraries of one folder (made when asked and missing).
    void _fnScanFolder(const QString& folder, int type, bool bCreate);
    static bool _fnIsType(int type) { return type >= 0 && type < LIB_TYPE_COUNT; }

    std::array<CGenericList<CAPI_Lib>*, LIB_TYPE_COUNT> m_lists{};
    CGenericList<tagUsedAPI> m_usedApis{true};
    const CDevInfo* m_pDevInfo = nullptr;
    IPouDevice* m_pDevice = nullptr;
    QString m_strLastError;
};

// After a rename of a library or an API: the items of every library of the list in edit mode have
// their line marks checked, and, when the old library name is given, their references renamed.
void fnRenameApiRefsInEditedLibs(const CGenericList<CAPI_Lib>& libs, const QString& oldLib,
                                 const QString& oldApi, const QString& newLib, const QString& newApi);

// 0 when the file's container trailer checks and names an API library; else 7.
int fnCheckApiLibFileHeader(const QString& path);
