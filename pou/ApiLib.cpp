/*
 * Holds API libraries: named folders of API items. Each library is written to and read from a
 * compound storage, which is wrapped in a library container file on disk. Reading runs fnLoadFile,
 * unwraps the container in memory, then calls fnLoad on a scratch library whose folders move into
 * this one only when every step succeeded. Until then m_bLoadFailed stops fnSaveFile from writing
 * over the file. The library's password is pushed down to each item when it is set, when an item
 * is added and when a folder is saved. Free functions check library names, move items between item
 * lists, and work out from the profile which disk folder holds a model's libraries.
 */
#include "pou/ApiLib.h"

#include "assembler/ZqMPServices.h"
#include "foundation/FileContainer.h"
#include "foundation/OpenProject.h"
#include "foundation/PasswordHash.h"
#include "foundation/Profile.h"
#include "foundation/UiText.h"
#include "foundation/UtilFunc.h"
#include "pou/PouBase.h"

#include <QDir>
#include <QStandardPaths>
#include <QFileInfo>
#include <QTime>

#include <vector>

namespace {
const QString kFolderStream = QStringLiteral("Folder");
const QString kSystemLibStream = QStringLiteral("SystemLib");
const QString kVersionStream = QStringLiteral("Version");

// The storage name of the folder at position i, the same on save and load. For example, 7 gives
// FolderStorage007 and 1234 gives FolderStorage1234.
QString fnFolderStorageName(int i) {
    return QStringLiteral("FolderStorage") + QString::asprintf("%03d", i);
}

// Writes to the output pane when one is installed; otherwise the line is dropped.
void fnOutputLine(const QString& text) {
    if (IZqMPOutput* pOut = fnGetZqMPOutput())
        pOut->fnAddLine(text, false);
}

// Example: 9:05:03 gives [09:05:03].
QString fnTimeStamp() {
    const QTime t = QTime::currentTime();
    return QString::asprintf("[%.2d:%.2d:%.2d]", t.hour(), t.minute(), t.second());
}

// Trailing slashes and backslashes are removed, but a one-character path stays. "C:/Lib//" becomes
// "C:/Lib", and "/" stays "/".
QString fnDropTrailingSlash(QString path) {
    while (path.size() > 1 && (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'))))
        path.chop(1);
    return path;
}
} // namespace

// --- names -------------------------------------------------------------------------------------

bool fnCheckApiLibName(const QString& name, QString* pError) {
    // The first check that fails decides the message, which is written only when pError is given.
    // The checks run in this order: empty, path separator, "..", then each character.
    auto refuse = [&](const QString& why) {
        if (pError)
            *pError = fnUiString(62871, "The library name \"%1\" %2.").arg(name, why);
        return false;
    };
    if (name.isEmpty())
        return refuse(fnUiString(62872, "is empty"));
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return refuse(fnUiString(62873, "holds a path separator"));
    if (name.contains(QLatin1String("..")))
        return refuse(fnUiString(62874, "holds \"..\""));
    for (const QChar c : name)
        if (!fnIsIdentifierChar(c))
            return refuse(fnUiString(62875, "holds the character '%1', which a name may not hold").arg(c));
    return true;
}

// --- folders -----------------------------------------------------------------------------------

CAPI_Folder::CAPI_Folder(CAPI_Lib* pLib) : m_pLib(pLib) {
    m_items.fnSetNames(QStringLiteral("PouProp"), QStringLiteral("M_Pou_"));
}

CAPI_Folder::CAPI_Folder(CAPI_Lib* pLib, const QString& name) : CAPI_Folder(pLib) {
    // A folder made while a library is read or built is no edit of the project.
    m_strName = m_strNameSC = m_strNameEN = name;
}

CAPI_Folder::~CAPI_Folder() = default;

// UI language 0 reads the EN name, 2 reads the SC name, and any other reads the first name, which
// is the one stored first in the file.
QString CAPI_Folder::fnGetName() const {
    switch (CPOU_BASE::stFnGetUiLanguage()) {
    case 0:
        return m_strNameEN;
    case 2:
        return m_strNameSC;
    default:
        return m_strName;
    }
}

// Only the current language's name changes. Then any of the three names that is still empty takes
// the new text, so a folder first named in language 2 carries that name in all three. Unlike the
// constructors, this marks the open project changed. Always returns true.
bool CAPI_Folder::fnSetName(const QString& name) {
    fnMarkOpenProjectChanged();
    switch (CPOU_BASE::stFnGetUiLanguage()) {
    case 0:
        m_strNameEN = name;
        break;
    case 2:
        m_strNameSC = name;
        break;
    default:
        m_strName = name;
        break;
    }
    for (QString* p : {&m_strName, &m_strNameSC, &m_strNameEN})
        if (p->isEmpty())
            *p = name;
    return true;
}

// Case-insensitive: both sides are upper-cased, so "pump" finds "PUMP".
CPOU_BASE* CAPI_Folder::fnFindItem(const QString& name) const {
    const QString wanted = name.toUpper();
    for (CPOU_BASE* p : m_items)
        if (p->fnGetName().toUpper() == wanted)
            return p;
    return nullptr;
}

// Returns 1 when the name is already taken in any case, leaving pOut unchanged. Otherwise returns
// 0 and appends a new API item at the tail. The item is named in upper case, made on the library's
// item device (none without a library), and carries the library's password.
int CAPI_Folder::fnAddItem(const QString& name, const QString& description, int subLang, CPOU_BASE*& pOut) {
    const QString upper = name.toUpper();
    if (fnFindItem(upper))
        return 1;
    IPouDevice* pDevice = m_pLib ? m_pLib->fnGetItemDevice() : nullptr;
    auto* pItem = new CPOU_BASE(pDevice ? pDevice->fnGetPouCmdProvider() : nullptr, CPOU_BASE::KIND_API,
                                upper, pDevice, CPOU_BASE::LANG_MSM, subLang, false, nullptr);
    if (m_pLib)
        pItem->fnSetPassword(m_pLib->fnGetPassword());
    pItem->fnSetDescription(description);
    m_items.fnAddTail(pItem);
    pOut = pItem;
    return 0;
}

// Returns 3 when another item already has the new name and the old name is not that same
// upper-case text. Returns 4 when no item has the old name. Otherwise returns 0 after setting the
// upper-case new name and the description.
int CAPI_Folder::fnRenameItem(const QString& oldName, const QString& newName, const QString& description) {
    const QString upper = newName.toUpper();
    if (fnFindItem(upper) && oldName != upper)
        return 3;
    CPOU_BASE* pItem = fnFindItem(oldName);
    if (!pItem)
        return 4;
    pItem->fnSetName(upper);
    pItem->fnSetDescription(description);
    return 0;
}

// The three names are written first, in the order fnLoad reads them. The stream is released before
// the item list writes its own content into the same storage.
HRESULT CAPI_Folder::fnSave(CStorage* pStorage) {
    if (!pStorage)
        return E_FAIL;
    // A library file never holds an item whose password differs from the library's.
    if (m_pLib)
        for (CPOU_BASE* p : m_items)
            p->fnSetPassword(m_pLib->fnGetPassword());
    CStreamPtr s;
    HRESULT hr = fnCreateStream(pStorage, kFolderStream, s);
    if (hr != S_OK)
        return hr;
    for (const QString* p : {&m_strName, &m_strNameSC, &m_strNameEN})
        if ((hr = fnWriteString(s.get(), *p)) != S_OK)
            return hr;
    s.reset();
    return m_items.fnSave(pStorage);
}

HRESULT CAPI_Folder::fnLoad(CStorage* pStorage, void* pContext) {
    CStreamPtr s;
    HRESULT hr = fnOpenStream(pStorage, kFolderStream, s);
    if (hr != S_OK)
        return hr;
    QString tc, sc, en;
    if ((hr = fnReadString(s.get(), tc)) != S_OK)
        return hr;
    // Folders of older files carry the first name only.
    if (fnReadString(s.get(), sc) != S_OK || sc.isEmpty())
        sc = tc;
    if (fnReadString(s.get(), en) != S_OK || en.isEmpty())
        en = tc;
    s.reset();
    // If the item list fails to load, the function returns before the names are assigned, so the
    // folder keeps its old names.
    if ((hr = m_items.fnLoad(pStorage, pContext)) != S_OK)
        return hr;
    m_strName = tc;
    m_strNameSC = sc;
    m_strNameEN = en;
    return S_OK;
}

// --- the library -------------------------------------------------------------------------------

CAPI_Lib::CAPI_Lib(const CDevInfo& identity, const QString& folderPath, const QString& fileName)
    : m_devInfo(identity), m_strFolderPath(folderPath), m_strFileName(fileName) {
    // Libraries are made by every scan, comparison and project load: only a rename by the user
    // marks the open project changed.
    fnInitName(fileName);
}

CAPI_Lib::~CAPI_Lib() = default;

bool CAPI_Lib::fnSetName(const QString& name) {
    return _fnStoreName(name);
}

// The write order matches fnLoad. First the device identity. Then a Version stream with the
// running program's four version numbers and the library's version text. Then SystemLib with the
// password, version number, reserved value, folder count and readable flag. Finally one
// FolderStorageNNN per folder, by position. The result of the identity save is not checked.
HRESULT CAPI_Lib::fnSave(CStorage* pStorage) {
    if (!pStorage)
        return E_FAIL;
    m_devInfo.fnSave(pStorage);
    // A plain password of an older file is stored as a hash from now on.
    m_strPassword = fnUpgradeStoredPassword(m_strPassword);

    CStreamPtr s;
    HRESULT hr = fnCreateStream(pStorage, kVersionStream, s);
    if (hr != S_OK)
        return hr;
    int v[4] = {0, 0, 0, 0};
    fnGetProgramVersion(v[0], v[1], v[2], v[3]);
    for (int x : v)
        if ((hr = fnWriteInt(s.get(), x)) != S_OK)
            return hr;
    if ((hr = fnWriteString(s.get(), m_strVersion)) != S_OK)
        return hr;

    if ((hr = fnCreateStream(pStorage, kSystemLibStream, s)) != S_OK)
        return hr;
    if ((hr = fnWriteString(s.get(), m_strPassword)) != S_OK ||
        (hr = fnWriteInt(s.get(), m_nVersionNo)) != S_OK || (hr = fnWriteInt(s.get(), m_nReserved)) != S_OK ||
        (hr = fnWriteInt(s.get(), m_folders.fnGetCount())) != S_OK ||
        (hr = fnWriteInt(s.get(), m_nReadable)) != S_OK)
        return hr;
    s.reset();

    int i = 0;
    for (CAPI_Folder* pFolder : m_folders) {
        CStoragePtr sub;
        if ((hr = fnCreateStorage(pStorage, fnFolderStorageName(i++), sub)) != S_OK)
            return hr;
        if ((hr = pFolder->fnSave(sub.get())) != S_OK)
            return hr;
    }
    return S_OK;
}

// Everything is read into a scratch library with the same identity and paths, so an early return
// leaves this library untouched. Only _fnTakeLoaded at the end moves the result in. pContext is
// the item device handed to the items and kept as m_pItemDevice.
HRESULT CAPI_Lib::fnLoad(CStorage* pStorage, void* pContext) {
    if (!pStorage)
        return E_FAIL;
    CAPI_Lib fresh(m_devInfo, m_strFolderPath, m_strFileName);
    fresh.m_pItemDevice = static_cast<IPouDevice*>(pContext);
    fresh.m_devInfo.fnLoad(pStorage);

    CStreamPtr s;
    HRESULT hr;
    // The Version stream is optional. When it is absent, the version text keeps its default and
    // nothing is printed. Its four numbers are only shown in the output pane.
    if (fnOpenStream(pStorage, kVersionStream, s) == S_OK) {
        int v[4] = {0, 0, 0, 0};
        for (int& x : v)
            if ((hr = fnReadInt(s.get(), x)) != S_OK)
                return hr;
        fnOutputLine(QString::asprintf("API_LIB Version:V%d.%d.%d.%d", v[0], v[1], v[2], v[3]));
        // A stored empty text is kept as empty; only a missing one leaves the default.
        QString version;
        if (fnReadString(s.get(), version) == S_OK)
            fresh.m_strVersion = version;
    }

    if ((hr = fnOpenStream(pStorage, kSystemLibStream, s)) != S_OK)
        return hr;
    std::int32_t count = 0;
    if ((hr = fnReadString(s.get(), fresh.m_strPassword)) != S_OK ||
        (hr = fnReadInt(s.get(), fresh.m_nVersionNo)) != S_OK ||
        (hr = fnReadInt(s.get(), fresh.m_nReserved)) != S_OK || (hr = fnReadInt(s.get(), count)) != S_OK)
        return hr;
    // Files written before the flag existed end here.
    if (fnReadInt(s.get(), fresh.m_nReadable) != S_OK)
        fresh.m_nReadable = 0;
    s.reset();
    // Every folder has a storage of its own: a count beyond the storages present is damage.
    if (count < 0 || count > pStorage->fnListChildren().size())
        return STG_E_INVALIDHEADER;

    // Each folder is added to the scratch library before it reads, so it points at that library
    // until _fnTakeLoaded repoints it.
    for (int i = 0; i < count; ++i) {
        auto* pFolder = new CAPI_Folder(&fresh);
        fresh.m_folders.fnAddTail(pFolder);
        CStoragePtr sub;
        if ((hr = fnOpenStorage(pStorage, fnFolderStorageName(i), sub)) != S_OK)
            return hr;
        if ((hr = pFolder->fnLoad(sub.get(), pContext)) != S_OK)
            return hr;
    }
    _fnTakeLoaded(fresh);
    return S_OK;
}

// The folders made during the load point at the scratch library, which is a local of fnLoad. So
// each one is repointed to this library as it moves over. The previous folders are deleted first.
void CAPI_Lib::_fnTakeLoaded(CAPI_Lib& fresh) {
    m_devInfo = fresh.m_devInfo;
    m_strVersion = fresh.m_strVersion;
    m_strPassword = fresh.m_strPassword;
    m_nVersionNo = fresh.m_nVersionNo;
    m_nReserved = fresh.m_nReserved;
    m_nReadable = fresh.m_nReadable;
    m_pItemDevice = fresh.m_pItemDevice;
    m_folders.fnDeleteAll();
    while (CAPI_Folder* pFolder = fresh.m_folders.fnRemoveHead()) {
        pFolder->fnSetLib(this);
        m_folders.fnAddTail(pFolder);
    }
}

bool CAPI_Lib::_fnCheckOwnName() {
    QString why;
    if (fnCheckApiLibName(m_strFileName, &why))
        return true;
    m_strLastError = why;
    return false;
}

// An open failure skips fnLoad. A reason text from the open takes precedence over the generic
// storage error text.
HRESULT CAPI_Lib::_fnLoadOpened(HRESULT hrOpen, const CStoragePtr& root, const QString& reason) {
    const HRESULT hr = hrOpen == S_OK ? fnLoad(root.get(), m_pItemDevice) : hrOpen;
    if (hr != S_OK)
        m_strLastError = reason.isEmpty() ? fnGetStorageErrorText(hr) : reason;
    return hr;
}

// Counts as changed when the library's own flag is set or any item in any folder reports a change.
bool CAPI_Lib::fnIsModified() const {
    if (m_bModified)
        return true;
    for (const CAPI_Folder* f : m_folders)
        for (const CPOU_BASE* p : f->fnGetItems())
            if (p->fnIsModified())
                return true;
    return false;
}

// Refusals are checked in order. A library that did not load completely gives STG_E_ACCESSDENIED,
// and a bad file name gives STG_E_INVALIDNAME; both still print the failure lines. A folder that
// cannot be made returns E_FAIL at once, with only m_strLastError set. Otherwise the storage is
// built in memory and handed to the container write.
HRESULT CAPI_Lib::fnSaveFile() {
    m_strLastError.clear();
    HRESULT hr = E_FAIL;
    if (m_bLoadFailed) {
        // What is in memory is not the library: writing it would destroy the file.
        m_strLastError =
            fnUiString(62879,
                       "The library %1 was not read completely from its file and is not written over it.")
                .arg(m_strName);
        hr = STG_E_ACCESSDENIED;
    } else if (!_fnCheckOwnName())
        hr = STG_E_INVALIDNAME;
    else if (!fnCreateFolder(m_strFolderPath, &m_strLastError))
        return E_FAIL;
    if (hr != STG_E_INVALIDNAME && hr != STG_E_ACCESSDENIED) {
        m_strFolderPath = fnDropTrailingSlash(m_strFolderPath);
        CStoragePtr root = CStorage::fnCreateRoot();
        hr = fnSave(root.get());
        if (hr == S_OK) {
            // The container layers and the write are one checked step: a failure leaves the
            // previous file as it was.
            const int r = fnSaveStorageFile(fnGetFilePath(), FK_API_LIBRARY, *root, &hr);
            if (r != CR_OK) {
                // A container failure that left hr at S_OK is still reported as E_FAIL.
                if (hr == S_OK)
                    hr = E_FAIL;
                m_strLastError =
                    fnGetContainerResultText(r) + QStringLiteral(": ") +
                    (fnGetFileErrorText(hr).isEmpty() ? fnGetStorageErrorText(hr) : fnGetFileErrorText(hr));
            }
        } else {
            m_strLastError = fnGetStorageErrorText(hr);
        }
    }
    const QString stamp = fnTimeStamp();
    if (hr == S_OK) {
        m_bModified = false;
        fnClearItemsModified();
        fnOutputLine(fnUiString(62876, "%1 Library: %2 saved!").arg(stamp, m_strName));
        QString why;
        if (!fnCreateFolder(fnGetFilePath() + QStringLiteral("_HELP"), &why))
            fnOutputLine(
                fnUiString(62878, "The help folder of library %1 could not be made: %2").arg(m_strName, why));
    } else {
        fnOutputLine(fnUiString(62877, "%1 Library %2 saved fail").arg(stamp, m_strName));
        fnOutputLine(m_strLastError);
    }
    return hr;
}

// Any failure leaves m_bLoadFailed set, so a later fnSaveFile refuses to overwrite the file. Only
// a complete load clears it and the changed flag. On a container failure, its result text plus any
// reason becomes m_strLastError.
HRESULT CAPI_Lib::fnLoadFile() {
    m_strLastError.clear();
    // Until the file has read completely, nothing in memory may replace it.
    m_bLoadFailed = true;
    if (!_fnCheckOwnName())
        return E_FAIL;
    if (!fnCheckFolder(m_strFolderPath, true, &m_strLastError))
        return E_FAIL;
    // The file is unwrapped in memory: nothing of it is left on the disk.
    QByteArray compound;
    QString reason;
    const int r = fnReadContainerFile(fnGetFilePath(), FK_API_LIBRARY, compound, &reason);
    if (r != CR_OK) {
        m_strLastError = fnGetContainerResultText(r);
        if (!reason.isEmpty())
            m_strLastError += QStringLiteral(": ") + reason;
        return E_FAIL;
    }
    CStoragePtr root;
    const HRESULT hr =
        _fnLoadOpened(CStorage::fnOpenMemory(compound, root, STGM_OPEN_READ, &reason), root, reason);
    if (hr == S_OK) {
        m_bLoadFailed = false;
        m_bModified = false;
    }
    return hr;
}

// Reads an unwrapped compound file straight from disk. It neither sets nor clears m_bLoadFailed or
// m_bModified. An empty or absent path gives E_FAIL with no message.
HRESULT CAPI_Lib::fnLoadCompoundFile(const QString& path) {
    m_strLastError.clear();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return E_FAIL;
    CStoragePtr root;
    QString reason;
    const HRESULT hr = CStorage::fnOpenFile(path, root, STGM_OPEN_READ, &reason);
    return _fnLoadOpened(hr, root, reason);
}

// Compares the current-language folder name without regard to case; the first match in folder
// order wins.
CAPI_Folder* CAPI_Lib::fnFindFolder(const QString& name) const {
    for (CAPI_Folder* p : m_folders)
        if (p->fnGetName().compare(name, Qt::CaseInsensitive) == 0)
            return p;
    return nullptr;
}

// Returns 1 with the existing folder in pOut, or 0 with a new one appended. A new folder gets the
// name in all three languages.
int CAPI_Lib::fnGetOrAddFolder(const QString& name, CAPI_Folder*& pOut) {
    if ((pOut = fnFindFolder(name)))
        return 1;
    pOut = new CAPI_Folder(this, name);
    m_folders.fnAddTail(pOut);
    return 0;
}

// Returns 3 when a folder already has the new name (ignoring case), 4 when no folder has the old
// one, and 0 after renaming in the current language.
int CAPI_Lib::fnRenameFolder(const QString& oldName, const QString& newName) {
    if (fnFindFolder(newName))
        return 3;
    CAPI_Folder* p = fnFindFolder(oldName);
    if (!p)
        return 4;
    p->fnSetName(newName);
    return 0;
}

CPOU_BASE* CAPI_Lib::fnFindItem(const QString& name) const {
    for (CAPI_Folder* p : m_folders)
        if (CPOU_BASE* pItem = p->fnFindItem(name))
            return pItem;
    return nullptr;
}

// pLib and pFolder are written only when the item is found.
bool CAPI_Lib::fnFindItemFolder(const CPOU_BASE* pItem, CAPI_Lib*& pLib, CAPI_Folder*& pFolder) {
    for (CAPI_Folder* p : m_folders)
        if (p->fnGetItems().fnFind(pItem)) {
            pLib = this;
            pFolder = p;
            return true;
        }
    return false;
}

// Example: with PUMP and PUMP_CopyOf_1 taken, PUMP gives PUMP_CopyOf_2. The search covers every
// folder and ignores case.
QString CAPI_Lib::fnMakeCopyName(const QString& name) const {
    QString candidate = name;
    for (int n = 1; fnFindItem(candidate); ++n)
        candidate = QStringLiteral("%1_CopyOf_%2").arg(name).arg(n);
    return candidate;
}

// Every item receives the stored form produced by fnPasswordField.
void CAPI_Lib::fnSetPassword(const QString& password) {
    m_strPassword = fnPasswordField(password);
    fnSetItemsPassword(m_strPassword);
}

// A library with no stored password accepts any text.
bool CAPI_Lib::fnCheckPassword(const QString& plain) const {
    return m_strPassword.isEmpty() || fnCheckStoredPassword(m_strPassword, plain);
}

void CAPI_Lib::fnSetItemsPassword(const QString& password) {
    for (CAPI_Folder* f : m_folders)
        for (CPOU_BASE* p : f->fnGetItems())
            p->fnSetPassword(password);
}

void CAPI_Lib::fnClearItemsModified() {
    for (CAPI_Folder* f : m_folders)
        for (CPOU_BASE* p : f->fnGetItems())
            p->fnSetModifiedFlag(false);
}

// The name is checked first. When a file exists, it must not collide with a different existing
// file; it is then moved, and its _HELP folder follows when present, with the result of that
// second move ignored. The in-memory name and file name change even when no file exists yet.
bool CAPI_Lib::fnRenameFile(const QString& newName) {
    m_strLastError.clear();
    if (!fnCheckApiLibName(newName, &m_strLastError))
        return false;
    const QString oldPath = fnGetFilePath();
    const QString newPath = m_strFolderPath + QLatin1Char('/') + newName;
    // A library not saved yet has no file to move.
    if (QFileInfo::exists(oldPath)) {
        if (QFileInfo::exists(newPath) && oldPath.compare(newPath, Qt::CaseSensitive) != 0) {
            m_strLastError = fnUiString(62880, "The file %1 already exists.").arg(newPath);
            return false;
        }
        if (!QDir().rename(oldPath, newPath)) {
            m_strLastError =
                fnUiString(62881, "The file %1 could not be renamed to %2.").arg(oldPath, newPath);
            return false;
        }
        const QString oldHelp = oldPath + QStringLiteral("_HELP");
        if (QFileInfo(oldHelp).isDir())
            QDir().rename(oldHelp, newPath + QStringLiteral("_HELP"));
    }
    fnSetName(newName);
    m_strFileName = newName;
    return true;
}

// --- moving items --------------------------------------------------------------------------------

bool fnMoveApiItems(CPOU_BASE* pItem, CPOU_BASE* pRef, CPouList* pSource, CPouList* pTarget,
                    CAPI_Lib* pSourceLib, CAPI_Lib* pTargetLib) {
    // Always returns true, even when nothing moves. With pItem, only that item moves, and it is
    // skipped when it is not in the source, when pRef is not in the target, or when it is pRef
    // itself. It goes before pRef; with no pRef, to the head of the same list or the tail of
    // another. It takes the target library's password only when the lists differ.
    if (!pSource || !pTarget)
        return true;
    const bool bSameList = pSource == pTarget;
    auto takePassword = [&](CPOU_BASE* p) {
        if (pTargetLib)
            p->fnSetPassword(pTargetLib->fnGetPassword());
    };
    if (pItem) {
        if (!pSource->fnFind(pItem) || (pRef && !pTarget->fnFind(pRef)) || pItem == pRef)
            return true;
        pSource->fnRemoveAt(pSource->fnFind(pItem));
        if (!bSameList)
            takePassword(pItem);
        if (pRef)
            pTarget->fnInsertBefore(pRef, pItem);
        else if (bSameList)
            pTarget->fnAddHead(pItem);
        else
            pTarget->fnAddTail(pItem);
        return true;
    }
    // Moving a whole list onto itself does nothing.
    if (bSameList)
        return true;
    // The source is copied first because the loop below removes from it.
    std::vector<CPOU_BASE*> items;
    for (CPOU_BASE* p : *pSource)
        items.push_back(p);
    for (CPOU_BASE* p : items) {
        // With pRef, items whose name the target library already has stay behind, and the rest
        // take its password. Without pRef, names already in the target library are skipped only
        // when the libraries differ, and no password changes. Either way, moved items go to the
        // target's tail.
        if (pRef) {
            if (pTargetLib && pTargetLib->fnFindItem(p->fnGetName()))
                continue;
            takePassword(p);
        } else if (pSourceLib != pTargetLib && pTargetLib && pTargetLib->fnFindItem(p->fnGetName())) {
            continue;
        }
        pSource->fnRemoveAt(pSource->fnFind(p));
        pTarget->fnAddTail(p);
    }
    return true;
}

// --- folders on disk -------------------------------------------------------------------------------

QString fnGetApiLibPathSetting(const QString& modelName, int type) {
    // Type 5 always uses BASIC without reading the profile. Otherwise the profile key
    // API/<model>/Path decides, and LOCAL is used when it is unset.
    if (type == 5)
        return QStringLiteral("BASIC");
    return CProfile().value(QStringLiteral("API/%1/Path").arg(modelName), QStringLiteral("LOCAL")).toString();
}

// A model's shipped libraries sit beside the program, at <app folder>/Lib/System/<model>.
QString fnGetShippedApiLibFolder(const QString& modelName) {
    return fnGetAppFolder() + QStringLiteral("/Lib/System/") + modelName;
}

// LOCAL gives <app local data>/Lib/<model>, BASIC gives the BASIC subfolder of the shipped folder,
// and any other setting is taken as the folder path itself. Example: model X1 set to LOCAL maps to
// <app local data>/Lib/X1.
QString fnGetApiLibFolder(const QString& modelName, int type) {
    const QString setting = fnGetApiLibPathSetting(modelName, type);
    // The libraries the user makes go where the user may write; the program's folder may be
    // read-only. The shipped ones are read from beside the program as well.
    if (setting == QLatin1String("LOCAL"))
        return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
               QStringLiteral("/Lib/") + modelName;
    if (setting == QLatin1String("BASIC"))
        return fnGetShippedApiLibFolder(modelName) + QStringLiteral("/BASIC");
    return setting;
}
