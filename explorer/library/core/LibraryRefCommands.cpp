/*
 * Commands that repair a project's references to API libraries. They work with three of the
 * manager's library lists: the disk list, the marked list and the missing list. Each repair
 * renames the library name inside ladder and text POUs through the task manager and may move a
 * library object between lists, merge it into a disk library, or write its file.
 * fnRunApiRefCommand maps a menu id to one of these operations, builds the context from the
 * manager instance, the open project's current device and a rename dialog, and refills the tree
 * model after libraries have moved.
 */
#include "explorer/library/core/LibraryRefCommands.h"
#include "foundation/UiText.h"

#include "explorer/library/core/ApiLibCommands.h"
#include "explorer/library/core/ApiTreeModel.h"
#include "foundation/OpenProject.h"
#include "foundation/Storage.h"
#include "foundation/ToolbarStatus.h"
#include "foundation/UiServices.h"
#include "pou/ApiLib.h"
#include "pou/ApiMgr.h"
#include "pou/PouBase.h"
#include "pou/PouList.h"
#include "project/DeviceBase.h"
#include "project/Project.h"
#include "taskmgr/TaskMgr.h"

namespace {
// Indices passed to fnGetLibList and fnFindLib; the disk list uses the device library type.
constexpr int kListDisk = CAPI_Mgr::LIB_TYPE_DEVICE;
constexpr int kListMarked = 3;
constexpr int kListMissing = 4;
const QString kMisc = QStringLiteral("MISC");

void fnShow(const QString& text) {
    fnGetUiServices()->fnMessageBox(text);
}

// The library's file goes into the model's library folder; a failure is on the output list.
void fnWriteLibrary(CAPI_Lib* pLib) {
    // On failure the error is shown in a message box and the caller goes on; the library stays in
    // whatever list it was already put in.
    if (pLib->fnSaveFile() != S_OK)
        fnShow(pLib->fnGetLastError());
}

// Moves the missing library's "MISC" folder (with its APIs) into the disk library, which is
// written; the missing library is left without it.
void fnMergeMiscInto(CAPI_Lib* pMissing, CAPI_Lib* pDisk) {
    CAPI_Folder* misc = pMissing->fnFindFolder(kMisc);
    if (!misc)
        return;
    // The folder object itself moves. It leaves the missing library before joining the disk one,
    // so it is listed in only one library. Other folders of the missing library are not moved.
    pMissing->fnGetFolders().fnRemove(misc);
    misc->fnSetLib(pDisk);
    pDisk->fnGetFolders().fnAddTail(misc);
    for (CPOU_BASE* p : misc->fnGetItems())
        p->fnSetPassword(pDisk->fnGetPassword());
    fnWriteLibrary(pDisk);
}

// Takes a library of the missing list into the disk list, merging it into a disk library of
// the same name. The library object is deleted when it was merged.
void fnTakeMissing(CAPI_Mgr& mgr, CAPI_Lib* pLib, const QString& diskName) {
    // The library leaves the missing list first. When it is merged, it is deleted, so a caller
    // must not use pLib after this call unless no disk library had that name.
    mgr.fnGetLibList(kListMissing).fnRemove(pLib);
    if (CAPI_Lib* pDisk = mgr.fnFindLib(diskName, kListDisk)) {
        fnMergeMiscInto(pLib, pDisk);
        delete pLib;
        return;
    }
    mgr.fnGetLibList(kListDisk).fnAddTail(pLib);
}
} // namespace

// Both renames run for every command, so ladder and text POUs always end up pointing at the same
// name.
void fnRewriteLibraryRefs(CTaskMgrBase& taskMgr, const QString& from, const QString& to) {
    taskMgr.fnRenameInLadderPous(from, to);
    taskMgr.fnReplaceApiInTextPous(from, QString(), to, QString());
}

bool fnImportMarkedLibrary(const stLibRefContext& ctx, CAPI_Lib* pLib) {
    if (!ctx.pMgr || !ctx.pTaskMgr || !pLib || !ctx.askName)
        return false;
    CAPI_Mgr& mgr = *ctx.pMgr;
    const QString oldName = pLib->fnGetName();
    // A marked name such as "MYLIB*" offers "MYLIB". If the user types "mylib2", the list entry is
    // renamed to "MYLIB2" and references change from "MYLIB*" to "MYLIB2".
    QString name = oldName.endsWith(QLatin1Char('*')) ? oldName.chopped(1) : oldName;
    // Asks again after every refusal; only a cancelled dialog ends the loop with false.
    while (ctx.askName(name)) {
        const QString newName = name.toUpper();
        const int r = mgr.fnRenameLib(kListMarked, oldName, newName);
        if (r == CAPI_Mgr::R_NAME_TAKEN) {
            fnShow(fnUiString(196, "Name already used"));
            continue;
        }
        if (r == CAPI_Mgr::R_NAME_REFUSED) {
            fnShow(mgr.fnGetLastError());
            continue;
        }
        // Any other result asks again without a message.
        if (r != CAPI_Mgr::R_DONE)
            continue;
        // References are rewritten only after the rename succeeded, so a cancelled import leaves
        // the project untouched.
        fnRewriteLibraryRefs(*ctx.pTaskMgr, oldName, newName);
        mgr.fnGetLibList(kListMarked).fnRemove(pLib);
        mgr.fnGetLibList(kListDisk).fnAddTail(pLib);
        fnWriteLibrary(pLib);
        return true;
    }
    return false;
}

