/*
 * Implements the window-free rules behind three ladder dialogs: an API call, an object-function
 * call and a TRIGGER launch. The API and object-function models each build a CCallParamGrid of
 * three groups (inputs, outputs, in-outs, always in that order). They fill its offered values from
 * the caller POU's and the device's variable tables, then copy any incoming arguments over the
 * defaults. On OK, the API model writes an entry into the ladder's API map and the trigger model
 * adds an entry to the owner's trigger table. Each then asks CLadderEditModel to insert a box that
 * refers to the new index. When the insert fails, the entry is rolled back, and fnCreate also
 * removes a POU it made.
 */
#include "editors/ladder/CallDialogModels.h"
#include "editors/ladder/LadderViewCommands.h"

#include "editors/ladder/LadderEditModel.h"

#include "foundation/UiServices.h"
#include "foundation/UiText.h"
#include "foundation/UtilFunc.h"
#include "model/VariableTable.h"
#include "pou/ApiLadderMap.h"
#include "pou/ClassMgr.h"
#include "pou/PouBase.h"
#include "project/DeviceBase.h"
#include "taskmgr/TaskMgr.h"

#include <algorithm>
#include <array>

// --- parameter grid --------------------------------------------------------------------------------

QString fnPadRight(const QString& text, int width) {
    // Each character counts as two columns. For example, "INT" padded to 12 gets 12 - 6 = 6
    // blanks, while a 30-character name padded to 50 gets none because 50 - 60 is negative.
    const int blanks = width - 2 * static_cast<int>(text.size());
    return blanks > 0 ? text + QString(blanks, u' ') : text;
}

void fnSortCallOptions(QStringList& options) {
    // The options are sorted through CSortStringArray and then copied back over the caller's list.
    CSortStringArray sorted;
    sorted.append(options);
    sorted.fnSort();
    options = sorted;
}

int CCallParamGrid::fnCount() const {
    int n = 0;
    for (const stCallParamGroup& g : m_groups)
        n += static_cast<int>(g.items.size());
    return n;
}

stCallParam* CCallParamGrid::fnAt(int flat) {
    return const_cast<stCallParam*>(static_cast<const CCallParamGrid*>(this)->fnAt(flat));
}

// A negative index or one past the last item gives null.
const stCallParam* CCallParamGrid::fnAt(int flat) const {
    if (flat < 0)
        return nullptr;
    for (const stCallParamGroup& g : m_groups) {
        // Walks the groups and subtracts each group's size until the index falls inside one. With
        // group sizes 2, 3 and 1, flat 3 becomes 1 after the first group and lands on item 1 of
        // the second group.
        if (flat < static_cast<int>(g.items.size()))
            return &g.items[static_cast<size_t>(flat)];
        flat -= static_cast<int>(g.items.size());
    }
    return nullptr;
}

void CCallParamGrid::stFnApplyIncoming(stCallParamGroup& group, const QStringList& texts) {
    // A list whose length differs from the item count is ignored as a whole, so the items keep
    // their empty values.
    if (texts.size() != static_cast<qsizetype>(group.items.size()))
        return;
    for (size_t i = 0; i < group.items.size(); ++i)
        group.items[i].strValue = texts[static_cast<qsizetype>(i)];
}

int CCallParamGrid::fnNextParam(int flat) const {
    const int n = fnCount();
    if (flat < 0 || n == 1)
        return -1;
    // Wraps from the last item to the first: with 4 items, flat 1 gives 2 and flat 3 gives 0.
    return flat + 1 < n ? flat + 1 : 0;
}

int CCallParamGrid::fnFirstEmpty() const {
    const int n = fnCount();
    for (int i = 0; i < n; ++i)
        if (fnAt(i)->strValue.isEmpty())
            return i;
    return -1;
}

QStringList CCallParamGrid::fnValues(int g) const {
    QStringList out;
    // An out-of-range group index gives an empty list.
    if (g >= 0 && g < static_cast<int>(m_groups.size()))
        for (const stCallParam& p : m_groups[static_cast<size_t>(g)].items)
            out << p.strValue;
    return out;
}

