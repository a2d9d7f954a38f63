/*
 * Answers the completion questions of the text views by reading shared singletons: the assembler's
 * instruction, operand-group, define and register tables, the API library manager, the class
 * manager and the text alias table. It also reads the current POU's device and its local and
 * global variable tables. Its state is the POU pointer, which may be null, and an address list
 * cached against the device it was read from. Lookups by variable name search the POU's table
 * before the global one, so a local hides a global of the same name. Most POU-based methods give
 * an empty list or false when the POU, its device or a table is absent.
 */
#include "editors/text/views/PouCompletionSource.h"

#include "assembler/ZqMP.h"
#include "assembler/ZqMPServices.h"
#include "foundation/CsvReader.h"
#include "foundation/UtilFunc.h"
#include "pou/ApiLib.h"
#include "pou/ApiMgr.h"
#include "pou/ClassMgr.h"
#include "pou/PouBase.h"
#include "project/DeviceBase.h"
#include "taskmgr/TaskMgr.h"

namespace {
// Null for a null POU or when its device is not a CDeviceBase.
CDeviceBase* fnDeviceOf(const CPOU_BASE* pPou) {
    return pPou ? dynamic_cast<CDeviceBase*>(pPou->fnGetDevice()) : nullptr;
}

CVariableTableBase* fnGlobalsOf(const CPOU_BASE* pPou) {
    return pPou && pPou->fnGetDevice() ? pPou->fnGetDevice()->fnGetGlobalVarTable() : nullptr;
}

QStringList fnNamesOf(const CVariableTableBase* pTable) {
    QStringList names;
    if (pTable)
        for (const CVariableTableBase::Var_UserDB* v : pTable->fnGetList())
            names.append(v->fnGetName());
    return names;
}

// Each matching entry adds the bool result, 1 or 0, to the count.
int fnCountClass(const CVariableTableBase* pTable, int nClass) {
    int n = 0;
    if (pTable)
        for (const CVariableTableBase::Var_UserDB* v : pTable->fnGetList())
            n += v->nClass == nClass;
    return n;
}
} // namespace

QStringList CPouCompletionSource::fnInstructionNames() {
    QStringList names;
    const bool superUser = fnIsSuperUserMode();
    const bool ladderMacro = m_pPou && m_pPou->fnGetKind() == CPOU_BASE::KIND_LAD_MACRO;
    for (const tagINS_DB& r : CZqMP::stFnGetInstance()->fnGetInsList()) {
        // Outside super-user mode an instruction is offered only with bit 0 of nLevel set, and
        // inside a ladder macro also bit 1. Level 1 is skipped in a macro while level 3 is
        // offered; super users see every entry.
        if (!superUser && (!(r.nLevel & 1) || (ladderMacro && !(r.nLevel & 2))))
            continue;
        names.append(QString::fromStdString(r.strName));
    }
    // Added whatever the level; choosing it in the IL view starts the CALL_API template.
    names.append(QStringLiteral("CALL_API"));
    return names;
}

QStringList CPouCompletionSource::fnOperandGroup(const QString& inst) {
    QStringList names;
    const tagINS_DB* pIns = CZqMP::stFnGetInstance()->fnFindInst(inst.toUpper());
    // The name is looked up in upper case. An unknown instruction, or one whose nOp1Grp is -2,
    // gives an empty list.
    if (!pIns || pIns->nOp1Grp == -2)
        return names;
    for (const tagOP1_GRP_DB& r : CZqMP::stFnGetInstance()->fnGetOp1GrpList())
        if (r.nGrp == pIns->nOp1Grp)
            names.append(QString::fromStdString(r.strName));
    return names;
}

QStringList CPouCompletionSource::fnSecondOperandNames(const QString& inst) {
    QStringList names;
    const tagINS_DB* pIns = CZqMP::stFnGetInstance()->fnFindInst(inst.toUpper());
    if (!pIns || pIns->nGrp == -2)
        return names;
    // Only defines with nOp 4 and the instruction's nGrp are listed.
    for (const tagDefineID_DB& r : CZqMP::stFnGetInstance()->fnGetDefineList())
        if (r.nOp == 4 && r.nGrp == pIns->nGrp)
            names.append(QString::fromStdString(r.strName));
    return names;
}

