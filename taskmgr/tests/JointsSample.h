#pragma once

// A machine builder's device on a K-T drive that uses every joint between the build's parts:
// ladder networks with an API box of a library from the library folder, a TRIGGER box, a macro
// calling a library API, a Structured Text POU calling a Structured Text library routine, locals
// named like the code's registers and conditions, function and PR tables, and task 4 as a soft
// trigger task. The fixture test saves it as a project file and builds, downloads and compares
// that file.

#include "taskmgr/TaskMgr.h"
#include "taskmgr/tests/BuildSample.h"
#include "foundation/StringListMap.h"
#include "ladder/Ladder.h"
#include "pou/ApiLadderMap.h"
#include "pou/ApiLib.h"
#include "project/DeviceBase.h"
#include "project/FunTable.h"

namespace joints {

// The library of the fixture, as it lies in the model's library folder.
inline const QString kLibrary = QStringLiteral("MOTIONLIB");

inline CVariableTableBase::Var_UserDB* fnParam(CVariableTableBase& t, const QString& name, int cls,
                                               const QString& type) {
    return t.fnAddVar(false, name, cls, true, QString(), QString(), false, type, QString(), QString(),
                      nullptr, 0, false, 0.0);
}

// SCALE(IN1: INT; OUT1: INT) in MSM and LIMIT(i: INT; o: INT) in Structured Text.
inline bool fnFillLibrary(CAPI_Lib& lib) {
    CAPI_Folder* pFolder = nullptr;
    lib.fnGetOrAddFolder(QStringLiteral("Motion"), pFolder);
    CPOU_BASE* pScale = nullptr;
    CPOU_BASE* pLimit = nullptr;
    if (!pFolder ||
        pFolder->fnAddItem(QStringLiteral("SCALE"), QStringLiteral("scaled copy"), CPOU_BASE::LANG_MSM,
                           pScale) != 0 ||
        pFolder->fnAddItem(QStringLiteral("LIMIT"), QStringLiteral("next step"), CPOU_BASE::LANG_ST,
                           pLimit) != 0)
        return false;
    fnParam(*pScale->fnGetVarTable(), QStringLiteral("IN1"), CVarType::VT_VAR_INPUT, QStringLiteral("INT"));
    fnParam(*pScale->fnGetVarTable(), QStringLiteral("OUT1"), CVarType::VT_VAR_OUTPUT, QStringLiteral("INT"));
    pScale->fnSetMsmText({QStringLiteral(" LACCW IN1"), QStringLiteral(" SALW OUT1")});
    fnParam(*pLimit->fnGetVarTable(), QStringLiteral("i"), CVarType::VT_VAR_INPUT, QStringLiteral("INT"));
    fnParam(*pLimit->fnGetVarTable(), QStringLiteral("o"), CVarType::VT_VAR_OUTPUT, QStringLiteral("INT"));
    pLimit->fnSetStText({QStringLiteral("o := i + 1;")});
    return true;
}

// The device's POUs and tables; the library must be in the disk library manager and the ladders'
// API maps must be the library subsystem's.
inline bool fnFillDevice(CDeviceBase& device) {
    using buildsample::fnVar;
    CTaskMgrBase& tm = *buildsample::fnTaskMgr(device);
    CVariableTableBase& globals = *device.fnGetGlobalVarTable();
    fnVar(globals, QStringLiteral("speed"), QStringLiteral("INT"), QString(), QStringLiteral("5"));
    fnVar(globals, QStringLiteral("scaled"), QStringLiteral("INT"));
    tm.fnGetTask(4).m_nKind = CTaskBase::MOTION_SOFT_TRIGGER;

    // The program a TRIGGER box launches on task 1.
    tm.fnNewPou(CPOU_BASE::KIND_PROGRAM, QStringLiteral("Other"), CPOU_BASE::LANG_MSM, CPOU_BASE::LANG_MSM,
                false, nullptr, nullptr)
        ->fnSetMsmText({QStringLiteral(" LACCW @speed"), QStringLiteral(" SALW @scaled")});

    // Ladder networks: an API box, a TRIGGER box, a macro calling the library, a plain coil.
    CPOU_BASE* pMain = tm.fnNewPou(CPOU_BASE::KIND_TASK0, QStringLiteral("Main"), CPOU_BASE::LANG_LD,
                                   CPOU_BASE::LANG_LD, false, nullptr, nullptr);
    CLadder* pLadder = pMain ? pMain->fnGetLadder() : nullptr;
    auto* pMap = pLadder ? dynamic_cast<CAPI_LadderMap*>(pLadder->fnGetApiMap()) : nullptr;
    if (!pMap)
        return false;
    const int api = pMap->fnSetEntry(-1, kLibrary, QStringLiteral("SCALE"), {QStringLiteral("speed")},
                                     {QStringLiteral("scaled")}, {}, 0, -1, false, false);
    pMain->fnTrigger(3) = stTriggerEntry{1, QStringLiteral("Other"), 1};
    CPOU_BASE* pMacro = pMain->fnAddLadMacro(QStringLiteral("MC"), QStringLiteral("scales twice"));
    if (api <= 0 || !pMacro)
        return false;
    pMacro->fnSetMsmText(
        {QStringLiteral(" LACCW @speed"), QStringLiteral(" CALL_API %1:SCALE(speed, scaled)").arg(kLibrary)});
    const int macro = pLadder->fnGetStringMap()->fnAddString(QStringLiteral("MC"), 0, -1, 1, false);
    fnFillLadder(*pLadder, QStringLiteral("X0.0 [API:%1\n"
                                          "X0.1 [TRIGGER:3\n"
                                          "X0.2 [MACRO:%2\n"
                                          "X0.3 (Y0.0)")
                               .arg(api)
                               .arg(macro));

    // Structured Text calling the Structured Text routine, and MSM, both with locals named like
    // the code's registers and conditions.
    const QStringList names = {QStringLiteral("acc"), QStringLiteral("sp"), QStringLiteral("gt"),
                               QStringLiteral("off"), QStringLiteral("z")};
    CPOU_BASE* pSt = tm.fnNewPou(CPOU_BASE::KIND_TASK0, QStringLiteral("Calc"), CPOU_BASE::LANG_MSM,
                                 CPOU_BASE::LANG_ST, false, nullptr, nullptr);
    CPOU_BASE* pMsm = tm.fnNewPou(CPOU_BASE::KIND_TASK0, QStringLiteral("Step"), CPOU_BASE::LANG_MSM,
                                  CPOU_BASE::LANG_MSM, false, nullptr, nullptr);
    for (const QString& n : names) {
        fnVar(*pSt->fnGetVarTable(), n, QStringLiteral("INT"));
        fnVar(*pMsm->fnGetVarTable(), n, QStringLiteral("INT"));
    }
    pSt->fnSetStText({QStringLiteral("FOR acc := 1 TO 3 DO"),
                      QStringLiteral("    sp := %1:LIMIT(acc) + gt;").arg(kLibrary),
                      QStringLiteral("END_FOR;"), QStringLiteral("IF sp > off THEN z := 1; END_IF;")});
    pMsm->fnSetMsmText({QStringLiteral("TOP: LACCW acc"), QStringLiteral(" ADDW sp"),
                        QStringLiteral(" PUSH ACC,1"), QStringLiteral(" SALW gt"),
                        QStringLiteral(" POP ACC,1"), QStringLiteral(" SALW z"), QStringLiteral(" LACCW off"),
                        QStringLiteral(" JMP_C $TOP,Z")});

    // A function table with an empty entry, and a PR table.
    CPOU_BASE* pFun = tm.fnNewPou(CPOU_BASE::KIND_FUN_TABLE, QStringLiteral("FunA"), CPOU_BASE::LANG_MSM,
                                  CPOU_BASE::LANG_MSM, false, nullptr, nullptr);
    pFun->fnSetMsmText({QStringLiteral(" LACCW @speed"), QStringLiteral(" SALW @scaled")});
    CFunTableMgr& ftm = device.fnGetFunTableMgr();
    CFunTable* pTable = ftm.fnCreateFunTable(QStringLiteral("FT"));
    pTable->fnGetEntries().fnAddTail(pFun);
    pTable->fnGetEntries().fnAddTail(nullptr);
    ftm.fnCreatePrTable(QStringLiteral("PR"), 2, 3, QStringLiteral("PFT"));
    ftm.fnSyncGlobalVars();
    return true;
}

} // namespace joints
