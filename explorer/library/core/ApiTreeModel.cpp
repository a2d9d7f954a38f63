/*
 * Builds and keeps the API library pane's tree of stApiNode records. fnBuildTree clears the root
 * and appends four group nodes (object classes, libraries, conflicts, missing), labels them, then
 * rescans. The library groups are filled from the disk library manager's lists 0, 3 and 4 through
 * fnFillLibGroup, fnAddLibNode, fnFillLibFolders and fnFillFolderApis. Each of these first drops
 * the node's old children with fnDeleteChildren, which also clears the selection when it lay below
 * them. Nodes own their children through unique_ptr, while libraries, folders and APIs are only
 * pointed to.
 */
#include "explorer/library/core/ApiTreeModel.h"
#include "foundation/UiText.h"

#include "foundation/UiServices.h"
#include "pou/ApiLib.h"
#include "pou/ApiMgr.h"
#include "pou/ClassMgr.h"
#include "pou/PouBase.h"

namespace {} // namespace

CApiTreeModel::CApiTreeModel() = default;
CApiTreeModel::~CApiTreeModel() = default;

// --- labels and icons ------------------------------------------------------------------------------

QString CApiTreeModel::stFnLibLabel(const QString& name, const QString& comment) {
    // A library label with a comment uses one space, e.g. "Motion" and "V2" give "Motion (*V2*)";
    // API and function labels use two.
    return comment.isEmpty() ? name : QStringLiteral("%1 (*%2*)").arg(name, comment);
}

QString CApiTreeModel::stFnApiLabel(const QString& name, const QString& description, bool bShowDates,
                                    const QString& date) {
    QString label = name;
    // E.g. name "Move", description "copy", dates on, date "D" gives "Move  (*copy*) D"; empty
    // parts add nothing.
    if (!description.isEmpty())
        label += QStringLiteral("  (*") + description + QStringLiteral("*)");
    if (bShowDates)
        label += QLatin1Char(' ') + date;
    return label;
}

QString CApiTreeModel::stFnFunLabel(const QString& name, const QString& comment) {
    return comment.isEmpty() ? name : QStringLiteral("%1  (*%2*)").arg(name, comment);
}

QString CApiTreeModel::stFnAttrLabel(const QString& name, const QString& dataType, const QString& comment) {
    return comment.isEmpty() ? QStringLiteral("%1 [%2]").arg(name, dataType)
                             : QStringLiteral("%1 [%2]  (*%3*)").arg(name, dataType, comment);
}

int CApiTreeModel::stFnApiIcon(bool bEditMode, bool bLaunch, bool bStructuredText) {
    // Structured text with launch is tested first, so both flags together pick 34 or 33; the
    // edit-mode value is always the second of each pair, e.g. ST without launch in use mode gives
    // 32.
    if (bStructuredText && bLaunch)
        return bEditMode ? 34 : 33;
    if (bStructuredText)
        return bEditMode ? 35 : 32;
    if (bLaunch)
        return bEditMode ? 31 : 30;
    return bEditMode ? 21 : 7;
}

QString CApiTreeModel::stFnLibLabel(const CAPI_Lib* pLib) {
    return stFnLibLabel(pLib->fnGetName(), pLib->fnGetVersionText());
}

QString CApiTreeModel::stFnApiLabel(const CAPI_Lib* pLib, const CPOU_BASE* pApi) {
    // A null library means no dates are shown.
    return stFnApiLabel(pApi->fnGetName(), pApi->fnGetDescription(), pLib && pLib->fnIsShowDates(),
                        pApi->fnGetTimeStamp());
}

int CApiTreeModel::stFnApiIcon(const CAPI_Lib*, const CPOU_BASE* pApi, bool bEditMode) {
    // Any non-zero fnGetAttrE counts as launch; the library argument is not read.
    return stFnApiIcon(bEditMode, pApi->fnGetAttrE() != 0, pApi->fnGetSubLang() == CPOU_BASE::LANG_ST);
}

// --- building --------------------------------------------------------------------------------------

