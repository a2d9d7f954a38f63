/*
 * Builds a sample project through the task manager, function table manager and variable tables,
 * and turns any project into a text dump so that two projects can be compared line for line.
 * fnMakeProject makes a two-device project and calls fnFillDevice once per device with seed 1 or
 * 2. fnFillDevice calls fnFillLadder, fnMsmBody and fnStBody for each POU it makes. The seed goes
 * into every name, device address and table slot, so the two devices never look alike. fnDump
 * walks the project, its watch list, devices, tasks, POU lists and tables in stored order.
 * fnDumpPou and fnDumpPouList call each other to reach error catch and macro lists at any depth.
 */
#pragma once

// A whole project for the tests, the fuzz target and the benchmark: two devices of different
// models with POUs in all three languages, variables, function tables and a PR table; and a
// text dump of everything a project holds, for deep comparisons.

#include "taskmgr/TaskMgr.h"
#include "ladder/Ladder.h"
#include "project/Project.h"
#include "foundation/StringListMap.h"
#include "pou/PouBase.h"
#include "model/VariableTable.h"

#include <QCryptographicHash>
#include <QStringList>

#include <cstring>

namespace sample {

// With the defaults, each device gets nine POUs in the loop, three per language. It also gets a
// macro, two function POUs and the procedure POU that the PR table makes.
struct Size {
    int nPous = 3;       // per language and device
    int nLadderRows = 4; // rows of each ladder
    int nTextLines = 6;  // lines of each MSM and Structured Text body
    // At most half of this goes to locals, one per POU that has a variable table; the rest become
    // globals. With 12, six locals are spread over the first POUs and globals g<seed>_6 to
    // g<seed>_11 follow.
    int nVariables = 12; // per device: global and local together
};

inline CVariableTableBase::Var_UserDB* fnAddVar(CVariableTableBase& t, const QString& name,
                                                const QString& type, const QString& address,
                                                const QString& comment, const QString& init = QString()) {
    // The fourth argument is true exactly when no address is given, so the table assigns one. The
    // dump prints the address only when that flag is false, so assigned addresses never take part
    // in a comparison.
    return t.fnAddVar(false, name, CVarType::VT_VAR, address.isEmpty(), address, comment, false, type,
                      QString(), init, nullptr, 0, false, 0.0);
}

// Each row holds eight elements at column offsets 0, 8, …, 56: seven contacts and then an output.
// Each element's device is built from its row, column and seed. For seed 1000, row 0, column 2,
// (0·8+2+1000) % 500 = 2 gives "MV2.2".
inline void fnFillLadder(CPOU_BASE& pou, int rows, int seed) {
    CLadder& lad = *pou.fnGetLadder();
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < 8; ++col) {
            uint8_t* p = lad.fnGetCell(row, col * 8);
            // Byte 1 of a cell holds the element kind: KIND_LD combined with 0x06 for columns 0 to
            // 6, KIND_OUT for column 7.
            p[1] = col < 7 ? CLadder::KIND_LD | 0x06 : CLadder::KIND_OUT;
            lad.fnSetCellDevice(row, col * 8,
                                QStringLiteral("MV%1.%2").arg((row * 8 + col + seed) % 500).arg(col));
        }
        // Rows 0, 10, 20, … get a line comment, stored under row + 1. With the default four rows,
        // only "network 0" is written, under row 1.
        if (row % 10 == 0)
            lad.fnGetLineCmt().fnSetText(row + 1, QStringLiteral("network %1").arg(row / 10));
    }
    pou.fnGetSymbolMap()->fnAddString(QStringLiteral("Sym%1").arg(seed), 0, -1, 1, false);
    // The slots stay within 1..50 for triggers and 1..40 for jumps. For seed 1001 both land in
    // slot 2, and the jump label is P233 (1001 % 256 = 233).
    pou.fnTrigger(1 + seed % 50) = stTriggerEntry{1, QStringLiteral("Sub%1").arg(seed), 1};
    pou.fnJump(1 + seed % 40) = stJumpEntry{QStringLiteral("P%1").arg(seed % 256), 1};
}

