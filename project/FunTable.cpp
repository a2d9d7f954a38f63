/*
 * Keeps a device's function tables and PR tables, and mirrors each of them in the global variable
 * table. A function table is an ordered list of POU entries, where null marks an empty place,
 * shown as an "ARRAY [n] OF INT" global. A PR table declares a DINT array, a PrObj object and an
 * INT index, makes sure its function table exists, and creates one MSM POU that drives the object.
 * Each generated global carries a mark comment, and delete and sync change or drop only variables
 * with that mark. The manager finds tables by case-insensitive name and saves each table into a
 * numbered sub-storage.
 */
#include "project/FunTable.h"

#include "project/DeviceBase.h"
#include "foundation/Storage.h"
#include "foundation/UiServices.h"
#include "foundation/UiText.h"
#include "pou/PouBase.h"

namespace {
const QString kFunTableInfo = QStringLiteral("FunTableInfo");
const QString kPrTableInfo = QStringLiteral("PrTableInfo");
const QString kFunTableMgrInfo = QStringLiteral("FunTableMgrInfo");
const QString kFunTableStorage = QStringLiteral("FunTableStorage");
const QString kPrTableStorage = QStringLiteral("PrTableStorage");
// This text is written in place of an empty entry; reading it back finds no POU, so the place
// stays empty.
const QString kNullEntry = QStringLiteral("NULL");
const QString kFunTableMark = QStringLiteral("(*FunTable*)");
const QString kPrTableMark = QStringLiteral("(*PrTable*)");
const QString kPrObjMark = QStringLiteral("(*PrObj*)");
const QString kPrIdxMark = QStringLiteral("(*PrIdx*)");

using Var = CVariableTableBase::Var_UserDB;

// Returns null when there is no manager or no device, which stops every caller that needs the
// globals.
CVariableTableBase* fnGlobals(const CFunTableMgr* pMgr) {
    return pMgr && pMgr->fnGetDevice() ? pMgr->fnGetDevice()->fnGetGlobalVarTable() : nullptr;
}

// Declares a global without an address; its comment carries the table's mark.
Var* fnDeclare(CVariableTableBase* pTable, const QString& name, const QString& type, const QString& init,
               const QString& comment) {
    return pTable->fnAddVar(false, name, CVarType::VT_VAR, true, QString(), comment, false, type, QString(),
                            init, nullptr, 0, false, 0.0);
}

// For example, n = 3 gives "0,0,0" and n = 0 gives an empty text.
QString fnZeros(int n) {
    QStringList zeros;
    for (int i = 0; i < n; ++i)
        zeros.append(QStringLiteral("0"));
    return zeros.join(QLatin1Char(','));
}
} // namespace

// --- CFunTable -----------------------------------------------------------------------------------

CFunTable::CFunTable(CFunTableMgr* pMgr) : m_pMgr(pMgr) {}

CFunTable::CFunTable(CFunTableMgr* pMgr, const QString& name) : m_pMgr(pMgr) {
    fnSetName(name);
}

bool CFunTable::fnRename(const QString& name) {
    CVariableTableBase* pTable = fnGlobals(m_pMgr);
    Var* pVar = pTable ? pTable->fnFindVar(m_strName) : nullptr;
    // Without its variable the table cannot be renamed consistently; say so.
    if (!pVar)
        return false;
    // The table and its variable take the new name first, and then the variable's type is
    // refreshed to the entry count.
    fnSetName(name);
    pVar->fnSetName(name);
    fnUpdateGlobalVar();
    return true;
}