stApiNode* CApiTreeModel::_fnAppend(stApiNode* pParent, const CAPI_Item& item, const QString& label, int icon,
                                    bool bBold) {
    auto node = std::make_unique<stApiNode>();
    node->item = item;
    node->label = label;
    node->icon = icon;
    node->bBold = bBold;
    node->pParent = pParent;
    // The vector holds unique_ptrs, so the returned pointer stays valid when later siblings are
    // appended, until the children are cleared.
    pParent->children.push_back(std::move(node));
    return pParent->children.back().get();
}

void CApiTreeModel::fnBuildTree(const CDevInfo* pInfo) {
    // Cleared before the children go, since clearing destroys every node and would leave the
    // selection dangling.
    m_pSelected = nullptr;
    m_root.children.clear();
    // A null identity builds the tree for a default CDevInfo.
    m_devInfo = pInfo ? *pInfo : CDevInfo();
    // The order of these appends fixes the order of the groups: objects, libraries, conflicts,
    // missing.
    m_pObjectRoot = _fnAppend(&m_root, {CAPI_Item::OBJECT_ROOT}, QString(), apiimg::kObjectRoot);
    _fnFillObjectClasses();
    m_pLibRoot = _fnAppend(&m_root, {CAPI_Item::ROOT}, QString(), apiimg::kLibRoot);
    m_pConflictRoot = _fnAppend(&m_root, {CAPI_Item::CONFLICT_ROOT}, QString(), apiimg::kConflictRoot);
    m_pNewRoot = _fnAppend(&m_root, {CAPI_Item::NEW_ROOT}, QString(), apiimg::kNewRoot);
    // fnLabelGroups checks only the object root before using the other three group pointers, so it
    // must run after all four are appended.
    fnLabelGroups();
    fnRescanLibs(false);
    m_pObjectRoot->bExpanded = true;
    fnNotifyChanged();
}

void CApiTreeModel::fnLabelGroups() {
    if (!m_pObjectRoot)
        return;
    m_pObjectRoot->label = fnUiString(198, "系統物件");
    // The libraries node names the folder the libraries come from.
    const QString folder = fnGetApiLibFolder(m_devInfo.fnGetModelName(), CAPI_Mgr::LIB_TYPE_DEVICE);
    m_pLibRoot->label = QStringLiteral("%1(*%2*)").arg(fnUiString(104, "應用函式庫"), folder);
    m_pConflictRoot->label = fnUiString(126, "指令同名內容相異 ");
    m_pNewRoot->label = fnUiString(127, "函式庫不存在或函式庫不存在此API");
}

void CApiTreeModel::_fnFillObjectClasses() {
    for (CClass* pClass : CClassMgr::stFnGetInstance()->fnGetClasses()) {
        CAPI_Item item{CAPI_Item::OBJECT_CLASS};
        item.pClass = pClass;
        stApiNode* pNode = _fnAppend(m_pObjectRoot, item, pClass->NAME, apiimg::kClass);
        for (CClassFun* pFun : pClass->funs) {
            CAPI_Item f{CAPI_Item::OBJECT_FUN};
            f.pClass = pClass;
            f.pFun = pFun;
            _fnAppend(pNode, f, stFnFunLabel(pFun->NAME, pFun->CMT), apiimg::kFun);
        }
        // Attributes that take an initial value come first.
        for (const bool bInit : {true, false})
            for (CClassAttr* pAttr : pClass->attrs) {
                // Two passes over the same list put attributes with the 2 bit of ATTR first (with
                // the init icon); each attribute appears once.
                if (((pAttr->ATTR & 2) != 0) != bInit)
                    continue;
                CAPI_Item a{CAPI_Item::OBJECT_ATTR};
                a.pClass = pClass;
                a.pAttr = pAttr;
                _fnAppend(pNode, a, stFnAttrLabel(pAttr->NAME, pAttr->DATA_TYPE, pAttr->CMT),
                          bInit ? apiimg::kAttrInit : apiimg::kAttr);
            }
    }
}