inline QStringList fnMsmBody(int lines, int seed) {
    QStringList out{QStringLiteral("START%1:").arg(seed)};
    for (int i = 1; i < lines; ++i)
        out.append(QStringLiteral("   LD MV%1.%2 ; step %3").arg((seed + i) % 500).arg(i % 16).arg(i));
    return out;
}

inline QStringList fnStBody(int lines, int seed) {
    QStringList out;
    // Every line updates the same variable v<seed % 7>. The comment holds CJK characters, so a
    // load that lost non-Latin text would change the dump.
    for (int i = 0; i < lines; ++i)
        out.append(QStringLiteral("v%1 := v%1 + %2; (* 中文 %3 *)").arg(seed % 7).arg(i).arg(seed));
    return out;
}

// Fills one device of a new project.
inline void fnFillDevice(CDeviceBase& device, const Size& size, int seed) {
    // The static cast holds only when the device's task manager is a CTaskMgrBase. The tests
    // install the task manager factory before they make any project.
    auto* tm = static_cast<CTaskMgrBase*>(device.fnGetTaskMgr());
    CVariableTableBase& globals = *device.fnGetGlobalVarTable();
    int vars = 0;
    for (int i = 0; i < size.nPous; ++i) {
        // n gives each device its own range of names: Lad1000, Msm1000 and St1000 on device 1, and
        // Lad2000 on device 2.
        const int n = seed * 1000 + i;
        // The ladder POU gets kind 1 + i % 5 and the Structured Text POU gets 1 + (i + 2) % 5.
        // Within one pass the two never share a kind: for i = 0 they are 1 and 3.
        CPOU_BASE* ld = tm->fnNewPou(1 + i % 5, QStringLiteral("Lad%1").arg(n), CPOU_BASE::LANG_LD,
                                     CPOU_BASE::LANG_LD, false, nullptr, nullptr);
        fnFillLadder(*ld, size.nLadderRows, n);
        ld->fnSetDescription(QStringLiteral("ladder %1").arg(n));
        CPOU_BASE* msm = tm->fnNewPou(CPOU_BASE::KIND_PROGRAM, QStringLiteral("Msm%1").arg(n),
                                      CPOU_BASE::LANG_MSM, CPOU_BASE::LANG_MSM, true, nullptr, nullptr);
        msm->fnSetMsmText(fnMsmBody(size.nTextLines, n));
        // Main language MSM with sub-language Structured Text. The dump prints both as "lang
        // %3/%4".
        CPOU_BASE* st = tm->fnNewPou(1 + (i + 2) % 5, QStringLiteral("St%1").arg(n), CPOU_BASE::LANG_MSM,
                                     CPOU_BASE::LANG_ST, false, nullptr, nullptr);
        st->fnSetStText(fnStBody(size.nTextLines, n));
        // Only POUs with a variable table take a local, and only until vars reaches nVariables /
        // 2. Each local has the initial value "3", so initial values take part in the round trip.
        for (CPOU_BASE* p : {ld, msm, st})
            if (vars < size.nVariables / 2 && p->fnGetVarTable()) {
                fnAddVar(*p->fnGetVarTable(), QStringLiteral("loc%1").arg(vars), QStringLiteral("INT"),
                         QString(), QStringLiteral("local %1").arg(vars), QStringLiteral("3"));
                ++vars;
            }
    }
    // Globals continue the count from vars. Every third one (v % 3 == 0) is DINT, and every fourth
    // (v % 4 == 0) has the fixed address DV(100 + 2v). For example, v = 8 is an INT at DV116.
    for (int v = vars; v < size.nVariables; ++v)
        fnAddVar(globals, QStringLiteral("g%1_%2").arg(seed).arg(v),
                 v % 3 ? QStringLiteral("INT") : QStringLiteral("DINT"),
                 v % 4 ? QString() : QStringLiteral("DV%1").arg(100 + 2 * v),
                 QStringLiteral("global %1").arg(v));
    tm->fnNewPou(CPOU_BASE::KIND_MACRO, QString(), CPOU_BASE::LANG_MSM, CPOU_BASE::LANG_MSM, false, nullptr,
                 nullptr)
        ->fnSetMsmText(fnMsmBody(3, seed));
    // Function POUs, a function table with an empty entry and a PR table (which makes its own
    // function table, variables and procedure POU).
    CPOU_BASE* f1 = tm->fnNewPou(CPOU_BASE::KIND_FUN_TABLE, QStringLiteral("Fun%1A").arg(seed),
                                 CPOU_BASE::LANG_MSM, CPOU_BASE::LANG_MSM, false, nullptr, nullptr);
    CPOU_BASE* f2 = tm->fnNewPou(CPOU_BASE::KIND_FUN_TABLE, QStringLiteral("Fun%1B").arg(seed),
                                 CPOU_BASE::LANG_MSM, CPOU_BASE::LANG_MSM, false, nullptr, nullptr);
    // Only the first function POU gets a body; Fun<seed>B stays empty.
    f1->fnSetMsmText(fnMsmBody(2, seed + 1));
    CFunTableMgr& ftm = device.fnGetFunTableMgr();
    CFunTable* ft = ftm.fnCreateFunTable(QStringLiteral("FT%1").arg(seed));
    ft->fnGetEntries().fnAddTail(f1);
    // The empty entry sits between the two POUs. FunctionTablesAndPrTablesAreStoredAsWritten
    // expects it saved as the name "NULL" in this position.
    ft->fnGetEntries().fnAddTail(nullptr);
    ft->fnGetEntries().fnAddTail(f2);
    // A 2 × 3 table. FunctionTableRules shows the same size giving an ARRAY [6] OF DINT variable
    // and a ten-entry function table.
    ftm.fnCreatePrTable(QStringLiteral("PR%1").arg(seed), 2, 3, QStringLiteral("PFT%1").arg(seed));
    // Runs after the entries are in place, so the table's global variable is made for three
    // entries.
    ftm.fnSyncGlobalVars();
    tm->fnGetTask(1).m_nKind = CTaskBase::MOTION_CYCLIC;
    // Cycle time 5 on device 1 and 6 on device 2, so the task lines of the two devices differ.
    tm->fnGetTask(1).m_nCycleTime = 4 + seed;
    tm->fnGetTask(4).m_nIoRefresh = 1;
}

