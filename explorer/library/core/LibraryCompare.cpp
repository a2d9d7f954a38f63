/*
 * Compares two API library files and turns the result into the tree the comparison pane shows. The
 * one manager instance keeps the folder and file texts of both sides. fnOpenLibs loads both
 * libraries and remembers in the profile the texts that opened. fnCompareLibs then fills four
 * pointer lists from the loaded libraries, and fnBuildCompareTree reads the libraries and lists
 * into an owned node tree. Opening a library empties the lists, because they point into the
 * library being replaced, so compare again after each open.
 */
#include "explorer/library/core/LibraryCompare.h"
#include "foundation/UiText.h"

#include "foundation/Profile.h"
#include "foundation/UiServices.h"
#include "model/DevInfo.h"
#include "pou/ApiLib.h"
#include "pou/PouBase.h"

#include <QFileInfo>

namespace {
// Holds the lazily made singleton; stFnGetInstance fills it on first use and stFnResetInstance
// empties it, so a later call makes a fresh manager.
std::unique_ptr<CAPI_CompareMgr>& fnInstance() {
    static std::unique_ptr<CAPI_CompareMgr> p;
    return p;
}

const QString kSection = QStringLiteral("Recent/");

// Each side has two keys; side "A" writes "Recent/LibCompareA_Path" and "Recent/LibCompareA_File".
void fnWriteProfile(const char* side, const QString& folder, const QString& file) {
    CProfile profile;
    profile.setValue(kSection + QStringLiteral("LibCompare%1_Path").arg(QLatin1String(side)), folder);
    profile.setValue(kSection + QStringLiteral("LibCompare%1_File").arg(QLatin1String(side)), file);
}

void fnReadProfileKeys(const char* side, QString& folder, QString& file) {
    CProfile profile;
    folder =
        profile.value(kSection + QStringLiteral("LibCompare%1_Path").arg(QLatin1String(side))).toString();
    file = profile.value(kSection + QStringLiteral("LibCompare%1_File").arg(QLatin1String(side))).toString();
}

// Builds one node with both images equal; callers that need another selected image overwrite it
// afterwards.
std::unique_ptr<CAPI_Compare_Item> fnNode(int kind, CAPI_Lib* pLib, CAPI_Folder* pFolder, CPOU_BASE* pItem,
                                          const QString& text, int image, bool bBold) {
    auto n = std::make_unique<CAPI_Compare_Item>();
    n->nKind = kind;
    n->pLib = pLib;
    n->pFolder = pFolder;
    n->pItem = pItem;
    n->strText = text;
    n->nImage = n->nSelectedImage = image;
    n->bBold = bBold;
    return n;
}

// A null library leaves the node childless. Otherwise each folder becomes a bold child with its
// own selected image, and each API in it becomes a plain child labelled by fnCompareApiLabel.
void fnFillLibrary(CAPI_Compare_Item& node, CAPI_Lib* pLib, int folderKind, int apiKind) {
    if (!pLib)
        return;
    for (CAPI_Folder* f : pLib->fnGetFolders()) {
        auto folder = fnNode(folderKind, pLib, f, nullptr, f->fnGetName(), 2, true);
        folder->nSelectedImage = 10;
        for (CPOU_BASE* p : f->fnGetItems())
            folder->children.push_back(
                fnNode(apiKind, pLib, f, p, fnCompareApiLabel(p), fnCompareApiImage(pLib), false));
        node.children.push_back(std::move(folder));
    }
}

// Each API's folder is looked up in the given library so the node carries it; the owner result is
// not used. With no library the folder stays null.
void fnFillGroup(CAPI_Compare_Item& node, const std::vector<CPOU_BASE*>& list, CAPI_Lib* pLib, int apiKind) {
    for (CPOU_BASE* p : list) {
        CAPI_Folder* pFolder = nullptr;
        CAPI_Lib* pOwner = nullptr;
        if (pLib)
            pLib->fnFindItemFolder(p, pOwner, pFolder);
        node.children.push_back(
            fnNode(apiKind, pLib, pFolder, p, fnCompareApiLabel(p), fnCompareApiImage(pLib), false));
    }
}
} // namespace

// Creates the instance on first use; the reference stays valid until stFnResetInstance.
CAPI_CompareMgr& CAPI_CompareMgr::stFnGetInstance() {
    if (!fnInstance())
        fnInstance() = std::make_unique<CAPI_CompareMgr>();
    return *fnInstance();
}

