// The emission of one POU into the device program: its library calls checked and expanded, its
// labels and locals qualified with its name, object members turned into addresses, and every
// emitted line linked back to the line the user wrote.

#include "taskmgr/TaskMgr.h"

#include "assembler/MsmText.h"
#include "assembler/ZqMP.h"
#include "assembler/ZqMPServices.h"
#include "ladder/Ladder.h"
#include "project/DeviceBase.h"
#include "foundation/UiServices.h"
#include "foundation/UtilFunc.h"
#include "pou/ApiMgr.h"
#include "pou/MsmBuildText.h"
#include "pou/MsmCallText.h"
#include "pou/PouBase.h"
#include "model/DataType.h"
#include "model/VariableTable.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

const QString kDummyPrObj = QStringLiteral("DummyPrObj");

// Cuts the line at its first ';' and drops the spaces and tabs left before it. For example, "
// CALL_API A:B(1) ; go" becomes "  CALL_API A:B(1)". A ';' inside the argument list cuts the line
// too.
QString fnCutComment(const QString& line) {
    QString s = line;
    if (const qsizetype semi = s.indexOf(QLatin1Char(';')); semi >= 0)
        s.truncate(semi);
    while (!s.isEmpty() && (s.back() == QLatin1Char(' ') || s.back() == QLatin1Char('\t')))
        s.chop(1);
    return s;
}

// The task suffix of a call line: ")@T" and the task number, at the end of the line after the
// argument list. An argument that happens to begin with "@T" is no suffix. The line is cut
// before "@T"; -1 without a suffix.
int fnTakeTaskSuffix(QString& upper) {
    static const QRegularExpression suffix(QStringLiteral("\\)\\s*@T(\\d+)$"));
    const QRegularExpressionMatch m = suffix.match(upper);
    if (!m.hasMatch())
        return -1;
    const int task = m.captured(1).toInt();
    // The cut keeps the closing parenthesis. For example, "X(1,2) @T3" becomes "X(1,2)" and 3 is
    // returned.
    upper.truncate(m.capturedStart(0) + 1);
    return task;
}

// Returns 0 for a line that is not a CALL_API call or is a well-formed one. Returns -1 when the
// library and API are not separated by ':' or the API is unknown. Returns -2 for a bad argument
// list, a task suffix the API does not take or lacks, or a wrong argument count.
int fnCheckOneCallLine(const QString& line) {
    QString s = fnCutComment(line).toUpper();
    const int task = fnTakeTaskSuffix(s);
    if (!fnIsMsmLineOfInst(s, QStringLiteral("CALL_API")))
        return 0;
    const qsizetype at = s.indexOf(QLatin1String(" CALL_API "));
    if (at < 0)
        return 0;
    // 10 is the length of " CALL_API ", so rest starts at the library name, as in "LIB:API(A,B)".
    const QString rest = s.mid(at + 10).trimmed();
    const qsizetype colon = rest.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return -1;
    const QString lib = rest.left(colon);
    const QString afterColon = rest.mid(colon + 1);
    const qsizetype open = afterColon.indexOf(QLatin1Char('('));
    if (open < 0)
        return -2;
    const QString api = afterColon.left(open);
    // args keeps the closing parenthesis, so an empty call "()" leaves just ")", which the empty
    // check below tests.
    const QString args = afterColon.mid(open + 1).trimmed();
    if (!args.endsWith(QLatin1Char(')')))
        return -2;
    CPOU_BASE* pItem = CAPI_Mgr::stFnGetInstance()->fnFindApi(lib, api);
    if (!pItem)
        return -1;
    // A launched API runs in a task and must name it; any other API must not.
    if ((pItem->fnGetAttrE() != 0) != (task >= 0))
        return -2;
    // Only inputs, outputs and in-outs count as parameters. An API without a variable table has
    // none and accepts only "()".
    int params = 0;
    if (const CVariableTableBase* pTable = pItem->fnGetVarTable())
        for (const CVariableTableBase::Var_UserDB* v : pTable->fnGetList())
            if (v->nClass == CVarType::VT_VAR_INPUT || v->nClass == CVarType::VT_VAR_OUTPUT ||
                v->nClass == CVarType::VT_VAR_IN_OUT)
                ++params;
    const bool bEmpty = args == QLatin1String(")");
    if (params == 0)
        return bEmpty ? 0 : -2;
    // Arguments are counted by commas: "(A,B,C)" has 2 commas, so 3 arguments.
    const int nArgs = bEmpty ? 0 : static_cast<int>(args.count(QLatin1Char(','))) + 1;
    return nArgs == params ? 0 : -2;
}