// A project with two devices: model 0 (K-T) and model 1 (Q7).
inline std::unique_ptr<CProject> fnMakeProject(const Size& size = Size()) {
    // The constructor makes the first device, of model 0; the second device is added with model 1.
    auto project = std::make_unique<CProject>(0, QStringLiteral("Line1"), QStringLiteral("two drives"));
    fnFillDevice(*project->fnGetCurDevice(), size, 1);
    CDeviceBase* second = project->fnAddDevice(1, QStringLiteral("Drive2"));
    fnFillDevice(*second, size, 2);
    // One watch item has a type and length −1; the other has no type, length 3 and the last two
    // fields set to 1. Between them they cover the fields fnDump prints.
    project->fnGetWatchList().fnItems().push_back(
        {QStringLiteral("g1_1"), QStringLiteral("DV10"), QStringLiteral("INT"), -1, 0, 0});
    project->fnGetWatchList().fnItems().push_back(
        {QStringLiteral("raw"), QStringLiteral("DH4"), QString(), 3, 1, 1});
    return project;
}

// --- the dump ------------------------------------------------------------------------------------

inline void fnDumpVars(const CVariableTableBase* t, QStringList& out, const QString& indent) {
    // A POU without a variable table adds no lines.
    if (!t)
        return;
    // The stored records in their order; the device's system variables are made afresh at every
    // load, after the stored ones, so they compare as a set.
    QStringList generated;
    // Stored records keep their order. Records with bNotSaved go to a separate list, which is
    // sorted and appended after all stored records.
    for (const CVariableTableBase::Var_UserDB* v : t->fnGetList())
        (v->bNotSaved ? generated : out)
            .append(indent + QStringLiteral("var %1|%2|%3|%4|%5|%6|%7|%8|%9")
                                 .arg(v->fnGetName(), v->bAutoAddr ? QString() : v->strAddress, v->strComment,
                                      v->strType, v->strPtrType, v->strInitValue)
                                 .arg(v->nClass)
                                 .arg(v->bRetain)
                                 .arg(v->bNotSaved));
    generated.sort();
    out.append(generated);
}

