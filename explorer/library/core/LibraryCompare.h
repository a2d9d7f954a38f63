#pragma once

#include <QString>

#include <memory>
#include <vector>

class CAPI_Lib;
class CAPI_Folder;
class CDevInfo;
class CPOU_BASE;

// The comparison of two API library files, A and B: which APIs only one of them has, and which
// both have with a different content. One process-wide manager holds the two open libraries
// and the four result lists; the comparison pane shows them as one tree.
class CAPI_CompareMgr {
public:
    // Results of the opening.
    enum { OPEN_OK = 0, OPEN_MISSING = 5, OPEN_FAILED = 6 };

    static CAPI_CompareMgr& stFnGetInstance();
    // Forgets the instance (tests; the next use makes a new one).
    static void stFnResetInstance();

    CAPI_CompareMgr();
    ~CAPI_CompareMgr();
    CAPI_CompareMgr(const CAPI_CompareMgr&) = delete;
    CAPI_CompareMgr& operator=(const CAPI_CompareMgr&) = delete;

    // New library objects are made with this identity (not owned).
    void fnSetDevInfo(const CDevInfo* pInfo) { m_pDevInfo = pInfo; }
    // Only sets the texts; nothing is opened.
    void fnSetLibA(const QString& folder, const QString& file);
    void fnSetLibB(const QString& folder, const QString& file);
    // Takes the texts of both libraries from the profile (the last ones that opened).
    void fnReadProfile();
    // Opens A, then B, from their texts. A library that does not open takes its texts back from
    // the profile (the last ones that opened) and the result is returned at once: when A fails,
    // B is not touched. Texts that opened are written to the profile.
    int fnOpenLibs();
    // Empties the lists, then fills them; false (and empty lists) when A or B is not open.
    bool fnCompareLibs();

    CAPI_Lib* fnGetLibA() const { return m_pLibA.get(); }
    CAPI_Lib* fnGetLibB() const { return m_pLibB.get(); }
    const QString& fnGetFolderA() const { return m_strFolderA; }
    const QString& fnGetFileA() const { return m_strFileA; }
    const QString& fnGetFolderB() const { return m_strFolderB; }
    const QString& fnGetFileB() const { return m_strFileB; }
    // Why the last opening failed, for the pane's status (empty after a success).
    const QString& fnGetLastError() const { return m_strLastError; }

    // The four lists; their items belong to A or B and live as long as those libraries do.
    const std::vector<CPOU_BASE*>& fnGetOnlyA() const { return m_onlyA; }
    const std::vector<CPOU_BASE*>& fnGetOnlyB() const { return m_onlyB; }
    const std::vector<CPOU_BASE*>& fnGetDiffA() const { return m_diffA; }
    const std::vector<CPOU_BASE*>& fnGetDiffB() const { return m_diffB; }

private:
    int _fnOpenLib(const QString& folder, const QString& file, std::unique_ptr<CAPI_Lib>& slot);
    void _fnClearLists();

    const CDevInfo* m_pDevInfo = nullptr;
    std::unique_ptr<CAPI_Lib> m_pLibA;
    std::unique_ptr<CAPI_Lib> m_pLibB;
    QString m_strFolderA, m_strFileA, m_strFolderB, m_strFileB;
    QString m_strLastError;
    std::vector<CPOU_BASE*> m_onlyA, m_onlyB, m_diffA, m_diffB;
};

// The kinds of the comparison tree's nodes.
enum E_COMPARE_ITEM {
    E_ITEM_COMPARE_ROOT = 0,
    E_ITEM_LIB_A = 1,
    E_ITEM_FOLDER_A = 2,
    E_ITEM_API_A = 3,
    E_ITEM_LIB_B = 4,
    E_ITEM_FOLDER_B = 5,
    E_ITEM_API_B = 6,
    E_ITEM_LIB_A_PLUS = 7,
    E_ITEM_API_A_PLUS = 8,
    E_ITEM_LIB_B_PLUS = 9,
    E_ITEM_API_B_PLUS = 10,
    E_ITEM_LIB_A_X = 11,
    E_ITEM_API_A_X = 12,
    E_ITEM_LIB_B_X = 13,
    E_ITEM_API_B_X = 14,
};

// The record of one node of the comparison tree, and the tree as the pane shows it.
struct CAPI_Compare_Item {
    int nKind = E_ITEM_COMPARE_ROOT;
    CAPI_Lib* pLib = nullptr;       // not owned; null for the root, the groups and a closed library
    CAPI_Folder* pFolder = nullptr; // folder and API nodes below a library
    CPOU_BASE* pItem = nullptr;     // API nodes
    QString strText;
    int nImage = 19;
    int nSelectedImage = 19;
    bool bBold = true;
    std::vector<std::unique_ptr<CAPI_Compare_Item>> children;
};

// The whole tree from the manager: the root with library A, library B and the four groups.
std::unique_ptr<CAPI_Compare_Item> fnBuildCompareTree(const CAPI_CompareMgr& mgr);
// "<caption> (*<folder>/<file>*)(*<version>*)", without the version part when the library is
// not open or has none.
QString fnCompareLibLabel(const QString& caption, const QString& folder, const QString& file,
                          const CAPI_Lib* pLib);
// The API's name, or "<name>  (*<description>*)" when it has a description.
QString fnCompareApiLabel(const CPOU_BASE* pItem);
// True for the kinds of API nodes.
bool fnIsCompareApiKind(int nKind);
// The images of an API node and a library node by the library's edit mode.
int fnCompareApiImage(const CAPI_Lib* pLib);
int fnCompareLibImage(const CAPI_Lib* pLib);
