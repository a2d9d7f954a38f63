// The copy of the library APIs a device's program uses, kept in the device's "TaskMgr" storage so
// that the project still builds where the libraries on disk differ.

#include "taskmgr/TaskMgr.h"

#include "ladder/Ladder.h"
#include "project/DeviceBase.h"
#include "project/Project.h"
#include "foundation/CoreContext.h"
#include "foundation/OpenProject.h"
#include "foundation/Storage.h"
#include "pou/ApiLib.h"
#include "pou/ApiMgr.h"
#include "pou/PouBase.h"
#include "model/VariableTable.h"

#include <memory>

namespace {
const QString kApiProp = QStringLiteral("API_Prop");
const QString kApiCounter = QStringLiteral("API_Counter");
const QString kMisc = QStringLiteral("MISC");
const QString kGeneral = QStringLiteral("General");

// Indices of the project's two merge flags.
constexpr int kFlagApiCopies = 0;
constexpr int kFlagApisAdded = 1;

constexpr int kLibTypeMarked = 3;
constexpr int kLibTypeProjectOnly = 4;

QString fnApiStorageName(int n) {
    return QStringLiteral("API%1").arg(n, 3, 10, QLatin1Char('0'));
}

void fnSetProjectFlag(int i) {
    if (auto* pProject = dynamic_cast<CProject*>(fnGetOpenProject()))
        pProject->fnSetLibConflictFlag(i, 1);
}

bool fnSameVars(const CVariableTableBase* a, const CVariableTableBase* b) {
    if (!a || !b)
        return a == b;
    if (a->fnGetCount() != b->fnGetCount())
        return false;
    auto ia = a->fnGetList().begin();
    auto ib = b->fnGetList().begin();
    for (; ia != a->fnGetList().end(); ++ia, ++ib) {
        const CVariableTableBase::Var_UserDB* x = *ia;
        const CVariableTableBase::Var_UserDB* y = *ib;
        if (x->fnGetName() != y->fnGetName() || x->nClass != y->nClass || x->strType != y->strType ||
            x->strInitValue != y->strInitValue || x->bApiBool != y->bApiBool ||
            x->strPtrType != y->strPtrType || x->nArea != y->nArea || x->bAutoAddr != y->bAutoAddr)
            return false;
        // An automatic address is the last build's choice, not the API's content: the library's
        // own item holds the address a build gave it, the project's copy may not.
        if (!x->bAutoAddr && x->strAddress != y->strAddress)
            return false;
    }
    return true;
}

// Language, flags, text and variables.
bool fnIsSameApiContent(const CPOU_BASE* a, const CPOU_BASE* b) {
    return a->fnGetLang() == b->fnGetLang() && a->fnGetSubLang() == b->fnGetSubLang() &&
           a->fnGetAttrD() == b->fnGetAttrD() && a->fnGetAttrE() == b->fnGetAttrE() &&
           a->fnGetMsmLines() == b->fnGetMsmLines() && a->fnGetStLines() == b->fnGetStLines() &&
           fnSameVars(a->fnGetVarTable(), b->fnGetVarTable());
}

// Reads the snapshot's item count and checks it against the stored name stream.
HRESULT fnOpenSnapshot(CStorage* pStorage, CStreamPtr& prop, std::int32_t& count) {
    CStreamPtr counter;
    RETURN_IF_FAILED(fnOpenStream(pStorage, kApiProp, prop));
    RETURN_IF_FAILED(fnOpenStream(pStorage, kApiCounter, counter));
    RETURN_IF_FAILED(fnReadInt(counter.get(), count));
    // Two length words at least per stored API.
    if (count < 0 || count > CTaskMgrBase::kMaxApis || qint64(count) * 8 > prop->fnGetSize())
        return STG_E_INVALIDHEADER;
    return S_OK;
}

// Reads stored API i: the item and its library and API names.
HRESULT fnReadSnapshotItem(CStorage* pStorage, CStream* pProp, int i, CDeviceBase* pDevice,
                           std::unique_ptr<CPOU_BASE>& pItem, QString& lib, QString& api) {
    CStoragePtr sub;
    RETURN_IF_FAILED(fnOpenStorage(pStorage, fnApiStorageName(i), sub));
    pItem.reset(CPOU_BASE::CPOU_BASE_ForLoad(pDevice, pDevice));
    RETURN_IF_FAILED(pItem->fnLoad(sub.get(), static_cast<IPouDevice*>(pDevice)));
    lib.clear();
    api.clear();
    RETURN_IF_FAILED(fnReadString(pProp, lib));
    return fnReadString(pProp, api);
}

CAPI_Folder* fnGetOrAddFolder(CAPI_Lib* pLib, const QString& name) {
    CAPI_Folder* pFolder = nullptr;
    pLib->fnGetOrAddFolder(name, pFolder);
    return pFolder;
}

// The library of that name in the type's list takes the API into its folder "MISC" and the API's
// password. S_FALSE, the item staying the caller's, when the library has an API of that name.
HRESULT fnAddToMiscFolder(CAPI_Mgr* pMgr, const QString& lib, std::unique_ptr<CPOU_BASE>& pItem, int type) {
    const int r = pMgr->fnAddApiItem(lib, pItem.get(), type);
    if (r == CAPI_Mgr::R_EXISTED)
        return S_FALSE;
    if (r != CAPI_Mgr::R_DONE)
        return STG_E_INVALIDNAME;
    CPOU_BASE* pTaken = pItem.release();
    pMgr->fnFindLib(lib, type)->fnSetPassword(pTaken->fnGetPassword());
    return S_OK;
}

} // namespace