void CFunTable::fnUpdateGlobalVar() {
    if (!m_pMgr || !m_pMgr->fnGetDevice())
        return;
    CDeviceBase* pDevice = m_pMgr->fnGetDevice();
    // Entries whose POU is no longer in the device's function POU list are emptied first, so a
    // deleted POU does not stay referenced.
    for (int i = 0; i < m_entries.fnGetCount(); ++i) {
        CPOU_BASE* pPou = m_entries.fnGetAt(i);
        // The entry keeps its place, empty.
        if (pPou && !pDevice->fnGetFunPouList().fnFind(pPou))
            m_entries.fnSetAt(i, nullptr);
    }
    const int n = m_entries.fnGetCount();
    CVariableTableBase* pTable = pDevice->fnGetGlobalVarTable();
    // With no entries, no variable is declared or changed; fnSyncGlobalVars drops the marked
    // variable of an empty table. Four entries give "ARRAY [4] OF INT".
    if (n == 0 || !pTable)
        return;
    const QString type = QStringLiteral("ARRAY [%1] OF INT").arg(n);
    // An existing variable of the same name gets the type whatever its comment is.
    if (Var* pVar = pTable->fnFindVar(m_strName))
        pVar->strType = type;
    else
        fnDeclare(pTable, m_strName, type, QStringLiteral("0"), kFunTableMark);
}

HRESULT CFunTable::fnSave(CStorage* pStorage) {
    CStreamPtr s;
    RETURN_IF_FAILED(fnCreateStream(pStorage, kFunTableInfo, s));
    RETURN_IF_FAILED(fnWriteString(s.get(), m_strName));
    RETURN_IF_FAILED(fnWriteInt(s.get(), m_entries.fnGetCount()));
    // Each entry is stored by its POU's name, so reading it back depends on that POU existing at
    // load time.
    for (CPOU_BASE* pPou : m_entries)
        RETURN_IF_FAILED(fnWriteString(s.get(), pPou ? pPou->fnGetName() : kNullEntry));
    return S_OK;
}

HRESULT CFunTable::fnLoad(CStorage* pStorage, void*) {
    CStreamPtr s;
    RETURN_IF_FAILED(fnOpenStream(pStorage, kFunTableInfo, s));
    QString name;
    RETURN_IF_FAILED(fnReadString(s.get(), name));
    std::int32_t count = 0;
    // Each entry is at least its text's count.
    RETURN_IF_FAILED(fnReadCount(s.get(), 4, count));
    // Too many entries rejects the header before any entry is read.
    if (count > kMaxEntries)
        return STG_E_INVALIDHEADER;
    CDeviceBase* pDevice = m_pMgr ? m_pMgr->fnGetDevice() : nullptr;
    CFunEntries entries;
    for (int i = 0; i < count; ++i) {
        QString pouName;
        RETURN_IF_FAILED(fnReadString(s.get(), pouName));
        // A POU that is gone (and "NULL") leaves its place empty.
        entries.fnAddTail(pDevice ? pDevice->fnFindFunPouByName(pouName, nullptr) : nullptr);
    }
    // The table changes only after every entry has been read, so a failed read leaves it as it
    // was; without a device every entry is empty.
    m_strName = name;
    m_entries = std::move(entries);
    return S_OK;
}

// --- CPrTable ------------------------------------------------------------------------------------

CPrTable::CPrTable(CFunTableMgr* pMgr) : m_pMgr(pMgr) {}

CPrTable::CPrTable(const QString& name, CFunTableMgr* pMgr) : m_pMgr(pMgr) {
    fnSetName(name);
}