// Declared ahead because fnDumpPou and fnDumpPouList call each other.
inline void fnDumpPouList(const CPouList* list, QStringList& out, const QString& indent);

inline void fnDumpPou(const CPOU_BASE* p, QStringList& out, const QString& indent) {
    // A null POU, such as an empty slot in a list, still takes a line, so the positions of later
    // entries stay comparable.
    if (!p) {
        out.append(indent + QStringLiteral("(empty)"));
        return;
    }
    out.append(indent + QStringLiteral("pou %1 kind %2 lang %3/%4 attr %5 %6 %7 %8 %9")
                            .arg(p->fnGetName())
                            .arg(p->fnGetKind())
                            .arg(p->fnGetLang())
                            .arg(p->fnGetSubLang())
                            .arg(p->fnGetAttrA())
                            .arg(p->fnGetAttrC())
                            .arg(p->fnGetAttrD())
                            .arg(p->fnGetAttrE())
                            .arg(p->fnGetPassword()));
    // Description texts 0, 1 and 2 are printed even when empty.
    for (int i = 0; i < 3; ++i)
        out.append(indent + QStringLiteral(" desc ") + p->fnGetDescriptionText(i));
    out.append(indent + QStringLiteral(" stamp ") + p->fnGetTimeStamp() + QStringLiteral(" pr ") +
               p->fnGetPrVar());
    for (const QString& l : p->fnGetMsmLines())
        out.append(indent + QStringLiteral(" msm ") + l);
    for (const QString& l : p->fnGetStLines())
        out.append(indent + QStringLiteral(" st ") + l);
    fnDumpVars(p->fnGetVarTable(), out, indent + QLatin1Char(' '));
    // Only used slots print: triggers whose task is not −1 and jumps with a label. Each line
    // carries the slot index.
    for (int i = 0; i < CPOU_BASE::TABLE_SIZE; ++i) {
        const stTriggerEntry& t = p->fnGetTrigger(i);
        if (t.nTask != -1)
            out.append(indent +
                       QStringLiteral(" trig %1 %2 %3 %4").arg(i).arg(t.nTask).arg(t.strPou).arg(t.nMode));
        const stJumpEntry& j = p->fnGetJump(i);
        if (!j.strLabel.isEmpty())
            out.append(indent + QStringLiteral(" jump %1 %2 %3").arg(i).arg(j.strLabel).arg(j.nMode));
    }
    if (const CLadder* lad = p->fnGetLadder()) {
        // The whole grid: the held rows, then the empty rows after them.
        QByteArray cells(lad->fnGetGridBytes(), '\0');
        // The buffer is zero-filled to the whole grid size before the held rows are copied in. A
        // ladder that holds extra rows of zeros therefore hashes the same as one that holds fewer
        // rows. This requires the held rows × row width to be no more than fnGetGridBytes().
        std::memcpy(cells.data(), lad->fnGetHeldCells(),
                    static_cast<size_t>(lad->fnGetHeldRows()) * lad->fnGetRowWidth());
        // The SHA-1 of the cells stands for the grid, so a four-row ladder adds one line instead
        // of its raw bytes.
        out.append(indent + QStringLiteral(" cells ") +
                   QString::fromLatin1(QCryptographicHash::hash(cells, QCryptographicHash::Sha1).toHex()));
        for (const auto& [row, text] : lad->fnGetLineCmt().fnGetAll())
            out.append(indent + QStringLiteral(" row %1 %2").arg(row).arg(text));
    }
    // fnGetSymbolMap is called through const_cast because it is only reached on a non-const POU.
    // Empty slots are skipped, and each text is printed with its slot index.
    if (CStringListMap* map = const_cast<CPOU_BASE*>(p)->fnGetSymbolMap())
        for (int i = 0; i < map->fnGetCapacity(); ++i)
            if (const tagStringMapEntry* e = map->fnGetAt(i); e && !e->strText.isEmpty())
                out.append(indent + QStringLiteral(" symbol %1 %2").arg(i).arg(e->strText));
    // Nested lists get a longer indent. A macro's own error catch POUs therefore show two levels
    // deep.
    fnDumpPouList(p->fnGetErrCatchList(), out, indent + QStringLiteral(" err "));
    fnDumpPouList(p->fnGetLadMacroList(), out, indent + QStringLiteral(" mac "));
}