int fnApiConditionIndex(int code) {
    // Only PLS (3) and PLF (4) have their own radio; every other code, ALWS and OFF included,
    // falls to index 0 (ON). Because of this, code 0 comes back from fnApiConditionCode as 1.
    return code == 3 ? 1 : code == 4 ? 2 : 0;
}

int fnApiConditionCode(int index) {
    return index == 1 ? 3 : index == 2 ? 4 : 1;
}

std::vector<stTriggerTask> fnSoftTriggerTasks(CTaskMgrBase* pTm) {
    std::vector<stTriggerTask> tasks;
    if (!pTm)
        return tasks;
    // Only task numbers 1 to 3 are examined. If task 2 is a soft-trigger task, the list holds
    // {"Task_2", 2}.
    for (int n = 1; n <= 3; ++n)
        if (pTm->fnGetTask(n).m_nKind == CTaskBase::MOTION_SOFT_TRIGGER)
            tasks.push_back({QStringLiteral("Task_%1").arg(n), n});
    return tasks;
}

CDeviceBase* fnCallDeviceOf(const CPOU_BASE* pPou) {
    // Gives null both for a null POU and for a device that is not a CDeviceBase.
    return pPou ? dynamic_cast<CDeviceBase*>(pPou->fnGetDevice()) : nullptr;
}

namespace {

CTaskMgrBase* fnTaskMgrOf(CDeviceBase* pDev) {
    // Either table may be null; every caller skips a null one.
    return pDev ? dynamic_cast<CTaskMgrBase*>(pDev->fnGetTaskMgr()) : nullptr;
}

// The variable tables a call offers names from: the caller POU's, then the device's globals.
std::array<const CVariableTableBase*, 2> fnCallTables(const CPOU_BASE* pPou, CDeviceBase* pDev) {
    return {pPou ? pPou->fnGetVarTable() : nullptr, pDev ? pDev->fnGetGlobalVarTable() : nullptr};
}

} // namespace

// --- API call --------------------------------------------------------------------------------------

CApiCallModel::CApiCallModel(const stApiCallSetup& setup) : m_setup(setup) {
    // The condition index is set even when the model stays unfilled, so the radio buttons always
    // have a valid value.
    m_pDevice = fnCallDeviceOf(setup.pCaller);
    m_nCondIndex = fnApiConditionIndex(setup.nCondition);
    // Without a device or API no groups are built, m_grid stays empty and its counts are zero.
    if (!m_pDevice || !setup.pApi)
        return;
    if (fnHasTriggerProperty()) {
        m_tasks = fnSoftTriggerTasks(fnTaskMgrOf(m_pDevice));
        // A task number from setup that matches none of the listed tasks, such as the default -1,
        // leaves the selection at -1. The OK button then stays disabled for a trigger API.
        for (size_t i = 0; i < m_tasks.size(); ++i)
            if (m_tasks[i].nTask == setup.nTrigger)
                m_nTaskSel = static_cast<int>(i);
    }
    // The groups are built in this order, so groups 0, 1 and 2 receive inArgs, outArgs and
    // inOutArgs below.
    for (int k : {CVarType::VT_VAR_INPUT, CVarType::VT_VAR_OUTPUT, CVarType::VT_VAR_IN_OUT})
        fnAddGroup(k);
    CCallParamGrid::stFnApplyIncoming(m_grid.m_groups[0], setup.inArgs);
    CCallParamGrid::stFnApplyIncoming(m_grid.m_groups[1], setup.outArgs);
    CCallParamGrid::stFnApplyIncoming(m_grid.m_groups[2], setup.inOutArgs);
}

QString CApiCallModel::fnTitle() const {
    if (!m_pDevice || !m_setup.pApi)
        return QStringLiteral("API");
    return QStringLiteral("API-%1:%2").arg(m_setup.strLib, m_setup.pApi->fnGetName());
}