bool fnPointBackToDiskLibrary(const stLibRefContext& ctx, CAPI_Lib* pLib) {
    if (!ctx.pTaskMgr || !pLib)
        return false;
    const QString name = pLib->fnGetName();
    // "NAME*" references become "NAME"; a name without the mark is rewritten to itself. The
    // library object stays in the marked list.
    fnRewriteLibraryRefs(*ctx.pTaskMgr, name, name.endsWith(QLatin1Char('*')) ? name.chopped(1) : name);
    ctx.pTaskMgr->fnInvalidatePouViews();
    return true;
}

bool fnImportMissingLibrary(const stLibRefContext& ctx, CAPI_Lib* pLib) {
    if (!ctx.pMgr || !ctx.pTaskMgr || !pLib || !ctx.askName)
        return false;
    CAPI_Mgr& mgr = *ctx.pMgr;
    const QString oldName = pLib->fnGetName();
    QString name = oldName;
    while (ctx.askName(name)) {
        const QString newName = name.toUpper();
        int r = mgr.fnRenameLib(kListMissing, oldName, newName);
        if (r == CAPI_Mgr::R_NAME_REFUSED) {
            fnShow(mgr.fnGetLastError());
            continue;
        }
        // The name of a disk library takes the missing APIs into that library. The name of any
        // other library would leave the references pointing at it: refused.
        if (r == CAPI_Mgr::R_NAME_TAKEN && !mgr.fnFindLib(newName, kListDisk)) {
            fnShow(fnUiString(196, "Name already used"));
            continue;
        }
        if (r != CAPI_Mgr::R_DONE && r != CAPI_Mgr::R_NAME_TAKEN)
            continue;
        fnRewriteLibraryRefs(*ctx.pTaskMgr, oldName, newName);
        fnTakeMissing(mgr, pLib, newName);
        return true;
    }
    return false;
}

bool fnImportAllMissingLibraries(const stLibRefContext& ctx) {
    if (!ctx.pMgr)
        return false;
    CAPI_Mgr& mgr = *ctx.pMgr;
    std::vector<CAPI_Lib*> libs;
    // A copy, because fnTakeMissing changes the missing list while this loop runs.
    for (CAPI_Lib* p : mgr.fnGetLibList(kListMissing))
        libs.push_back(p);
    bool bAny = false;
    for (CAPI_Lib* p : libs) {
        // A name from a project file becomes a file name: only a plain one.
        QString why;
        // A library whose name is refused stays in the missing list and the loop goes on with the
        // next one.
        if (!fnCheckApiLibName(p->fnGetName(), &why)) {
            fnShow(why);
            continue;
        }
        const QString name = p->fnGetName();
        // Decided before the move, because a merged library is deleted and cannot be written
        // afterwards. The name is not changed, so no references are rewritten.
        const bool bMerge = mgr.fnFindLib(name, kListDisk) != nullptr;
        fnTakeMissing(mgr, p, name);
        if (!bMerge)
            fnWriteLibrary(p);
        bAny = true;
    }
    return bAny;
}

bool fnPointAtLibrary(const stLibRefContext& ctx, CAPI_Lib* pLib, int nIndex) {
    if (!ctx.pMgr || !ctx.pTaskMgr || !pLib || nIndex < 0)
        return false;
    // nIndex counts into the disk list; an index with no library there gives false. pLib itself is
    // not moved.
    const CAPI_Lib* pTarget = ctx.pMgr->fnGetLibList(kListDisk).fnGetAt(nIndex);
    if (!pTarget)
        return false;
    fnRewriteLibraryRefs(*ctx.pTaskMgr, pLib->fnGetName(), pTarget->fnGetName());
    ctx.pTaskMgr->fnInvalidatePouViews();
    return true;
}

