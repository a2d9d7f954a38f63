/*
 * Reads and writes single-POU files and POU list files as compound storage trees wrapped in the
 * FK_POU container, working on the bytes in memory. Writers build a root tree with a version
 * record followed by either the POU or a CPouList of the chosen programs. They then save it to
 * memory and hand it to the container encoder or to the storage file save. Readers decode the
 * container, open the compound file, and tell the two kinds apart by which storages the root
 * holds. The import functions load and check everything before they detach the task manager's POU
 * lists and file the POUs. The rest serves the export dialog and the library pane's folders kept
 * in the profile.
 */
#include "explorer/core/PouFiles.h"
#include "foundation/UiText.h"

#include "explorer/core/ExplorerDialogModels.h"
#include "explorer/core/ProjectNodeKinds.h"
#include "foundation/FileContainer.h"
#include "foundation/FileIO.h"
#include "foundation/OpenProject.h"
#include "foundation/PasswordHash.h"
#include "foundation/Profile.h"
#include "foundation/UtilFunc.h"
#include "foundation/UiServices.h"
#include "pou/PouBase.h"
#include "pou/PouDevice.h"
#include "pou/PouList.h"
#include "project/DeviceBase.h"
#include "taskmgr/TaskMgr.h"

#include <QDir>
#include <QFileInfo>

