#pragma once

#include "foundation/AutoName.h"
#include "foundation/FileIO.h"
#include "foundation/GenericList.h"
#include "pou/PouList.h"

#include <QString>

#include <cstdint>

class CDeviceBase;
class CFunTableMgr;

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

    CPouList& fnGetEntries() { return m_entries; }
    const CPouList& fnGetEntries() const { return m_entries; }
    CFunTableMgr* fnGetMgr() const { return m_pMgr; }

    static constexpr int kMaxEntries = 65536;

private:
    CPouList m_entries{false};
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
