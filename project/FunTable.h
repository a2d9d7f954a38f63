#pragma once

#include "foundation/AutoName.h"
#include "foundation/Document.h"
#include "foundation/FileIO.h"
#include "foundation/GenericList.h"
#include "pou/PouBase.h"
#include "pou/PouList.h"

#include <QString>

#include <cstdint>
#include <iterator>
#include <vector>

class CDeviceBase;
class CFunTableMgr;

// The entries of a function table: references to function POUs by handle, so that an entry
// whose POU was deleted reads empty (null) and never reaches the freed POU or one that took its
// address. An entry may also be empty on purpose.
class CFunEntries {
public:
    using Handle = CDocHandle<CPOU_BASE>;

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = CPOU_BASE*;
        using difference_type = std::ptrdiff_t;
        using pointer = CPOU_BASE* const*;
        using reference = CPOU_BASE*;
        const_iterator() = default;
        explicit const_iterator(std::vector<Handle>::const_iterator it) : m_it(it) {}
        CPOU_BASE* operator*() const { return m_it->fnGet(); }
        const_iterator& operator++() {
            ++m_it;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator old = *this;
            ++m_it;
            return old;
        }
        bool operator==(const const_iterator& o) const { return m_it == o.m_it; }

    private:
        std::vector<Handle>::const_iterator m_it;
    };

    void fnAddTail(CPOU_BASE* pPou) { m_entries.emplace_back(pPou); }
    // The POU of an entry; null for an empty entry, one whose POU is gone, or a position out of
    // range.
    CPOU_BASE* fnGetAt(int index) const {
        return index >= 0 && index < fnGetCount() ? m_entries[static_cast<size_t>(index)].fnGet() : nullptr;
    }
    void fnSetAt(int index, CPOU_BASE* pPou) {
        if (index >= 0 && index < fnGetCount())
            m_entries[static_cast<size_t>(index)] = Handle(pPou);
    }
    int fnGetCount() const { return static_cast<int>(m_entries.size()); }
    bool fnIsEmpty() const { return m_entries.empty(); }
    void fnRemoveAll() { m_entries.clear(); }
    const_iterator begin() const { return const_iterator(m_entries.cbegin()); }
    const_iterator end() const { return const_iterator(m_entries.cend()); }

private:
    std::vector<Handle> m_entries;
};

// A named, ordered list of references to the device's function POUs; in the drive program a
// global ARRAY OF INT with one element per entry. An entry may be empty (null).
class CFunTable : public CAutoName, public IBasicDataIO {
public:
    explicit CFunTable(CFunTableMgr* pMgr);
    CFunTable(CFunTableMgr* pMgr, const QString& name);

    bool fnSetName(const QString& name) override { return _fnStoreName(name); }
    // Renames the table and its global variable together and updates the variable. False, with
    // nothing changed, when the table has no manager or its variable is missing.
    bool fnRename(const QString& name);
    // Empties entries whose POU left the function POU list, then declares or updates the global
    // variable (nothing for a table without entries).
    void fnUpdateGlobalVar();

    // The stream "FunTableInfo": name, entry count, the POU name of each entry or "NULL".
    HRESULT fnSave(CStorage* pStorage) override;
    HRESULT fnLoad(CStorage* pStorage, void* pContext = nullptr) override;
    int fnInitData() override { return 0; }
    int fnClearData() override { return 0; }

    CFunEntries& fnGetEntries() { return m_entries; }
    const CFunEntries& fnGetEntries() const { return m_entries; }
    CFunTableMgr* fnGetMgr() const { return m_pMgr; }

    static constexpr int kMaxEntries = 65536;

private:
    CFunEntries m_entries;
    CFunTableMgr* m_pMgr = nullptr;
};

// A named table of procedure parameters: a global ARRAY OF DINT (size1 x size2 elements), an
// object variable of class "PrObj", an index variable and a generated MSM procedure POU.
class CPrTable : public IBasicDataIO, public CAutoName {
public:
    explicit CPrTable(CFunTableMgr* pMgr);
    CPrTable(const QString& name, CFunTableMgr* pMgr);

