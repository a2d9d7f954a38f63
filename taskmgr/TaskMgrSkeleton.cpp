// The frame of the device program: task set-up, the frame of each task by its kind, the labels
// and error-catch lines that tie POUs to the drive's error handling, and the program,
// function-table, macro, library and shared-routine sections. The code of each POU comes from
// the POU emission (TaskMgrEmit.cpp).

#include "taskmgr/TaskMgr.h"

#include "project/DeviceBase.h"
#include "project/FunTable.h"
#include "pou/ApiMgr.h"
#include "pou/PouBase.h"
#include "pou/StBridge.h"
#include "qel/QelCompiler.h"

#include <QSet>

namespace {

// %1 takes the POU name and %2 its language kind name. The pattern is read as UTF-8 because the
// headers hold non-ASCII text.
QString fnHeader(const char* pattern, const CPOU_BASE* pPou) {
    return QString::fromUtf8(pattern).arg(pPou->fnGetName(), pPou->fnGetLangKindName());
}

// The header of a POU in a list, by its kind.
QString fnListHeader(const CPOU_BASE* pPou) {
    static const char* const kHeaders[] = {
        " ;======使用者Start Program:%1[%2]======",
        " ;======Task0程式:%1[%2]======",
        " ;======Task1程式:%1[%2]======",
        " ;======Task2程式:%1[%2]======",
        " ;======Task3程式:%1[%2]======",
        " ;======Task4程式:%1[%2]======",
        " ;======超時處置程式:%1[%2]======",
        " ;======Task_Global_ERR_CATCH程式:%1[%2]======",
        " ;======POU_LOCAL_ERR_CATCH程式:%1[%2]======",
        " ;======Program:%1[%2]======",
        " ;======Macro:%1[%2]======",
    };
    // The header table is indexed by the POU's kind. A kind outside 0 to 10 gets a header with
    // only the name and language.
    const int kind = pPou->fnGetKind();
    if (kind < 0 || kind >= static_cast<int>(std::size(kHeaders)))
        return fnHeader(" ;======%1[%2]======", pPou);
    return fnHeader(kHeaders[kind], pPou);
}

bool fnHasOwnErrCatch(const CPOU_BASE* pPou) {
    // A POU has its own handler only when its error-catch list exists, is not empty and has a
    // head; fnOwnHandler returns that head.
    const CPouList* pList = pPou->fnGetErrCatchList();
    return pList && !pList->fnIsEmpty() && pList->fnGetHead();
}

CPOU_BASE* fnOwnHandler(const CPOU_BASE* pPou) {
    return fnHasOwnErrCatch(pPou) ? pPou->fnGetErrCatchList()->fnGetHead() : nullptr;
}

bool fnIsText(const CPOU_BASE* pPou) {
    return pPou->fnGetLang() == CPOU_BASE::LANG_MSM;
}

bool fnIsSt(const CPOU_BASE* pPou) {
    // An ST POU is a text POU with the ST sub-language. It is compiled to text with fnCompileST
    // before its lines are emitted.
    return fnIsText(pPou) && pPou->fnGetSubLang() == CPOU_BASE::LANG_ST;
}

// Every routine of the shared text starts with its label in the first column; the lines up to
// the next label belong to it.
bool fnStartsRoutine(const QString& line) {
    return !line.isEmpty() && !line.front().isSpace();
}

} // namespace

void CTaskMgrBase::_fnAddLine(const QString& line) {
    // Every skeleton line goes through here, so m_nRunningLine always names the next free program
    // line.
    m_pDebugPou->fnAddMsmLine(line);
    m_nRunningLine = static_cast<int>(m_pDebugPou->fnGetMsmLines().size());
}

bool CTaskMgrBase::_fnEmitTextPouChecked(CPOU_BASE* pPou) {
    if (!pPou)
        return false;
    // A failed ST compile stops the emission with false before any text is emitted.
    if (fnIsSt(pPou) && !pPou->fnCompileST())
        return false;
    return fnEmitTextPou(pPou);
}