QStringList fnWithoutBlockComments(const QStringList& lines) {
    QStringList out;
    out.reserve(lines.size());
    for (const QString& line : lines)
        out.append(fnRemoveBlockComments(line));
    return out;
}

} // namespace

// Ladder POUs and a null POU pass without a check. On a nonzero result, nLine is the 0-based index
// of the failing line in lines, which the caller reports.
int CTaskMgrBase::fnCheckCallApiLines(CPOU_BASE* pPou, const QStringList& lines, int& nLine) {
    if (!pPou || pPou->fnIsLadder())
        return 0;
    for (nLine = 0; nLine < lines.size(); ++nLine)
        if (const int r = fnCheckOneCallLine(lines[nLine]))
            return r;
    return 0;
}

void CTaskMgrBase::fnAddCodeLine(CPOU_BASE* pPou, int line) {
    fnGetCodeLineMap().fnSet(m_nRunningLine++, pPou, pPou ? line : 0);
}

void CTaskMgrBase::fnResetCodeLines() {
    fnGetCodeLineMap().fnReset();
    m_nRunningLine = 0;
    m_launchLines.clear();
    m_launchSources.clear();
    m_launchSource = {};
}

void CTaskMgrBase::fnAppendLaunchLine(const QString& line) {
    // The two lists grow together, so launch line i came from m_launchSources[i]. fnEmitApiLaunch
    // depends on this pairing to link each launch line back to its call.
    m_launchLines.append(line);
    m_launchSources.push_back(m_launchSource);
}

void CTaskMgrBase::stFnAPI_Expand(QStringList& lines, CPOU_BASE* pPou, int keep) {
    fnExpandBlockCalls(lines, pPou, keep);
}

void CTaskMgrBase::_fnPromoteVariables(CPOU_BASE* pPou, QStringList& block) {
    // Each local is copied into the program POU's table as "POU:name". Class-typed locals have
    // their member references turned into addresses through their base type and address. Any other
    // local has its operands qualified with the POU name. Afterwards, the device's class-typed
    // globals have their member references rewritten in this block as well.
    const QString pouName = pPou->fnGetName();
    CVariableTableBase* pProgram = m_pDebugPou ? m_pDebugPou->fnGetVarTable() : nullptr;
    if (const CVariableTableBase* pTable = pPou->fnGetVarTable()) {
        for (const CVariableTableBase::Var_UserDB* v : pTable->fnGetList()) {
            if (pProgram)
                pProgram->fnAddVar(v->bApiBool, pouName + QLatin1Char(':') + v->fnGetName(), v->nClass,
                                   v->bAutoAddr, v->strAddress, v->strComment, v->bRetain, v->strType,
                                   v->strPtrType, v->strInitValue, v->pSource, v->nSavedInt, v->bNotSaved,
                                   v->dCarriedValue);
            if (fnIsClassType(v->strType))
                fnQualifyMemberRefs(block, fnGetBaseType(v->strType), v->fnGetName(), v->strAddress);
            else
                fnQualifyOperands(block, v->fnGetName(), pouName);
        }
    }
    if (const CVariableTableBase* pGlobals = m_pDevice ? m_pDevice->fnGetGlobalVarTable() : nullptr)
        for (const CVariableTableBase::Var_UserDB* v : pGlobals->fnGetList())
            if (fnIsClassType(v->strType))
                fnQualifyMemberRefs(block, fnGetBaseType(v->strType), v->fnGetName(), v->strAddress);
}