bool CApiCallModel::fnHasTriggerProperty() const {
    // A nonzero E attribute on the API marks it as needing a soft-trigger task.
    return m_setup.pApi && m_setup.pApi->fnGetAttrE() != 0;
}

QString CApiCallModel::fnDescription() const {
    return m_setup.pApi ? m_setup.pApi->fnGetDescription() : QString();
}

bool CApiCallModel::fnIsOkEnabled() const {
    return !fnHasTriggerProperty() || m_nTaskSel >= 0;
}

bool CApiCallModel::fnIsNewCall() const {
    return m_setup.inArgs.isEmpty() && m_setup.outArgs.isEmpty() && m_setup.inOutArgs.isEmpty();
}

int CApiCallModel::fnTriggerTask() const {
    if (!fnHasTriggerProperty())
        return -1;
    // The value 0 is handed on when a trigger task is required but none is chosen.
    return m_nTaskSel >= 0 ? m_tasks[static_cast<size_t>(m_nTaskSel)].nTask : 0;
}

QStringList CApiCallModel::fnCandidates(int varClass, const QString& type) const {
    QStringList names;
    CClassMgr* pClasses = CClassMgr::stFnGetInstance();
    // The caller's own variables come before the device's globals, and the list is sorted later by
    // fnAddGroup.
    for (const CVariableTableBase* pTable : fnCallTables(m_setup.pCaller, m_pDevice)) {
        if (!pTable)
            continue;
        for (const CVariableTableBase::Var_UserDB* v : pTable->fnGetList()) {
            // A variable whose base type matches is offered by name. Otherwise, when its type is a
            // known class, each matching attribute is offered as "variable.attribute".
            if (fnGetBaseType(v->strType) == type) {
                names << v->fnGetName();
                continue;
            }
            const CClass* pClass = pClasses ? pClasses->fnFindClass(v->strType) : nullptr;
            if (!pClass)
                continue;
            // Outputs and in-outs write: only attributes that take a value.
            for (const CClassAttr* a : pClass->attrs)
                if (a->DATA_TYPE == type && (varClass == CVarType::VT_VAR_INPUT || (a->ATTR & 2)))
                    names << QStringLiteral("%1.%2").arg(v->fnGetName(), a->NAME);
        }
    }
    return names;
}

void CApiCallModel::fnAddGroup(int varClass) {
    static const char* const kNames[] = {"VarIn", "VarOut", "VarInOut"};
    stCallParamGroup group;
    // The name table is indexed by the offset of varClass from VT_VAR_INPUT, and the constructor
    // passes only the three classes in order.
    group.strName = QString::fromLatin1(kNames[varClass - CVarType::VT_VAR_INPUT]);
    const CVariableTableBase* pTable = m_setup.pApi->fnGetVarTable();
    if (pTable) {
        for (const CVariableTableBase::Var_UserDB* v : pTable->fnGetList()) {
            // The type is worked out before the class filter. In-outs use the pointer type, and an
            // INT marked bApiBool is shown and matched as BOOL even for in-outs.
            QString type = varClass == CVarType::VT_VAR_IN_OUT ? v->strPtrType : fnGetBaseType(v->strType);
            if (v->bApiBool && v->strType == QLatin1String("INT"))
                type = QStringLiteral("BOOL");
            if (v->nClass != varClass)
                continue;
            stCallParam p;
            p.strName = v->fnGetName();
            p.strType = type;
            p.strDesc = v->strComment;
            if (v->strComment.isEmpty())
                p.strLabel = QStringLiteral("[%1]  %2").arg(fnPadRight(type, 12), p.strName);
            else
                p.strLabel = QStringLiteral("[%1]  %2(*%3*)")
                                 .arg(fnPadRight(type, 12), fnPadRight(p.strName, 50), v->strComment);
            // An input with defined values offers only those values' first strings, while every
            // other item offers the matching variables.
            if (varClass == CVarType::VT_VAR_INPUT && v->defs.fnGetCount() > 0) {
                for (const VAR_DEF* d : v->defs)
                    p.options << d->strFirst;
            } else {
                p.options = fnCandidates(varClass, type);
            }
            fnSortCallOptions(p.options);
            group.items.push_back(std::move(p));
        }
    }
    m_grid.m_groups.push_back(std::move(group));
}

