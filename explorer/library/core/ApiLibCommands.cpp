/*
 * Runs the API library pane's commands against the library manager and the pane's tree model.
 * fnContextMenu picks a popup by node kind, then fills in captions, check marks, enabled states
 * and the list of replacement libraries. fnRun sends a chosen id to one handler and then tells the
 * model it changed. Handlers reach the user only through m_ui, whose name dialogs run a validator
 * on OK: most changes happen inside the validator, and the dialog stays open while it returns a
 * message. m_copied holds the API from Copy until Paste, and a library removal or a failed owner
 * check clears it.
 */
#include "explorer/library/core/ApiLibCommands.h"
#include "foundation/UiText.h"
#include "explorer/library/core/LibraryCopyOps.h"

#include "explorer/core/ExplorerDialogModels.h"
#include "foundation/OpenProject.h"
#include "foundation/Profile.h"
#include "foundation/SafeFile.h"
#include "foundation/Storage.h"
#include "foundation/ToolbarStatus.h"
#include "foundation/UiServices.h"
#include "foundation/UtilFunc.h"
#include "model/VariableTable.h"
#include "pou/ApiLib.h"
#include "pou/ApiMgr.h"
#include "pou/ClassMgr.h"
#include "pou/PouBase.h"
#include "project/DeviceBase.h"
#include "project/Project.h"
#include "taskmgr/TaskMgr.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

using stMenuItem = CApiLibCommands::stMenuItem;
using K = CAPI_Item;