bool CTaskMgrBase::fnEmitPouList(CPouList& list) {
    for (CPOU_BASE* pPou : list) {
        // Null and inactive POUs are skipped. Each remaining POU gets its header, an entry label
        // line and then its code.
        if (!pPou || !pPou->fnGetAttrA())
            continue;
        _fnAddLine(fnListHeader(pPou));
        const int kind = pPou->fnGetKind();
        const QString name = pPou->fnGetName();
        // Kinds one to three above KIND_TASK0 belong to tasks 1 to 3 and get an ERR_CATCH label.
        // Ladder gets $NULL; a text POU gets its own handler or else the task's. For example, with
        // no task handler the line ends in "$" and an empty name. Timeout POUs get no label here,
        // and any other kind gets "name: ".
        if (kind >= CPOU_BASE::KIND_TASK0 + 1 && kind <= CPOU_BASE::KIND_TASK0 + 3) {
            if (pPou->fnIsLadder()) {
                _fnAddLine(name + QStringLiteral(": ERR_CATCH  $NULL"));
            } else if (CPOU_BASE* pHandler = fnOwnHandler(pPou)) {
                _fnAddLine(name + QStringLiteral(": ERR_CATCH  $") + pHandler->fnGetName());
            } else {
                const CPOU_BASE* pTaskHandler =
                    fnGetTask(kind - CPOU_BASE::KIND_TASK0).m_errCatchList.fnGetHead();
                _fnAddLine(name + QStringLiteral(": ERR_CATCH  $") +
                           (pTaskHandler ? pTaskHandler->fnGetName() : QString()));
            }
        } else if (kind != CPOU_BASE::KIND_TIMEOUT) {
            _fnAddLine(name + QStringLiteral(": "));
        }
        if (pPou->fnIsLadder()) {
            if (!fnEmitLadderPou(pPou))
                return false;
        } else if (fnIsText(pPou)) {
            if (!_fnEmitTextPouChecked(pPou))
                return false;
        } else {
            // A POU that is neither ladder nor text stops the whole list with false.
            return false;
        }
    }
    return true;
}

bool CTaskMgrBase::fnEmitLocalErrCatchFrames(int n) {
    // Only text POUs of task n that have their own handler are visited. Each handler gets a $NULL
    // catch label, its code and END; ladder POUs' handlers are not emitted here.
    for (CPOU_BASE* pPou : fnGetTask(n).m_pouList) {
        if (!pPou || !fnIsText(pPou))
            continue;
        CPOU_BASE* pHandler = fnOwnHandler(pPou);
        if (!pHandler)
            continue;
        _fnAddLine(pHandler->fnGetName() + QStringLiteral(": ERR_CATCH $NULL"));
        if (!fnEmitTextPou(pHandler))
            return false;
        _fnAddLine(QStringLiteral("    END"));
    }
    return true;
}

