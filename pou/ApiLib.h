#pragma once

#include "foundation/AutoName.h"
#include "foundation/FileIO.h"
#include "foundation/GenericList.h"
#include "pou/PouList.h"
#include "model/DevInfo.h"

#include <QString>

#include <cstdint>

class CAPI_Lib;
class CPOU_BASE;
class IPouDevice;

// One folder of an API library: a name per user-interface language and the folder's API items.
class CAPI_Folder : public IBasicDataIO, public CAutoName {
public:
    explicit CAPI_Folder(CAPI_Lib* pLib);
    // All three names become the name.
    CAPI_Folder(CAPI_Lib* pLib, const QString& name);
    ~CAPI_Folder() override;

    // Stream "Folder" (the Traditional Chinese, Simplified Chinese and English names) and the
    // item list in the same storage. The context of the load is the items' device, or null.
    HRESULT fnLoad(CStorage* pStorage, void* pContext) override;
    HRESULT fnSave(CStorage* pStorage) override;
    int fnInitData() override { return 0; }
    int fnClearData() override { return 0; }

    // The name in the current user-interface language (0 English, 2 Simplified Chinese, any other
    // code Traditional Chinese).
    QString fnGetName() const override;
    // Sets the name of the current language; names still empty take it too.
    bool fnSetName(const QString& name) override;
    // The names directly: 0 Traditional Chinese, 1 Simplified Chinese, 2 English.
    const QString& fnGetNameText(int i) const {
        return i == 1 ? m_strNameSC : i == 2 ? m_strNameEN : m_strName;
    }

    CPouList& fnGetItems() { return m_items; }
    const CPouList& fnGetItems() const { return m_items; }
    CAPI_Lib* fnGetLib() const { return m_pLib; }
    void fnSetLib(CAPI_Lib* pLib) { m_pLib = pLib; }
    // Whether the library pane shows the folder open (not stored).
    bool fnIsExpanded() const { return m_bExpanded; }
    void fnSetExpanded(bool b) { m_bExpanded = b; }

    // The first item whose name equals the name without regard to letter case.
    CPOU_BASE* fnFindItem(const QString& name) const;
    // 0 added (out: the item), 1 an item of that name exists.
    int fnAddItem(const QString& name, const QString& description, int subLang, CPOU_BASE*& pOut);
    // 0 renamed, 3 the new name is another item's, 4 no item has the old name.
    int fnRenameItem(const QString& oldName, const QString& newName, const QString& description);

private:
    CPouList m_items{true};
    CAPI_Lib* m_pLib = nullptr;
    QString m_strNameSC;
    QString m_strNameEN;
    bool m_bExpanded = false;
};

// One API library file: reusable POUs (API items, kind 12) sorted into folders.
//
// The file is a compound file (streams "DevInfo", "Version", "SystemLib" and one storage
// "FolderStorage%03d" per folder) in the container of kind 2: scrambled, gzip-compressed and
// closed by the 16-byte trailer. It is read and written in memory, once, through the checked
// write helper; a library name is also its file name and must be a plain name (see
// fnCheckApiLibName), so no library is read or written outside its folder.
//
// The password is kept as a salted hash, like a POU's; every item carries the library's field.
// A file of an older program may hold a plain password: it still opens the library and becomes
// a hash when the library is saved.
class CAPI_Lib : public IBasicDataIO, public CAutoName {
public:
    CAPI_Lib(const CDevInfo& identity, const QString& folderPath, const QString& fileName);
    ~CAPI_Lib() override;
    CAPI_Lib(const CAPI_Lib&) = delete;
    CAPI_Lib& operator=(const CAPI_Lib&) = delete;

    // The storage layout above. The load reads into a new library and takes it over only when
    // all of it read, so a damaged library changes nothing. Its context is the items' device.
    HRESULT fnLoad(CStorage* pStorage, void* pContext) override;
    HRESULT fnSave(CStorage* pStorage) override;
    int fnInitData() override { return 0; }
    int fnClearData() override { return 0; }
    bool fnSetName(const QString& name) override;
    // The name the library is known by from the start (a scan, a load): no edit of the project,
    // unlike a rename.
    void fnInitName(const QString& name) { m_strName = name; }

    // Writes the library file and its help folder and reports the save on the output pane. A
    // failed write leaves the previous file as it was; the result and fnGetLastError say why.
    HRESULT fnSaveFile();
    // Reads the library file into this library. A file that is not an API library, or is
    // damaged, gives E_FAIL, changes nothing, and fnGetLastError gives the container's text.
    HRESULT fnLoadFile();
    // Loads an unwrapped compound file.
    HRESULT fnLoadCompoundFile(const QString& path);

    // --- folders and items -----------------------------------------------------------------
    CAPI_Folder* fnFindFolder(const QString& name) const;
    // 1 existed, 0 appended (out: the folder either way), 2 could not be made.
    int fnGetOrAddFolder(const QString& name, CAPI_Folder*& pOut);
    // 3 a folder has the new name, 4 none has the old one, 0 renamed.
    int fnRenameFolder(const QString& oldName, const QString& newName);
    CPOU_BASE* fnFindItem(const QString& name) const;
    bool fnFindItemFolder(const CPOU_BASE* pItem, CAPI_Lib*& pLib, CAPI_Folder*& pFolder);
    // "%s_CopyOf_%d" with the first n from 1 that no item uses; the name itself when it is free.
    QString fnMakeCopyName(const QString& name) const;
    CGenericList<CAPI_Folder>& fnGetFolders() { return m_folders; }
    const CGenericList<CAPI_Folder>& fnGetFolders() const { return m_folders; }