void CAPI_CompareMgr::stFnResetInstance() {
    fnInstance().reset();
}

CAPI_CompareMgr::CAPI_CompareMgr() = default;

CAPI_CompareMgr::~CAPI_CompareMgr() {
    // The lists point into the libraries: they go first.
    _fnClearLists();
}

void CAPI_CompareMgr::fnSetLibA(const QString& folder, const QString& file) {
    m_strFolderA = folder;
    m_strFileA = file;
}

void CAPI_CompareMgr::fnSetLibB(const QString& folder, const QString& file) {
    m_strFolderB = folder;
    m_strFileB = file;
}

void CAPI_CompareMgr::_fnClearLists() {
    m_onlyA.clear();
    m_onlyB.clear();
    m_diffA.clear();
    m_diffB.clear();
}

// Returns OPEN_MISSING without making an object, OPEN_FAILED with an object, or OPEN_OK; any
// earlier library in the slot is gone in every case.
int CAPI_CompareMgr::_fnOpenLib(const QString& folder, const QString& file, std::unique_ptr<CAPI_Lib>& slot) {
    // The lists may point into the library that goes now.
    _fnClearLists();
    slot.reset();
    const QString path = folder + QLatin1Char('/') + file;
    // An empty file name counts as missing, because "folder/" is not a file.
    if (file.isEmpty() || !QFileInfo(path).isFile()) {
        m_strLastError = fnUiString(62758, "%1 not found").arg(path);
        return OPEN_MISSING;
    }
    // Without a device identity set, the library is built with a default-constructed CDevInfo.
    slot = std::make_unique<CAPI_Lib>(m_pDevInfo ? *m_pDevInfo : CDevInfo(), folder, file);
    slot->fnSetName(file.toUpper());
    // The slot is not reset here, so fnGetLibA/B can return a partly loaded library after
    // OPEN_FAILED.
    if (slot->fnLoadFile() != S_OK) {
        // The object stays with whatever it holds; the comparison runs on it.
        m_strLastError = slot->fnGetLastError();
        return OPEN_FAILED;
    }
    return OPEN_OK;
}

void CAPI_CompareMgr::fnReadProfile() {
    fnReadProfileKeys("A", m_strFolderA, m_strFileA);
    fnReadProfileKeys("B", m_strFolderB, m_strFileB);
}

// The error is cleared first, so it is empty after a full success.
int CAPI_CompareMgr::fnOpenLibs() {
    m_strLastError.clear();
    int r = _fnOpenLib(m_strFolderA, m_strFileA, m_pLibA);
    if (r != OPEN_OK) {
        fnReadProfileKeys("A", m_strFolderA, m_strFileA);
        return r;
    }
    // A is remembered before B is tried, so a good A stays in the profile even when B then fails.
    fnWriteProfile("A", m_strFolderA, m_strFileA);
    r = _fnOpenLib(m_strFolderB, m_strFileB, m_pLibB);
    if (r != OPEN_OK) {
        fnReadProfileKeys("B", m_strFolderB, m_strFileB);
        return r;
    }
    fnWriteProfile("B", m_strFolderB, m_strFileB);
    return OPEN_OK;
}

// The lists are emptied before the check, so a false result always leaves them empty.
bool CAPI_CompareMgr::fnCompareLibs() {
    _fnClearLists();
    if (!m_pLibA || !m_pLibB)
        return false;
    const CAPI_Lib& a = *m_pLibA;
    const CAPI_Lib& b = *m_pLibB;
    // Names are found without regard to letter case (the libraries' own look-up).
    for (CAPI_Folder* f : a.fnGetFolders())
        for (CPOU_BASE* p : f->fnGetItems())
            if (!b.fnFindItem(p->fnGetName()))
                m_onlyA.push_back(p);
    for (CAPI_Folder* f : b.fnGetFolders())
        for (CPOU_BASE* p : f->fnGetItems())
            if (!a.fnFindItem(p->fnGetName()))
                m_onlyB.push_back(p);
    // m_diffA and m_diffB grow together: index i holds A's item and its namesake in B. For A = {X,
    // Y} and B = {Y changed, Z}, this gives onlyA {X}, onlyB {Z}, diffA {A's Y} and diffB {B's Y}.
    for (CAPI_Folder* f : a.fnGetFolders())
        for (CPOU_BASE* p : f->fnGetItems())
            if (CPOU_BASE* q = b.fnFindItem(p->fnGetName()); q && !p->fnIsSameContent(q)) {
                m_diffA.push_back(p);
                m_diffB.push_back(q);
            }
    return true;
}