inline void fnDumpPouList(const CPouList* list, QStringList& out, const QString& indent) {
    if (!list)
        return;
    // Null entries reach fnDumpPou and print "(empty)".
    for (const CPOU_BASE* p : *list)
        fnDumpPou(p, out, indent);
}

inline QString fnDump(CProject& project) {
    QStringList out;
    // Only the password retry limit is printed, not the password itself.
    out.append(QStringLiteral("project %1|%2|%3|%4")
                   .arg(project.fnGetName(), project.fnGetComment(), project.fnGetReservedText())
                   .arg(project.fnGetPasswordRetryLimit()));
    for (const MonitorItem& w : project.fnGetWatchList().fnItems())
        out.append(QStringLiteral("watch %1|%2|%3|%4|%5|%6")
                       .arg(w.strComment, w.strAddress, w.strType)
                       .arg(w.nLength)
                       .arg(w.nReserved)
                       .arg(w.nDecimal));
    // Devices are dumped in list order, each with its model index, model name, machine key and
    // configuration password.
    for (CDeviceBase* d : project.fnGetDeviceList()) {
        out.append(QStringLiteral("device %1 model %2 %3 %4|%5")
                       .arg(d->fnGetName())
                       .arg(d->fnGetModelIndex())
                       .arg(d->fnGetModelNameText(), d->fnGetMachineKey(), d->fnGetCfgPassword()));
        fnDumpVars(d->fnGetGlobalVarTable(), out, QStringLiteral(" global "));
        auto* tm = static_cast<CTaskMgrBase*>(d->fnGetTaskMgr());
        // The runs lines give only names. A task's POUs are also in the program list
        // (TaskManagerNamesAndMoves checks this), and the task POUs are dumped in full there.
        // Timeout and error catch POUs are dumped in full here.
        for (int n = 0; n < CTaskMgrBase::kTaskCount; ++n) {
            CTaskBase& t = tm->fnGetTask(n);
            out.append(QStringLiteral(" task %1: %2 %3 %4 %5")
                           .arg(n)
                           .arg(t.m_nKind)
                           .arg(t.m_nCycleTime)
                           .arg(t.m_nTimeoutCheck)
                           .arg(t.m_nIoRefresh));
            for (CPOU_BASE* p : t.m_pouList)
                out.append(QStringLiteral("  runs ") + p->fnGetName());
            fnDumpPouList(&t.m_timeoutList, out, QStringLiteral("  tout "));
            fnDumpPouList(&t.m_errCatchList, out, QStringLiteral("  terr "));
        }
        // The init list prints names only.
        for (CPOU_BASE* p : tm->fnGetInitList())
            out.append(QStringLiteral(" init ") + p->fnGetName());
        fnDumpPouList(&tm->fnGetProgramList(), out, QStringLiteral(" prg "));
        fnDumpPouList(&tm->fnGetMacroList(), out, QStringLiteral(" macro "));
        fnDumpPouList(&d->fnGetFunPouList(), out, QStringLiteral(" fun "));
        // Each function table prints its entries in order; a null entry prints "(empty)".
        for (const CFunTable* ft : d->fnGetFunTableMgr().fnGetFunTables()) {
            out.append(QStringLiteral(" funtable ") + ft->fnGetName());
            for (const CPOU_BASE* p : ft->fnGetEntries())
                out.append(QStringLiteral("  entry ") + (p ? p->fnGetName() : QStringLiteral("(empty)")));
        }
        for (const CPrTable* pr : d->fnGetFunTableMgr().fnGetPrTables())
            out.append(QStringLiteral(" prtable %1 %2 %3 %4")
                           .arg(pr->fnGetName(), pr->fnGetFunTableName())
                           .arg(pr->fnGetSize1())
                           .arg(pr->fnGetSize2()));
    }
    // Joined with newlines. Callers compare the whole text, so the order above is part of what is
    // compared.
    return out.join(QLatin1Char('\n'));
}

} // namespace sample
