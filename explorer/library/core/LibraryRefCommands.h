#pragma once

#include <QString>

#include <functional>

class CAPI_Lib;
class CAPI_Mgr;
class CApiTreeModel;
class IApiLibUi;
struct stApiNode;
class CPOU_BASE;
class CTaskMgrBase;

// The commands that settle what a loaded project found different from the libraries on disk
// (the check groups of the API library pane: list 3 "same name, different content", whose
// libraries carry a "*", and list 4 "library or API missing"), and the copy of a library API into
// the project. The pane calls them on its selected node and refills its nodes when they report
// a change.
struct stLibRefContext {
    // The disk library manager.
    CAPI_Mgr* pMgr = nullptr;
    // The current device's task manager; null when no project with a current device is open.
    CTaskMgrBase* pTaskMgr = nullptr;
    // The rename dialog: shows the name, gives the typed one; false when cancelled.
    std::function<bool(QString& name)> askName;
};

// The device's references of library `from` become references of library `to`: the library
// names in its ladder POUs and the library of every API reference in its text POUs.
void fnRewriteLibraryRefs(CTaskMgrBase& taskMgr, const QString& from, const QString& to);

// Takes a starred library into the disk libraries under a name the user gives (offered: the
// name without its "*"); a name in use is refused with "名稱重複" and asked again. The library
// moves from list 3 to list 0 and its file is written; the project's references follow. True when
// it was taken (the libraries and the conflict group need refilling).
bool fnImportMarkedLibrary(const stLibRefContext& ctx, CAPI_Lib* pLib);
// Points the project's references of a starred library back at the disk library of its name
// without the "*". True when rewritten.
bool fnPointBackToDiskLibrary(const stLibRefContext& ctx, CAPI_Lib* pLib);
// Takes a missing library into the disk libraries under a name the user gives. Under the name of
// a disk library its folder "MISC" joins that library, which is written; under a new name it
// joins the disk libraries in memory. A name used by another kind of library is refused and asked
// again. True when taken (the libraries and the missing group need refilling).
bool fnImportMissingLibrary(const stLibRefContext& ctx, CAPI_Lib* pLib);
// Takes every missing library into the disk libraries under its own name and writes it; one
// whose name is a disk library's gives that library its folder "MISC" instead of replacing its
// file. A name that is no plain name stays in the missing list with a message. True when any
// library was taken.
bool fnImportAllMissingLibraries(const stLibRefContext& ctx);
// Points the project's references of the library at the disk library at that index of list 0
// (the index of the pane's popup entry). False when there is no such library or no device.
bool fnPointAtLibrary(const stLibRefContext& ctx, CAPI_Lib* pLib, int nIndex);
// Copies a library API into the current device as a program POU (kind 9), under its name or the
// first free "<NAME>_CopyOf_<n>", with the library's password. Null while the drive is
// monitored, without a device, or when the copy did not read back.
CPOU_BASE* fnCopyApiIntoProject(const stLibRefContext& ctx, CPOU_BASE* pApi);

// The library pane's check-group and project commands (import into the system, remove the marks,
// the library-name replacement, import into the project) on a node of its tree, with the pane's
// rename dialog; the tree's library and check groups are refilled after a change. False for any
// other command.
bool fnRunApiRefCommand(int id, CApiTreeModel& model, stApiNode* pNode, IApiLibUi& ui);