namespace poufile {

namespace {

// Every POU saves this storage; a list file's root never holds one, so a POU file handed to a
// list reader is told apart before its properties are taken for a list header.
const QString kPouOwnStorage = QStringLiteral("VarMap");

// True only when the named sub-storage opens. The handle is dropped at once, so nothing inside it
// is read.
bool fnHasStorage(CStorage* pRoot, const QString& name) {
    CStoragePtr sub;
    return fnOpenStorage(pRoot, name, sub) == S_OK;
}

// Opens the compound file inside a file's bytes; CR_OK or the container's result (0 for
// content that is no compound file).
int fnOpenBytes(const QByteArray& file, CStoragePtr& root, QString* pReason) {
    QByteArray compound;
    // Any container result other than CR_OK passes through unchanged so the caller can show its
    // text. Only a failure to open the decoded bytes as a compound file becomes CR_FAIL.
    const int r = fnDecodeContainer(FK_POU, file, compound, pReason);
    if (r != CR_OK)
        return r;
    return CStorage::fnOpenMemory(compound, root, STGM_OPEN_READ, pReason) == S_OK ? CR_OK : CR_FAIL;
}

// Opens a file of kind 1, read whole and bounded by the container's reader.
int fnOpen(const QString& path, CStoragePtr& root, QString* pReason) {
    QByteArray compound;
    // Same result rules as fnOpenBytes, but the container is read from the path instead of from
    // bytes already in memory.
    const int r = fnReadContainerFile(path, FK_POU, compound, pReason);
    if (r != CR_OK)
        return r;
    return CStorage::fnOpenMemory(compound, root, STGM_OPEN_READ, pReason) == S_OK ? CR_OK : CR_FAIL;
}

// The tree is serialized into memory before the container wraps it. A failed save reports its
// HRESULT through pHr and returns CR_FAIL without touching file.
int fnEncodeTree(const CStorage& root, QByteArray& file, HRESULT* pHr) {
    QByteArray compound;
    const HRESULT hr = root.fnSaveToMemory(compound);
    if (hr != S_OK) {
        if (pHr)
            *pHr = hr;
        return CR_FAIL;
    }
    return fnEncodeContainer(FK_POU, std::move(compound), file);
}

// The trees of the two kinds.
HRESULT fnPouTree(CPOU_BASE& pou, CStoragePtr& root) {
    root = CStorage::fnCreateRoot();
    // The version record goes into the root first. The POU saves its storages only when that
    // record succeeded; otherwise the record's HRESULT is returned.
    HRESULT hr = fnWriteVersionRecord(root.get());
    return hr == S_OK ? pou.fnSave(root.get()) : hr;
}

HRESULT fnListTree(const std::vector<CPOU_BASE*>& pous, const QString& password, const QString& comment,
                   CStoragePtr& root) {
    root = CStorage::fnCreateRoot();
    CPouList list(false);
    // The list gets the same stream name and storage prefix that fnReadHeader and the loaders look
    // for. The password is stored through fnPasswordField, not as typed.
    list.fnSetNames(fnListPropStream(), fnListStoragePrefix());
    list.fnSetTexts(fnPasswordField(password), comment);
    for (CPOU_BASE* p : pous)
        list.fnAddTail(p);
    HRESULT hr = fnWriteVersionRecord(root.get());
    return hr == S_OK ? list.fnSave(root.get()) : hr;
}

// A tree that failed to build is never saved: its HRESULT goes to pHr and CR_FAIL returns before
// fnSaveStorageFile is called.
int fnSaveTree(const QString& path, HRESULT hr, const CStoragePtr& root, HRESULT* pHr) {
    if (hr != S_OK) {
        if (pHr)
            *pHr = hr;
        return CR_FAIL;
    }
    return fnSaveStorageFile(path, FK_POU, *root, pHr);
}

// The list's own header, checked against the storages that must follow it.
HRESULT fnReadHeader(CStorage* pRoot, stListHeader& header) {
    if (fnHasStorage(pRoot, kPouOwnStorage))
        return STG_E_INVALIDHEADER;
    CStreamPtr s;
    HRESULT hr = fnOpenStream(pRoot, fnListPropStream(), s);
    if (hr != S_OK)
        return hr;
    // The stream holds the count, the password field and the comment, in that order. The first
    // read that fails returns its HRESULT with header left untouched.
    std::int32_t count = 0;
    stListHeader h;
    if ((hr = fnReadInt(s.get(), count)) != S_OK || (hr = fnReadString(s.get(), h.password)) != S_OK ||
        (hr = fnReadString(s.get(), h.comment)) != S_OK)
        return hr;
    // Each POU has a storage of its own, so the count cannot pass the root's element count.
    if (count < 0 || count > pRoot->fnListChildren().size())
        return STG_E_READFAULT;
    // This list is used only for its storage-name rule. Every index from 0 to count-1 must have
    // its storage; for example, a count of 3 needs indices 0, 1 and 2, or the header is refused
    // with STG_E_FILENOTFOUND.
    CPouList names(false);
    for (int i = 0; i < count; ++i)
        if (!fnHasStorage(pRoot, names.fnGetStorageName(i)))
            return STG_E_FILENOTFOUND;
    // The header is copied out only after every check passed, so a refused file leaves the
    // caller's header as it was.
    h.count = count;
    header = h;
    return S_OK;
}

// One POU from a file's root; a list file's root is no POU (it holds the list's storages).
int fnLoadPouRoot(CStorage* pRoot, CPOU_BASE& pou) {
    // A root holding the first list storage (the prefix followed by "000") is refused as a POU. A
    // list with no POUs has no such storage, so that case is left to pou.fnLoad.
    if (fnHasStorage(pRoot, fnListStoragePrefix() + QStringLiteral("000")))
        return CR_FAIL;
    return pou.fnLoad(pRoot, nullptr) == S_OK ? CR_OK : CR_FAIL;
}

// All POUs of a list file's root, read into a list of their own for the device (or without one).
int fnLoadListRoot(CStorage* pRoot, CPouList& list, stListHeader& header, CDeviceBase* pDevice,
                   QString* pReason) {
    stListHeader h;
    // The header is checked first, so a single POU file, or a count that disagrees with the
    // storages, fails before any POU is built.
    if (fnReadHeader(pRoot, h) != S_OK)
        return CR_FAIL;
    // The POUs are loaded into a list of their own and moved into list only after the whole load
    // succeeded. A failed load leaves list as it was and puts the load error text in pReason.
    CPouList loaded(true);
    IPouDevice* pPouDevice = pDevice;
    if (loaded.fnLoad(pRoot, pPouDevice) != S_OK) {
        if (pReason)
            *pReason = loaded.fnGetLoadError();
        return CR_FAIL;
    }
    header = h;
    list.fnSetTexts(h.password, h.comment);
    // Taking from the head and adding at the tail keeps the file's order.
    while (CPOU_BASE* p = loaded.fnRemoveHead())
        list.fnAddTail(p);
    return CR_OK;
}

int fnLoadList(const QString& path, CPouList& list, stListHeader& header, CDeviceBase* pDevice,
               QString* pReason) {
    CStoragePtr root;
    const int r = fnOpen(path, root, pReason);
    return r == CR_OK ? fnLoadListRoot(root.get(), list, header, pDevice, pReason) : r;
}

void fnShowContainerResult(int code) {
    // CR_OK and CR_FAIL show nothing here, so a sound container whose content is the wrong kind
    // fails without a message.
    if (code != CR_OK && code != CR_FAIL)
        fnGetUiServices()->fnMessageBox(fnGetContainerResultText(code));
}

// A name read from a file passes the rule of typed names before anything is filed; a refused
// one is told with the reason. The name is shown on one line and cut short: it may hold line
// breaks or thousands of characters.
bool fnCheckFileName(const CPOU_BASE& pou, const QString& path) {
    const QString why = explorerdlg::fnCheckPouName(pou.fnGetName());
    if (why.isEmpty())
        return true;
    QString shown;
    for (const QChar c : pou.fnGetName().left(40))
        shown += c.isPrint() && !c.isSurrogate()
                     ? QString(c)
                     : QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    if (pou.fnGetName().size() > 40)
        shown += QStringLiteral("...");
    fnGetUiServices()->fnMessageBox(
        fnUiString(60201, "The POU name \"%1\" in %2 is refused: %3\nNothing was imported.")
            .arg(shown, QDir::toNativeSeparators(QFileInfo(path).fileName()), why));
    return false;
}

// Gives an imported POU a name no other POU of the device uses.
void fnMakeNameFree(CPOU_BASE& pou, CTaskMgrBase& taskMgr) {
    // The POU itself is passed so that its own entry is not counted as a clash. The replacement
    // name comes from fnCopyPou.
    if (taskMgr.fnIsPouNameUsed(pou.fnGetName(), &pou))
        pou.fnSetName(taskMgr.fnCopyPou(pou.fnGetName(), &pou));
}

} // namespace

// The writers and the readers share these names, so changing either one makes list files already
// written unreadable as lists.
QString fnListPropStream() {
    return QStringLiteral("PouProp");
}

QString fnListStoragePrefix() {
    return QStringLiteral("M_Pou_");
}

int fnExportPou(const QString& path, CPOU_BASE& pou, HRESULT* pHr) {
    CStoragePtr root;
    const HRESULT hr = fnPouTree(pou, root);
    return fnSaveTree(path, hr, root, pHr);
}

int fnExportPouList(const QString& path, const std::vector<CPOU_BASE*>& pous, const QString& password,
                    const QString& comment, HRESULT* pHr) {
    CStoragePtr root;
    const HRESULT hr = fnListTree(pous, password, comment, root);
    return fnSaveTree(path, hr, root, pHr);
}

int fnEncodePou(CPOU_BASE& pou, QByteArray& file, HRESULT* pHr) {
    CStoragePtr root;
    const HRESULT hr = fnPouTree(pou, root);
    if (hr != S_OK) {
        if (pHr)
            *pHr = hr;
        return CR_FAIL;
    }
    return fnEncodeTree(*root, file, pHr);
}

int fnEncodePouList(const std::vector<CPOU_BASE*>& pous, const QString& password, const QString& comment,
                    QByteArray& file, HRESULT* pHr) {
    CStoragePtr root;
    const HRESULT hr = fnListTree(pous, password, comment, root);
    if (hr != S_OK) {
        if (pHr)
            *pHr = hr;
        return CR_FAIL;
    }
    return fnEncodeTree(*root, file, pHr);
}

// No reason text is collected. Container codes pass through, and a list file's root gives CR_FAIL
// through fnLoadPouRoot.
int fnDecodePou(const QByteArray& file, CPOU_BASE& pou) {
    CStoragePtr root;
    const int r = fnOpenBytes(file, root, nullptr);
    if (r != CR_OK)
        return r;
    return fnLoadPouRoot(root.get(), pou);
}

int fnDecodePouList(const QByteArray& file, CPouList& list, stListHeader& header, CDeviceBase* pDevice,
                    QString* pReason) {
    CStoragePtr root;
    const int r = fnOpenBytes(file, root, pReason);
    return r == CR_OK ? fnLoadListRoot(root.get(), list, header, pDevice, pReason) : r;
}

// Only the header is read and checked; no POU is loaded. fnListLibraryFolder calls this for each
// file in a folder.
int fnReadListHeader(const QString& path, stListHeader& header, QString* pReason) {
    CStoragePtr root;
    const int r = fnOpen(path, root, pReason);
    if (r != CR_OK)
        return r;
    return fnReadHeader(root.get(), header) == S_OK ? CR_OK : CR_FAIL;
}

int fnListTextPous(const QString& path, QStringList& names, QString* pReason) {
    CPouList list(true);
    stListHeader header;
    // The list is loaded without a device.
    const int r = fnLoadList(path, list, header, nullptr, pReason);
    if (r != CR_OK)
        return r;
    // A name that no typed name could be is not offered.
    for (CPOU_BASE* p : list)
        if (p->fnGetLang() == CPOU_BASE::LANG_MSM && explorerdlg::fnCheckPouName(p->fnGetName()).isEmpty())
            names.append(p->fnGetName());
    return CR_OK;
}

bool fnImportTarget(int nodeKind, int& pouKind) {
    // Task nodes map to KIND_TASK0 plus their task number; for example, NODE_TASK_3 gives
    // KIND_TASK0 + 3. pouKind is written only when true is returned.
    switch (nodeKind) {
    case NODE_START_ROOT:
        pouKind = CPOU_BASE::KIND_INIT;
        return true;
    case NODE_TASK_0:
        pouKind = CPOU_BASE::KIND_TASK0;
        return true;
    case NODE_TASK_1:
        pouKind = CPOU_BASE::KIND_TASK0 + 1;
        return true;
    case NODE_TASK2:
        pouKind = CPOU_BASE::KIND_TASK0 + 2;
        return true;
    case NODE_TASK_3:
        pouKind = CPOU_BASE::KIND_TASK0 + 3;
        return true;
    case NODE_TASK4:
        pouKind = CPOU_BASE::KIND_TASK0 + 4;
        return true;
    case NODE_PRG:
        pouKind = CPOU_BASE::KIND_PROGRAM;
        return true;
    case NODE_MACRO:
        pouKind = CPOU_BASE::KIND_MACRO;
        return true;
    default:
        return false;
    }
}

CPOU_BASE* fnImportPouFile(const QString& path, CTaskMgrBase& taskMgr, int nodeKind) {
    int pouKind = 0;
    CDeviceBase* pDevice = taskMgr.fnGetDevice();
    // Nothing is read unless there is a device, the node takes a POU, and the path is a regular
    // file.
    if (!pDevice || !fnImportTarget(nodeKind, pouKind) || !QFileInfo(path).isFile())
        return nullptr;
    CStoragePtr root;
    const int r = fnOpen(path, root, nullptr);
    if (r != CR_OK) {
        fnShowContainerResult(r);
        return nullptr;
    }
    // The unique_ptr deletes the POU on every refusal below. The task manager's lists receive it
    // only after release.
    std::unique_ptr<CPOU_BASE> pPou(CPOU_BASE::CPOU_BASE_ForLoad(pDevice->fnGetPouCmdProvider(), pDevice));
    if (fnLoadPouRoot(root.get(), *pPou) != CR_OK || !fnCheckFileName(*pPou, path))
        return nullptr;
    if (pouKind == CPOU_BASE::KIND_INIT && pPou->fnGetLang() != CPOU_BASE::LANG_MSM) {
        fnGetUiServices()->fnMessageBox(fnUiString(61291, "Init Task just only supports MSM type!"));
        return nullptr;
    }
    // The name is made free before the lists are detached and the kind is set.
    fnMakeNameFree(*pPou, taskMgr);
    taskMgr.fnDetachTaskPouLists();
    pPou->fnSetKind(pouKind);
    CPOU_BASE* p = pPou.release();
    if (pouKind == CPOU_BASE::KIND_MACRO) {
        taskMgr.fnGetMacroList().fnAddTail(p);
    } else {
        // Init and task kinds go into the list for pouKind - KIND_TASK0 and also into the program
        // list. A program goes only into the program list, and a macro only into the macro list.
        if (pouKind != CPOU_BASE::KIND_PROGRAM)
            taskMgr.fnGetPouList(pouKind, pouKind - CPOU_BASE::KIND_TASK0, nullptr)->fnAddTail(p);
        taskMgr.fnGetProgramList().fnAddTail(p);
    }
    fnMarkOpenProjectChanged();
    return p;
}

bool fnImportPouListFile(const QString& path, CTaskMgrBase& taskMgr, const FnAskPassword& fnAsk) {
    CDeviceBase* pDevice = taskMgr.fnGetDevice();
    if (!pDevice || !QFileInfo(path).isFile())
        return false;
    CPouList loaded(true);
    stListHeader header;
    // The whole list is loaded for the device before any check, so a damaged file files nothing.
    const int r = fnLoadList(path, loaded, header, pDevice, nullptr);
    if (r != CR_OK) {
        fnShowContainerResult(r);
        return false;
    }
    // Every name is checked before the password is asked for, and one refused name stops the whole
    // import.
    for (CPOU_BASE* p : loaded)
        if (!fnCheckFileName(*p, path))
            return false;
    // A stored password field that is not empty needs fnAsk to exist and to return true. A missing
    // callback counts as a refusal.
    if (!header.password.isEmpty() && (!fnAsk || !fnAsk(header.password, path)))
        return false;
    taskMgr.fnDetachTaskPouLists();
    // Each POU becomes a program and gets a free name one at a time, in file order.
    while (CPOU_BASE* p = loaded.fnRemoveHead()) {
        p->fnSetKind(CPOU_BASE::KIND_PROGRAM);
        fnMakeNameFree(*p, taskMgr);
        taskMgr.fnGetProgramList().fnAddTail(p);
    }
    // A list with no POUs still returns true, but it does not mark the project changed.
    if (header.count > 0)
        fnMarkOpenProjectChanged();
    return true;
}

bool fnIsPasswordLengthValid(const QString& password) {
    // The length is counted in QChar units. For example, "abc" is refused, "abcd" and "12345678"
    // pass, and an empty password means none.
    return password.isEmpty() || (password.size() >= 4 && password.size() <= 8);
}

QString fnProposeExportName(const QString& folder) {
    const QDir dir(folder);
    // The search counts up from 0 with no upper bound and returns the first name not present in
    // the folder.
    for (int n = 0;; ++n) {
        const QString name = QStringLiteral("ExpFileName%1.mlb").arg(n);
        if (!QFileInfo::exists(dir.filePath(name)))
            return name;
    }
}

bool fnRunListExport(const stExportInput& in, E_EXPORT_FIELD& focus) {
    IUiServices* ui = fnGetUiServices();
    auto refuse = [&](const QString& text, E_EXPORT_FIELD field) {
        ui->fnMessageBox(text);
        focus = field;
        return false;
    };
    // The checks run in order: name, folder, overwrite question, password match, password length,
    // selection. Each refusal shows its message and sets the field to focus.
    focus = FIELD_NONE;
    QString name = in.name;
    if (name.isEmpty())
        return refuse(fnUiString(61294, "File name is empty!"), FIELD_NAME);
    // A name without a dot gets ".mlb", so "lib" becomes "lib.mlb". A name with any dot, such as
    // "lib.v2", is kept as typed.
    if (!name.contains(QLatin1Char('.')))
        name += QStringLiteral(".mlb");
    QString folder = in.folder;
    if (folder.isEmpty())
        return refuse(fnUiString(61295, "Path is empty!"), FIELD_FOLDER);
    // One trailing separator is dropped, so "C:/libs/" and "C:/libs" give the same path. A
    // one-character folder is kept whole.
    if (folder.size() > 1 && (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))))
        folder.chop(1);
    const QString path = folder + QLatin1Char('/') + name;
    // Answering no returns false with no message and focus left at FIELD_NONE.
    if (QFileInfo::exists(path) && !ui->fnAskYesNo(fnUiString(61292, "File is exist.Overwrite?"), false))
        return false;
    if (in.password != in.confirm)
        return refuse(fnUiString(61296, "Password not match!"), FIELD_CONFIRM);
    if (!fnIsPasswordLengthValid(in.password))
        return refuse(fnUiString(61288, "Password length must between 4~8!"), FIELD_PASSWORD);
    if (in.pous.empty())
        return refuse(fnUiString(61297, "No Pou is selected!"), FIELD_LIST);
    HRESULT hr = S_OK;
    if (fnExportPouList(path, in.pous, in.password, in.comment, &hr) != CR_OK) {
        // The storage error text for hr follows the failure message on a new line.
        ui->fnMessageBox(fnUiString(61293, "Export Fail!") + QLatin1Char('\n') + fnGetStorageErrorText(hr));
        return false;
    }
    ui->fnMessageBox(fnUiString(193, "完成"));
    return true;
}