CApiCallModel::E_RESULT CApiCallModel::fnCheck(int& empty) const {
    empty = -1;
    // A missing task is reported with empty at -1, before any parameter is examined.
    if (fnHasTriggerProperty() && m_nTaskSel < 0)
        return STAY_OPEN;
    empty = m_grid.fnFirstEmpty();
    return empty >= 0 ? STAY_OPEN : DONE;
}

QString CApiCallModel::stFnMapFullText() {
    return fnUiString(62611, "Exceed the API setting size:%1!").arg(CAPI_LadderMap::SIZE_LIMIT - 1);
}

QString CApiCallModel::stFnRefusedText() {
    return fnLadderText(62738, "The API call cannot be placed here; nothing was inserted.");
}

CApiCallModel::E_RESULT CApiCallModel::fnApplyToLadder(CLadderEditModel& edit, QString& message) {
    int empty = -1;
    // The same checks as OK run again, so an incomplete call never reaches the map.
    if (fnCheck(empty) != DONE)
        return STAY_OPEN;
    CLadder* pLad = edit.fnGetLadder();
    auto* pMap = pLad ? dynamic_cast<CAPI_LadderMap*>(pLad->fnGetApiMap()) : nullptr;
    if (!pMap) {
        message = stFnRefusedText();
        return REFUSED;
    }
    // An index from the box being edited is used only when the map has it.
    const int mapIndex =
        m_setup.nMapIndex >= 1 && m_setup.nMapIndex < pMap->fnGetSize() ? m_setup.nMapIndex : -1;
    const CAPI_LadderMap::tagApiCall* pOld = mapIndex > 0 ? pMap->fnGetEntry(mapIndex) : nullptr;
    // Keeps a copy of the old entry so a refused insert can put it back.
    const CAPI_LadderMap::tagApiCall before = pOld ? *pOld : CAPI_LadderMap::tagApiCall();
    // The map keeps the radio index (0 ON, 1 PLS, 2 PLF), as the ladder compiler and the stored
    // ladders read it.
    const int index =
        pMap->fnSetEntry(fnTriggerTask(), m_setup.strLib, m_setup.pApi->fnGetName(), m_grid.fnValues(0),
                         m_grid.fnValues(1), m_grid.fnValues(2), m_nCondIndex, mapIndex, false, true);
    // A negative index means the map is full; 0 or an index at or past the size counts as a plain
    // refusal.
    if (index <= 0 || index >= pMap->fnGetSize()) {
        message = index < 0 ? stFnMapFullText() : stFnRefusedText();
        return REFUSED;
    }
    // The box is made to refer to the map entry through the index passed last.
    edit.fnSetPending(LE_BOX, QStringLiteral("API"), -1, 0, 0, 0, index);
    if (edit.fnInsertElement())
        return DONE;
    // Nothing of the refused call stays behind.
    if (before.strApi.isEmpty())
        pMap->fnFreeEntry(index);
    else
        pMap->fnSetEntry(before.nTask, before.strLib, before.strApi, before.inArgs, before.outArgs,
                         before.inOutArgs, before.nCondition, index, false, false);
    message = stFnRefusedText();
    return REFUSED;
}

// --- object-function call --------------------------------------------------------------------------

