/*
 * Answers the ladder converter's questions about macros, library APIs and task launching by
 * handing each one to the owning POU, the API manager singleton, the build or the device. Macro
 * expansion finds the macro through the ladder's owner and runs its data-type check. It then
 * strips block comments and renumbers labels for the instance. An API box call is looked up,
 * recorded as used, compiled if written in Structured Text and sized by the frames of the APIs it
 * calls, then turned into argument lines and launch-time output settings. The launch and trigger
 * methods do nothing when there is no build or device.
 */
#include "ladc/LadServices.h"

#include "assembler/MsmText.h"
#include "ladder/Ladder.h"
#include "pou/ApiExpand.h"
#include "pou/ApiMgr.h"
#include "pou/ClassMgr.h"
#include "pou/PouBase.h"
#include "pou/PouText.h"
#include "model/DataType.h"
#include "model/VariableTable.h"

#include <algorithm>

bool CLadcServices::fnExpandMacro(const CLadder& ladder, const QString& name, int instance,
                                  QStringList& lines, CPOU_BASE*& pMacro, QString& error) {
    auto* owner = dynamic_cast<CPOU_BASE*>(ladder.fnGetOwner());
    // The owner is null when the ladder's owner is not a CPOU_BASE, and that case is reported as a
    // missing macro.
    CPOU_BASE* macro = owner ? owner->fnFindLadMacro(name) : nullptr;
    if (!macro) {
        error = QStringLiteral("Macro Name is not existed:%1").arg(name);
        return false;
    }
    // The pull comes before the check so that the check and fnGetMsmLines read the same text.
    macro->fnPullTextFromEditor();
    // The macro's lines land in the ladder's code as they stand: an operand of a type its
    // instruction does not take is refused here, as when the macro is compiled by itself (the
    // check has written its message).
    if (!macro->fnCheckMsmDataTypes(true)) {
        error = QStringLiteral("macro %1 fails its data type check").arg(name);
        return false;
    }
    // pMacro and lines are changed only on the success path, so a failed expansion leaves pMacro
    // as the caller passed it.
    lines.clear();
    for (const QString& line : macro->fnGetMsmLines())
        lines << fnRemoveBlockComments(line);
    // Numbering with the instance keeps the labels of two placements of the same macro distinct in
    // the ladder's code.
    fnRenumberMacroLabels(lines, instance);
    pMacro = macro;
    return true;
}

int CLadcServices::fnPrepareApiCall(const CLadder& ladder, int index, const QString& library,
                                    const QString& api, stLadApiCall& call) {
    CAPI_Mgr* mgr = CAPI_Mgr::stFnGetInstance();
    CPOU_BASE* pItem = mgr->fnFindApi(library, api);
    if (!pItem)
        return API_MISSING;
    ILadderApiMap* map = ladder.fnGetApiMap();
    QStringList inputs, outputs, inOuts;
    if (map)
        map->fnGetCallArgs(index, inputs, outputs, inOuts);
    // With no API map the task is -1, so the call is not launched and has no arguments.
    const int task = map ? map->fnGetCallTask(index) : -1;

    call.pPou = pItem;
    call.bLaunch = task >= 0;
    call.nLaunchTask = task;
    call.nLocalDataSize = pItem->fnGetLocalDataSize();
    call.callLines.clear();
    call.extraLines.clear();

    // The API and the APIs it calls are part of the program: recorded as used, and a body in
    // Structured Text compiled now, so that its frame size and its calls are known.
    mgr->fnAddUsedApi(library, api);
    // On this failure and the next, pPou, the launch fields and the cleared line lists are already
    // set in call.
    if (pItem->fnGetSubLang() == CPOU_BASE::LANG_ST && !pItem->fnIsCompiled() && !pItem->fnCompileST())
        return API_FAILED;
    // The API's own frame is the starting value, and fnCollectUsedApis may raise it to a larger
    // frame among its callees.
    int frame = call.nLocalDataSize;
    if (!pItem->fnCollectUsedApis(frame, true))
        return API_FAILED;
    call.nLocalDataSize = frame;

    if (call.bLaunch && pItem->fnGetVarTable()) {
        // A launched call sets each BOOL output to its initial value before the launch.
        int k = 0;
        for (const CVariableTableBase::Var_UserDB* p : pItem->fnGetVarTable()->fnGetList()) {
            if (p->nClass != CVarType::VT_VAR_OUTPUT)
                continue;
            if (p->bApiBool && k < outputs.size() && !p->strInitValue.isEmpty())
                call.extraLines << (p->strInitValue == QLatin1String("0") ? QStringLiteral(" RST_BIT %1")
                                                                          : QStringLiteral(" SET_BIT %1"))
                                       .arg(outputs[k]);
            ++k;
        }
    }
    if (!fnEmitApiCallArgs(library, pItem, call.callLines, inputs, outputs, inOuts))
        return API_BAD_ARGS;
    return API_OK;
}