void CPrTable::fnGenPrProcedure() {
    CVariableTableBase* pTable = fnGlobals(m_pMgr);
    if (!pTable)
        return;
    // The three global names and the POU name come from the table name plus the suffixes. Calling
    // this again updates what already exists instead of adding more.
    const QString objName = m_strName + fnGetPrObjSuffix();
    const QString idxName = m_strName + fnGetPrIdxSuffix();
    const QString procName = m_strName + fnGetPrArraySuffix();
    // A missing function table is created with ten empty entries; an existing one keeps its
    // entries.
    if (!m_pMgr->fnFindFunTable(m_strFunTable)) {
        if (CFunTable* pFun = m_pMgr->fnCreateFunTable(m_strFunTable))
            for (int i = 0; i < 10; ++i)
                pFun->fnGetEntries().fnAddTail(nullptr);
    }
    // For example, a 3 by 4 table gives "ARRAY [12] OF DINT".
    const int n = m_nSize1 * m_nSize2;
    const QString arrayType = QStringLiteral("ARRAY [%1] OF DINT").arg(n);
    if (Var* pVar = pTable->fnFindVar(m_strName))
        pVar->strType = arrayType;
    else
        fnDeclare(pTable, m_strName, arrayType, QStringLiteral("0"), kPrTableMark);
    if (Var* pVar = pTable->fnFindVar(objName)) {
        pVar->strType = QStringLiteral("PrObj");
        pVar->strComment = kPrObjMark;
    } else {
        fnDeclare(pTable, objName, QStringLiteral("PrObj"), QString(), kPrObjMark);
    }
    if (Var* pVar = pTable->fnFindVar(idxName)) {
        pVar->strType = QStringLiteral("INT");
        pVar->strComment = kPrIdxMark;
    } else {
        fnDeclare(pTable, idxName, QStringLiteral("INT"), QStringLiteral("0"), kPrIdxMark);
    }
    ITaskMgr* pTaskMgr = m_pMgr->fnGetDevice()->fnGetTaskMgr();
    // The POU is created only once; an existing POU of that name keeps its text.
    if (!pTaskMgr || pTaskMgr->fnFindPouByName(procName))
        return;
    CPOU_BASE* pPou = pTaskMgr->fnNewPrPou(procName, CPOU_BASE::LANG_MSM);
    if (!pPou)
        return;
    // Sets the object's index from the INT variable, then calls decodeCall and loads PrIdx,
    // jumping back to LOOP on the NZ condition.
    pPou->fnSetMsmText(
        {QStringLiteral("   CALL_OBJ_FUN %1:setPrIdx(%2)").arg(objName, idxName), QStringLiteral("LOOP:"),
         QStringLiteral("   CALL_OBJ_FUN %1:decodeCall()").arg(objName),
         QStringLiteral("   LACCW @%1.PrIdx").arg(objName), QStringLiteral("   JMP_C $LOOP,NZ")});
    pPou->fnLoadEditor();
}

// Written as name, function table name, size1 and size2; fnLoad reads them in the same order.
HRESULT CPrTable::fnSave(CStorage* pStorage) {
    CStreamPtr s;
    RETURN_IF_FAILED(fnCreateStream(pStorage, kPrTableInfo, s));
    RETURN_IF_FAILED(fnWriteString(s.get(), m_strName));
    RETURN_IF_FAILED(fnWriteString(s.get(), m_strFunTable));
    RETURN_IF_FAILED(fnWriteInt(s.get(), m_nSize1));
    return fnWriteInt(s.get(), m_nSize2);
}

HRESULT CPrTable::fnLoad(CStorage* pStorage, void*) {
    CStreamPtr s;
    RETURN_IF_FAILED(fnOpenStream(pStorage, kPrTableInfo, s));
    QString name, funTable;
    std::int32_t size1 = 0, size2 = 0;
    RETURN_IF_FAILED(fnReadString(s.get(), name));
    RETURN_IF_FAILED(fnReadString(s.get(), funTable));
    RETURN_IF_FAILED(fnReadInt(s.get(), size1));
    RETURN_IF_FAILED(fnReadInt(s.get(), size2));
    // The members change only once all four values have been read; the sizes are taken as stored.
    m_strName = name;
    m_strFunTable = funTable;
    m_nSize1 = size1;
    m_nSize2 = size2;
    return S_OK;
}

// --- CFunTableMgr --------------------------------------------------------------------------------

CFunTableMgr::~CFunTableMgr() {
    fnClearData();
}

int CFunTableMgr::fnClearData() {
    m_funTables.fnDeleteAll();
    m_prTables.fnDeleteAll();
    return 0;
}