    // --- password ----------------------------------------------------------------------------
    // The stored field: empty, a salted hash, or a legacy plain text until the next save.
    QString fnGetPassword() const { return m_strPassword; }
    // A plain text is hashed with a new salt (a hash is kept as it is) and handed to every item.
    void fnSetPassword(const QString& password);
    bool fnHasPassword() const { return !m_strPassword.isEmpty(); }
    // True when the library has no password or the text opens it.
    bool fnCheckPassword(const QString& plain) const;
    void fnSetItemsPassword(const QString& password);
    void fnClearItemsModified();

    // Renames the library and its file (and its help folder). False, with nothing changed, when
    // the name is refused or the file cannot be moved; fnGetLastError says why.
    bool fnRenameFile(const QString& newName);

    // --- state of the editing session ---------------------------------------------------------
    // Changed since it was read or written: a change of the library itself, or of one of its
    // items (an item's modified flag).
    bool fnIsModified() const;
    void fnSetModified(bool b = true) { m_bModified = b; }
    // The file did not read completely: the library is never written over it.
    bool fnIsLoadFailed() const { return m_bLoadFailed; }
    // API labels in the library pane end with the modification date (display only).
    bool fnIsShowDates() const { return m_bShowDates; }
    void fnSetShowDates(bool b) { m_bShowDates = b; }

    // --- fields ------------------------------------------------------------------------------
    const CDevInfo& fnGetDevInfo() const { return m_devInfo; }
    bool fnIsEditMode() const { return m_byEditMode != 0; }
    void fnSetEditMode(bool b) { m_byEditMode = b ? 1 : 0; }
    // The version text is the library's comment in the library pane.
    const QString& fnGetVersionText() const { return m_strVersion; }
    void fnSetVersionText(const QString& text) { m_strVersion = text; }
    bool fnIsReadableInUserMode() const { return m_nReadable != 0; }
    void fnSetReadableInUserMode(bool b) { m_nReadable = b ? 1 : 0; }
    bool fnIsBasic() const { return m_nBasic != 0; }
    void fnSetBasic(bool b) { m_nBasic = b ? 1 : 0; }
    int fnGetVersionNumber() const { return m_nVersionNo; }
    const QString& fnGetFolderPath() const { return m_strFolderPath; }
    const QString& fnGetFileName() const { return m_strFileName; }
    QString fnGetFilePath() const { return m_strFolderPath + QLatin1Char('/') + m_strFileName; }
    int fnGetReserved() const { return m_nReserved; }
    // The device the items belong to when they are read (the manager's current device).
    void fnSetItemDevice(IPouDevice* pDevice) { m_pItemDevice = pDevice; }
    IPouDevice* fnGetItemDevice() const { return m_pItemDevice; }
    const QString& fnGetLastError() const { return m_strLastError; }

private:
    // Takes over everything a fresh library read.
    void _fnTakeLoaded(CAPI_Lib& fresh);
    bool _fnCheckOwnName();
    // Loads an opened root; a failure keeps the reason in the last error.
    HRESULT _fnLoadOpened(HRESULT hrOpen, const CStoragePtr& root, const QString& reason);

    CDevInfo m_devInfo;
    std::uint8_t m_byEditMode = 0;
    QString m_strVersion = QStringLiteral("V1.0.0.1");
    std::int32_t m_nReadable = 0;
    CGenericList<CAPI_Folder> m_folders{true};
    std::int16_t m_nBasic = 0;
    std::int32_t m_nVersionNo = 1;
    QString m_strFolderPath;
    QString m_strPassword;
    QString m_strFileName;
    std::int32_t m_nReserved = 0;
    IPouDevice* m_pItemDevice = nullptr;
    QString m_strLastError;
    bool m_bModified = false;
    bool m_bLoadFailed = false;
    bool m_bShowDates = false;
};

// A library name becomes a file and folder name: it must be a single plain name whose
// characters the identifier rule allows (letters, digits, '_'), so that it cannot reach outside
// the library folder. False with *pError (when given) saying why.
bool fnCheckApiLibName(const QString& name, QString* pError = nullptr);

// Moves API items between folders and libraries (see the library pane): an item alone, an item
// before a reference item, or a whole list. Always true.
bool fnMoveApiItems(CPOU_BASE* pItem, CPOU_BASE* pRef, CPouList* pSource, CPouList* pTarget,
                    CAPI_Lib* pSourceLib, CAPI_Lib* pTargetLib);

// The profile setting of a model's library folder: "BASIC" for type 5, else the value of key
// "Path" of section "API/<model>" (default "LOCAL").
QString fnGetApiLibPathSetting(const QString& modelName, int type);
// The folder of the libraries of a type, where new ones are written: "<user's data>/Lib/<model>"
// for "LOCAL" (the device libraries shipped in "<program folder>/Lib/System/<model>" are read
// beside them), "<program folder>/Lib/System/<model>/BASIC" for "BASIC", any other setting is
// the folder itself.
QString fnGetApiLibFolder(const QString& modelName, int type);
// The model's device libraries shipped with the program.
QString fnGetShippedApiLibFolder(const QString& modelName);