    bool fnSetName(const QString& name) override { return _fnStoreName(name); }

    static QString fnGetPrIdxSuffix() { return QStringLiteral("_idx"); }
    static QString fnGetPrObjSuffix() { return QStringLiteral("_obj"); }
    static QString fnGetPrArraySuffix() { return QStringLiteral("_pr"); }
    static QString fnGetPrTableSuffix() { return QStringLiteral("_tbl"); }

    // Declares or updates the table's three global variables, creates its function table when
    // missing and its procedure POU when the task manager has none of that name.
    void fnGenPrProcedure();

    // The stream "PrTableInfo": name, function table name, first size, second size.
    HRESULT fnSave(CStorage* pStorage) override;
    HRESULT fnLoad(CStorage* pStorage, void* pContext = nullptr) override;
    int fnInitData() override { return 0; }
    int fnClearData() override { return 0; }

    const QString& fnGetFunTableName() const { return m_strFunTable; }
    void fnSetFunTableName(const QString& name) { m_strFunTable = name; }
    std::int32_t fnGetSize1() const { return m_nSize1; }
    std::int32_t fnGetSize2() const { return m_nSize2; }
    void fnSetSizes(std::int32_t size1, std::int32_t size2) {
        m_nSize1 = size1;
        m_nSize2 = size2;
    }

private:
    CFunTableMgr* m_pMgr = nullptr;
    QString m_strFunTable;
    std::int32_t m_nSize1 = 0;
    std::int32_t m_nSize2 = 0;
};

// The function tables and PR tables of one device, stored in the device's storage ("FunTableMgrInfo"
// with the counts, "FunTableStorage%03d" and "PrTableStorage%03d"), with the global variables that
// represent them kept in step.
class CFunTableMgr : public IBasicDataIO {
public:
    explicit CFunTableMgr(CDeviceBase* pDevice) : m_pDevice(pDevice) {}
    ~CFunTableMgr() override;
    CFunTableMgr(const CFunTableMgr&) = delete;
    CFunTableMgr& operator=(const CFunTableMgr&) = delete;

    HRESULT fnSave(CStorage* pStorage) override;
    // Reads the tables into new lists and takes them over only when all of them read; a storage
    // without "FunTableMgrInfo" (a device without tables) gives STG_E_FILENOTFOUND and changes
    // nothing.
    HRESULT fnLoad(CStorage* pStorage, void* pContext = nullptr) override;
    int fnInitData() override { return 0; }
    int fnClearData() override;

    CDeviceBase* fnGetDevice() const { return m_pDevice; }
    CGenericList<CFunTable>& fnGetFunTables() { return m_funTables; }
    const CGenericList<CFunTable>& fnGetFunTables() const { return m_funTables; }
    CGenericList<CPrTable>& fnGetPrTables() { return m_prTables; }
    const CGenericList<CPrTable>& fnGetPrTables() const { return m_prTables; }

    // The first table of that name, without regard to case.
    CFunTable* fnFindFunTable(const QString& name) const;
    CPrTable* fnFindPrTable(const QString& name) const;
    // Null when the device has no global variable table or the name is taken.
    CFunTable* fnCreateFunTable(const QString& name);
    // Null (after its message) for a size below 1 or a name held by a variable that is not the
    // table's own; an existing table of that name is reused.
    CPrTable* fnCreatePrTable(const QString& name, int size1, int size2, const QString& funTableName);
    // Deletes the PR table and those of its variables that still carry their markers; the
    // procedure POU stays. True.
    bool fnDeletePrTable(const QString& name);
    // Regenerates every PR table's variables and procedure, updates every function table's
    // variable, and drops or refreshes the "(*FunTable*)" variables.
    void fnSyncGlobalVars();

    static constexpr int kMaxTables = 4096;

private:
    CGenericList<CFunTable> m_funTables{false};
    CDeviceBase* m_pDevice = nullptr;
    CGenericList<CPrTable> m_prTables{false};
};