CFunTable* CFunTableMgr::fnFindFunTable(const QString& name) const {
    // Names match case-insensitively, so "tab1" finds "TAB1"; the first match wins.
    for (CFunTable* p : m_funTables)
        if (p->fnGetName().compare(name, Qt::CaseInsensitive) == 0)
            return p;
    return nullptr;
}

CPrTable* CFunTableMgr::fnFindPrTable(const QString& name) const {
    for (CPrTable* p : m_prTables)
        if (p->fnGetName().compare(name, Qt::CaseInsensitive) == 0)
            return p;
    return nullptr;
}

CFunTable* CFunTableMgr::fnCreateFunTable(const QString& name) {
    // No table is made without a global table, or when the name is already taken in any letter
    // case.
    if (!fnGlobals(this) || fnFindFunTable(name))
        return nullptr;
    auto* p = new CFunTable(this, name);
    m_funTables.fnAddTail(p);
    return p;
}

CPrTable* CFunTableMgr::fnCreatePrTable(const QString& name, int size1, int size2,
                                        const QString& funTableName) {
    CVariableTableBase* pTable = fnGlobals(this);
    if (!pTable)
        return nullptr;
    // Both sizes must be positive; otherwise the user is told and nothing changes.
    if (size1 <= 0 || size2 <= 0) {
        fnGetUiServices()->fnMessageBox(fnUiString(62086, "Size error!"));
        return nullptr;
    }
    // An existing table of that name is reused: its function table name and sizes are replaced and
    // its globals regenerated.
    CPrTable* pPr = fnFindPrTable(name);
    if (!pPr) {
        const QString idxName = name + CPrTable::fnGetPrIdxSuffix();
        const Var* pArray = pTable->fnFindVar(name);
        const Var* pIdx = pTable->fnFindVar(idxName);
        // A new table may not take the name of a variable that is not of its kind, and the array
        // name is reported before the index name.
        if ((pArray && !pArray->fnIsPrTableVar()) || (pIdx && !pIdx->fnIsPrIdxVar())) {
            const QString taken = (pArray && !pArray->fnIsPrTableVar()) ? name : idxName;
            fnGetUiServices()->fnMessageBox(fnUiString(62087, "Variable name:%1 is existed!").arg(taken));
            return nullptr;
        }
        pPr = new CPrTable(name, this);
        m_prTables.fnAddTail(pPr);
    }
    pPr->fnSetFunTableName(funTableName);
    pPr->fnSetSizes(size1, size2);
    pPr->fnGenPrProcedure();
    return pPr;
}

bool CFunTableMgr::fnDeletePrTable(const QString& name) {
    // Removes the table if present, then removes only those of its three variables whose comment
    // still equals their mark, so a user variable with the same name stays. The function table is
    // kept, and the result is always true.
    if (CPrTable* pPr = fnFindPrTable(name)) {
        m_prTables.fnRemoveAt(m_prTables.fnFind(pPr));
        delete pPr;
    }
    if (CVariableTableBase* pTable = fnGlobals(this)) {
        const std::pair<QString, QString> vars[] = {{name, kPrTableMark},
                                                    {name + CPrTable::fnGetPrIdxSuffix(), kPrIdxMark},
                                                    {name + CPrTable::fnGetPrObjSuffix(), kPrObjMark}};
        for (const auto& [varName, mark] : vars)
            if (Var* pVar = pTable->fnFindVar(varName); pVar && pVar->strComment == mark)
                pTable->fnRemoveVar(pVar);
    }
    return true;
}