CLibNameItem* CLibNameList::fnFindByName(const QString& name) const {
    const QString upper = name.toUpper();
    for (CLibNameItem* p : *this)
        if (p->strLibName == upper)
            return p;
    return nullptr;
}

CLibNameItem* CLibNameList::fnAddUnique(const QString& name, const QString& markedName) {
    if (fnFindByName(name))
        return nullptr;
    auto* p = new CLibNameItem{name.toUpper(), markedName.toUpper()};
    fnAddTail(p);
    return p;
}

CAPI_Folder* CTaskMgrBase::fnGetLibGeneralFolder(const QString& name, bool bWithPassword,
                                                 const QString& password) {
    CAPI_Mgr* pMgr = CAPI_Mgr::stFnGetInstance();
    CAPI_Lib* pLib = pMgr->fnFindLib(name, kLibTypeMarked);
    if (!pLib) {
        // A marked library lives only in memory: its "*" keeps it apart from every library file.
        pLib = new CAPI_Lib(pMgr->fnGetDevInfo() ? *pMgr->fnGetDevInfo() : CDevInfo(),
                            pMgr->fnGetLibFolder(kLibTypeMarked), name.toUpper());
        pMgr->fnGetLibList(kLibTypeMarked).fnAddTail(pLib);
        if (bWithPassword)
            pLib->fnSetPassword(password);
    }
    return fnGetOrAddFolder(pLib, kGeneral);
}

void CTaskMgrBase::fnCollectMarkedLibraryApis() {
    CAPI_Mgr* pMgr = CAPI_Mgr::stFnGetInstance();
    for (CAPI_Lib* pLib : pMgr->fnGetLibList(CAPI_Mgr::LIB_TYPE_DEVICE))
        for (CAPI_Folder* pFolder : pLib->fnGetFolders())
            for (CPOU_BASE* pItem : pFolder->fnGetItems())
                if (pItem->fnGetIncludeMark())
                    pMgr->fnAddUsedApi(pLib->fnGetName(), pItem->fnGetName());
}

void CTaskMgrBase::_fnForEachUsedApiPou(const std::function<void(CPOU_BASE*, bool)>& fn) {
    for (CPOU_BASE* p : m_programList)
        if (p->fnGetAttrA())
            fn(p, false);
    for (CPouList* pList : {&m_initList, &m_macroList})
        for (CPOU_BASE* p : *pList)
            fn(p, true);
}

void CTaskMgrBase::fnRefreshUsedApis() {
    CAPI_Mgr::stFnGetInstance()->fnClearUsedApis();
    fnCollectMarkedLibraryApis();
    auto textual = [](CPOU_BASE* p) {
        int frame = 0;
        p->fnCollectUsedApis(frame, false);
    };
    _fnForEachUsedApiPou([&](CPOU_BASE* p, bool bOwnMacros) {
        if (p->fnIsLadder()) {
            if (CLadder* pLadder = p->fnGetLadder())
                pLadder->fnCollectUsedApis();
            CPouList macros(false);
            if (bOwnMacros) {
                if (CPouList* pOwn = p->fnGetLadMacroList())
                    for (CPOU_BASE* m : *pOwn)
                        macros.fnAddTail(m);
            } else {
                p->fnGetUsedMacros(macros);
            }
            for (CPOU_BASE* m : macros)
                if (CLadder* pLadder = m->fnGetLadder())
                    pLadder->fnCollectUsedApis();
            return;
        }
        textual(p);
        if (CPouList* pErr = p->fnGetErrCatchList())
            for (CPOU_BASE* e : *pErr)
                textual(e);
    });
}

void CTaskMgrBase::fnRenameInLadderPous(const QString& oldLibrary, const QString& newLibrary) {
    CAPI_Mgr::stFnGetInstance()->fnClearUsedApis();
    for (CPouList* pList : {&m_programList, &m_initList, &m_macroList})
        for (CPOU_BASE* p : *pList)
            if (CLadder* pLadder = p->fnGetLadder())
                pLadder->fnReplaceApiLibName(oldLibrary, newLibrary);
}

void CTaskMgrBase::fnReplaceApiInLadderPous(const QString& oldLibrary, const QString& oldApi,
                                            const QString& newLibrary, const QString& newApi) {
    CAPI_Mgr::stFnGetInstance()->fnClearUsedApis();
    for (CPouList* pList : {&m_programList, &m_initList, &m_macroList})
        for (CPOU_BASE* p : *pList)
            if (CLadder* pLadder = p->fnGetLadder())
                pLadder->fnRenameApiRef(oldLibrary, oldApi, newLibrary, newApi);
}