bool CTaskMgrBase::fnEmitTaskFrame(int n) {
    // Only tasks 1 to kTaskCount - 1 have a frame here; task 0 and out-of-range numbers give
    // false.
    if (n < 1 || n >= kTaskCount)
        return false;
    CTaskBase& task = fnGetTask(n);
    // A cyclic task follows this order: begin label, an optional PLC_BEGIN, the cycle label with
    // its cycle time, an optional timeout jump, the start label and the POUs. Next comes the loop
    // end, then the timeout handler, the POUs' own handlers and the task's handler, each ending
    // the frame.
    if (task.m_nKind == CTaskBase::MOTION_CYCLIC) {
        bool bLadder = false;
        // bLadder is true when any POU of the task is ladder. It chooses PLC_BEGIN/PLC_END over a
        // plain jump back to the cycle label.
        for (CPOU_BASE* p : task.m_pouList)
            bLadder = bLadder || (p && p->fnIsLadder());
        _fnAddLine(QString::fromUtf8(" ;##########TASK_%1執行使用者的MOTION_CYCLIC程式##########").arg(n));
        _fnAddLine(QStringLiteral("T%1_BEGIN_:    SAMP 0").arg(n));
        if (bLadder)
            _fnAddLine(QStringLiteral("    PLC_BEGIN 0"));
        _fnAddLine(QStringLiteral("T%1_BEGIN_CYCLE_:    SAMP %2").arg(n).arg(task.m_nCycleTime));
        // The jump to T<n>_TOUT_ is only written when the task checks its timeout. For example,
        // task 2 gives "JMP_C $T2_TOUT_,CA".
        if (task.m_nTimeoutCheck)
            _fnAddLine(QStringLiteral("    JMP_C $T%1_TOUT_,CA").arg(n));
        _fnAddLine(QStringLiteral("T%1_START_:").arg(n));
        if (!fnEmitPouList(task.m_pouList))
            return false;
        if (bLadder)
            _fnAddLine(QString::fromUtf8("T%1_END_:    PLC_END 1 ;跳回PLC_BEGIN").arg(n));
        else
            _fnAddLine(QStringLiteral("    JMP_C $T%1_BEGIN_CYCLE_,UNC").arg(n));
        if (task.m_nTimeoutCheck) {
            // A new task manager always made the handler; a damaged one without it fails here.
            CPOU_BASE* pTimeout = task.m_timeoutList.fnGetHead();
            if (!pTimeout)
                return false;
            _fnAddLine(pTimeout->fnGetName() + QStringLiteral(":    ERR_CATCH $NULL"));
            _fnAddLine(fnHeader(" ;======超時處置程式:%1[%2]======", pTimeout));
            if (!fnEmitTextPou(pTimeout))
                return false;
            // After the timeout handler the task restarts from T<n>_BEGIN_, the line before the
            // cycle label.
            _fnAddLine(QStringLiteral("    JMP_C $T%1_BEGIN_,UNC").arg(n));
        }
        if (!fnEmitLocalErrCatchFrames(n))
            return false;
        // A cyclic task without a task error handler fails the build after its other sections were
        // already emitted.
        CPOU_BASE* pHandler = task.m_errCatchList.fnGetHead();
        if (!pHandler)
            return false;
        _fnAddLine(pHandler->fnGetName() + QStringLiteral(":    ERR_CATCH $NULL"));
        if (!fnEmitTextPou(pHandler))
            return false;
        _fnAddLine(QStringLiteral("    END"));
        return true;
    }
    // A free-running PLC task is only its POUs between PLC_BEGIN 1 and PLC_END 1, with no handler
    // sections. Other kinds of tasks 1 to 3 emit nothing and succeed.
    if (task.m_nKind == CTaskBase::PLC_FREE_RUN) {
        _fnAddLine(QString::fromUtf8(" ;##########TASK_%1執行使用者的PLC_FREE_RUN程式##########").arg(n));
        _fnAddLine(QStringLiteral("T%1_BEGIN_:    PLC_BEGIN 1").arg(n));
        if (!fnEmitPouList(task.m_pouList))
            return false;
        _fnAddLine(QStringLiteral("T%1_END_:    PLC_END 1").arg(n));
    } else if (n == 4) {
        // The task set-up launches task 4's entry whatever its kind; a task that only runs when
        // triggered has nothing to run there, so its entry ends the run at once.
        _fnAddLine(
            QString::fromUtf8(" ;##########TASK_%1執行使用者的MOTION_SOFT_TRIGGER程式##########").arg(n));
        _fnAddLine(QStringLiteral("T%1_BEGIN_:    END").arg(n));
    }
    return true;
}

