/*
 * Inline helpers that fill a device's task manager with POUs. Each builder creates one POU through
 * fnNewPou, declares its locals with fnVar and then sets its ladder, MSM or ST text. fnEnsureSpeed
 * runs before any MSM or ST body is set, so the global speed those bodies read is always present.
 * fnFillDevice drives the rest: it sets up tasks 0 to 2, creates the POUs, the macro and the
 * function table, and syncs the function table globals last.
 */
#pragma once

// A device whose program builds: ladder, MSM and Structured Text POUs in several tasks, programs
// with whole-array copies, an initial-task POU, a macro, a function table with an empty entry.
// The build tests, the fixture generator and the build benchmark share it.

#include "taskmgr/TaskMgr.h"
#include "ladder/Ladder.h"
#include "project/DeviceBase.h"
#include "project/FunTable.h"
#include "ladc/tests/LadText.h"
#include "pou/PouBase.h"
#include "model/VariableTable.h"

#include <QStringList>

namespace buildsample {

inline CVariableTableBase::Var_UserDB* fnVar(CVariableTableBase& t, const QString& name, const QString& type,
                                             const QString& address = QString(),
                                             const QString& init = QString()) {
    // The flag after the kind is address.isEmpty(), so it is true exactly when no address is
    // given. Name, type, address and init are the only inputs that vary.
    return t.fnAddVar(false, name, CVarType::VT_VAR, address.isEmpty(), address, QString(), false, type,
                      QString(), init, nullptr, 0, false, 0.0);
}

inline CTaskMgrBase* fnTaskMgr(CDeviceBase& device) {
    // There is no runtime check here, so the device's task manager must really be a CTaskMgrBase.
    return static_cast<CTaskMgrBase*>(device.fnGetTaskMgr());
}

// The global every sample body reads.
inline void fnEnsureSpeed(CTaskMgrBase& tm) {
    CVariableTableBase& g = *tm.fnGetDevice()->fnGetGlobalVarTable();
    // The lookup keeps repeated calls from fnFillDevice, fnMsm and fnSt from adding speed twice.
    // Only the first call creates it, with initial value 5.
    if (!g.fnFindVarExact(QStringLiteral("speed")))
        fnVar(g, QStringLiteral("speed"), QStringLiteral("INT"), QString(), QStringLiteral("5"));
}

inline CPOU_BASE* fnLadder(CTaskMgrBase& tm, int kind, const QString& name, int seed) {
    CPOU_BASE* p = tm.fnNewPou(kind, name, CPOU_BASE::LANG_LD, CPOU_BASE::LANG_LD, false, nullptr, nullptr);
    // For seed 3 the text is "X0.3 /X0.4 (Y0.3)" and "X0.4 MV3.1 (MV3.2)". For seed 7 the second
    // contact wraps to X0.0, and seed % 400 keeps the MV index below 400.
    fnFillLadder(*p->fnGetLadder(), QStringLiteral("X0.%1 /X0.%2 (Y0.%3)\n"
                                                   "X0.%2 MV%4.1 (MV%4.2)")
                                        .arg(seed % 8)
                                        .arg((seed + 1) % 8)
                                        .arg(seed % 8)
                                        .arg(seed % 400));
    return p;
}

inline CPOU_BASE* fnMsm(CTaskMgrBase& tm, int kind, const QString& name, int seed, bool bErrCatch = false) {
    fnEnsureSpeed(tm);
    CPOU_BASE* p =
        tm.fnNewPou(kind, name, CPOU_BASE::LANG_MSM, CPOU_BASE::LANG_MSM, bErrCatch, nullptr, nullptr);
    fnVar(*p->fnGetVarTable(), QStringLiteral("cnt"), QStringLiteral("INT"));
    // The ADDW operand is seed % 100 + 1, which is always between 1 and 100. For example, seed 4
    // gives ADDW 5.
    p->fnSetMsmText({QStringLiteral("LOOP: LACCW cnt ; count up"),
                     QStringLiteral(" ADDW %1").arg(seed % 100 + 1), QStringLiteral(" SALW cnt"),
                     QStringLiteral(" LACCW @speed"), QStringLiteral(" JMP_C $LOOP,Z")});
    return p;
}

inline CPOU_BASE* fnSt(CTaskMgrBase& tm, int kind, const QString& name, int seed, bool bArrayCopy) {
    fnEnsureSpeed(tm);
    CPOU_BASE* p = tm.fnNewPou(kind, name, CPOU_BASE::LANG_MSM, CPOU_BASE::LANG_ST, false, nullptr, nullptr);
    CVariableTableBase& t = *p->fnGetVarTable();
    fnVar(t, QStringLiteral("i"), QStringLiteral("INT"));
    fnVar(t, QStringLiteral("total"), QStringLiteral("INT"));
    // The FOR bound seed % 9 + 2 ranges from 2 to 10. For example, seed 5 loops i from 1 to 7.
    QStringList body = {QStringLiteral("FOR i := 1 TO %1 DO").arg(seed % 9 + 2),
                        QStringLiteral("    total := total + i * speed;"), QStringLiteral("END_FOR;"),
                        QStringLiteral("IF total > 1000 THEN total := 0; END_IF;")};
    // This adds two four-element INT arrays and a whole-array assignment between them.
    if (bArrayCopy) {
        fnVar(t, QStringLiteral("a"), QStringLiteral("ARRAY [4] OF INT"));
        fnVar(t, QStringLiteral("b"), QStringLiteral("ARRAY [4] OF INT"));
        body.append(QStringLiteral("a := b;"));
    }
    p->fnSetStText(body);
    return p;
}

// The device's program: nPous POUs of each language spread over the tasks and the program list.
inline void fnFillDevice(CDeviceBase& device, int nPous = 1) {
    CTaskMgrBase& tm = *fnTaskMgr(device);
    fnEnsureSpeed(tm);
    tm.fnGetTask(1).m_nKind = CTaskBase::MOTION_CYCLIC;
    tm.fnGetTask(1).m_nCycleTime = 4;
    tm.fnGetTask(2).m_nKind = CTaskBase::MOTION_CYCLIC;
    tm.fnGetTask(2).m_nTimeoutCheck = 0;
    tm.fnGetTask(0).m_nIoRefresh = 1;
    // The initial-task POU is created before the loop, so it exists even when nPous is 0. The
    // macro and function table below also do not depend on nPous.
    fnMsm(tm, CPOU_BASE::KIND_INIT, QStringLiteral("PowerOn"), 1);
    for (int i = 0; i < nPous; ++i) {
        const QString n = QString::number(i);
        // Task 0 (PLC), task 1 (cyclic, with a ladder), task 2 (cyclic, text only), task 4
        // (free run) and the program list.
        fnLadder(tm, CPOU_BASE::KIND_TASK0, QStringLiteral("Plc") + n, i);
        // Only even i get the array copy, so Calc0 has it and Calc1 does not.
        fnSt(tm, CPOU_BASE::KIND_TASK0, QStringLiteral("Calc") + n, i, i % 2 == 0);
        fnLadder(tm, CPOU_BASE::KIND_TASK0 + 1, QStringLiteral("Axis") + n, i + 3);
        fnMsm(tm, CPOU_BASE::KIND_TASK0 + 1, QStringLiteral("Move") + n, i, true);
        fnSt(tm, CPOU_BASE::KIND_TASK0 + 2, QStringLiteral("Cam") + n, i + 1, true);
        fnMsm(tm, CPOU_BASE::KIND_TASK0 + 4, QStringLiteral("Back") + n, i + 2);
        fnSt(tm, CPOU_BASE::KIND_PROGRAM, QStringLiteral("Prog") + n, i + 2, true);
        fnMsm(tm, CPOU_BASE::KIND_PROGRAM, QStringLiteral("Sub") + n, i + 3);
        fnLadder(tm, CPOU_BASE::KIND_PROGRAM, QStringLiteral("Lad") + n, i + 5);
    }
    // The pointer returned by fnNewPou is used directly, without a null check.
    tm.fnNewPou(CPOU_BASE::KIND_MACRO, QStringLiteral("Mac"), CPOU_BASE::LANG_MSM, CPOU_BASE::LANG_MSM, false,
                nullptr, nullptr)
        ->fnSetMsmText({QStringLiteral(" LACCW 7"), QStringLiteral(" RET")});
    // Both entries are created as KIND_FUN_TABLE POUs before the table that lists them.
    CPOU_BASE* f1 = fnMsm(tm, CPOU_BASE::KIND_FUN_TABLE, QStringLiteral("FunA"), 4);
    CPOU_BASE* f2 = fnSt(tm, CPOU_BASE::KIND_FUN_TABLE, QStringLiteral("FunB"), 5, false);
    CFunTable* ft = device.fnGetFunTableMgr().fnCreateFunTable(QStringLiteral("FT"));
    // The entry order is FunA, then an empty entry, then FunB.
    ft->fnGetEntries().fnAddTail(f1);
    ft->fnGetEntries().fnAddTail(nullptr);
    ft->fnGetEntries().fnAddTail(f2);
    // The sync runs after all three entries are added, so it sees the complete table.
    device.fnGetFunTableMgr().fnSyncGlobalVars();
}

} // namespace buildsample