CPOU_BASE* fnCopyApiIntoProject(const stLibRefContext& ctx, CPOU_BASE* pApi) {
    // Refused while monitoring.
    if (!ctx.pTaskMgr || !pApi || CToolbarStatus::stFnGetInstance()->fnIsMonitoring())
        return nullptr;
    CDeviceBase* pDevice = ctx.pTaskMgr->fnGetDevice();
    if (!pDevice)
        return nullptr;
    // The API is copied through its stored form, in memory: nothing goes through a temporary file.
    CStoragePtr root = CStorage::fnCreateRoot();
    // The root exists only in memory; the API is saved into it and loaded back as a new POU of the
    // current device.
    if (pApi->fnSave(root.get()) != S_OK)
        return nullptr;
    // Every failure return below frees the new POU through the unique_ptr; ownership passes to the
    // program list only at release.
    std::unique_ptr<CPOU_BASE> pPou(CPOU_BASE::CPOU_BASE_ForLoad(pDevice, pDevice));
    if (pPou->fnLoad(root.get(), static_cast<IPouDevice*>(pDevice)) != S_OK)
        return nullptr;
    CPouList* pList = ctx.pTaskMgr->fnGetPouList(CPOU_BASE::KIND_PROGRAM, 0, nullptr);
    if (!pList)
        return nullptr;
    pPou->fnSetKind(CPOU_BASE::KIND_PROGRAM);
    // The name comes from the task manager's copy naming for this POU, and it is set before the
    // POU joins the list.
    pPou->fnSetName(ctx.pTaskMgr->fnCopyPou(pPou->fnGetName(), pPou.get()));
    CAPI_Lib* pLib = nullptr;
    CAPI_Folder* pFolder = nullptr;
    if (ctx.pMgr && ctx.pMgr->fnFindItemOwner(pApi, pLib, pFolder) && pLib)
        pPou->fnSetPassword(pLib->fnGetPassword());
    CPOU_BASE* p = pPou.release();
    pList->fnAddTail(p);
    fnMarkOpenProjectChanged();
    if (IProjectUi* ui = fnGetProjectUi())
        ui->fnRebuildProjectTree();
    return p;
}

bool fnRunApiRefCommand(int id, CApiTreeModel& model, stApiNode* pNode, IApiLibUi& ui) {
    using C = CApiLibCommands;
    if (!pNode)
        pNode = model.fnSelected();
    if (!pNode)
        return false;
    // The task manager is null without an open project or device. The operations that need it then
    // return false, and the command still counts as handled.
    stLibRefContext ctx;
    ctx.pMgr = CAPI_Mgr::stFnGetInstance();
    auto* pProject = dynamic_cast<CProject*>(fnGetOpenProject());
    CDeviceBase* pDevice = pProject ? pProject->fnGetCurDevice() : nullptr;
    ctx.pTaskMgr = pDevice ? dynamic_cast<CTaskMgrBase*>(pDevice->fnGetTaskMgr()) : nullptr;
    // The validator accepts any text by returning an empty string and records what was typed. The
    // name changes only when the dialog returns true.
    ctx.askName = [&ui](QString& name) {
        QString typed;
        const bool bOk = ui.fnNameDialog(IApiLibUi::DLG_RENAME, name, QString(), false,
                                         [&typed](const QString& text, const QString&) {
                                             typed = text;
                                             return QString();
                                         });
        if (bOk)
            name = typed;
        return bOk;
    };
    CAPI_Lib* pLib = pNode->item.pLib;
    bool bRefill = false;
    // Ids in this range choose the disk library by offset from ID_REPLACE_LIB_FIRST; no refill
    // follows, because no library moved.
    if (id >= C::ID_REPLACE_LIB_FIRST && id <= C::ID_REPLACE_LIB_LAST) {
        fnPointAtLibrary(ctx, pLib, id - C::ID_REPLACE_LIB_FIRST);
        return true;
    }
    switch (id) {
    case C::ID_IMPORT_CONFLICT:
        bRefill = fnImportMarkedLibrary(ctx, pLib);
        break;
    case C::ID_REMOVE_MARKS:
        fnPointBackToDiskLibrary(ctx, pLib);
        break;
    case C::ID_IMPORT_NEW_LIB:
        bRefill = fnImportMissingLibrary(ctx, pLib);
        break;
    case C::ID_IMPORT_NEW_GROUP:
        bRefill = fnImportAllMissingLibraries(ctx);
        break;
    case C::ID_IMPORT_PROJECT:
        fnCopyApiIntoProject(ctx, pNode->item.pApi);
        break;
    default:
        return false;
    }
    if (bRefill) {
        // The nodes of the libraries that moved go with the refill.
        model.fnSelect(nullptr);
        // Runs only when a library moved between lists. The libraries group is rebuilt and shown
        // expanded, then the check groups are refreshed to match.
        model.fnFillLibGroup(model.fnLibrariesNode(), 0);
        if (stApiNode* pLibs = model.fnLibrariesNode())
            pLibs->bExpanded = true;
        model.fnRefreshCheckGroups();
    }
    return true;
}