bool CTaskMgrBase::fnEmitProgramPous() {
    for (CPOU_BASE* pPou : m_programList) {
        // Only active POUs of program kind from m_programList are emitted.
        if (!pPou || pPou->fnGetKind() != CPOU_BASE::KIND_PROGRAM || !pPou->fnGetAttrA())
            continue;
        _fnAddLine(fnHeader(" ;======Program程式:%1[%2]======", pPou));
        const QString name = pPou->fnGetName();
        CPOU_BASE* pHandler = fnOwnHandler(pPou);
        if (pPou->fnIsLadder()) {
            _fnAddLine(name + QStringLiteral(": ERR_CATCH $NULL "));
            if (!fnEmitLadderPou(pPou))
                return false;
        } else if (fnIsText(pPou)) {
            if (fnIsSt(pPou) && !pPou->fnCompileST())
                return false;
            // The entry line is the program line of the label about to be added. Only text
            // programs record one; ladder programs do not.
            m_entryLines.push_back(static_cast<int>(m_pDebugPou->fnGetMsmLines().size()));
            _fnAddLine(pHandler ? name + QStringLiteral(": ERR_CATCH  $") + pHandler->fnGetName()
                                : name + QStringLiteral(": ERR_CATCH $NULL "));
            if (!fnEmitTextPou(pPou))
                return false;
        } else {
            return false;
        }
        _fnAddLine(QStringLiteral("    END"));
        // The program's own handler follows its END with a $NULL catch label, its code and its own
        // END.
        if (pHandler) {
            _fnAddLine(pHandler->fnGetName() + QStringLiteral(": ERR_CATCH $NULL"));
            if (!fnEmitTextPou(pHandler))
                return false;
            _fnAddLine(QStringLiteral("    END"));
        }
    }
    return true;
}

void CTaskMgrBase::fnEmitNullPou() {
    _fnAddLine(QStringLiteral(" ;########## NULL_POU ##########"));
    // NULL_POU only returns. Its label line is recorded as an entry like a program's.
    m_entryLines.push_back(static_cast<int>(m_pDebugPou->fnGetMsmLines().size()));
    _fnAddLine(QStringLiteral("NULL_POU:"));
    _fnAddLine(QStringLiteral("  RET"));
}

bool CTaskMgrBase::fnEmitFunTablePous() {
    // Without a device there are no function-table POUs, which counts as success.
    if (!m_pDevice)
        return true;
    for (CPOU_BASE* pPou : m_pDevice->fnGetFunPouList()) {
        if (!pPou || pPou->fnGetKind() != CPOU_BASE::KIND_FUN_TABLE)
            continue;
        _fnAddLine(fnHeader(" ;======Function Table程式:%1[%2]======", pPou));
        // A ladder function-table POU gets only its header and RET. Any other non-text POU fails
        // the section.
        if (fnIsText(pPou)) {
            if (fnIsSt(pPou) && !pPou->fnCompileST())
                return false;
            m_entryLines.push_back(static_cast<int>(m_pDebugPou->fnGetMsmLines().size()));
            _fnAddLine(pPou->fnGetName() + QLatin1Char(':'));
            if (!fnEmitTextPou(pPou))
                return false;
        } else if (!pPou->fnIsLadder()) {
            return false;
        }
        _fnAddLine(QStringLiteral("    RET"));
    }
    return true;
}

bool CTaskMgrBase::fnEmitPrObjConfig() {
    if (!m_pDevice)
        return false;
    QStringList lines;
    CFunTableMgr& mgr = m_pDevice->fnGetFunTableMgr();
    for (const CPrTable* pPr : mgr.fnGetPrTables()) {
        const CFunTable* pTable = mgr.fnFindFunTable(pPr->fnGetFunTableName());
        if (!pTable)
            return false;
        // One configMemory call per PR table. For example, PR "P1" with size2 4, size1 8 and table
        // "F" of 3 entries gives "CALL_OBJ_FUN P1_obj:configMemory(4,8,3,P1,F)". A PR naming no
        // known function table fails before anything is emitted.
        lines.append(QStringLiteral("     CALL_OBJ_FUN %1_obj:configMemory(%2,%3,%4,%5,%6)")
                         .arg(pPr->fnGetName())
                         .arg(pPr->fnGetSize2())
                         .arg(pPr->fnGetSize1())
                         .arg(pTable->fnGetEntries().fnGetCount())
                         .arg(pPr->fnGetName(), pTable->fnGetName()));
    }
    // The lines are emitted as a stack-local POU with the name fnEmitTextPou leaves unlinked, so
    // they go through the same call check, expansion and promotion as user code.
    CPOU_BASE dummy(m_pDevice, CPOU_BASE::KIND_PROGRAM, QStringLiteral("DummyPrObj"), m_pDevice,
                    CPOU_BASE::LANG_MSM, CPOU_BASE::LANG_MSM, false, nullptr);
    dummy.fnSetMsmText(lines);
    const bool bDone = fnEmitTextPou(&dummy);
    // The temporary POU goes now: nothing of the build may keep pointing at it.
    std::erase_if(m_pouPositions, [&dummy](const CPouPosInfo& p) { return p.pPou == &dummy; });
    return bDone;
}