QStringList CPouCompletionSource::fnRegisterNames(bool bPointers) {
    QStringList names;
    // With bPointers set, only registers flagged bAsPtr are listed.
    for (const tagReg_DB& r : CZqMP::stFnGetInstance()->fnGetRegList())
        if (!bPointers || r.bAsPtr)
            names.append(QString::fromStdString(r.strName));
    return names;
}

QStringList CPouCompletionSource::fnAddressNames() {
    const CDeviceBase* pDev = fnDeviceOf(m_pPou);
    // The cache is read again only when the POU's device differs from the one it was read from. A
    // missing device leaves an empty list.
    if (pDev != m_pAddressDevice) {
        m_addresses.clear();
        if (pDev)
            pDev->fnListAreaNames(m_addresses, 0x77D);
        m_pAddressDevice = pDev;
    }
    return m_addresses;
}

QStringList CPouCompletionSource::fnDeclarations(const QString& inst) {
    QStringList names;
    // With a device, the device builds the list. Otherwise the global declarations come first,
    // then local ones not already listed. Both are filtered by the instruction's data type.
    if (CDeviceBase* pDev = fnDeviceOf(m_pPou)) {
        pDev->fnListDeclarations(m_pPou, names, fnGetInstDataType(inst));
    } else if (m_pPou) {
        if (CVariableTableBase* pGlobals = fnGlobalsOf(m_pPou))
            pGlobals->fnGetDeclList(names, fnGetInstDataType(inst));
        QStringList locals;
        if (m_pPou->fnGetVarTable())
            m_pPou->fnGetVarTable()->fnGetDeclList(locals, fnGetInstDataType(inst));
        for (const QString& l : locals)
            if (!names.contains(l))
                names.append(l);
    }
    return names;
}

bool CPouCompletionSource::fnIsInstReadOnly(const QString& inst) {
    return CZqMP::stFnGetInstance()->fnIsInstReadOnly(inst.toUpper());
}

QString CPouCompletionSource::fnGetInstDataType(const QString& inst) {
    return CZqMP::stFnGetInstance()->fnGetInstDataType(inst.toUpper());
}

QStringList CPouCompletionSource::fnLabels() {
    QStringList labels;
    if (!m_pPou)
        return labels;
    m_pPou->fnCollectLabels(labels);
    // In a ladder macro with an owner POU, the task manager adds its POU names for the owner's
    // context after the macro's own labels.
    if (m_pPou->fnGetKind() == CPOU_BASE::KIND_LAD_MACRO && m_pPou->fnGetOwnerPou())
        if (const CDeviceBase* pDev = fnDeviceOf(m_pPou))
            if (auto* pTm = dynamic_cast<CTaskMgrBase*>(pDev->fnGetTaskMgr()))
                pTm->fnListPousForContext(m_pPou->fnGetOwnerPou(), labels);
    return labels;
}

const void* CPouCompletionSource::fnFindObjectVar(const QString& name, QString& type) const {
    // The record is returned only as a found marker. The type is set only when a variable is
    // found.
    for (const CVariableTableBase* pTable : {m_pPou ? m_pPou->fnGetVarTable() : nullptr, fnGlobalsOf(m_pPou)})
        if (pTable)
            if (const CVariableTableBase::Var_UserDB* v = pTable->fnFindVarExact(name)) {
                type = v->strType;
                return v;
            }
    return nullptr;
}

bool CPouCompletionSource::fnObjectAttributes(const QString& object, std::vector<stAttr>& attrs) {
    // Cleared first, so a false result leaves no attributes.
    attrs.clear();
    QString type;
    if (!fnFindObjectVar(object, type))
        return false;
    // The class is found by the base type of the variable's declared type.
    const CClass* pClass = CClassMgr::stFnGetInstance()->fnFindClass(fnGetBaseType(type));
    if (!pClass)
        return false;
    for (const CClassAttr* a : pClass->attrs)
        attrs.push_back({a->NAME, a->ATTR, a->DATA_TYPE});
    return true;
}