void CFunTableMgr::fnSyncGlobalVars() {
    // PR tables go first because generating one can create its function table, which the next loop
    // then updates.
    for (CPrTable* p : m_prTables)
        p->fnGenPrProcedure();
    for (CFunTable* p : m_funTables)
        p->fnUpdateGlobalVar();
    CVariableTableBase* pTable = fnGlobals(this);
    if (!pTable)
        return;
    std::vector<Var*> drop;
    // Only FunTable-marked variables are examined. One whose table is missing or empty is dropped;
    // otherwise its initial value gets one zero per entry. Removal waits until the loop ends, so
    // the list is not changed while it is walked.
    for (Var* pVar : pTable->fnGetList()) {
        if (pVar->strComment != kFunTableMark)
            continue;
        const CFunTable* pFun = fnFindFunTable(pVar->fnGetName());
        if (!pFun || pFun->fnGetEntries().fnIsEmpty())
            drop.push_back(pVar);
        else
            pVar->strInitValue = fnZeros(pFun->fnGetEntries().fnGetCount());
    }
    for (Var* pVar : drop)
        pTable->fnRemoveVar(pVar);
}

HRESULT CFunTableMgr::fnSave(CStorage* pStorage) {
    CStreamPtr s;
    // Both counts come before the sub-storages, and each list is numbered from 0 under its own
    // prefix. fnLoad reads the second count only after loading the function tables, which works
    // because their data lives in separate storages.
    RETURN_IF_FAILED(fnCreateStream(pStorage, kFunTableMgrInfo, s));
    RETURN_IF_FAILED(fnWriteInt(s.get(), m_funTables.fnGetCount()));
    RETURN_IF_FAILED(fnWriteInt(s.get(), m_prTables.fnGetCount()));
    int n = 0;
    for (CFunTable* p : m_funTables) {
        CStoragePtr sub;
        RETURN_IF_FAILED(fnCreateStorage(pStorage, kFunTableStorage + fnNumberedStorageName(n++), sub));
        RETURN_IF_FAILED(p->fnSave(sub.get()));
    }
    n = 0;
    for (CPrTable* p : m_prTables) {
        CStoragePtr sub;
        RETURN_IF_FAILED(fnCreateStorage(pStorage, kPrTableStorage + fnNumberedStorageName(n++), sub));
        RETURN_IF_FAILED(p->fnSave(sub.get()));
    }
    return S_OK;
}

HRESULT CFunTableMgr::fnLoad(CStorage* pStorage, void*) {
    CStreamPtr s;
    RETURN_IF_FAILED(fnOpenStream(pStorage, kFunTableMgrInfo, s));
    std::int32_t nFun = 0, nPr = 0;
    RETURN_IF_FAILED(fnReadInt(s.get(), nFun));
    // A count above kMaxTables rejects the header; a negative count reads no table.
    if (nFun > kMaxTables)
        return STG_E_INVALIDHEADER;
    // Tables are read into temporary lists first, so a failed load leaves the manager's current
    // tables untouched.
    CGenericList<CFunTable> funTables(true);
    for (int n = 0; n < nFun; ++n) {
        auto* p = new CFunTable(this);
        funTables.fnAddTail(p);
        CStoragePtr sub;
        RETURN_IF_FAILED(fnOpenStorage(pStorage, kFunTableStorage + fnNumberedStorageName(n), sub));
        RETURN_IF_FAILED(p->fnLoad(sub.get(), nullptr));
    }
    RETURN_IF_FAILED(fnReadInt(s.get(), nPr));
    if (nPr > kMaxTables)
        return STG_E_INVALIDHEADER;
    CGenericList<CPrTable> prTables(true);
    for (int n = 0; n < nPr; ++n) {
        auto* p = new CPrTable(this);
        prTables.fnAddTail(p);
        CStoragePtr sub;
        RETURN_IF_FAILED(fnOpenStorage(pStorage, kPrTableStorage + fnNumberedStorageName(n), sub));
        RETURN_IF_FAILED(p->fnLoad(sub.get(), nullptr));
    }
    // Only after both lists have been read are the old tables deleted and the new ones moved over
    // in order.
    fnClearData();
    while (CFunTable* p = funTables.fnRemoveHead())
        m_funTables.fnAddTail(p);
    while (CPrTable* p = prTables.fnRemoveHead())
        m_prTables.fnAddTail(p);
    return S_OK;
}