bool CTaskMgrBase::fnEmitTextPou(CPOU_BASE* pPou) {
    if (!pPou || !m_pDebugPou)
        return false;
    std::vector<int>& inserted = fnGetInsertedLines();
    inserted.clear();
    // A POU open in an editor gives the editor's current text, not the last stored one.
    if (pPou->fnGetFrame())
        pPou->fnPullTextFromEditor();
    pPou->fnNormalizeMsmLines();
    if (!pPou->fnCheckMsmDataTypes(false))
        return false; // the check has reported
    // Block comments are removed before the call check, so a commented-out call is neither checked
    // nor emitted.
    QStringList block = fnWithoutBlockComments(pPou->fnGetMsmLines());
    int frame = 0;
    if (!pPou->fnCollectUsedApis(frame, true))
        return false;
    int bad = 0;
    // bad receives the 0-based block index of the failing line, and the message and the editor
    // link point at it. The temporary PR-object POU gets the message but no link.
    if (const int r = fnCheckCallApiLines(pPou, block, bad)) {
        if (IZqMPOutput* pOut = fnGetZqMPOutput()) {
            const QString text = r == -1 ? QStringLiteral("Error(%1):%2:API is nost existed!")
                                         : QStringLiteral("Error(%1):%2:Parameter Error!");
            pOut->fnAddLine(text.arg(bad).arg(pPou->fnGetName()), false);
            if (pPou->fnGetName() != kDummyPrObj)
                pOut->fnSetLastLineLink(pPou, bad);
        }
        return false;
    }
    // The assembler takes a limited number of lines for the whole device program: a POU that
    // passes it is refused here with its name and its size, before the rest of the build.
    const qsizetype nProgram = m_pDebugPou->fnGetMsmLines().size() + block.size();
    if (nProgram > CZqMP::kMaxLines) {
        if (IZqMPOutput* pOut = fnGetZqMPOutput()) {
            const QString loaded = fnGetUiServices()->fnLoadString(60205);
            const QString text = loaded.isEmpty()
                                     ? QStringLiteral("%1: the program is too long: %2 lines of code with "
                                                      "this POU (%3 its own), at most %4 lines allowed.")
                                     : loaded;
            pOut->fnAddLine(text.arg(pPou->fnGetName()).arg(nProgram).arg(block.size()).arg(CZqMP::kMaxLines),
                            false);
        }
        return false;
    }
    // first and the program's size after emission give m_pouPositions this POU's half-open range
    // of program lines.
    const int first = static_cast<int>(m_pDebugPou->fnGetMsmLines().size());
    const QString pouName = pPou->fnGetName();
    // Labels are qualified with the POU name first, then the calls are expanded and stack
    // references shifted. This comes before variables are promoted, so the source lines below are
    // worked out from the block's final size.
    fnQualifyLabels(block, pouName);
    stFnAPI_Expand(block, pPou, -1);
    fnShiftStackRefs(block, pPou->fnGetCallReserve());
    _fnPromoteVariables(pPou, block);
    // source[i] is the user line of emitted line i, or negative for a line with no user line; such
    // a line leaves the map entry at that program line untouched.
    const std::vector<int> source = fnBlockSourceLines(static_cast<int>(block.size()));
    const bool bLinked = pouName != kDummyPrObj;
    CCodeLineMap& map = fnGetCodeLineMap();
    for (int i = 0; i < block.size(); ++i) {
        const int progLine = static_cast<int>(m_pDebugPou->fnGetMsmLines().size());
        m_pDebugPou->fnAddMsmLine(block[i]);
        const int line = source[static_cast<size_t>(i)];
        if (line < 0)
            continue;
        if (bLinked)
            map.fnSet(progLine, pPou, line);
        else
            map.fnSet(progLine, nullptr, 0);
    }
    m_pouPositions.push_back({first, static_cast<int>(m_pDebugPou->fnGetMsmLines().size()), pPou});
    // The running line follows the program's end, so lines added next are mapped from there.
    m_nRunningLine = static_cast<int>(m_pDebugPou->fnGetMsmLines().size());
    return true;
}

bool CTaskMgrBase::fnEmitLadderPou(CPOU_BASE* pPou) {
    // Unlike text, a ladder POU is compiled here, and its labels are qualified after the frame and
    // the variables. Its lines are not put in the code-line map.
    if (!pPou || !m_pDebugPou || !pPou->fnCompile())
        return false;
    QStringList block = fnWithoutBlockComments(pPou->fnGetMsmLines());
    fnWrapStackFrame(pPou, block);
    _fnPromoteVariables(pPou, block);
    fnQualifyLabels(block, pPou->fnGetName());
    if (CLadder* pLadder = pPou->fnGetLadder())
        pLadder->fnMapMsmLines(static_cast<int>(m_pDebugPou->fnGetMsmLines().size()));
    for (const QString& line : block)
        m_pDebugPou->fnAddMsmLine(line);
    m_nRunningLine = static_cast<int>(m_pDebugPou->fnGetMsmLines().size());
    return true;
}
