#pragma once

#include "model/DevInfo.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class CAPI_Folder;
class CAPI_Lib;
class CPOU_BASE;
class CClass;
struct CClassAttr;
struct CClassFun;

// The record behind every node of the API library pane. The kind is also the position of the
// node's context menu among the pane's popups; library group g (a list of the disk library
// manager, 0 to 4) uses 2 + 4g for its libraries, 3 + 4g for their folders, 4 + 4g for their APIs.
struct CAPI_Item {
    enum E_NODE_KIND {
        ROOT = 0,
        SYSTEM_ROOT,
        SYSTEM_LIB,
        SYSTEM_FOLDER,
        SYSTEM_API,
        VENDOR_ROOT,
        VENDOR_LIB,
        VENDOR_FOLDER,
        VENDOR_API,
        USER_ROOT,
        USER_LIB,
        USER_FOLDER,
        USER_API,
        CONFLICT_ROOT,
        CONFLICT_LIB,
        CONFLICT_FOLDER,
        CONFLICT_API,
        NEW_ROOT,
        NEW_LIB,
        NEW_FOLDER,
        NEW_API,
        OBJECT_ROOT,
        OBJECT_CLASS,
        OBJECT_ATTR,
        OBJECT_FUN,
    };
    int kind = ROOT;
    CAPI_Lib* pLib = nullptr;
    CAPI_Folder* pFolder = nullptr;
    CPOU_BASE* pApi = nullptr;
    CClass* pClass = nullptr;
    CClassAttr* pAttr = nullptr;
    CClassFun* pFun = nullptr;

    static bool stFnIsLib(int kind) {
        return kind >= SYSTEM_LIB && kind <= NEW_API && (kind - SYSTEM_LIB) % 4 == 0;
    }
    static bool stFnIsFolder(int kind) {
        return kind >= SYSTEM_FOLDER && kind <= NEW_API && (kind - SYSTEM_FOLDER) % 4 == 0;
    }
    static bool stFnIsApi(int kind) {
        return kind >= SYSTEM_API && kind <= NEW_API && (kind - SYSTEM_API) % 4 == 0;
    }
    // The library list of a library, folder or API node (0 to 4); -1 for other nodes.
    static int stFnGroupOf(int kind) {
        return kind >= SYSTEM_LIB && kind <= NEW_API ? (kind - SYSTEM_LIB) / 4 : -1;
    }
};

// Icons of the pane's image list (the pane draws its own pictures at these indices).
namespace apiimg {
constexpr int kFolder = 2;
constexpr int kFolderOpen = 10;
constexpr int kLibUse = 19;
constexpr int kLibEdit = 20;
constexpr int kClass = 22;
constexpr int kFun = 23;
constexpr int kAttrInit = 24;
constexpr int kAttr = 25;
constexpr int kConflictRoot = 26;
constexpr int kNewRoot = 27;
constexpr int kObjectRoot = 28;
constexpr int kLibRoot = 29;
} // namespace apiimg

// One node of the pane's tree.
struct stApiNode {
    CAPI_Item item;
    QString label;
    int icon = 0;
    bool bBold = true;
    bool bExpanded = false;
    stApiNode* pParent = nullptr;
    std::vector<std::unique_ptr<stApiNode>> children;

    stApiNode* fnLastChild() const { return children.empty() ? nullptr : children.back().get(); }
};

// The API library pane's tree without a window: the object classes of the model, the libraries
// of the disk library manager's list 0 and the two check groups (lists 3 and 4). It shows the
// managers' lists and never owns a library.
class CApiTreeModel {
public:
    CApiTreeModel();
    ~CApiTreeModel();