CObjFunCallModel::CObjFunCallModel(const stObjFunSetup& setup) : m_setup(setup) {
    // Without a class or function there are no objects and no groups.
    if (!setup.pClass || !setup.pFun)
        return;
    for (const CVariableTableBase* pTable : fnCallTables(setup.pPou, fnCallDeviceOf(setup.pPou))) {
        if (!pTable)
            continue;
        for (const CVariableTableBase::Var_UserDB* v : pTable->fnGetList())
            if (fnGetBaseType(v->strType) == setup.pClass->NAME)
                m_objects << v->fnGetName();
    }
    // A stable, case-insensitive sort keeps names that differ only in case in their table order.
    std::stable_sort(m_objects.begin(), m_objects.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    if (!m_objects.isEmpty()) {
        m_nObject = 0;
        // The search for the object given on entry starts after the first item and wraps to it.
        if (!setup.strObject.isEmpty()) {
            const int n = static_cast<int>(m_objects.size());
            for (int k = 1; k <= n; ++k) {
                // With 3 objects the checks run on indices 1, 2 and then 0. Matching is a
                // case-insensitive prefix test, and the first hit wins.
                const int i = k % n;
                if (m_objects[i].startsWith(setup.strObject, Qt::CaseInsensitive)) {
                    m_nObject = i;
                    break;
                }
            }
        }
    }
    // These kind strings must equal the TYPE text of the function's parameters, or a group stays
    // empty.
    for (const char* kind : {"VAR_IN", "VAR_OUT", "VAR_IN_OUT"})
        fnAddGroup(QString::fromLatin1(kind));
    CCallParamGrid::stFnApplyIncoming(m_grid.m_groups[0], setup.inArgs);
    CCallParamGrid::stFnApplyIncoming(m_grid.m_groups[1], setup.outArgs);
    CCallParamGrid::stFnApplyIncoming(m_grid.m_groups[2], setup.inOutArgs);
    // Incoming values are applied first, so the restricted choices are computed against them.
    for (int i = 0; i < static_cast<int>(m_grid.m_groups[0].items.size()); ++i)
        fnRefreshParamOptions(i);
}

QString CObjFunCallModel::fnTitle() const {
    if (!m_setup.pClass || !m_setup.pFun)
        return QString();
    return fnLadderText(62739, "Function:%1.%2(...)").arg(m_setup.pClass->NAME, m_setup.pFun->NAME);
}

QStringList CObjFunCallModel::fnVarsOfType(const QString& type) const {
    QStringList names;
    for (const CVariableTableBase* pTable : fnCallTables(m_setup.pPou, fnCallDeviceOf(m_setup.pPou))) {
        if (!pTable)
            continue;
        for (const CVariableTableBase::Var_UserDB* v : pTable->fnGetList())
            if (fnGetBaseType(v->strType) == type)
                names << v->fnGetName();
    }
    return names;
}

void CObjFunCallModel::fnAddGroup(const QString& kind) {
    stCallParamGroup group;
    group.strName = kind;
    for (const CClassFunAttr* a : m_setup.pFun->params) {
        if (a->TYPE != kind)
            continue;
        stCallParam p;
        p.strName = a->NAME;
        p.strType = a->DATA_TYPE;
        p.strLabel = QStringLiteral("%1[%2]").arg(a->NAME, a->DATA_TYPE);
        p.pAttr = a;
        // A parameter without extension values takes free text from the variables of its type. One
        // with extension values allows only their names.
        if (a->exts.fnGetCount() == 0) {
            p.options = fnVarsOfType(a->DATA_TYPE);
        } else {
            p.bFreeText = false;
            for (const CClassFunAttrExt* e : a->exts)
                p.options << e->NAME;
        }
        fnSortCallOptions(p.options);
        group.items.push_back(std::move(p));
    }
    m_grid.m_groups.push_back(std::move(group));
}

bool CObjFunCallModel::fnIsNewCall() const {
    return m_setup.inArgs.isEmpty() && m_setup.outArgs.isEmpty() && m_setup.inOutArgs.isEmpty();
}

bool CObjFunCallModel::fnConfirmsAtOnce() const {
    // Requires exactly one object and no parameter item in any group.
    return m_objects.size() == 1 && m_grid.fnCount() == 0;
}

void CObjFunCallModel::fnRefreshParamOptions(int changed) {
    // Only the input group takes part. It is group 0, so an input's flat index equals its index
    // here.
    std::vector<stCallParam>& inputs = m_grid.m_groups[0].items;
    const int n = static_cast<int>(inputs.size());
    if (changed < 0 || changed >= n)
        return;
    const CClassFunAttr* pChanged = inputs[static_cast<size_t>(changed)].pAttr;
    for (int b = 0; b < n; ++b) {
        stCallParam& item = inputs[static_cast<size_t>(b)];
        // Items that share the changed item's parameter are left as they are.
        if (item.pAttr == pChanged || !item.pAttr)
            continue;
        const QString remembered = item.strValue;
        item.options.clear();
        std::vector<int> keys;
        for (int q = 0; q < n; ++q) {
            const stCallParam& other = inputs[static_cast<size_t>(q)];
            if (q == b || !other.pAttr)
                continue;
            // Gathers the KEY of the extension value each other input currently names, the changed
            // item's included.
            if (const CClassFunAttrExt* e = other.pAttr->fnFindExt(other.strValue))
                keys.push_back(e->KEY);
        }
        bool restricted = false;
        for (const CClassFunAttrExt* v : item.pAttr->exts) {
            // An extension is offered only when all its RIST keys are among the gathered keys. An
            // empty RIST always passes, so for example RIST {5} is offered only once another input
            // has picked a value with KEY 5.
            const bool offered = std::all_of(v->RIST.begin(), v->RIST.end(), [&keys](int k) {
                return std::find(keys.begin(), keys.end(), k) != keys.end();
            });
            if (offered) {
                item.options << v->NAME;
                restricted = true;
            }
        }
        // A parameter without extension values gets its variable list back instead.
        if (item.pAttr->exts.fnGetCount() == 0)
            item.options = fnVarsOfType(item.pAttr->DATA_TYPE);
        // A value no longer offered is cleared only when some extension was offered. With no
        // options, or with only variables, it is kept.
        if (item.options.contains(remembered))
            item.strValue = remembered;
        else if (!item.options.isEmpty() && restricted)
            item.strValue.clear();
    }
}

QString CObjFunCallModel::stFnNoObjectText(const QString& className) {
    return fnLadderText(62740, "There is no object of the class %1: declare one first!").arg(className);
}

QString CObjFunCallModel::fnCheck() const {
    // Empty parameters are reported before a missing object.
    if (m_grid.fnFirstEmpty() >= 0)
        return fnLadderText(62741, "Parameter is empty!");
    if (fnObjectName().isEmpty())
        return stFnNoObjectText(m_setup.pClass ? m_setup.pClass->NAME : QString());
    return QString();
}

// --- trigger launch --------------------------------------------------------------------------------

CTriggerLaunchModel::CTriggerLaunchModel(const stTriggerSetup& setup) : m_setup(setup) {
    // Any condition outside 0 to 4 falls back to 3, the same default fnSetCondition uses.
    m_nCondition = setup.nCondition >= 0 && setup.nCondition <= 4 ? setup.nCondition : 3;
    m_pOwner = setup.pLadder ? dynamic_cast<CPOU_BASE*>(setup.pLadder->fnGetOwner()) : nullptr;
    m_pTm = fnTaskMgrOf(fnCallDeviceOf(m_pOwner));
    m_tasks = fnSoftTriggerTasks(m_pTm);
    for (size_t i = 0; i < m_tasks.size(); ++i)
        if (m_tasks[i].nTask == setup.nTask)
            m_nTaskSel = static_cast<int>(i);
    // The POU list is asked for program POUs, and each entry's kind is checked again before its
    // name is kept.
    if (CPouList* pList = m_pTm ? m_pTm->fnGetPouList(CPOU_BASE::KIND_PROGRAM, -1, nullptr) : nullptr) {
        for (const CPOU_BASE* p : *pList)
            if (p->fnGetKind() == CPOU_BASE::KIND_PROGRAM)
                m_pous << p->fnGetName();
    }
    if (!m_pous.isEmpty()) {
        // A POU name from setup that is not listed falls back to the first program.
        m_nPouSel = static_cast<int>(m_pous.indexOf(setup.strPou));
        if (m_nPouSel < 0)
            m_nPouSel = 0;
    }
}

QString CTriggerLaunchModel::stFnRefusedText() {
    return fnLadderText(62742, "The TRIGGER box cannot be placed here; nothing was inserted.");
}

QString CTriggerLaunchModel::stFnNameUsedText() {
    const QString text = fnGetUiServices()->fnLoadString(196);
    // When the UI service gives an empty string, the ladder text for the same number is used
    // instead.
    return text.isEmpty() ? fnLadderText(196, "名稱重複") : text;
}

CTriggerLaunchModel::E_RESULT CTriggerLaunchModel::fnStore(CLadderEditModel& edit, const QString& pouName,
                                                           QString& message) {
    // fnStore relies on its callers having checked that a task is selected.
    const int index =
        m_pOwner->fnAddTrigger(m_tasks[static_cast<size_t>(m_nTaskSel)].nTask, pouName, m_nCondition, true);
    // An index below 1 or above 4095 is treated as a full trigger table.
    if (index < 1 || index > 4095) {
        message = CPOU_BASE::stFnTriggerFullText();
        return REFUSED;
    }
    edit.fnSetPending(LE_BOX, QStringLiteral("Trigger"), -1, 0, 0, 0, index);
    if (edit.fnInsertElement())
        return DONE;
    // A refused box clears the trigger entry just added by resetting it to a default
    // stTriggerEntry.
    m_pOwner->fnTrigger(index) = stTriggerEntry();
    message = stFnRefusedText();
    return REFUSED;
}

CTriggerLaunchModel::E_RESULT CTriggerLaunchModel::fnSelect(CLadderEditModel& edit, QString& message) {
    if (!m_pOwner || m_nTaskSel < 0 || m_nPouSel < 0)
        return STAY_OPEN;
    // fnSelectPou keeps m_nPouSel within m_pous or at -1, so the lookup stays inside the list.
    return fnStore(edit, m_pous[m_nPouSel], message);
}

CTriggerLaunchModel::E_RESULT CTriggerLaunchModel::fnCreate(CLadderEditModel& edit, const QString& nameIn,
                                                            const QString& comment, int type,
                                                            QString& message, bool& focusName) {
    focusName = false;
    const QString name = nameIn.trimmed();
    // The checks run in this order: blank name, missing owner or task manager or locked creation,
    // bad identifier, missing task, then POU creation. Only the name problems set focusName.
    if (name.isEmpty()) {
        focusName = true;
        return STAY_OPEN;
    }
    if (!m_pOwner || !m_pTm || m_setup.bCreateLocked)
        return STAY_OPEN;
    const int code = fnCheckIdentifier(name);
    if (code != 0) {
        message = fnGetReturnCodeText(code);
        focusName = true;
        return STAY_OPEN;
    }
    if (m_nTaskSel < 0)
        return STAY_OPEN;
    // Any type other than TYPE_LADDER creates an MSM program, which also gets its C attribute set
    // to 1.
    const bool msm = type != TYPE_LADDER;
    const int lang = msm ? CPOU_BASE::LANG_MSM : CPOU_BASE::LANG_LD;
    CPOU_BASE* pPou = m_pTm->fnNewPou(CPOU_BASE::KIND_PROGRAM, name, lang, lang, msm, nullptr, nullptr);
    // A null result from the task manager is reported as a duplicate name.
    if (!pPou) {
        message = stFnNameUsedText();
        focusName = true;
        return STAY_OPEN;
    }
    if (msm)
        pPou->fnSetAttrC(1);
    pPou->fnSetDescription(comment);
    const E_RESULT r = fnStore(edit, pPou->fnGetName(), message);
    if (r != DONE) {
        // A refused launch leaves no POU behind.
        m_pTm->fnRemovePou(pPou, nullptr);
        m_pTm->fnLocatePou(pPou);
        return r;
    }
    // Only a POU whose box was inserted is remembered and reported to the task manager's UI.
    m_pCreated = pPou;
    fnGetTaskMgrUi()->fnPouCreated(pPou);
    return DONE;
}