QString fnCompareLibLabel(const QString& caption, const QString& folder, const QString& file,
                          const CAPI_Lib* pLib) {
    const QString base = QStringLiteral("%1 (*%2/%3*)").arg(caption, folder, file);
    if (pLib && !pLib->fnGetVersionText().isEmpty())
        return base + QStringLiteral("(*%1*)").arg(pLib->fnGetVersionText());
    return base;
}

QString fnCompareApiLabel(const CPOU_BASE* pItem) {
    if (!pItem)
        return QString();
    const QString desc = pItem->fnGetDescription();
    // Two blanks separate name and description: name "MOVE" with description "copies" gives "MOVE
    // (*copies*)". A null item gives an empty string.
    return desc.isEmpty() ? pItem->fnGetName() : QStringLiteral("%1  (*%2*)").arg(pItem->fnGetName(), desc);
}

// Folder, library, group and root kinds give false.
bool fnIsCompareApiKind(int nKind) {
    switch (nKind) {
    case E_ITEM_API_A:
    case E_ITEM_API_B:
    case E_ITEM_API_A_PLUS:
    case E_ITEM_API_B_PLUS:
    case E_ITEM_API_A_X:
    case E_ITEM_API_B_X:
        return true;
    default:
        return false;
    }
}

int fnCompareApiImage(const CAPI_Lib* pLib) {
    // A null library takes the image used when not in edit mode.
    return pLib && pLib->fnIsEditMode() ? 21 : 7;
}

int fnCompareLibImage(const CAPI_Lib* pLib) {
    return pLib && pLib->fnIsEditMode() ? 20 : 19;
}

// The root always gets six children in this order: A, B, A+, B+, A_Conflict, B_Conflict. They are
// built even when a library is not open or a list is empty, and then have no children.
std::unique_ptr<CAPI_Compare_Item> fnBuildCompareTree(const CAPI_CompareMgr& mgr) {
    auto root = fnNode(E_ITEM_COMPARE_ROOT, nullptr, nullptr, nullptr, fnUiString(303, "Library comparison"),
                       19, true);
    CAPI_Lib* a = mgr.fnGetLibA();
    CAPI_Lib* b = mgr.fnGetLibB();
    auto libA =
        fnNode(E_ITEM_LIB_A, a, nullptr, nullptr,
               fnCompareLibLabel(fnUiString(304, "Library A"), mgr.fnGetFolderA(), mgr.fnGetFileA(), a),
               fnCompareLibImage(a), true);
    auto libB =
        fnNode(E_ITEM_LIB_B, b, nullptr, nullptr,
               fnCompareLibLabel(fnUiString(307, "Library B"), mgr.fnGetFolderB(), mgr.fnGetFileB(), b),
               fnCompareLibImage(b), true);
    fnFillLibrary(*libA, a, E_ITEM_FOLDER_A, E_ITEM_API_A);
    fnFillLibrary(*libB, b, E_ITEM_FOLDER_B, E_ITEM_API_B);
    auto plusA = fnNode(E_ITEM_LIB_A_PLUS, nullptr, nullptr, nullptr, fnUiString(308, "A+"), 19, true);
    auto plusB = fnNode(E_ITEM_LIB_B_PLUS, nullptr, nullptr, nullptr, fnUiString(309, "B+"), 19, true);
    auto xA = fnNode(E_ITEM_LIB_A_X, nullptr, nullptr, nullptr, fnUiString(310, "A_Conflict"), 19, true);
    auto xB = fnNode(E_ITEM_LIB_B_X, nullptr, nullptr, nullptr, fnUiString(311, "B_Conflict"), 19, true);
    fnFillGroup(*plusA, mgr.fnGetOnlyA(), a, E_ITEM_API_A_PLUS);
    fnFillGroup(*plusB, mgr.fnGetOnlyB(), b, E_ITEM_API_B_PLUS);
    // The conflict groups take their folders from their own side, so B's counterpart of a changed
    // API is found in B.
    fnFillGroup(*xA, mgr.fnGetDiffA(), a, E_ITEM_API_A_X);
    fnFillGroup(*xB, mgr.fnGetDiffB(), b, E_ITEM_API_B_X);
    root->children.push_back(std::move(libA));
    root->children.push_back(std::move(libB));
    root->children.push_back(std::move(plusA));
    root->children.push_back(std::move(plusB));
    root->children.push_back(std::move(xA));
    root->children.push_back(std::move(xB));
    return root;
}