    // --- labels and icons ------------------------------------------------------------------------
    static QString stFnLibLabel(const QString& name, const QString& comment);
    static QString stFnApiLabel(const QString& name, const QString& description, bool bShowDates,
                                const QString& date);
    static QString stFnFunLabel(const QString& name, const QString& comment);
    static QString stFnAttrLabel(const QString& name, const QString& dataType, const QString& comment);
    static int stFnApiIcon(bool bEditMode, bool bLaunch, bool bStructuredText);
    static QString stFnLibLabel(const CAPI_Lib* pLib);
    static QString stFnApiLabel(const CAPI_Lib* pLib, const CPOU_BASE* pApi);
    static int stFnApiIcon(const CAPI_Lib* pLib, const CPOU_BASE* pApi, bool bEditMode);

    // --- building -------------------------------------------------------------------------------
    // Rebuilds the whole tree for the identity; the libraries are read again from its folder.
    // False when the rescan was cancelled (it is not, as nothing is asked).
    void fnBuildTree(const CDevInfo* pInfo);
    // Reads the libraries again and refills the three library groups; with askSave, libraries in
    // edit mode are offered to be saved first (fnAskSave answers 0 yes, 1 no, 2 cancel); false
    // when cancelled, with nothing rescanned.
    bool fnRescanLibs(bool bAskSave, const std::function<int(const QString&)>& fnAskSave = {});
    void fnFillLibGroup(stApiNode* pGroup, int group);
    stApiNode* fnAddLibNode(stApiNode* pParent, CAPI_Lib* pLib, int group);
    stApiNode* fnFillLibFolders(stApiNode* pLibNode, CAPI_Lib* pLib, int group);
    stApiNode* fnFillFolderApis(stApiNode* pFolderNode, CAPI_Lib* pLib, CAPI_Folder* pFolder, int group);
    void fnSetApiImages(stApiNode* pLibNode, bool bEditMode);
    void fnRefreshCheckGroups();
    void fnDeleteChildren(stApiNode* pNode);
    // A folder node opened or closed by the user.
    void fnOnExpanded(stApiNode* pNode, bool bExpanded);
    // The four group nodes' captions in the active language.
    void fnLabelGroups();

    // --- reading ---------------------------------------------------------------------------------
    stApiNode* fnRoot() { return &m_root; }
    const stApiNode* fnRoot() const { return &m_root; }
    stApiNode* fnLibrariesNode() const { return m_pLibRoot; }
    stApiNode* fnConflictNode() const { return m_pConflictRoot; }
    stApiNode* fnMissingNode() const { return m_pNewRoot; }
    stApiNode* fnObjectsNode() const { return m_pObjectRoot; }
    // A copy of the identity the tree was built for (a device may go while the pane stays).
    const CDevInfo* fnGetDevInfo() const { return &m_devInfo; }
    // The node of a model object (first one in tree order); null when none.
    stApiNode* fnFindNode(const std::function<bool(const stApiNode&)>& match) const;
    stApiNode* fnFindLibNode(const CAPI_Lib* pLib) const;
    stApiNode* fnFindFolderNode(const CAPI_Folder* pFolder) const;
    stApiNode* fnFindApiNode(const CPOU_BASE* pApi) const;
    // The selection, kept across refills while its node stays.
    stApiNode* fnSelected() const { return m_pSelected; }
    void fnSelect(stApiNode* pNode) { m_pSelected = pNode; }
    // The folder behind a folder or API node (null for other nodes).
    static CAPI_Folder* stFnFolderOf(const stApiNode* pNode);

    // Runs after the tree changed (the window refills its view).
    std::function<void()> m_fnChanged;
    void fnNotifyChanged() const {
        if (m_fnChanged)
            m_fnChanged();
    }

private:
    stApiNode* _fnAppend(stApiNode* pParent, const CAPI_Item& item, const QString& label, int icon,
                         bool bBold = true);
    void _fnFillObjectClasses();
    bool _fnContains(const stApiNode* pNode, const stApiNode* pWanted) const;

    stApiNode m_root;
    CDevInfo m_devInfo;
    stApiNode* m_pLibRoot = nullptr;
    stApiNode* m_pConflictRoot = nullptr;
    stApiNode* m_pNewRoot = nullptr;
    stApiNode* m_pObjectRoot = nullptr;
    stApiNode* m_pSelected = nullptr;
};