QStringList CPouCompletionSource::fnLibraryNames() {
    QStringList names;
    // Only libraries of the device type are offered.
    for (const CAPI_Lib* pLib : CAPI_Mgr::stFnGetInstance()->fnGetLibList(CAPI_Mgr::LIB_TYPE_DEVICE))
        names.append(pLib->fnGetName());
    return names;
}

QStringList CPouCompletionSource::fnApiNames(const QString& library) {
    QStringList names;
    const CAPI_Lib* pLib = CAPI_Mgr::stFnGetInstance()->fnFindLib(library, CAPI_Mgr::LIB_TYPE_DEVICE);
    if (!pLib)
        return names;
    // The API names are the items of every folder in the library, in folder order.
    for (const CAPI_Folder* pFolder : pLib->fnGetFolders())
        for (const CPOU_BASE* pItem : pFolder->fnGetItems())
            names.append(pItem->fnGetName());
    return names;
}

bool CPouCompletionSource::fnFindApi(const QString& library, const QString& api, stApiInfo& info) {
    CPOU_BASE* pItem = CAPI_Mgr::stFnGetInstance()->fnFindApi(library, api);
    if (!pItem)
        return false;
    info.pItem = pItem;
    // The counts come from the API's variable table. The in-outs are whatever arguments remain
    // after the inputs and outputs.
    info.nTriggerMode = pItem->fnGetAttrE();
    info.nInputs = fnCountClass(pItem->fnGetVarTable(), CVarType::VT_VAR_INPUT);
    info.nOutputs = fnCountClass(pItem->fnGetVarTable(), CVarType::VT_VAR_OUTPUT);
    return true;
}

bool CPouCompletionSource::fnFindObjFun(const QString& object, const QString& function, stObjFunInfo& info) {
    QString type;
    if (!fnFindObjectVar(object, type))
        return false;
    CClassMgr* pMgr = CClassMgr::stFnGetInstance();
    const CClass* pClass = pMgr->fnFindClass(fnGetBaseType(type));
    if (!pClass)
        return false;
    const CClassFun* pFun = pMgr->fnFindClassFun(pClass->NAME, function);
    if (!pFun)
        return false;
    info.strClass = pClass->NAME;
    info.nInputs = info.nOutputs = 0;
    // Only parameters typed "VAR_IN" or "VAR_OUT" are counted. fnDivideCallArgs puts every other
    // parameter after them as in-outs.
    for (const CClassFunAttr* p : pFun->params) {
        info.nInputs += p->TYPE == QLatin1String("VAR_IN");
        info.nOutputs += p->TYPE == QLatin1String("VAR_OUT");
    }
    return true;
}

QStringList CPouCompletionSource::fnAliasNames() {
    QStringList names;
    for (const tagAlisST_DB* p : fnGetTextAliasTable().fnGetList())
        names.append(p->NAME);
    return names;
}

QStringList CPouCompletionSource::fnLocalNames() {
    return fnNamesOf(m_pPou ? m_pPou->fnGetVarTable() : nullptr);
}

QStringList CPouCompletionSource::fnGlobalNames() {
    return fnNamesOf(fnGlobalsOf(m_pPou));
}

bool CPouCompletionSource::fnFindVariable(const QString& name, stVarInfo& info) {
    const CVariableTableBase* tables[2] = {m_pPou ? m_pPou->fnGetVarTable() : nullptr, fnGlobalsOf(m_pPou)};
    for (int i = 0; i < 2; ++i)
        if (tables[i])
            if (const CVariableTableBase::Var_UserDB* v = tables[i]->fnFindVarExact(name)) {
                // Index 0 is the POU's own table, so bLocal is true only for a variable found
                // there.
                info.bLocal = i == 0;
                info.strAddress = v->strAddress;
                info.strType = v->strType;
                return true;
            }
    return false;
}