bool CTaskMgrBase::fnEmitApiLaunch() {
    _fnAddLine(QStringLiteral(" ;##########API Launch程式##########"));
    // The launch lines were collected while the POUs were emitted; copied first, as the list
    // belongs to the same build.
    const QStringList launch = m_launchLines;
    const std::vector<stCodeLine> sources = m_launchSources;
    CCodeLineMap& map = fnGetCodeLineMap();
    // Each line's map entry is its program position before the line is added. A line without a
    // source POU keeps whatever the map held at that position.
    for (qsizetype i = 0; i < launch.size(); ++i) {
        // Each line leads back to the call whose block it is.
        const size_t k = static_cast<size_t>(i);
        if (k < sources.size() && sources[k].pPou)
            map.fnSet(static_cast<int>(m_pDebugPou->fnGetMsmLines().size()), sources[k].pPou,
                      sources[k].nLine);
        _fnAddLine(launch[i]);
    }
    return true;
}

bool CTaskMgrBase::fnEmitApis(QString& error) {
    error.clear();
    QStringList lines;
    // The bodies map their lines from the line after the section's header on.
    m_nRunningLine = static_cast<int>(m_pDebugPou->fnGetMsmLines().size()) + 1;
    fnEmitApiBody(*CAPI_Mgr::stFnGetInstance(), lines);
    m_pDebugPou->fnAddMsmLine(QStringLiteral(" ;##########APIs##########"));
    for (const QString& line : lines)
        m_pDebugPou->fnAddMsmLine(line);
    m_nRunningLine = static_cast<int>(m_pDebugPou->fnGetMsmLines().size());
    return true;
}

void CTaskMgrBase::fnTakeStSharedText() {
    // The compiler keeps the routines of every compile of the build, so a routine two POUs need
    // comes twice: each one is taken once, by its label.
    QSet<QString> taken;
    // Routines already collected count as taken, so a second call adds no routine twice. A
    // routine's label is its text up to the first space.
    for (const QString& line : m_stExtLines)
        if (fnStartsRoutine(line))
            taken.insert(line.section(QLatin1Char(' '), 0, 0));
    const char* pShared = fnStGetSharedText();
    const QStringList lines =
        QString::fromUtf8(pShared ? pShared : "").split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    bool bSkip = false;
    // Tabs are widened to four spaces. A line that starts no routine follows the skip decision of
    // the routine above it, and lines before the first label are kept.
    for (QString line : lines) {
        line.replace(QLatin1Char('\t'), QStringLiteral("    "));
        if (fnStartsRoutine(line)) {
            const QString label = line.section(QLatin1Char(' '), 0, 0);
            bSkip = taken.contains(label);
            taken.insert(label);
        }
        if (!bSkip)
            m_stExtLines.append(line);
    }
}

bool CTaskMgrBase::fnEmitStExt() {
    // s_nStExtStart and s_nStExtEnd bracket the program lines of the shared routines as a
    // half-open range.
    s_nStExtStart = static_cast<int>(m_pDebugPou->fnGetMsmLines().size());
    for (const QString& line : m_stExtLines)
        _fnAddLine(line);
    s_nStExtEnd = static_cast<int>(m_pDebugPou->fnGetMsmLines().size());
    return true;
}