bool CApiTreeModel::fnRescanLibs(bool bAskSave, const std::function<int(const QString&)>& fnAskSave) {
    // The manager reads the folders of the current device's identity, which the tree shows.
    CAPI_Mgr* pMgr = CAPI_Mgr::stFnGetInstance();
    if (bAskSave) {
        bool bEdited = false;
        for (const CAPI_Lib* pLib : pMgr->fnGetLibList(CAPI_Mgr::LIB_TYPE_DEVICE))
            bEdited = bEdited || pLib->fnIsEditMode();
        if (bEdited) {
            // Without a callback the answer is 1 (No), so the rescan goes ahead without saving.
            const int answer = fnAskSave ? fnAskSave(fnUiString(61315, "Save All API Library?")) : 1;
            // Cancel returns before the selection or the libraries are touched.
            if (answer == 2)
                return false;
            if (answer == 0 && !pMgr->fnSaveEditedLibs(CAPI_Mgr::LIB_TYPE_DEVICE)) {
                // A library that could not be written keeps its changes in memory: the rescan
                // would throw them away.
                fnGetUiServices()->fnMessageBox(fnUiString(61299, "Save failed!") + QLatin1Char('\n') +
                                                pMgr->fnGetLastError());
                return false;
            }
        }
    }
    // The refills below destroy the old library nodes, which the selection may point to.
    m_pSelected = nullptr;
    pMgr->fnRescanLibs();
    // Before fnBuildTree the group nodes are null: the manager still rescans, but no nodes are
    // filled.
    if (m_pLibRoot) {
        fnFillLibGroup(m_pLibRoot, 0);
        fnFillLibGroup(m_pConflictRoot, 3);
        fnFillLibGroup(m_pNewRoot, 4);
        m_pLibRoot->bExpanded = true;
    }
    fnNotifyChanged();
    return true;
}

void CApiTreeModel::fnDeleteChildren(stApiNode* pNode) {
    if (!pNode)
        return;
    // Only a selection below the node is cleared; the node itself survives.
    if (m_pSelected && m_pSelected != pNode && _fnContains(pNode, m_pSelected))
        m_pSelected = nullptr;
    pNode->children.clear();
}

bool CApiTreeModel::_fnContains(const stApiNode* pNode, const stApiNode* pWanted) const {
    for (const auto& c : pNode->children)
        if (c.get() == pWanted || _fnContains(c.get(), pWanted))
            return true;
    return false;
}

void CApiTreeModel::fnFillLibGroup(stApiNode* pGroup, int group) {
    if (!pGroup)
        return;
    fnDeleteChildren(pGroup);
    for (CAPI_Lib* pLib : CAPI_Mgr::stFnGetInstance()->fnGetLibList(group))
        fnAddLibNode(pGroup, pLib, group);
}

stApiNode* CApiTreeModel::fnAddLibNode(stApiNode* pParent, CAPI_Lib* pLib, int group) {
    // An out-of-range group or a null library adds nothing and yields null.
    if (group < 0 || group > 4 || !pLib)
        return nullptr;
    // The kind is derived from the group, e.g. group 3 gives SYSTEM_LIB (2) + 12 = 14,
    // CONFLICT_LIB.
    CAPI_Item item{CAPI_Item::SYSTEM_LIB + 4 * group};
    item.pLib = pLib;
    stApiNode* pNode = _fnAppend(pParent, item, stFnLibLabel(pLib),
                                 pLib->fnIsEditMode() ? apiimg::kLibEdit : apiimg::kLibUse);
    fnFillLibFolders(pNode, pLib, group);
    return pNode;
}

stApiNode* CApiTreeModel::fnFillLibFolders(stApiNode* pLibNode, CAPI_Lib* pLib, int group) {
    fnDeleteChildren(pLibNode);
    stApiNode* pLast = nullptr;
    for (CAPI_Folder* pFolder : pLib->fnGetFolders()) {
        CAPI_Item item{CAPI_Item::SYSTEM_FOLDER + 4 * group};
        item.pLib = pLib;
        item.pFolder = pFolder;
        pLast = _fnAppend(pLibNode, item, pFolder->fnGetName(), apiimg::kFolder);
        fnFillFolderApis(pLast, pLib, pFolder, group);
        // The folder's stored expanded state is restored; only group 0 also gets the open-folder
        // icon here.
        if (pFolder->fnIsExpanded()) {
            pLast->bExpanded = true;
            if (group == 0)
                pLast->icon = apiimg::kFolderOpen;
        }
    }
    // The last folder node appended, or null for a library without folders.
    return pLast;
}