bool CLadcServices::fnFindApi(const QString& library, const QString& api,
                              std::vector<stLadApiParam>& params) {
    params.clear();
    CPOU_BASE* pItem = CAPI_Mgr::stFnGetInstance()->fnFindApi(library, api);
    if (!pItem)
        return false;
    if (const CVariableTableBase* t = pItem->fnGetVarTable()) {
        for (const CVariableTableBase::Var_UserDB* p : t->fnGetList()) {
            // Only classes 2 to 4 (input, output, in-out) become parameters; any other class is
            // skipped.
            if (p->nClass < stLadApiParam::CLASS_INPUT || p->nClass > stLadApiParam::CLASS_IN_OUT)
                continue;
            stLadApiParam param;
            param.nClass = p->nClass;
            param.strName = p->fnGetName();
            param.strType = p->strType;
            param.bBit = p->bApiBool;
            for (const VAR_DEF* d : p->defs)
                param.defs.emplace_back(d->strFirst, d->strSecond);
            params.push_back(std::move(param));
        }
    }
    return true;
}

bool CLadcServices::fnCollectUsedApis(CPOU_BASE* pMacro, int& size) {
    // A null macro counts as success and leaves size unchanged.
    return !pMacro || pMacro->fnCollectUsedApis(size, true);
}

bool CLadcServices::fnExpandCallApi(const QString& line, int counter, QStringList& out) {
    // The local word count filled in by the expansion is not passed back.
    int localWords = 0;
    const QString prefix = m_pOwner ? m_pOwner->fnGetName() : QString();
    return ::fnExpandCallApi(counter, line, out, prefix, localWords, m_pOwner);
}

bool CLadcServices::fnExpandCallObjFun(const QString& line, int /*counter*/, QStringList& out) {
    return ::fnExpandCallObjFun(line, out, m_pOwner);
}

bool CLadcServices::fnCheckMsmCommands(CPOU_BASE* pApi) {
    // A null API passes the check.
    return !pApi || pApi->fnCheckMsmCommands();
}

void CLadcServices::fnAddLaunchLines(const QStringList& lines) {
    if (IApiBuild* pBuild = fnGetApiBuild())
        for (const QString& line : lines)
            pBuild->fnAppendLaunchLine(line);
}

void CLadcServices::fnSetLaunchSource(CPOU_BASE* pPou, int line) {
    if (IApiBuild* pBuild = fnGetApiBuild())
        pBuild->fnSetLaunchSource(pPou, line);
}

void CLadcServices::fnRegisterTrigger(CPOU_BASE* pOwner, int task, const QString& target) {
    // With no owner, no device or no POU of the target name, nothing is registered and no error is
    // reported.
    IPouDevice* device = pOwner ? pOwner->fnGetDevice() : nullptr;
    if (!device)
        return;
    if (CPOU_BASE* pTarget = device->fnFindPouByName(target))
        device->fnRegisterTaskTrigger(task, pTarget, pOwner);
}