HRESULT CTaskMgrBase::fnSaveApiSnapshot(CStorage* pStorage) {
    if (!pStorage)
        return E_FAIL;
    CStreamPtr prop, counter;
    RETURN_IF_FAILED(fnCreateStream(pStorage, kApiProp, prop));
    RETURN_IF_FAILED(fnCreateStream(pStorage, kApiCounter, counter));
    fnRefreshUsedApis();
    CAPI_Mgr* pMgr = CAPI_Mgr::stFnGetInstance();
    int n = 0;
    for (const CAPI_Mgr::tagUsedAPI* pUsed : pMgr->fnGetUsedApis()) {
        CPOU_BASE* pItem = pMgr->fnFindApi(pUsed->strLib, pUsed->strApi);
        if (!pItem || pItem->fnGetLang() != CPOU_BASE::LANG_MSM)
            continue;
        RETURN_IF_FAILED(fnWriteString(prop.get(), QString(pUsed->strLib).remove(QLatin1Char('*'))));
        RETURN_IF_FAILED(fnWriteString(prop.get(), pUsed->strApi));
        CStoragePtr sub;
        RETURN_IF_FAILED(fnCreateStorage(pStorage, fnApiStorageName(n++), sub));
        RETURN_IF_FAILED(pItem->fnSave(sub.get()));
    }
    return fnWriteInt(counter.get(), n);
}

HRESULT CTaskMgrBase::fnLoadApiSnapshotToProject(CStorage* pStorage) {
    if (!pStorage)
        return E_FAIL;
    CStreamPtr prop;
    std::int32_t count = 0;
    RETURN_IF_FAILED(fnOpenSnapshot(pStorage, prop, count));
    CAPI_Mgr* pMgr = CAPI_Mgr::stFnGetProjectInstance();
    for (int type = 0; type < CAPI_Mgr::LIB_TYPE_COUNT; ++type)
        pMgr->fnGetLibList(type).fnDeleteAll();
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<CPOU_BASE> pItem;
        QString lib, api;
        RETURN_IF_FAILED(fnReadSnapshotItem(pStorage, prop.get(), i, m_pDevice, pItem, lib, api));
        // The first copy of an API stays (S_FALSE drops a later one).
        RETURN_IF_FAILED(fnAddToMiscFolder(pMgr, lib, pItem, CAPI_Mgr::LIB_TYPE_DEVICE));
    }
    return S_OK;
}

HRESULT CTaskMgrBase::fnMergeApiSnapshotToLibraries(CStorage* pStorage) {
    if (!pStorage)
        return E_FAIL;
    CStreamPtr prop;
    std::int32_t count = 0;
    RETURN_IF_FAILED(fnOpenSnapshot(pStorage, prop, count));
    CAPI_Mgr* pMgr = CAPI_Mgr::stFnGetInstance();
    // The library pane's check-group nodes name the libraries of lists 3 and 4. The caller
    // refills them after a merge that went through; one that stops midway refills them here,
    // from what it got, since the old nodes name libraries that are gone.
    struct stRefreshUnlessDone {
        bool bDone = false;
        ~stRefreshUnlessDone() {
            if (const auto& refresh = fnGetCoreContext().apiCheckGroupsRefresh; !bDone && refresh)
                refresh();
        }
    } guard;
    pMgr->fnGetLibList(kLibTypeMarked).fnDeleteAll();
    pMgr->fnGetLibList(kLibTypeProjectOnly).fnDeleteAll();
    CLibNameList names;
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<CPOU_BASE> pItem;
        QString lib, api;
        RETURN_IF_FAILED(fnReadSnapshotItem(pStorage, prop.get(), i, m_pDevice, pItem, lib, api));
        CAPI_Lib* pDiskLib = pMgr->fnFindLib(lib, CAPI_Mgr::LIB_TYPE_DEVICE);
        CPOU_BASE* pDiskItem = pDiskLib ? pDiskLib->fnFindItem(api) : nullptr;
        if (pDiskItem && fnIsSameApiContent(pDiskItem, pItem.get()))
            continue;
        if (pDiskItem) {
            // The project's API differs from the disk's: it goes into the library's marked copy
            // and the ladder boxes that call it follow it there.
            const CLibNameItem* pName = names.fnFindByName(lib);
            if (!pName)
                pName = names.fnAddUnique(lib, fnMakeMarkedLibName(lib));
            CAPI_Folder* pFolder = fnGetLibGeneralFolder(pName->strMarkedName, true, pItem->fnGetPassword());
            if (!pFolder)
                return E_FAIL;
            const QString itemName = pItem->fnGetName();
            pFolder->fnGetItems().fnAddTail(pItem.release());
            fnSetProjectFlag(kFlagApiCopies);
            fnReplaceApiInLadderPous(pDiskLib->fnGetName(), itemName, pName->strMarkedName, itemName);
            continue;
        }
        const HRESULT hr = fnAddToMiscFolder(pMgr, lib, pItem, kLibTypeProjectOnly);
        RETURN_IF_FAILED(hr);
        if (hr == S_OK)
            fnSetProjectFlag(kFlagApisAdded);
    }
    guard.bDone = true;
    return S_OK;
}