stApiNode* CApiTreeModel::fnFillFolderApis(stApiNode* pFolderNode, CAPI_Lib* pLib, CAPI_Folder* pFolder,
                                           int group) {
    fnDeleteChildren(pFolderNode);
    stApiNode* pLast = nullptr;
    for (CPOU_BASE* pApi : pFolder->fnGetItems()) {
        CAPI_Item item{CAPI_Item::SYSTEM_API + 4 * group};
        item.pLib = pLib;
        item.pFolder = pFolder;
        item.pApi = pApi;
        pLast = _fnAppend(pFolderNode, item, stFnApiLabel(pLib, pApi),
                          stFnApiIcon(pLib, pApi, pLib->fnIsEditMode()), false);
    }
    return pLast;
}

void CApiTreeModel::fnSetApiImages(stApiNode* pLibNode, bool bEditMode) {
    if (!pLibNode)
        return;
    // Walks two levels only, treating the library node's children as folders and theirs as APIs;
    // nodes without an API are skipped.
    for (const auto& folder : pLibNode->children)
        for (const auto& api : folder->children)
            if (api->item.pApi)
                api->icon = stFnApiIcon(api->item.pLib, api->item.pApi, bEditMode);
}

void CApiTreeModel::fnRefreshCheckGroups() {
    if (!m_pConflictRoot)
        return;
    // List 0 is left as it is; only the two check groups are read again.
    fnFillLibGroup(m_pConflictRoot, 3);
    fnFillLibGroup(m_pNewRoot, 4);
    m_pConflictRoot->bExpanded = true;
    m_pNewRoot->bExpanded = true;
    fnNotifyChanged();
}

void CApiTreeModel::fnOnExpanded(stApiNode* pNode, bool bExpanded) {
    if (!pNode)
        return;
    pNode->bExpanded = bExpanded;
    const int kind = pNode->item.kind;
    // Only folders of groups 0 to 2 write the state back to the folder; conflict and missing
    // folders keep it in the node alone.
    if ((kind == CAPI_Item::SYSTEM_FOLDER || kind == CAPI_Item::VENDOR_FOLDER ||
         kind == CAPI_Item::USER_FOLDER) &&
        pNode->item.pFolder) {
        pNode->item.pFolder->fnSetExpanded(bExpanded);
        pNode->icon = bExpanded ? apiimg::kFolderOpen : apiimg::kFolder;
    }
}

// --- reading ----------------------------------------------------------------------------------------

stApiNode* CApiTreeModel::fnFindNode(const std::function<bool(const stApiNode&)>& match) const {
    // Depth-first, with a parent tested before its children, so the first match in tree order
    // wins.
    std::function<stApiNode*(const stApiNode&)> walk = [&](const stApiNode& n) -> stApiNode* {
        for (const auto& c : n.children) {
            if (match(*c))
                return c.get();
            if (stApiNode* p = walk(*c))
                return p;
        }
        return nullptr;
    };
    return walk(m_root);
}

stApiNode* CApiTreeModel::fnFindLibNode(const CAPI_Lib* pLib) const {
    return fnFindNode(
        [&](const stApiNode& n) { return CAPI_Item::stFnIsLib(n.item.kind) && n.item.pLib == pLib; });
}

stApiNode* CApiTreeModel::fnFindFolderNode(const CAPI_Folder* pFolder) const {
    return fnFindNode([&](const stApiNode& n) {
        return CAPI_Item::stFnIsFolder(n.item.kind) && n.item.pFolder == pFolder;
    });
}

stApiNode* CApiTreeModel::fnFindApiNode(const CPOU_BASE* pApi) const {
    return fnFindNode(
        [&](const stApiNode& n) { return CAPI_Item::stFnIsApi(n.item.kind) && n.item.pApi == pApi; });
}

CAPI_Folder* CApiTreeModel::stFnFolderOf(const stApiNode* pNode) {
    // Null for library, group and object nodes, as well as for a null node.
    if (!pNode || !(CAPI_Item::stFnIsFolder(pNode->item.kind) || CAPI_Item::stFnIsApi(pNode->item.kind)))
        return nullptr;
    return pNode->item.pFolder;
}