namespace {

void fnMessage(const QString& text) {
    fnGetUiServices()->fnMessageBox(text);
}

QString fnNameUsed() {
    return fnUiString(196, "名稱重複");
}

QString fnNotEditMode() {
    return fnUiString(194, "並非編輯模式");
}

// Null when no project is open or the open one is not a CProject; callers treat that as having no
// device.
CDeviceBase* fnCurDevice() {
    auto* pProject = dynamic_cast<CProject*>(fnGetOpenProject());
    return pProject ? pProject->fnGetCurDevice() : nullptr;
}

stMenuItem fnItem(int id, const char* text) {
    stMenuItem m;
    m.id = id;
    m.text = fnUiString(id, text);
    return m;
}

// A submenu entry sets no id, so fnContextMenu's per-id states pass it by and only its children
// get adjusted.
stMenuItem fnSub(int id, const char* text, std::vector<stMenuItem> sub) {
    stMenuItem m;
    m.text = fnUiString(id, text);
    m.sub = std::move(sub);
    return m;
}

stMenuItem fnReplaceLibs() {
    // The place holder gives way to the libraries of list 0 when the menu opens.
    return fnSub(61001, "Replace library name in project",
                 {fnItem(CApiLibCommands::ID_LIB_NAMES_PLACE, "System libraries")});
}

// The popups by node kind, before the run-time adjustments.
std::vector<stMenuItem> fnPopup(int kind) {
    using C = CApiLibCommands;
    // ID_EDIT_MODE is listed with empty text; its caption is filled in at run time from the
    // library's mode.
    switch (kind) {
    case K::ROOT:
        return {
            fnItem(C::ID_NEW_LIB, "New library"),       fnItem(C::ID_SAVE_ALL, "Save all libraries"),
            fnItem(C::ID_REFRESH, "Refresh"),           fnItem(C::ID_LIB_PATH, "Set library path"),
            fnItem(C::ID_IMPORT_LIB, "Import library"), fnItem(C::ID_OPEN_LIB_FOLDER, "Open library folder")};
    case K::SYSTEM_ROOT:
    case K::VENDOR_ROOT:
    case K::USER_ROOT:
        return {fnItem(C::ID_NEW_LIB, "New library"), fnItem(C::ID_IMPORT_LIB, "Import library")};
    case K::SYSTEM_LIB:
        return {fnItem(C::ID_EDIT_MODE, ""),
                fnItem(C::ID_NEW_FOLDER, "New folder"),
                fnItem(C::ID_RENAME_LIB, "Rename"),
                fnItem(C::ID_DELETE_LIB, "Delete"),
                fnItem(C::ID_SAVE, "Save"),
                fnItem(C::ID_READABLE, "Readable in use mode"),
                fnItem(C::ID_SHOW_DATES, "Show modification dates"),
                fnItem(C::ID_HELP, "Help"),
                fnItem(C::ID_OPEN_HELP_FOLDER, "Open the folder of the API help pages (put API.htm there)"),
                fnItem(C::ID_EXPORT_LIB, "Export"),
                fnItem(C::ID_HELP_DOC, "Help document"),
                fnReplaceLibs()};
    case K::VENDOR_LIB:
    case K::USER_LIB:
        return {fnItem(C::ID_EDIT_MODE, ""), fnItem(C::ID_NEW_FOLDER, "New folder"),
                fnItem(C::ID_DELETE_LIB, "Delete"), fnItem(C::ID_SAVE, "Save"),
                fnItem(C::ID_READABLE, "Readable in user mode")};
    case K::SYSTEM_FOLDER:
        return {fnSub(61000, "New POU", {fnItem(C::ID_NEW_MSM, "MSM"), fnItem(C::ID_NEW_ST, "ST")}),
                fnItem(C::ID_RENAME_FOLDER, "Rename"), fnItem(C::ID_DELETE_FOLDER, "Delete"),
                fnItem(C::ID_PASTE, "Paste")};
    case K::VENDOR_FOLDER:
    case K::USER_FOLDER:
        return {fnSub(61000, "New POU", {fnItem(C::ID_NEW_MSM, "MSM")}),
                fnItem(C::ID_RENAME_FOLDER, "Rename"), fnItem(C::ID_DELETE_FOLDER, "Delete")};
    case K::SYSTEM_API:
        return {fnItem(C::ID_RENAME_API, "Rename"), fnItem(C::ID_DELETE_API, "Delete"),
                fnItem(C::ID_COPY, "Copy"),         fnItem(C::ID_LAUNCH, "Launch mode"),
                fnItem(C::ID_MACRO, "Macro mode"),  fnItem(C::ID_HELP, "Help")};
    case K::VENDOR_API:
        return {fnItem(C::ID_RENAME_API, "Rename"), fnItem(C::ID_DELETE_API, "Delete")};
    case K::USER_API:
        return {fnItem(C::ID_RENAME_API, "Rename"), fnItem(C::ID_DELETE_API, "Delete"),
                fnItem(C::ID_IMPORT_PROJECT, "Import into project")};
    case K::CONFLICT_LIB:
        return {fnItem(C::ID_EDIT_MODE, ""),
                fnItem(C::ID_REMOVE_MARKS,
                       "Remove every * in the project (the build then uses the system's library version)"),
                fnItem(C::ID_IMPORT_CONFLICT, "Import into system")};
    case K::CONFLICT_API:
    case K::NEW_API:
        return {fnItem(C::ID_COPY, "Copy")};
    case K::NEW_ROOT:
        return {fnItem(C::ID_IMPORT_NEW_GROUP, "Import into system")};
    case K::NEW_LIB:
        return {fnItem(C::ID_EDIT_MODE, ""), fnItem(C::ID_IMPORT_NEW_LIB, "Import into system"),
                fnReplaceLibs()};
    case K::OBJECT_CLASS:
    case K::OBJECT_ATTR:
    case K::OBJECT_FUN:
        return {fnItem(C::ID_HELP, "Help")};
    default:
        // The group nodes 13, 15, 19 and 21 have no menu.
        return {};
    }
}

bool fnIsOtherCommand(int id) {
    using C = CApiLibCommands;
    // These ids belong to the handler set in m_fnOtherCommand. fnRun passes them on, and
    // fnIsEnabled reports them enabled just when a handler is set.
    return (id >= C::ID_REPLACE_LIB_FIRST && id <= C::ID_REPLACE_LIB_LAST) || id == C::ID_REMOVE_MARKS ||
           id == C::ID_IMPORT_CONFLICT || id == C::ID_IMPORT_NEW_GROUP || id == C::ID_IMPORT_NEW_LIB ||
           id == C::ID_IMPORT_PROJECT;
}

// A file-system name that stays a name: no separator, no "." or "..".
bool fnIsPlainFileName(const QString& name) {
    // For example, "A.LIB" passes, while "", ".", "..", "x/y", "x\y" and names holding a NUL fail.
    // Appended to a folder path, a passing name therefore names an entry directly inside that
    // folder.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

} // namespace

// --- menus and states ---------------------------------------------------------------------------------

std::vector<stMenuItem> CApiLibCommands::fnContextMenu(const stApiNode* pNode) const {
    // A null node gives an empty menu.
    if (!pNode)
        return {};
    std::vector<stMenuItem> items = fnPopup(pNode->item.kind);
    // Edit mode is read from the node's library; a node without a library counts as use mode.
    const bool bEdit = pNode->item.pLib && pNode->item.pLib->fnIsEditMode();
    std::function<void(std::vector<stMenuItem>&)> adjust = [&](std::vector<stMenuItem>& list) {
        for (stMenuItem& m : list) {
            if (m.id == ID_EDIT_MODE)
                m.text = bEdit ? fnUiString(131, "切換成使用模式") : fnUiString(129, "切換成編輯模式");
            // A submenu whose only child is the place holder is refilled on each call from the
            // device library list. The first library gets ID_REPLACE_LIB_FIRST, each next one the
            // following id, and libraries past ID_REPLACE_LIB_LAST are left out.
            if (m.sub.size() == 1 && m.sub[0].id == ID_LIB_NAMES_PLACE) {
                std::vector<stMenuItem> libs;
                int id = ID_REPLACE_LIB_FIRST;
                for (const CAPI_Lib* pLib :
                     CAPI_Mgr::stFnGetInstance()->fnGetLibList(CAPI_Mgr::LIB_TYPE_DEVICE)) {
                    if (id > ID_REPLACE_LIB_LAST)
                        break;
                    stMenuItem lib;
                    lib.id = id++;
                    lib.text = pLib->fnGetName();
                    libs.push_back(lib);
                }
                // Without libraries the place holder stays, without a handler.
                m.bDisabled = libs.empty();
                if (!libs.empty())
                    m.sub = std::move(libs);
            }
            // Only entries with an id get enabled, checkable and checked states. The recursion
            // then adjusts the submenu, so nested entries such as the MSM item under New POU are
            // handled too.
            if (m.id) {
                m.bDisabled = !fnIsEnabled(m.id, pNode);
                m.bCheckable =
                    m.id == ID_MACRO || m.id == ID_LAUNCH || m.id == ID_READABLE || m.id == ID_SHOW_DATES;
                m.bChecked = fnIsChecked(m.id, pNode);
            }
            adjust(m.sub);
        }
    };
    adjust(items);
    return items;
}

bool CApiLibCommands::fnIsEnabled(int id, const stApiNode* pNode) const {
    // The place holder is never runnable; all the remaining ids apart from the other commands need
    // a node.
    if (id == ID_LIB_NAMES_PLACE)
        return false;
    if (fnIsOtherCommand(id))
        return static_cast<bool>(m_fnOtherCommand);
    if (!pNode)
        return false;
    const int kind = pNode->item.kind;
    const bool bEdit = pNode->item.pLib && pNode->item.pLib->fnIsEditMode();
    switch (id) {
    case ID_NEW_FOLDER:
    case ID_DELETE_FOLDER:
    case ID_NEW_MSM:
    case ID_RENAME_FOLDER:
    case ID_SAVE:
    case ID_RENAME_API:
    case ID_DELETE_API:
    case ID_NEW_ST: {
        // For the node kinds listed by number, these commands follow edit mode. For any other kind
        // they show as enabled, and the handler itself rejects a node that does not fit.
        static const int kKinds[] = {2, 6, 10, 3, 4, 7, 8, 11, 12, 16, 20};
        for (int k : kKinds)
            if (k == kind)
                return bEdit;
        return true;
    }
    // Copy and the three API and library flags always need edit mode.
    case ID_COPY:
    case ID_MACRO:
    case ID_LAUNCH:
    case ID_READABLE:
        return bEdit;
    case ID_PASTE:
        // fnIsCopiedApiValid may forget the copy, which is why this const check casts the const
        // away.
        return bEdit && const_cast<CApiLibCommands*>(this)->fnIsCopiedApiValid();
    default:
        return true;
    }
}

bool CApiLibCommands::fnIsChecked(int id, const stApiNode* pNode) const {
    if (!pNode)
        return false;
    switch (id) {
    // Attribute D drives the Macro check and attribute E the Launch check. A node lacking the API
    // or the library shows unchecked.
    case ID_MACRO:
        return pNode->item.pApi && pNode->item.pApi->fnGetAttrD() != 0;
    case ID_LAUNCH:
        return pNode->item.pApi && pNode->item.pApi->fnGetAttrE() != 0;
    case ID_READABLE:
        return pNode->item.pLib && pNode->item.pLib->fnIsReadableInUserMode();
    case ID_SHOW_DATES:
        return pNode->item.pLib && pNode->item.pLib->fnIsShowDates();
    default:
        return false;
    }
}

bool CApiLibCommands::fnRun(int id, stApiNode* pNode) {
    pNode = _fnNode(pNode);
    // Other-command ids go straight to their handler. Apart from the three deletes, a command that
    // fnIsEnabled refuses then returns true as handled. The deletes skip that check because
    // fnDelete asks for confirmation, checks edit mode for APIs and asks for the password itself.
    if (fnIsOtherCommand(id))
        return m_fnOtherCommand ? m_fnOtherCommand(id, pNode) : false;
    // A command the menu shows disabled does nothing when it arrives some other way.
    if (id != ID_DELETE_LIB && id != ID_DELETE_FOLDER && id != ID_DELETE_API && !fnIsEnabled(id, pNode))
        return true;
    switch (id) {
    case ID_EDIT_MODE:
        fnSwitchEditMode(pNode);
        break;
    case ID_NEW_LIB:
        fnNewLib(pNode);
        break;
    case ID_NEW_FOLDER:
        fnNewFolder(pNode);
        break;
    case ID_NEW_MSM:
        fnNewApi(pNode, CPOU_BASE::LANG_MSM);
        break;
    case ID_NEW_ST:
        fnNewApi(pNode, CPOU_BASE::LANG_ST);
        break;
    case ID_RENAME_LIB:
        fnRenameLib(pNode);
        break;
    case ID_RENAME_FOLDER:
        fnRenameFolder(pNode);
        break;
    case ID_RENAME_API:
        fnRenameApi(pNode);
        break;
    case ID_DELETE_LIB:
    case ID_DELETE_FOLDER:
    case ID_DELETE_API:
        fnDelete(pNode);
        break;
    case ID_SAVE:
        fnSaveLib(pNode, true);
        break;
    case ID_SAVE_ALL:
        fnSaveAll();
        break;
    case ID_REFRESH:
        // The rescan asks its questions, with Cancel, through the pane.
        m_model.fnRescanLibs(true, [this](const QString& text) { return m_ui.fnAsk(text, true); });
        break;
    case ID_COPY:
        fnCopy(pNode);
        break;
    case ID_PASTE:
        fnPaste(pNode);
        break;
    case ID_READABLE:
        fnToggleReadable(pNode);
        break;
    case ID_SHOW_DATES:
        fnToggleShowDates(pNode);
        break;
    case ID_LAUNCH:
        fnToggleLaunch(pNode);
        break;
    case ID_MACRO:
        fnToggleMacro(pNode);
        break;
    case ID_HELP:
        fnHelp(pNode);
        break;
    case ID_LIB_PATH:
        fnSetLibPath(pNode);
        break;
    case ID_IMPORT_LIB:
        fnImportLib(pNode);
        break;
    case ID_OPEN_LIB_FOLDER:
        fnOpenLibFolder();
        break;
    case ID_OPEN_HELP_FOLDER:
        fnOpenHelpFolder(pNode);
        break;
    case ID_EXPORT_LIB:
        fnExportLib(pNode);
        break;
    case ID_HELP_DOC:
        fnHelpDoc(pNode);
        break;
    default:
        return false;
    }
    // Every handled id notifies the model once here, including one whose handler returned early.
    // Ids the switch does not know return false without notifying.
    m_model.fnNotifyChanged();
    return true;
}

// --- helpers ---------------------------------------------------------------------------------------

CTaskMgrBase* CApiLibCommands::_fnTaskMgr() const {
    CDeviceBase* pDevice = fnCurDevice();
    return pDevice ? dynamic_cast<CTaskMgrBase*>(pDevice->fnGetTaskMgr()) : nullptr;
}

// Moves and pastes are refused while a device is open and the toolbar reports monitoring.
bool CApiLibCommands::_fnLadderMonitorOn() const {
    return fnCurDevice() && CToolbarStatus::stFnGetInstance()->fnIsMonitoring();
}

// A null library, or one without a password, counts as unlocked. Otherwise the unlock dialog
// repeats until fnCheckPassword accepts the typed text, or the user cancels, which gives false.
bool CApiLibCommands::_fnUnlock(CAPI_Lib* pLib) {
    if (!pLib || !pLib->fnHasPassword())
        return true;
    return m_ui.fnNameDialog(IApiLibUi::DLG_UNLOCK, QString(), pLib->fnGetName(), false,
                             [pLib](const QString& typed, const QString&) {
                                 return pLib->fnCheckPassword(typed)
                                            ? QString()
                                            : fnUiString(61289, "Password is not match!");
                             });
}

// Rebuilds the folder children of a library node; a null node or one of another kind is ignored.
void CApiLibCommands::_fnRefillLib(stApiNode* pLibNode) {
    if (pLibNode && K::stFnIsLib(pLibNode->item.kind))
        m_model.fnFillLibFolders(pLibNode, pLibNode->item.pLib, K::stFnGroupOf(pLibNode->item.kind));
}

// Rebuilds the API children of a folder node with the folder's own library and group; a null node
// or one of another kind is ignored.
void CApiLibCommands::_fnRefillFolder(stApiNode* pFolderNode) {
    if (pFolderNode && K::stFnIsFolder(pFolderNode->item.kind))
        m_model.fnFillFolderApis(pFolderNode, pFolderNode->item.pLib, pFolderNode->item.pFolder,
                                 K::stFnGroupOf(pFolderNode->item.kind));
}

QString CApiLibCommands::_fnLibFolder() const {
    return CAPI_Mgr::stFnGetInstance()->fnGetLibFolder(CAPI_Mgr::LIB_TYPE_DEVICE);
}

// --- edit mode, new items --------------------------------------------------------------------------

void CApiLibCommands::fnSwitchEditMode(stApiNode* pNode) {
    if (!pNode || !K::stFnIsLib(pNode->item.kind) || !pNode->item.pLib)
        return;
    CAPI_Lib* pLib = pNode->item.pLib;
    // Leaving edit mode: Cancel keeps it, Yes saves first without the password dialog, and No
    // leaves without saving.
    if (pLib->fnIsEditMode()) {
        const int answer = m_ui.fnAsk(fnUiString(61300, "Save API Library?"), true);
        if (answer == IApiLibUi::ANSWER_CANCEL)
            return;
        // A library that could not be written stays open for editing with its changes.
        if (answer == IApiLibUi::ANSWER_YES && !fnSaveLib(pNode, false))
            return;
        pLib->fnSetEditMode(false);
        // The node icon and every API image under it follow the mode, and open POU views are
        // repainted at the end for both directions.
        pNode->icon = apiimg::kLibUse;
        m_model.fnSetApiImages(pNode, false);
    } else {
        // Entering edit mode asks for the password first; after that, both the library's and its
        // items' modified marks are reset.
        if (!_fnUnlock(pLib))
            return;
        pLib->fnSetEditMode(true);
        pLib->fnClearItemsModified();
        pLib->fnSetModified(false);
        pNode->icon = apiimg::kLibEdit;
        m_model.fnSetApiImages(pNode, true);
    }
    m_ui.fnRepaintPouViews();
}

void CApiLibCommands::fnNewLib(stApiNode* pNode) {
    // Only the root makes libraries. The library is created, its version set from the second field
    // and its file saved inside the validator, so a bad name or a failed save keeps the dialog
    // open with the reason.
    if (!pNode || pNode->item.kind != K::ROOT)
        return;
    CAPI_Mgr* pMgr = CAPI_Mgr::stFnGetInstance();
    const bool bOk =
        m_ui.fnNameDialog(IApiLibUi::DLG_LIB_NAME, QString(), QStringLiteral("V1.0.0.1"), true,
                          [pMgr](const QString& name, const QString& comment) {
                              if (name.isEmpty())
                                  return fnUiString(61301, "Library Name is empty");
                              CAPI_Lib* pLib = nullptr;
                              const int r = pMgr->fnGetOrAddLib(name, pLib, CAPI_Mgr::LIB_TYPE_DEVICE);
                              if (r == CAPI_Mgr::R_EXISTED)
                                  return fnNameUsed();
                              if (r == CAPI_Mgr::R_NAME_REFUSED)
                                  return pMgr->fnGetLastError();
                              // Any result other than done, existing or refused is reported as an
                              // allocation failure.
                              if (r != CAPI_Mgr::R_DONE)
                                  return fnUiString(61302, "Memory allocate faile");
                              pLib->fnSetVersionText(comment);
                              if (pLib->fnSaveFile() != S_OK) {
                                  // A library that has no file is not listed as if it had one.
                                  const QString why = pLib->fnGetLastError();
                                  pMgr->fnGetLibList(CAPI_Mgr::LIB_TYPE_DEVICE)
                                      .fnRemoveAt(pMgr->fnGetLibList(CAPI_Mgr::LIB_TYPE_DEVICE).fnFind(pLib));
                                  delete pLib;
                                  return fnUiString(61299, "Save failed!") + QLatin1Char('\n') + why;
                              }
                              return QString();
                          });
    // The libraries node's list is refilled (group argument 0) so the new library shows.
    if (bOk)
        m_model.fnFillLibGroup(m_model.fnLibrariesNode(), 0);
}

void CApiLibCommands::fnNewFolder(stApiNode* pNode) {
    if (!pNode || !K::stFnIsLib(pNode->item.kind) || !pNode->item.pLib)
        return;
    CAPI_Lib* pLib = pNode->item.pLib;
    const bool bOk = m_ui.fnNameDialog(IApiLibUi::DLG_FOLDER_NAME, QString(), QString(), false,
                                       [pLib](const QString& name, const QString&) {
                                           if (name.isEmpty())
                                               return fnUiString(61303, "Folder Name is empty");
                                           CAPI_Folder* pFolder = nullptr;
                                           // A result of 1 from fnGetOrAddFolder counts as a
                                           // clash. Any other result adds the folder and marks the
                                           // library modified.
                                           if (pLib->fnGetOrAddFolder(name, pFolder) == 1)
                                               return fnNameUsed();
                                           pLib->fnSetModified();
                                           return QString();
                                       });
    if (!bOk)
        return;
    // The folder list is refilled before the save, so the new folder shows even when the file
    // cannot be written. The library node is then opened, and the returned node is selected, or
    // the library node when none comes back.
    stApiNode* pNew = m_model.fnFillLibFolders(pNode, pLib, K::stFnGroupOf(pNode->item.kind));
    if (pLib->fnSaveFile() != S_OK)
        fnMessage(fnUiString(61299, "Save failed!") + QLatin1Char('\n') + pLib->fnGetLastError());
    pNode->bExpanded = true;
    m_model.fnSelect(pNew ? pNew : pNode);
}

CPOU_BASE* CApiLibCommands::fnNewApi(stApiNode* pNode, int subLang) {
    // Needs a folder node that has a folder. The library may be null, in which case only the
    // folder's own names are checked.
    if (!pNode || !K::stFnIsFolder(pNode->item.kind) || !pNode->item.pFolder)
        return nullptr;
    CAPI_Lib* pLib = pNode->item.pLib;
    CAPI_Folder* pFolder = pNode->item.pFolder;
    CPOU_BASE* pNew = nullptr;
    m_ui.fnNameDialog(IApiLibUi::DLG_API_NAME, QString(), QString(), true,
                      [&](const QString& name, const QString& description) {
                          if (name.isEmpty())
                              return fnUiString(62794, "API Name is empty");
                          // Names are checked in order: empty, identifier rules, any API in the
                          // whole library, then the folder's own add, whose result 1 is also a
                          // clash. fnAddItem sets pNew through the captured reference.
                          const int code = fnCheckIdentifier(name);
                          if (code != CUtilFunc::E_OK)
                              return fnGetReturnCodeText(code);
                          if (pLib && pLib->fnFindItem(name))
                              return fnNameUsed();
                          if (pFolder->fnAddItem(name, description, subLang, pNew) == 1)
                              return fnNameUsed();
                          if (pLib)
                              pLib->fnSetModified();
                          return QString();
                      });
    // Only a system folder is refilled, with the new API selected. For any folder kind, the new
    // API opens in its editor when the dialog made one.
    if (pNode->item.kind == K::SYSTEM_FOLDER) {
        stApiNode* pLast = m_model.fnFillFolderApis(pNode, pLib, pFolder, 0);
        pNode->bExpanded = true;
        m_model.fnSelect(pNew && pLast ? pLast : pNode);
    }
    if (pNew)
        pNew->fnOpen(false);
    return pNew;
}

// --- rename ----------------------------------------------------------------------------------------

void CApiLibCommands::fnRenameLib(stApiNode* pNode) {
    // Only system libraries are renamed, and only in edit mode; otherwise the not-edit-mode
    // message shows.
    if (!pNode || pNode->item.kind != K::SYSTEM_LIB || !pNode->item.pLib)
        return;
    CAPI_Lib* pLib = pNode->item.pLib;
    if (!pLib->fnIsEditMode()) {
        fnMessage(fnNotEditMode());
        return;
    }
    CAPI_Mgr* pMgr = CAPI_Mgr::stFnGetInstance();
    const QString oldName = pLib->fnGetName();
    bool bRenamed = false;
    m_ui.fnNameDialog(
        IApiLibUi::DLG_RENAME, oldName, pLib->fnGetVersionText(), true,
        [&](const QString& typed, const QString& comment) {
            // The version text is stored and the library marked modified even when the name stays
            // the same.
            const QString check = explorerdlg::fnCheckRename(typed, true);
            if (!check.isEmpty())
                return check;
            pLib->fnSetVersionText(comment);
            pLib->fnSetModified();
            const QString newName = typed.toUpper();
            if (newName == oldName)
                return QString();
            // The images folder travels with the library: a folder of the new name
            // that is there already stops the rename before anything moves.
            const QString folder = pLib->fnGetFolderPath();
            const QString oldImg = folder + QLatin1Char('/') + pLib->fnGetFileName() + QStringLiteral("_IMG");
            const QString newImg = folder + QLatin1Char('/') + newName + QStringLiteral("_IMG");
            if (QFileInfo::exists(oldImg) && QFileInfo::exists(newImg))
                return fnNameUsed();
            const int r = pMgr->fnRenameLib(CAPI_Mgr::LIB_TYPE_DEVICE, oldName, newName);
            if (r == CAPI_Mgr::R_NAME_TAKEN)
                return fnNameUsed();
            if (r == CAPI_Mgr::R_NAME_REFUSED)
                return pMgr->fnGetLastError();
            if (r != CAPI_Mgr::R_DONE)
                return fnUiString(61304, "Rename failed!");
            bRenamed = true;
            // A failed move of the images folder is reported, but the rename stands and the dialog
            // closes.
            if (QFileInfo::exists(oldImg) && !QDir().rename(oldImg, newImg))
                fnMessage(fnUiString(62766, "The images folder %1 could not be renamed to %2.")
                              .arg(QDir::toNativeSeparators(oldImg), QDir::toNativeSeparators(newImg)));
            return QString();
        });
    // The label is refreshed from the library after any dialog outcome.
    pNode->label = CApiTreeModel::stFnLibLabel(pLib);
    // The program follows the library only when it has the new name.
    if (bRenamed)
        if (CTaskMgrBase* pTaskMgr = _fnTaskMgr()) {
            // Ladder POUs get the library renamed, and text POUs have the library name replaced
            // with empty API parts. The POU views are then invalidated.
            pTaskMgr->fnRenameInLadderPous(oldName, pLib->fnGetName());
            pTaskMgr->fnReplaceApiInTextPous(oldName, QString(), pLib->fnGetName(), QString());
            pTaskMgr->fnInvalidatePouViews();
        }
}

void CApiLibCommands::fnRenameFolder(stApiNode* pNode) {
    if (!pNode || !K::stFnIsFolder(pNode->item.kind) || !pNode->item.pFolder || !pNode->item.pLib)
        return;
    CAPI_Lib* pLib = pNode->item.pLib;
    CAPI_Folder* pFolder = pNode->item.pFolder;
    const QString oldName = pFolder->fnGetName();
    m_ui.fnNameDialog(IApiLibUi::DLG_RENAME, oldName, QString(), false,
                      [&](const QString& typed, const QString&) {
                          const QString check = explorerdlg::fnCheckRename(typed, false);
                          if (!check.isEmpty())
                              return check;
                          if (typed.isEmpty())
                              return fnUiString(61303, "Folder Name is empty");
                          if (typed == oldName)
                              return QString();
                          // Folder names keep their case. A result of 3 is the name clash, and any
                          // other non-zero result a failure.
                          const int r = pLib->fnRenameFolder(oldName, typed);
                          if (r == 3)
                              return fnNameUsed();
                          if (r != 0)
                              return fnUiString(61304, "Rename failed!");
                          pLib->fnSetModified();
                          return QString();
                      });
    // The label mirrors the folder's name after the dialog, renamed or not.
    pNode->label = pFolder->fnGetName();
}

void CApiLibCommands::fnRenameApi(stApiNode* pNode) {
    if (!pNode || !K::stFnIsApi(pNode->item.kind) || !pNode->item.pApi || !pNode->item.pFolder)
        return;
    CAPI_Lib* pLib = pNode->item.pLib;
    CPOU_BASE* pApi = pNode->item.pApi;
    const QString oldName = pApi->fnGetName();
    bool bRenamed = false;
    m_ui.fnNameDialog(IApiLibUi::DLG_RENAME, oldName, pApi->fnGetDescription(), true,
                      [&](const QString& typed, const QString& description) {
                          const QString check = explorerdlg::fnCheckRename(typed, true);
                          if (!check.isEmpty())
                              return check;
                          // An API of that name in another folder of the library is a clash too.
                          CPOU_BASE* pOther = pLib ? pLib->fnFindItem(typed) : nullptr;
                          if (pOther && pOther != pApi)
                              return fnNameUsed();
                          // The folder's rename also stores the description typed in the second
                          // field.
                          const int r = pNode->item.pFolder->fnRenameItem(oldName, typed, description);
                          if (r == 3)
                              return fnNameUsed();
                          if (r != 0)
                              return fnUiString(61304, "Rename failed!");
                          if (pLib)
                              pLib->fnSetModified();
                          // Renamed means the API's name really changed; an edit of the
                          // description alone leaves the program alone.
                          bRenamed = pApi->fnGetName() != oldName;
                          const QString d = description.trimmed();
                          // For example, name "MOVE" with description "axis" gives the label
                          // "MOVE(*axis*)", and a blank description gives just "MOVE".
                          pNode->label = d.isEmpty() ? pApi->fnGetName()
                                                     : pApi->fnGetName() + QStringLiteral("(*") +
                                                           description + QStringLiteral("*)");
                          return QString();
                      });
    // Ladder POUs that call the old library/API pair are pointed at the new name; text POUs are
    // not changed here.
    if (bRenamed && pLib)
        if (CTaskMgrBase* pTaskMgr = _fnTaskMgr()) {
            pTaskMgr->fnReplaceApiInLadderPous(pLib->fnGetName(), oldName, pLib->fnGetName(),
                                               pApi->fnGetName());
            pTaskMgr->fnInvalidatePouViews();
        }
}

// --- delete, save ------------------------------------------------------------------------------------

void CApiLibCommands::fnDelete(stApiNode* pNode) {
    if (!pNode)
        return;
    const int kind = pNode->item.kind;
    // Conflict and new APIs count as APIs here. No conflict or new library or folder kind is
    // handled.
    const bool bLib = kind == K::SYSTEM_LIB || kind == K::VENDOR_LIB || kind == K::USER_LIB;
    const bool bFolder = kind == K::SYSTEM_FOLDER || kind == K::VENDOR_FOLDER || kind == K::USER_FOLDER;
    const bool bApi = kind == K::SYSTEM_API || kind == K::VENDOR_API || kind == K::USER_API ||
                      kind == K::CONFLICT_API || kind == K::NEW_API;
    CAPI_Lib* pLib = pNode->item.pLib;
    if (!pLib || (!bLib && !bFolder && !bApi))
        return;
    // An API is deleted only in edit mode. A library or folder in use mode needs its password
    // instead.
    if (bApi && !pLib->fnIsEditMode())
        return;
    if (m_ui.fnAsk(fnUiString(61298, "Ok to delete the item and all its content?"), true) !=
        IApiLibUi::ANSWER_YES)
        return;
    // A protected library gives up nothing without its password (edit mode asked for it).
    if (!pLib->fnIsEditMode() && !_fnUnlock(pLib))
        return;
    if (bLib) {
        const QString folder = pLib->fnGetFolderPath();
        const QString file = pLib->fnGetFileName();
        // The file name must pass fnCheckApiLibName and the joined path must lie inside the
        // library folder before anything is removed; otherwise nothing happens and no message
        // shows.
        if (!fnCheckApiLibName(file) || !fnIsInsideFolder(folder + QLatin1Char('/') + file, folder))
            return;
        const QString path = folder + QLatin1Char('/') + file;
        // A missing file is no error; a file that cannot be removed stops everything else.
        if (QFileInfo::exists(path) && !QFile::remove(path)) {
            fnMessage(fnUiString(62767, "The library file %1 could not be deleted.")
                          .arg(QDir::toNativeSeparators(path)));
            return;
        }
        // Only a system library also loses its images folder, a pending copy from it, its manager
        // entry and its place in the tree. For other library kinds only the file is removed.
        if (kind == K::SYSTEM_LIB) {
            // The images folder goes with the library; the help pages stay.
            const QFileInfo img(path + QStringLiteral("_IMG"));
            // A linked images folder is removed as a link, so the files it leads to are left
            // untouched.
            if (img.isSymLink())
                QFile::remove(img.filePath());
            else if (img.isDir())
                QDir(img.filePath()).removeRecursively();
            if (m_copied.pLib == pLib)
                m_copied = CAPI_Item{};
            CAPI_Mgr::stFnGetInstance()->fnRemoveLib(pLib, CAPI_Mgr::LIB_TYPE_DEVICE);
            m_model.fnFillLibGroup(m_model.fnLibrariesNode(), 0);
        }
        return;
    }
    if (bFolder) {
        CAPI_Folder* pFolder = pNode->item.pFolder;
        // The folder must be in the library's list. It is then freed, the file saved and the
        // parent library node refilled.
        auto pos = pFolder ? pLib->fnGetFolders().fnFind(pFolder) : nullptr;
        if (!pos)
            return;
        pLib->fnGetFolders().fnRemoveAt(pos);
        delete pFolder;
        if (pLib->fnSaveFile() != S_OK)
            fnMessage(fnUiString(61299, "Save failed!") + QLatin1Char('\n') + pLib->fnGetLastError());
        _fnRefillLib(pNode->pParent);
        return;
    }
    CAPI_Folder* pFolder = pNode->item.pFolder;
    CPOU_BASE* pApi = pNode->item.pApi;
    // An API must be in its folder's list. It is then freed, the library saved and the parent
    // folder node refilled.
    auto pos = pFolder && pApi ? pFolder->fnGetItems().fnFind(pApi) : nullptr;
    if (!pos)
        return;
    pFolder->fnGetItems().fnRemoveAt(pos);
    delete pApi;
    if (pLib->fnSaveFile() != S_OK)
        fnMessage(fnUiString(61299, "Save failed!") + QLatin1Char('\n') + pLib->fnGetLastError());
    _fnRefillFolder(pNode->pParent);
}

bool CApiLibCommands::fnSaveLib(stApiNode* pNode, bool bShowDialog) {
    if (!pNode || !K::stFnIsLib(pNode->item.kind) || !pNode->item.pLib)
        return false;
    CAPI_Lib* pLib = pNode->item.pLib;
    // With the dialog, the two password fields must match. Without it, as when leaving edit mode,
    // the library is saved as it stands.
    if (bShowDialog) {
        QString password;
        if (!m_ui.fnNameDialog(IApiLibUi::DLG_SAVE_LIB, QString(), QString(), true,
                               [&](const QString& typed, const QString& confirmation) {
                                   if (typed != confirmation)
                                       return fnUiString(241, "密碼不一致");
                                   password = typed;
                                   return QString();
                               }))
            return false;
        // The stored password is a hash and cannot be shown: fields left empty keep it.
        if (!password.isEmpty() || !pLib->fnHasPassword())
            pLib->fnSetPassword(password);
    }
    // On failure the reason shows and false comes back, which keeps fnSwitchEditMode in edit mode.
    if (pLib->fnSaveFile() != S_OK) {
        fnMessage(fnUiString(61299, "Save failed!") + QLatin1Char('\n') + pLib->fnGetLastError());
        return false;
    }
    m_ui.fnShowDone(fnUiString(193, "完成"));
    // A successful save refills the library's folders.
    _fnRefillLib(pNode);
    return true;
}

void CApiLibCommands::fnSaveAll() {
    CAPI_Mgr* pMgr = CAPI_Mgr::stFnGetInstance();
    // One message covers all libraries: the manager saves the edited device libraries and reports
    // its last error.
    if (!pMgr->fnSaveEditedLibs(CAPI_Mgr::LIB_TYPE_DEVICE))
        fnMessage(fnUiString(61299, "Save failed!") + QLatin1Char('\n') + pMgr->fnGetLastError());
}

// --- copy and paste ------------------------------------------------------------------------------------

void CApiLibCommands::fnCopy(stApiNode* pNode) {
    // Only pointers are kept, not a copy of the API, so Paste later saves whatever the API holds
    // at that time.
    if (!pNode || !pNode->item.pApi)
        return;
    m_copied = CAPI_Item{};
    m_copied.pLib = pNode->item.pLib;
    m_copied.pFolder = pNode->item.pFolder;
    m_copied.pApi = pNode->item.pApi;
}

bool CApiLibCommands::fnIsCopiedApiValid() {
    if (!m_copied.pApi)
        return false;
    CAPI_Lib* pLib = nullptr;
    CAPI_Folder* pFolder = nullptr;
    // A copy still owned by some library is valid. Otherwise the copy is forgotten, and Paste
    // turns disabled.
    if (CAPI_Mgr::stFnGetInstance()->fnFindItemOwner(m_copied.pApi, pLib, pFolder))
        return true;
    m_copied = CAPI_Item{};
    return false;
}

void CApiLibCommands::fnPaste(stApiNode* pNode) {
    // Paste needs a system folder, no monitoring and a copy that is still owned by a library.
    if (!pNode || pNode->item.kind != K::SYSTEM_FOLDER || !pNode->item.pFolder || _fnLadderMonitorOn() ||
        !fnIsCopiedApiValid())
        return;
    CAPI_Lib* pLib = pNode->item.pLib;
    // The copy travels through a storage in memory: saved from the source, read into a new item.
    CStoragePtr root = CStorage::fnCreateRoot();
    if (m_copied.pApi->fnSave(root.get()) != S_OK)
        return;
    IPouDevice* pDevice = pLib ? pLib->fnGetItemDevice() : nullptr;
    // The new API is made for the target library's device and loaded from the storage; on any
    // failure before the add, unique_ptr frees it.
    std::unique_ptr<CPOU_BASE> pNew(
        CPOU_BASE::CPOU_BASE_ForLoad(pDevice ? pDevice->fnGetPouCmdProvider() : nullptr, pDevice));
    if (pNew->fnLoad(root.get(), pDevice) != S_OK)
        return;
    // The pasted item becomes an API with the target library's password. A clashing name is
    // replaced by fnMakeCopyName's proposal in capitals.
    pNew->fnSetKind(CPOU_BASE::KIND_API);
    if (pLib) {
        pNew->fnSetPassword(pLib->fnGetPassword());
        if (pLib->fnFindItem(pNew->fnGetName()))
            pNew->fnSetName(pLib->fnMakeCopyName(pNew->fnGetName()).toUpper());
        pLib->fnSetModified();
    }
    // Ownership passes to the folder's list only here, at its end, and then the folder's nodes are
    // refilled.
    pNode->item.pFolder->fnGetItems().fnAddTail(pNew.release());
    m_model.fnFillFolderApis(pNode, pLib, pNode->item.pFolder, 0);
}

// --- flags -------------------------------------------------------------------------------------------

void CApiLibCommands::fnToggleReadable(stApiNode* pNode) {
    // Readable in use mode flips only for library nodes in edit mode, and it marks the library
    // modified.
    CAPI_Lib* pLib = pNode ? pNode->item.pLib : nullptr;
    if (!pLib || !K::stFnIsLib(pNode->item.kind) || !pLib->fnIsEditMode())
        return;
    pLib->fnSetReadableInUserMode(!pLib->fnIsReadableInUserMode());
    pLib->fnSetModified();
}

void CApiLibCommands::fnToggleShowDates(stApiNode* pNode) {
    CAPI_Lib* pLib = pNode ? pNode->item.pLib : nullptr;
    if (!pLib || !K::stFnIsLib(pNode->item.kind))
        return;
    // Showing dates needs no edit mode and sets no save mark. The library's folders are refilled
    // so the dates show or hide.
    pLib->fnSetShowDates(!pLib->fnIsShowDates());
    _fnRefillLib(pNode);
}

void CApiLibCommands::fnToggleLaunch(stApiNode* pNode) {
    CPOU_BASE* pApi = pNode ? pNode->item.pApi : nullptr;
    CAPI_Lib* pLib = pNode ? pNode->item.pLib : nullptr;
    if (!pApi || !pLib || !pLib->fnIsEditMode())
        return;
    // Launch flips attribute E between 0 and 1, and the icon is then chosen again from the new
    // state.
    pApi->fnSetAttrE(pApi->fnGetAttrE() ? 0 : 1);
    pLib->fnSetModified();
    pNode->icon = CApiTreeModel::stFnApiIcon(pLib, pApi, true);
}

void CApiLibCommands::fnToggleMacro(stApiNode* pNode) {
    CPOU_BASE* pApi = pNode ? pNode->item.pApi : nullptr;
    CAPI_Lib* pLib = pNode ? pNode->item.pLib : nullptr;
    if (!pApi || !pLib || !pLib->fnIsEditMode())
        return;
    // Switching Macro off is always allowed. Switching it on is refused, with the local-variable
    // message, when any variable in the API's table has class 1.
    if (pApi->fnGetAttrD()) {
        pApi->fnSetAttrD(0);
        pLib->fnSetModified();
        return;
    }
    if (const CVariableTableBase* pVars = pApi->fnGetVarTable())
        for (const CVariableTableBase::Var_UserDB* v : pVars->fnGetList())
            if (v->nClass == 1) {
                fnMessage(fnUiString(61305, "Macro can't support Local Variable"));
                return;
            }
    pApi->fnSetAttrD(1);
    pLib->fnSetModified();
}

void CApiLibCommands::fnDoubleClick(stApiNode* pNode) {
    if (!pNode || !K::stFnIsApi(pNode->item.kind) || !pNode->item.pApi || !pNode->item.pLib)
        return;
    CAPI_Lib* pLib = pNode->item.pLib;
    // In edit mode, or when the library is readable in use mode, the API opens in its editor.
    // Otherwise it is offered to the active POU views as a call.
    if (pLib->fnIsEditMode() || pLib->fnIsReadableInUserMode())
        pNode->item.pApi->fnOpen(false);
    else
        m_ui.fnInsertApiIntoViews(pLib->fnGetName(), pNode->item.pApi);
}

// --- moves -------------------------------------------------------------------------------------------

bool CApiLibCommands::fnCanDrop(const stApiNode* pD, const stApiNode* pT, bool bQuiet) const {
    // Drops are refused while monitoring. bQuiet only hides the messages and gives the same
    // answer.
    if (!pD || !pT || _fnLadderMonitorOn())
        return false;
    auto say = [bQuiet](const QString& text) {
        if (!bQuiet)
            fnMessage(text);
        return false;
    };
    const int d = pD->item.kind;
    const int t = pT->item.kind;
    const bool bTargetOk = t == K::SYSTEM_FOLDER || t == K::SYSTEM_API;
    CAPI_Lib* pDL = pD->item.pLib;
    CAPI_Lib* pTL = pT->item.pLib;
    // System folders and system, conflict and new APIs may land on a system folder or a system
    // API, with both libraries in edit mode. Within one library any such drop is allowed. Across
    // libraries, a drop is refused when a folder's name or any of its API names, or the dragged
    // API's own name, is already in the target library.
    if (d == K::SYSTEM_FOLDER || d == K::SYSTEM_API || d == K::CONFLICT_API || d == K::NEW_API) {
        if (!bTargetOk || !pDL || !pTL)
            return false;
        if (!pDL->fnIsEditMode() || !pTL->fnIsEditMode())
            return say(fnNotEditMode());
        if (pDL == pTL)
            return true;
        if (d == K::SYSTEM_FOLDER) {
            if (pTL->fnFindFolder(pD->item.pFolder->fnGetName()))
                return say(fnNameUsed());
            for (const CPOU_BASE* p : pD->item.pFolder->fnGetItems())
                if (pTL->fnFindItem(p->fnGetName()))
                    return say(fnNameUsed());
            return true;
        }
        if (pTL->fnFindItem(pD->item.pApi->fnGetName()))
            return say(fnNameUsed());
        return true;
    }
    // User, conflict and new folders and user APIs move only onto a node of the same kind; every
    // other dragged kind is refused.
    if (d == K::USER_FOLDER || d == K::USER_API || d == K::CONFLICT_FOLDER || d == K::NEW_FOLDER)
        return t == d;
    return false;
}

bool CApiLibCommands::fnMoveByDrop(stApiNode* pD, stApiNode* pT) {
    if (!fnCanDrop(pD, pT))
        return false;
    CAPI_Lib* pDL = pD->item.pLib;
    CAPI_Lib* pTL = pT->item.pLib;
    if (pD->item.kind == K::SYSTEM_FOLDER && pT->item.kind == K::SYSTEM_FOLDER) {
        CAPI_Folder* pFolder = pD->item.pFolder;
        CAPI_Folder* pRef = pT->item.pFolder;
        // A folder dropped on itself stays where it is.
        if (pFolder == pRef)
            return true;
        // The folder leaves its list and goes before the target folder. Across libraries, its APIs
        // take the target library's password and the folder gets its new library.
        pDL->fnGetFolders().fnRemoveAt(pDL->fnGetFolders().fnFind(pFolder));
        if (pDL != pTL) {
            for (CPOU_BASE* p : pFolder->fnGetItems())
                p->fnSetPassword(pTL->fnGetPassword());
            pFolder->fnSetLib(pTL);
        }
        pTL->fnGetFolders().fnInsertBefore(pRef, pFolder);
        pDL->fnSetModified();
        pTL->fnSetModified();
        stApiNode* pDLNode = m_model.fnFindLibNode(pDL);
        _fnRefillLib(pDLNode);
        if (pDL != pTL)
            _fnRefillLib(m_model.fnFindLibNode(pTL));
        return true;
    }
    // Only the folders behind these kinds are known.
    auto itemList = [](stApiNode* p) -> CPouList* {
        const int k = p->item.kind;
        if ((k == K::SYSTEM_FOLDER || k == K::SYSTEM_API || k == K::NEW_FOLDER || k == K::NEW_API) &&
            p->item.pFolder)
            return &p->item.pFolder->fnGetItems();
        return nullptr;
    };
    CAPI_Folder* pDF = CApiTreeModel::stFnFolderOf(pD);
    CAPI_Folder* pTF = CApiTreeModel::stFnFolderOf(pT);
    // API nodes pass their API and folder nodes pass a null one. The item lists come from
    // itemList, which gives null for the kinds it does not know. Both libraries are marked
    // modified afterwards.
    fnMoveApiItems(K::stFnIsApi(pD->item.kind) ? pD->item.pApi : nullptr,
                   K::stFnIsApi(pT->item.kind) ? pT->item.pApi : nullptr, itemList(pD), itemList(pT), pDL,
                   pTL);
    if (pDL)
        pDL->fnSetModified();
    if (pTL)
        pTL->fnSetModified();
    // Refill through the model objects: the nodes themselves go with the refill.
    stApiNode* pDFNode = m_model.fnFindFolderNode(pDF);
    _fnRefillFolder(pDFNode);
    // When source and target are one folder, it is refilled only once.
    if (pTF != pDF)
        _fnRefillFolder(m_model.fnFindFolderNode(pTF));
    return true;
}

// --- library path, files, help -------------------------------------------------------------------------

void CApiLibCommands::fnSetLibPath(stApiNode* pNode) {
    // Root only. When the path dialog accepts, the whole tree is rebuilt for the model's device
    // info.
    if (!pNode || pNode->item.kind != K::ROOT)
        return;
    if (m_ui.fnLibPathDialog(m_model.fnGetDevInfo()))
        m_model.fnBuildTree(m_model.fnGetDevInfo());
}

void CApiLibCommands::fnOpenLibFolder() {
    // Folders open only while there is a device; the library folder is the manager's device
    // library folder.
    if (!fnCurDevice())
        return;
    m_ui.fnOpenInShell(_fnLibFolder());
}

void CApiLibCommands::fnOpenHelpFolder(stApiNode* pNode) {
    if (!fnCurDevice() || !pNode || pNode->item.kind != K::SYSTEM_LIB || !pNode->item.pLib)
        return;
    const QString name = pNode->item.pLib->fnGetName();
    if (!fnCheckApiLibName(name))
        return;
    // For example, library "MOTOR" gives "<library folder>/MOTOR_HELP", which is made when it does
    // not exist.
    const QString path = _fnLibFolder() + QLatin1Char('/') + name + QStringLiteral("_HELP");
    if (!QFileInfo(path).isDir() && !QDir().mkdir(path)) {
        fnMessage(fnUiString(62768, "The folder %1 could not be made.").arg(QDir::toNativeSeparators(path)));
        return;
    }
    m_ui.fnOpenInShell(path);
}

void CApiLibCommands::fnHelpDoc(stApiNode* pNode) {
    if (!fnCurDevice() || !pNode || pNode->item.kind != K::SYSTEM_LIB || !pNode->item.pLib)
        return;
    const QString name = pNode->item.pLib->fnGetName();
    if (!fnCheckApiLibName(name))
        return;
    // For example, "<library folder>/MOTOR_HELP/MOTOR.htm"; nothing opens when it is not a file.
    const QString page =
        _fnLibFolder() + QLatin1Char('/') + name + QStringLiteral("_HELP/") + name + QStringLiteral(".htm");
    if (QFileInfo(page).isFile())
        m_ui.fnOpenInShell(page);
}

bool CApiLibCommands::stFnGetHelpItem(const stApiNode* pNode, bool& bObject, QString& first,
                                      QString& second) {
    // The outputs are cleared first; bObject is written only for the kinds handled below.
    first.clear();
    second.clear();
    if (!pNode)
        return false;
    const CAPI_Item& item = pNode->item;
    switch (item.kind) {
    case K::SYSTEM_LIB:
        if (!item.pLib)
            return false;
        bObject = false;
        first = item.pLib->fnGetName();
        return true;
    case K::SYSTEM_API:
    case K::CONFLICT_API:
    case K::NEW_API:
        if (!item.pLib || !item.pApi)
            return false;
        bObject = false;
        first = item.pLib->fnGetName();
        second = item.pApi->fnGetName();
        return true;
    case K::OBJECT_CLASS:
        if (!item.pClass)
            return false;
        bObject = true;
        first = item.pClass->NAME;
        return true;
    case K::OBJECT_ATTR:
    case K::OBJECT_FUN:
        if (!item.pClass || (!item.pAttr && !item.pFun))
            return false;
        bObject = true;
        first = item.pClass->NAME;
        second = item.pAttr ? item.pAttr->NAME : item.pFun->NAME;
        return true;
    // Other kinds return true with empty text, which fnHelp then skips.
    default:
        return true;
    }
}

void CApiLibCommands::fnHelp(stApiNode* pNode) {
    bool bObject = false;
    QString first, second;
    if (stFnGetHelpItem(_fnNode(pNode), bObject, first, second) && !first.isEmpty())
        m_ui.fnShowHelp(bObject, first, second);
}

void CApiLibCommands::fnExportLib(stApiNode* pNode) {
    if (!pNode || pNode->item.kind != K::SYSTEM_LIB || !pNode->item.pLib)
        return;
    CAPI_Lib* pLib = pNode->item.pLib;
    QString target;
    if (!m_ui.fnChooseFolder(target) || target.isEmpty())
        return;
    // The export keeps the library's file name, which must be a plain name.
    const QString name = pLib->fnGetFileName();
    if (!fnIsPlainFileName(name))
        return;
    const QString source = pLib->fnGetFolderPath() + QLatin1Char('/') + name;
    const QString targetFile = target + QLatin1Char('/') + name;
    // The library's own folder, by any path to it: the export would replace the library itself.
    if (QFileInfo(targetFile).exists() &&
        QFileInfo(source).canonicalFilePath() == QFileInfo(targetFile).canonicalFilePath()) {
        fnMessage(fnUiString(60200, "The library is already in this folder: nothing was exported."));
        return;
    }
    // An existing file in another folder is replaced only after Yes, asked without Cancel.
    if (QFileInfo::exists(targetFile) &&
        m_ui.fnAsk(fnUiString(61306, "Overwrite existed file?"), false) != IApiLibUi::ANSWER_YES)
        return;
    // The copy replaces an earlier export only once it is complete: on any failure the earlier
    // one stays as it was.
    QString why;
    if (!fnCopyFileSafely(source, targetFile, &why)) {
        fnMessage(fnUiString(177, "失敗") + QLatin1Char('\n') + why);
        return;
    }
    // A library without images has no images folder: nothing more to carry.
    QString error;
    const QString images = source + QStringLiteral("_IMG");
    if (QFileInfo::exists(images) && !fnCopyFolderInto(images, target, error)) {
        fnMessage(fnUiString(61312, "Error") + QLatin1Char('\n') + error);
        return;
    }
    fnMessage(fnUiString(61307, "Finished!"));
}

void CApiLibCommands::fnImportLib(stApiNode* pNode) {
    QString chosen;
    if (!m_ui.fnChooseFile(chosen) || chosen.isEmpty())
        return;
    // The file's header is checked before the node, so a wrong file shows its message even when
    // the node is not the root.
    if (fnCheckApiLibFileHeader(chosen) != 0) {
        fnMessage(fnUiString(61308, "Unsupported file!"));
        return;
    }
    if (!pNode || pNode->item.kind != K::ROOT)
        return;
    CAPI_Mgr* pMgr = CAPI_Mgr::stFnGetInstance();
    const QString fileName = QFileInfo(chosen).fileName();
    // The file's name becomes the library's name and a path in the library folder.
    QString why;
    if (!fnCheckApiLibName(fileName, &why)) {
        fnMessage(why);
        return;
    }
    const QString folder = pMgr->fnGetLibFolder(CAPI_Mgr::LIB_TYPE_DEVICE);
    if (!fnCheckFolder(folder, true, &why)) {
        fnMessage(why);
        return;
    }
    // The library is known by its name in capitals, and its file is named so.
    const QString libName = fileName.toUpper();
    // For example, "/tmp/motor.lib" becomes library "MOTOR.LIB" at "<library folder>/MOTOR.LIB".
    // Choosing that very file stops with a message.
    const QString target = folder + QLatin1Char('/') + libName;
    if (QFileInfo(chosen).canonicalFilePath() == QFileInfo(target).canonicalFilePath()) {
        fnMessage(fnUiString(61309, "The library is already in the library folder."));
        return;
    }
    CAPI_Lib* pOld = pMgr->fnFindLib(libName, CAPI_Mgr::LIB_TYPE_DEVICE);
    // An existing file, or a loaded library of that name, is replaced only after Yes.
    if ((QFileInfo::exists(target) || pOld) &&
        m_ui.fnAsk(fnUiString(61310, "The library is existed,overwrite?"), false) != IApiLibUi::ANSWER_YES)
        return;
    // Replacing a protected library is changing it: its password first.
    if (pOld && !pOld->fnIsEditMode() && !_fnUnlock(pOld))
        return;
    // The new file is written beside the old one and replaces it only when complete.
    if (!fnCopyFileSafely(chosen, target, &why)) {
        fnMessage(fnUiString(61311, "Import failed!") + QLatin1Char('\n') + why);
        return;
    }
    // The old library leaves the manager only after the new file is in place, and any pending copy
    // from it is forgotten first.
    if (pOld) {
        if (m_copied.pLib == pOld)
            m_copied = CAPI_Item{};
        pMgr->fnRemoveLib(pOld, CAPI_Mgr::LIB_TYPE_DEVICE);
    }
    CAPI_Lib* pLib = nullptr;
    const int r = pMgr->fnGetOrAddLib(libName, pLib, CAPI_Mgr::LIB_TYPE_DEVICE);
    // The library is added and loaded again. On failure, a library just added is removed, the list
    // refilled and the reason shown; the copied file stays.
    if (r != CAPI_Mgr::R_DONE || pLib->fnLoadFile() != S_OK) {
        const QString reason = pLib ? pLib->fnGetLastError() : pMgr->fnGetLastError();
        if (pLib && r == CAPI_Mgr::R_DONE)
            pMgr->fnRemoveLib(pLib, CAPI_Mgr::LIB_TYPE_DEVICE);
        m_model.fnFillLibGroup(m_model.fnLibrariesNode(), 0);
        fnMessage(fnUiString(61311, "Import failed!") + QLatin1Char('\n') + reason);
        return;
    }
    m_model.fnFillLibGroup(m_model.fnLibrariesNode(), 0);
    QString error;
    // Images beside the chosen file, such as "/tmp/motor.lib_IMG", go to "<library
    // folder>/MOTOR.LIB_IMG".
    const QString images = chosen + QStringLiteral("_IMG");
    if (QFileInfo::exists(images) &&
        !fnCopyFolderInto(images, folder, error, libName + QStringLiteral("_IMG"))) {
        fnMessage(fnUiString(61312, "Error") + QLatin1Char('\n') + error);
        return;
    }
    fnMessage(fnUiString(61307, "Finished!"));
}

// --- folders and files --------------------------------------------------------------------------------

void fnSetApiLibPathSetting(const QString& setting) {
    CDeviceBase* pDevice = fnCurDevice();
    // Without a device, the model name of a default CDevInfo forms the key "API/<model>/Path".
    const QString model = pDevice ? pDevice->fnGetSeriesModelName() : CDevInfo().fnGetModelName();
    CProfile().setValue(QStringLiteral("API/%1/Path").arg(model), setting);
}

QString fnChooseLibPathSetting(bool bDefault, const QString& folder) {
    // "LOCAL" is returned for the default choice, and also when the chosen folder is empty or is
    // not a folder; otherwise the folder itself is returned.
    if (bDefault || folder.isEmpty() || !QFileInfo(folder).isDir())
        return QStringLiteral("LOCAL");
    return folder;
}

bool fnIsInsideFolder(const QString& path, const QString& folder) {
    const QString base = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QString p = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // For example, folder "/a/b" gives base "/a/b": "/a/b/c" is inside, while "/a/bc" and "/a/b"
    // itself are not. Paths are made absolute and cleaned, so "/a/b/x/../c" also counts; links are
    // not resolved.
    return p.startsWith(base + QLatin1Char('/')) && p.size() > base.size() + 1;
}

bool fnCopyFolderInto(const QString& source, const QString& targetFolder, QString& error,
                      const QString& newName) {
    const QFileInfo s(source);
    const QFileInfo t(targetFolder);
    if (!s.exists()) {
        error = fnUiString(62758, "%1 not found").arg(source);
        return false;
    }
    if (!t.exists()) {
        error = fnUiString(62758, "%1 not found").arg(targetFolder);
        return false;
    }
    if (s.isDir() && !t.isDir()) {
        error = fnUiString(62759, "Wrong operation");
        return false;
    }
    // A linked images folder may lead anywhere (a folder of keys): its files are not taken in.
    if (s.isSymLink()) {
        error = fnUiString(62760, "%1 is a link: it is not copied").arg(QDir::toNativeSeparators(source));
        return false;
    }
    // A folder copied into its own parent is where it should be already.
    if (newName.isEmpty() && QDir::cleanPath(s.absolutePath()) == QDir::cleanPath(t.absoluteFilePath()))
        return true;
    // For example, source "/s/LIB_IMG" copied into "/t" with no new name lands at "/t/LIB_IMG",
    // and with new name "X_IMG" at "/t/X_IMG".
    const QString name = newName.isEmpty() ? s.fileName() : newName;
    if (!fnIsPlainFileName(name)) {
        error = fnUiString(62759, "Wrong operation");
        return false;
    }
    const QString to = QDir::cleanPath(t.absoluteFilePath()) + QLatin1Char('/') + name;
    // A file in the way, or a destination equal to or inside the source, stops the copy.
    if (QFileInfo(to).exists() && !QFileInfo(to).isDir()) {
        error = fnUiString(62759, "Wrong operation");
        return false;
    }
    if (fnIsInsideFolder(to, s.absoluteFilePath()) || to == QDir::cleanPath(s.absoluteFilePath())) {
        error = fnUiString(62759, "Wrong operation");
        return false;
    }
    // The library's images travel with it: replaced where they exist, without questions.
    CDirOperation op;
    op.m_bAskReadOnly = false;
    op.m_bOverwrite = true;
    try {
        // The destination is made when missing. Failures from here on arrive as CFExeption, and
        // their message becomes the error text.
        if (!QFileInfo(to).isDir() && !QDir().mkpath(to))
            throw CFExeption(
                fnUiString(62761, "%1: the folder could not be made").arg(QDir::toNativeSeparators(to)),
                EACCES);
        op.fnCopyTree(s.absoluteFilePath(), to, false);
    } catch (const CFExeption& e) {
        error = e.fnGetMessage();
        return false;
    }
    return true;
}