bool fnListLibraryFolder(const QString& folder, std::vector<stLibRow>& rows) {
    const QDir dir(folder);
    // rows is cleared only after the folder checks, so a folder that cannot be listed leaves rows
    // as they were.
    if (folder.isEmpty() || !dir.exists())
        return false;
    rows.clear();
    // Hidden files are included and the entries are sorted by name. Any file whose list header
    // does not read, including a single POU file, gives no row.
    for (const QFileInfo& fi : dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name)) {
        stListHeader header;
        if (fnReadListHeader(fi.filePath(), header) == CR_OK)
            rows.push_back({fi.fileName(), header.count, header.comment});
    }
    return true;
}

namespace {
// The keys and the defaults are paired by index: 0 is the system folder and 1 is the user folder.
const char* const kLibKeys[2] = {"LIB/SystemPou", "LIB/UserPou"};
const char* const kLibDefaults[2] = {"Lib/SystemPou", "Lib/UserPou"};
} // namespace

QString fnLibraryFolder(int index) {
    if (index < 0 || index > 1)
        return QString();
    CProfile profile;
    QString folder = profile.value(QString::fromLatin1(kLibKeys[index])).toString();
    // An empty stored folder, or one that fails fnCheckFolder, is replaced by the default beside
    // the application folder. That default is written back and returned whatever the second check
    // gives.
    if (folder.isEmpty() || !fnCheckFolder(folder, true)) {
        folder = QDir(fnGetAppFolder()).filePath(QString::fromLatin1(kLibDefaults[index]));
        fnCheckFolder(folder, true);
        profile.setValue(QString::fromLatin1(kLibKeys[index]), folder);
    }
    return folder;
}

void fnSetLibraryFolder(int index, const QString& folder) {
    // Out-of-range indices are ignored. The folder is stored as given, without any check.
    if (index >= 0 && index <= 1)
        CProfile().setValue(QString::fromLatin1(kLibKeys[index]), folder);
}

} // namespace poufile
