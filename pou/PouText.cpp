/*
 * Text services for POUs written in MSM or ST. They split and search CALL_API and CALL_OBJ_FUN
 * lines, look up variables by name or address, normalize lines for comparison, and renumber the
 * labels of expanded ladder macros. CPOU_BASE methods check instructions and operand types, rename
 * library references, tidy instruction words, collect the APIs a POU calls (walking nested calls
 * once each), size local data, count global variable references and compare content. Methods that
 * read the text call fnPullTextFromEditor first, and methods that change it call fnLoadEditor at
 * the end so the editor shows the result.
 */
#include "pou/PouText.h"

#include "assembler/MsmText.h"
#include "assembler/ZqMP.h"
#include "assembler/ZqMPServices.h"
#include "ladder/Ladder.h"
#include "foundation/CoreContext.h"
#include "foundation/StringListMap.h"
#include "foundation/UtilFunc.h"
#include "pou/ApiLadderMap.h"
#include "pou/ApiMgr.h"
#include "pou/PouBase.h"
#include "pou/PouList.h"
#include "model/DataType.h"

#include <QRegularExpression>
#include <QSet>

using Var = CVariableTableBase::Var_UserDB;

namespace {

const QLatin1String kCallApi("CALL_API");
const QLatin1String kCallObjFun("CALL_OBJ_FUN");

// True for a line whose instruction is either CALL_API or CALL_OBJ_FUN.
bool isCallLine(const QString& line) {
    return fnIsMsmLineOfInst(line, kCallApi) || fnIsMsmLineOfInst(line, kCallObjFun);
}

// Removes every '@', '#', '$' and '*'.
QString withoutSigils(QString text) {
    text.remove(QLatin1Char('@'));
    text.remove(QLatin1Char('#'));
    text.remove(QLatin1Char('$'));
    text.remove(QLatin1Char('*'));
    return text;
}

// Cuts the first "[...]" out of the text when both brackets are there.
QString withoutFirstIndex(const QString& text) {
    // For example, "ARR[2].B" becomes "ARR.B", while "A[" is returned unchanged.
    const qsizetype open = text.indexOf(QLatin1Char('['));
    const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1Char(']'), open);
    if (close < 0)
        return text;
    return text.left(open) + text.mid(close + 1);
}

// Does nothing without an output window; otherwise the message line is linked to this POU and line
// index.
void report(CPOU_BASE* pPou, const QString& text, int line) {
    if (IZqMPOutput* pOut = fnGetZqMPOutput()) {
        pOut->fnAddLine(text, false);
        pOut->fnSetLastLineLink(pPou, line);
    }
}

} // namespace

// --- call lines ----------------------------------------------------------------------------------

namespace {

// The two names of "<marker>first:second(...)": first up to the ':', second up to the '('.
void splitCallNames(const QString& line, QLatin1String marker, QString& first, QString& second) {
    // For example, " CALL_API LIB:FN(A,B)" with marker " CALL_API " gives "LIB" and "FN". Without
    // a ':' both stay empty, and without a '(' after it the second stays empty.
    first.clear();
    second.clear();
    const qsizetype at = line.indexOf(marker);
    if (at < 0)
        return;
    const QString rest = line.mid(at + marker.size()).trimmed();
    const qsizetype colon = rest.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return;
    first = rest.left(colon);
    const qsizetype paren = rest.indexOf(QLatin1Char('('), colon + 1);
    if (paren >= 0)
        second = rest.mid(colon + 1, paren - colon - 1);
}

} // namespace

void fnSplitCallApiLine(const QString& line, QString& library, QString& api) {
    // The instruction is checked first; the marker carries blanks on both sides so that it matches
    // only the separate word.
    if (!fnIsMsmLineOfInst(line, kCallApi)) {
        library.clear();
        api.clear();
        return;
    }
    splitCallNames(line, QLatin1String(" CALL_API "), library, api);
}

void fnSplitCallObjFunLine(const QString& line, QString& object, QString& function) {
    // Unlike the API split, this does not check the instruction, so any line containing the marker
    // is split.
    splitCallNames(line, QLatin1String(" CALL_OBJ_FUN "), object, function);
}

// Compares each comma-separated part between the first '(' and the first ')' with the name,
// ignoring case, sigils and the first index. For example, "(@VAL[2], X)" refers to "val".
bool fnCallArgsReferVar(const QString& line, const QString& name) {
    const qsizetype open = line.indexOf(QLatin1Char('('));
    const qsizetype close = line.indexOf(QLatin1Char(')'));
    if (open < 0 || close < 0)
        return false;
    const QString wanted = name.toUpper();
    for (const QString& part : line.mid(open + 1, close - open - 1).split(QLatin1Char(','))) {
        const QString arg = withoutSigils(part).trimmed();
        if (arg.isEmpty())
            continue;
        if (withoutFirstIndex(arg.toUpper()) == wanted)
            return true;
    }
    return false;
}

// Searches only after the first ';', ignoring case.
bool fnCommentContains(const QString& line, const QString& text) {
    const qsizetype semi = line.indexOf(QLatin1Char(';'));
    if (semi < 0)
        return false;
    return line.mid(semi + 1).toUpper().contains(text.toUpper());
}

// Returns the address of the first variable whose trimmed name matches, ignoring case. bFixedOnly
// skips variables with an automatic address, and an empty name gives an empty result.
QString fnFindVarAddressByName(const CVarList& list, const QString& nameIn, bool bFixedOnly) {
    const QString name = nameIn.toUpper().trimmed();
    if (name.isEmpty())
        return QString();
    for (const Var* p : list) {
        if (bFixedOnly && p->bAutoAddr)
            continue;
        if (p->fnGetName().toUpper().trimmed() == name)
            return p->strAddress;
    }
    return QString();
}

// Variables with an automatic address are always skipped, because their stored address is not the
// one to match.
QString fnFindVarNameByAddress(const CVarList& list, const QString& addressIn) {
    const QString address = addressIn.toUpper().trimmed();
    if (address.isEmpty())
        return QString();
    for (const Var* p : list) {
        if (p->bAutoAddr)
            continue;
        if (p->strAddress.toUpper().trimmed() == address)
            return p->fnGetName();
    }
    return QString();
}

// --- comparison ----------------------------------------------------------------------------------

void fnNormalizeLinesForCompare(const QStringList& source, QStringList& out) {
    out.clear();
    for (const QString& src : source) {
        if (src.trimmed().isEmpty())
            continue;
        QString line = src;
        const qsizetype semi = line.indexOf(QLatin1Char(';'));
        // A line holding only a comment becomes an empty entry, not a dropped one.
        if (semi >= 0)
            line.truncate(semi);
        while (!line.isEmpty() && line.back().isSpace())
            line.chop(1);
        // A leading blank is kept as a single blank, so a labelled line and an indented line stay
        // distinct.
        QString rebuilt = !src.isEmpty() && src[0] == u' ' ? QStringLiteral(" ") : QString();
        // Only blanks separate words here, so a tab stays inside its word.
        for (const QString& word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            rebuilt += word + QLatin1Char(' ');
        while (!rebuilt.isEmpty() && rebuilt.back().isSpace())
            rebuilt.chop(1);
        out.append(rebuilt);
    }
}

bool fnIsSameLines(const QStringList& a, const QStringList& b) {
    QStringList na, nb;
    fnNormalizeLinesForCompare(a, na);
    fnNormalizeLinesForCompare(b, nb);
    return na == nb;
}

// --- ladder macros -------------------------------------------------------------------------------

void fnRenumberMacroLabels(QStringList& lines, int instance) {
    const QString n = QString::number(instance);
    for (QString& line : lines) {
        while (!line.isEmpty() && line.back().isSpace())
            line.chop(1);
        if (line.isEmpty())
            continue;
        // A line that starts with neither a blank nor ';' starts with a label, which ends at the
        // first blank or ':'.
        if (line[0] != u' ' && line[0] != u';') {
            qsizetype end = 0;
            while (end < line.size() && line[end] != u' ' && line[end] != u':')
                ++end;
            line.insert(end, n);
        }
        // Only the first '$' on a line is renumbered.
        const qsizetype dollar = line.indexOf(u'$');
        if (dollar < 0)
            continue;
        // The reference ends at the first ',', blank or ';': a comment after it is no part of it.
        qsizetype end = dollar + 1;
        while (end < line.size() && line[end] != u',' && line[end] != u' ' && line[end] != u';')
            ++end;
        const QStringView ref = QStringView(line).mid(dollar + 1, end - dollar - 1);
        // A reference containing ':', or any line containing LAUNCH, keeps its name.
        if (ref.contains(u':'))
            continue;
        if (line.contains(QLatin1String("LAUNCH")))
            continue;
        line.insert(end, n);
    }
}

// --- POU: checks -----------------------------------------------------------------------------------

bool CPOU_BASE::fnCheckOperandDataType(const QString& inst, const QString& operandsIn) const {
    // The variable name is the text before the first '.', or else before the first ','. An unknown
    // variable passes the check.
    QString ops = operandsIn.trimmed();
    if (ops.isEmpty())
        return true;
    ops.remove(QLatin1Char('@'));
    qsizetype cut = ops.indexOf(QLatin1Char('.'));
    if (cut < 0)
        cut = ops.indexOf(QLatin1Char(','));
    const QString name = cut < 0 ? ops : ops.left(cut);

    const Var* pVar = nullptr;
    auto look = [&name](const CVariableTableBase* t) -> const Var* {
        if (!t)
            return nullptr;
        for (const Var* p : t->fnGetList())
            if (p->fnGetName().compare(name, Qt::CaseInsensitive) == 0 && !fnIsClassType(p->strType))
                return p;
        return nullptr;
    };
    // The POU's own table is searched before the device's global table.
    pVar = look(m_pVarTable);
    if (!pVar && m_pDevice)
        pVar = look(m_pDevice->fnGetGlobalVarTable());
    if (!pVar)
        return true;
    const QString type = CZqMP::stFnGetInstance()->fnGetInstDataType(inst);
    // The check passes when the instruction has no data type, when the types are equal, or when a
    // variable flagged bApiBool meets an INT instruction.
    return (pVar->bApiBool && type == QLatin1String("INT")) || type.isEmpty() || pVar->strType == type;
}

bool CPOU_BASE::fnIsInstEnabledForPou(const QString& inst) const {
    // Under the ST sub-language every instruction is accepted.
    return m_nSubLang == LANG_ST || CZqMP::stFnGetInstance()->fnIsInstEnabled(inst);
}

bool CPOU_BASE::fnIsInstAllowedInLadder(const QString& inst) const {
    return m_nSubLang == LANG_ST || CZqMP::stFnGetInstance()->fnIsInstEnabledInLadder(inst);
}

bool CPOU_BASE::fnCheckMsmCommands() {
    // An API names itself "API:name" in the message prefix, e.g. "[API:Foo]".
    const QString who = m_nKind == KIND_API ? QStringLiteral("API:%1").arg(fnGetName()) : fnGetName();
    return _fnCheckMsmLines(QStringLiteral("[%1]").arg(who), true, false);
}

bool CPOU_BASE::fnCheckMsmDataTypes(bool bLadderUse) {
    // The ladder-use check runs only when bLadderUse is set; the message gets no POU prefix.
    return _fnCheckMsmLines(QString(), bLadderUse, true);
}

// One walk for both checks: the command check names its POU in front of an unknown command, the
// data-type check does not (the two texts differ so), and only the data-type check looks at the
// operands.
bool CPOU_BASE::_fnCheckMsmLines(const QString& unknownPrefix, bool bLadderUse, bool bDataTypes) {
    // A POU that is not MSM always passes.
    if (m_nLang != LANG_MSM)
        return true;
    fnPullTextFromEditor();
    for (int i = 0; i < m_msmLines.fnGet().size(); ++i) {
        QString f[4];
        fnSplitMsmLine(m_msmLines.fnGet()[i], f);
        const QString inst = f[1].trimmed().toUpper();
        // Call lines are skipped; the checks stop at the first failing line, whose index goes with
        // the message.
        if (inst.isEmpty() || inst == kCallApi || inst == kCallObjFun)
            continue;
        if (!fnIsInstEnabledForPou(f[1])) {
            report(this, unknownPrefix + QStringLiteral("Error command: %1").arg(f[1]), i);
            return false;
        }
        if (bLadderUse && !fnIsInstAllowedInLadder(f[1])) {
            report(this, QStringLiteral("Ladder can't use the command: %1").arg(f[1]), i);
            return false;
        }
        if (bDataTypes && !fnCheckOperandDataType(f[1], f[2])) {
            report(this, QStringLiteral("[%1]Data Type is error: %2").arg(fnGetName(), f[2]), i);
            return false;
        }
    }
    return true;
}

// --- POU: library references ---------------------------------------------------------------------

void CPOU_BASE::fnRenameApiRefsLD(const QString& oldLib, const QString& oldApi, const QString& newLib,
                                  const QString& newApi) {
    // Only an LD POU with a ladder renames; the ladder does the work.
    if (m_nLang == LANG_LD && m_pLadder)
        m_pLadder->fnRenameApiRef(oldLib, oldApi, newLib, newApi);
}

void CPOU_BASE::fnRenameApiRefs(const QString& oldLib, const QString& oldApi, const QString& newLib,
                                const QString& newApi) {
    // Only MSM-language POUs are renamed; the sub-language decides whether the ST or the MSM lines
    // are edited.
    if (m_nLang != LANG_MSM)
        return;
    fnPullTextFromEditor();
    if (m_nSubLang == LANG_ST) {
        // Names of one character are names too (lib:a), so the rest of a name may be empty.
        static const QRegularExpression call(
            QStringLiteral("[a-zA-Z_][a-zA-Z0-9_]*(:[a-zA-Z_][a-zA-Z0-9_]*)?[(]"));
        const QString oldName = oldLib + QLatin1Char(':') + oldApi;
        const QString newName = newLib + QLatin1Char(':') + newApi;
        for (QString& line : m_stLines.fnEdit()) {
            qsizetype from = 0;
            while (true) {
                // Each match is an identifier, optionally followed by ':' and another identifier,
                // then '('. The name part is compared exactly, with case. For example, "x :=
                // a:f(1)" renamed from "a:f" to "b:g" becomes "x := b:g(1)".
                const QRegularExpressionMatch m = call.match(line, from);
                if (!m.hasMatch())
                    break;
                const qsizetype start = m.capturedStart();
                const qsizetype nameLen = m.capturedLength() - 1;
                if (QStringView(line).mid(start, nameLen) == oldName) {
                    line.replace(start, nameLen, newName);
                    // The search resumes just after the new name and its '(', so a new name that
                    // contains the old one is not matched again.
                    from = start + newName.size() + 1;
                } else {
                    from = m.capturedEnd();
                }
            }
        }
    } else {
        // Without a new API name, only the " lib:" prefix is replaced, which renames the library
        // of every API called from it.
        const bool bApi = !newApi.isEmpty();
        const QString oldText =
            bApi ? QStringLiteral(" %1:%2").arg(oldLib, oldApi) : QStringLiteral(" %1:").arg(oldLib);
        const QString newText =
            bApi ? QStringLiteral(" %1:%2").arg(newLib, newApi) : QStringLiteral(" %1:").arg(newLib);
        for (QString& line : m_msmLines.fnEdit()) {
            const qsizetype semi = line.indexOf(QLatin1Char(';'));
            const QStringView code = semi < 0 ? QStringView(line) : QStringView(line).left(semi);
            // A line is handled only if its code part, before the ';', holds " CALL_API" and its
            // instruction is CALL_API.
            if (!code.contains(QLatin1String(" CALL_API")) || !fnIsMsmLineOfInst(line, kCallApi))
                continue;
            // Only a whole API name is renamed: lib:a must not touch lib:ab.
            qsizetype at = line.indexOf(oldText);
            while (at >= 0) {
                const qsizetype end = at + oldText.size();
                // For example, with old text " lib:a", the line " lib:ab(" is skipped because 'b'
                // follows.
                const bool whole = !bApi || end >= line.size() ||
                                   !(line[end].isLetterOrNumber() || line[end] == QLatin1Char('_'));
                if (whole) {
                    line.replace(at, oldText.size(), newText);
                    at = line.indexOf(oldText, at + newText.size());
                } else {
                    at = line.indexOf(oldText, end);
                }
            }
        }
    }
    fnLoadEditor();
}

// Rewrites each line's instruction word in upper case with a blank on each side.
void CPOU_BASE::fnNormalizeMsmLines() {
    if (m_nLang != LANG_MSM)
        return;
    for (QString& line : m_msmLines.fnEdit()) {
        QString f[4];
        fnSplitMsmLine(line, f);
        if (f[1].isEmpty())
            continue;
        // The instruction is the first word after the label (or the first word of a line that
        // begins with a blank).
        qsizetype at = 0;
        if (!line.isEmpty() && line[0] != u' ' && line[0] != u'\t')
            at = f[0].size();
        // For example, if the instruction field of " ld X0" is "ld", the line becomes "  LD  X0";
        // a second pass then finds two blanks on each side and leaves it.
        at = line.indexOf(f[1], at);
        if (at < 0)
            continue;
        // A word already in its tidy form (upper case, two blanks before and after it, as the
        // first tidying leaves it) stays as it is: every build tidies the lines again, and the
        // blanks must not grow each time.
        const qsizetype after = at + f[1].size();
        auto fnBlank = [&line](qsizetype i) {
            return i < 0 || i >= line.size() || line[i] == u' ' || line[i] == u'\t';
        };
        if (f[1] == f[1].toUpper() && fnBlank(at - 1) && fnBlank(at - 2) && fnBlank(after) &&
            (after >= line.size() - 1 || fnBlank(after + 1)))
            continue;
        line.replace(at, f[1].size(), QLatin1Char(' ') + f[1].toUpper() + QLatin1Char(' '));
    }
    fnLoadEditor();
}

namespace {

// Scans the POU's MSM lines for CALL_API, registers each library and API with the manager, and
// recurses into the APIs it can find. frameSize becomes the largest local data size among all of
// them.
bool collectUsedApis(CPOU_BASE& pou, int& frameSize, bool bCompile, QSet<CPOU_BASE*>& walked) {
    pou.fnPullTextFromEditor();
    CAPI_Mgr* mgr = CAPI_Mgr::stFnGetInstance();
    for (const QString& raw : pou.fnGetMsmLines()) {
        QString line = fnRemoveBlockComments(raw);
        const qsizetype semi = line.indexOf(QLatin1Char(';'));
        if (semi >= 0)
            line.truncate(semi);
        const QLatin1String marker(" CALL_API ");
        const qsizetype at = line.indexOf(marker);
        if (at < 0 || !fnIsMsmLineOfInst(line, kCallApi))
            continue;
        const qsizetype kw = line.indexOf(kCallApi, at);
        const qsizetype paren = line.indexOf(QLatin1Char('('), kw);
        // The name runs from CALL_API up to '(' or, without one, to the end of the line. Without a
        // ':', it is all library and the API name is empty.
        const QString callName = (paren < 0 ? line.mid(kw + kCallApi.size())
                                            : line.mid(kw + kCallApi.size(), paren - kw - kCallApi.size()))
                                     .trimmed();
        const qsizetype colon = callName.indexOf(QLatin1Char(':'));
        const QString lib = colon < 0 ? callName : callName.left(colon);
        const QString api = colon < 0 ? QString() : callName.mid(colon + 1);
        // Every call is registered, even one whose API cannot be found.
        mgr->fnAddUsedApi(lib, api);
        CPOU_BASE* pItem = mgr->fnFindApi(lib, api);
        if (!pItem)
            continue;
        // An uncompiled ST API is compiled only when bCompile is set, and a failed compile ends
        // the whole walk with false.
        if (pItem->fnGetSubLang() == CPOU_BASE::LANG_ST && !pItem->fnIsCompiled() && bCompile &&
            !pItem->fnCompileST())
            return false;
        frameSize = std::max(frameSize, pItem->fnGetLocalDataSize());
        // Each API is walked once: what its calls add is the same every time, and an API that
        // calls itself, directly or through others, does not recurse without end.
        if (walked.contains(pItem))
            continue;
        walked.insert(pItem);
        if (!collectUsedApis(*pItem, frameSize, bCompile, walked))
            return false;
    }
    return true;
}

} // namespace

// A POU that is not MSM returns true and leaves frameSize as it is.
bool CPOU_BASE::fnCollectUsedApis(int& frameSize, bool bCompile) {
    if (m_nLang != LANG_MSM)
        return true;
    // The start POU is marked as walked so that a call back to it is not walked again. frameSize
    // is never lowered, so the caller's value acts as a floor.
    QSet<CPOU_BASE*> walked{this};
    return collectUsedApis(*this, frameSize, bCompile, walked);
}

int CPOU_BASE::fnGetLocalDataSize() const {
    int n = 0;
    if (!m_pVarTable)
        return 0;
    for (const Var* p : m_pVarTable->fnGetList()) {
        // Classes from VT_VAR through VT_VAR_OUTPUT add their full size in words; VT_VAR_IN_OUT
        // adds fnGetElementCount of its type.
        if (p->nClass >= CVarType::VT_VAR && p->nClass <= CVarType::VT_VAR_OUTPUT)
            n += fnGetVarSizeInWords(p->strType);
        else if (p->nClass == CVarType::VT_VAR_IN_OUT)
            n += fnGetElementCount(p->strType, false);
    }
    return n;
}

// Counts only VT_VAR variables, by their size in words.
int CPOU_BASE::fnGetVarDataSize() const {
    int n = 0;
    if (!m_pVarTable)
        return 0;
    for (const Var* p : m_pVarTable->fnGetList())
        if (p->nClass == CVarType::VT_VAR)
            n += fnGetVarSizeInWords(p->strType);
    return n;
}

// --- POU: text services ----------------------------------------------------------------------------

QString CPOU_BASE::fnGetVarAddressText(const QString& operand) const {
    // Looks up the name before the first '[' and re-appends the index text. For example, "ARR[3]"
    // with ARR at "D100" gives "D100[3]"; an unknown name gives just "[3]".
    const qsizetype open = operand.indexOf(QLatin1Char('['));
    const QString name = open < 0 ? operand : operand.left(open);
    const QString index = open < 0 ? QString() : operand.mid(open);
    QString address = m_pVarTable ? fnFindVarAddressByName(m_pVarTable->fnGetList(), name, false) : QString();
    if (address.isEmpty() && m_pDevice)
        if (const CVariableTableBase* g = m_pDevice->fnGetGlobalVarTable())
            address = fnFindVarAddressByName(g->fnGetList(), name, false);
    return address + index;
}

namespace {

// Adds 1 to the first global variable whose upper-cased name is the text.
void countRef(const CVariableTableBase& globals, const QString& text) {
    if (text.isEmpty())
        return;
    if (Var* p = globals.fnFindVar(text))
        ++p->nUseCount;
}

// The operand texts of a box's first and second operand cells (the symbol name, else the
// device address), as the search and the reference count read them.
QString boxOperand(const CLadder& lad, int row, int off) {
    return lad.fnGetCellOperandText(row, off, true);
}

bool isTimerLike(int inst) {
    // These five instructions take a second operand cell that fnCountVarRefs also counts.
    return inst == CLadder::INST_TIM100 || inst == CLadder::INST_TIM10 || inst == CLadder::INST_CNTU ||
           inst == CLadder::INST_CNTD || inst == CLadder::INST_CLK;
}

bool isOperandBox(int inst) {
    return isTimerLike(inst) || inst == CLadder::INST_OUTI || inst == CLadder::INST_SET ||
           inst == CLadder::INST_RST || inst == CLadder::INST_PLS || inst == CLadder::INST_PLF;
}

} // namespace

// Adds to the use count of each global variable this POU refers to; counts are never reset here,
// so repeated calls accumulate.
void CPOU_BASE::fnCountVarRefs() {
    CVariableTableBase* pGlobals = m_pDevice ? m_pDevice->fnGetGlobalVarTable() : nullptr;
    if (!pGlobals)
        return;
    if (m_nLang == LANG_MSM) {
        fnPullTextFromEditor();
        for (const QString& raw : m_msmLines.fnGet()) {
            // Lines are upper-cased first, so names match whatever their case.
            const QString line = raw.toUpper();
            if (isCallLine(line)) {
                QString object, function;
                // On a CALL_API line the object split finds no marker and counts nothing; only the
                // argument scan counts there.
                fnSplitCallObjFunLine(line, object, function);
                countRef(*pGlobals, object);
                for (Var* p : pGlobals->fnGetList())
                    if (fnCallArgsReferVar(line, p->fnGetName()))
                        ++p->nUseCount;
                continue;
            }
            QString f[4];
            fnSplitMsmLine(line, f);
            // An operand field such as "A.3" is counted whole, then as "A" and "3", split at the
            // first ',' or else at the first '.'.
            const QString ops = withoutFirstIndex(withoutSigils(f[2]));
            if (ops.isEmpty())
                continue;
            countRef(*pGlobals, ops);
            qsizetype sep = ops.indexOf(QLatin1Char(','));
            if (sep < 0)
                sep = ops.indexOf(QLatin1Char('.'));
            if (sep >= 0) {
                countRef(*pGlobals, ops.left(sep));
                countRef(*pGlobals, ops.mid(sep + 1));
            }
        }
        return;
    }
    if (m_nLang != LANG_LD || !m_pLadder)
        return;
    const CLadder& lad = *m_pLadder;
    const int last = lad.fnGetLastUsedRow();
    const int width = lad.fnGetRowWidth();
    // Rows 0 through the last used row are scanned one cell at a time, in steps of CELL_SIZE.
    for (int row = 0; row <= last; ++row) {
        for (int off = 0; off < width; off += CLadder::CELL_SIZE) {
            const int kind = lad.fnGetCellKind(row, off);
            if (kind == CLadder::KIND_LD || kind == CLadder::KIND_LDI || kind == CLadder::KIND_OUT ||
                kind == CLadder::KIND_LDP || kind == CLadder::KIND_LDF) {
                countRef(*pGlobals, boxOperand(lad, row, off).toUpper());
            } else if (kind == CLadder::KIND_COMPARE) {
                for (int k = 1; k <= 2; ++k) {
                    // A compare box counts the two cells after it, each cut at its first '.'.
                    QString t = boxOperand(lad, row, off + k * CLadder::CELL_SIZE);
                    const qsizetype dot = t.indexOf(QLatin1Char('.'));
                    if (dot >= 0)
                        t.truncate(dot);
                    countRef(*pGlobals, t.toUpper());
                }
            } else if (kind == CLadder::KIND_BOX) {
                const int inst = lad.fnGetCellInstId(row, off);
                if (inst == CLadder::INST_API) {
                    const auto* pMap = dynamic_cast<const CAPI_LadderMap*>(lad.fnGetApiMap());
                    // An API box counts every input, output and in-out argument of its ladder map
                    // entry, found by the cell's parameter.
                    const auto* e = pMap ? pMap->fnGetEntry(lad.fnGetCellParam(row, off)) : nullptr;
                    if (e)
                        for (const QStringList* l : {&e->inArgs, &e->outArgs, &e->inOutArgs})
                            for (const QString& a : *l)
                                countRef(*pGlobals, a.toUpper());
                } else if (isOperandBox(inst)) {
                    countRef(*pGlobals, boxOperand(lad, row, off + CLadder::CELL_SIZE).toUpper());
                    if (isTimerLike(inst))
                        countRef(*pGlobals, boxOperand(lad, row, off + 2 * CLadder::CELL_SIZE).toUpper());
                }
            }
        }
    }
}

// Only two MSM-language POUs can be equal. Attribute E and the sub-language must match, and the ST
// or MSM text must match after normalization.
bool CPOU_BASE::fnIsSameContent(const CPOU_BASE* pOther) const {
    if (!pOther || m_nLang != LANG_MSM || pOther->m_nLang != LANG_MSM)
        return false;
    if (m_nAttrE != pOther->m_nAttrE || m_nSubLang != pOther->m_nSubLang)
        return false;
    if (m_nSubLang == LANG_ST ? !fnIsSameLines(m_stLines.fnGet(), pOther->m_stLines.fnGet())
                              : !fnIsSameLines(m_msmLines.fnGet(), pOther->m_msmLines.fnGet()))
        return false;
    const CVariableTableBase* a = m_pVarTable;
    const CVariableTableBase* b = pOther->m_pVarTable;
    // Two missing tables count as equal; one missing table does not.
    if (!a || !b)
        return a == b;
    if (a->fnGetCount() != b->fnGetCount())
        return false;
    // Variables are compared by position, so the same variables in another order differ; use
    // counts are not compared.
    for (int i = 0; i < a->fnGetCount(); ++i) {
        const Var* x = a->fnGetList().fnGetAt(i);
        const Var* y = b->fnGetList().fnGetAt(i);
        if (x->fnGetName() != y->fnGetName() || x->bApiBool != y->bApiBool || x->bRetain != y->bRetain ||
            x->nClass != y->nClass || x->strAddress != y->strAddress || x->nArea != y->nArea ||
            x->strInitValue != y->strInitValue || x->strType != y->strType ||
            x->strPtrType != y->strPtrType || x->defs.fnGetCount() != y->defs.fnGetCount())
            return false;
        for (int k = 0; k < x->defs.fnGetCount(); ++k) {
            const VAR_DEF* d = x->defs.fnGetAt(k);
            const VAR_DEF* e = y->defs.fnGetAt(k);
            if (d->strFirst != e->strFirst || d->strSecond != e->strSecond)
                return false;
        }
    }
    return true;
}

// An unknown macro name leaves out untouched. Otherwise out receives the macro's lines with block
// comments removed and labels renumbered for the instance.
void CPOU_BASE::fnExpandLadMacro(QStringList& out, const QString& name, int instance) const {
    CPOU_BASE* pMacro = fnFindLadMacro(name);
    if (!pMacro)
        return;
    out.clear();
    pMacro->fnPullTextFromEditor();
    for (const QString& l : pMacro->fnGetMsmLines())
        out.append(fnRemoveBlockComments(l));
    fnRenumberMacroLabels(out, instance);
}

void CPOU_BASE::fnGetLadMacroSource(QStringList& out, const QString& name, int instance) const {
    CPOU_BASE* pMacro = fnFindLadMacro(name);
    if (!pMacro)
        return;
    // An ST macro gives its ST lines unchanged, with no renumbering.
    if (pMacro->fnGetSubLang() == LANG_ST) {
        pMacro->fnPullTextFromEditor();
        out = pMacro->fnGetStLines();
        return;
    }
    fnExpandLadMacro(out, name, instance);
}

// Returns an empty string for an unknown macro; labels are renumbered only when bRenumber is set.
QString CPOU_BASE::fnGetLadMacroText(const QString& name, bool bRenumber, int instance) const {
    CPOU_BASE* pMacro = fnFindLadMacro(name);
    if (!pMacro)
        return QString();
    pMacro->fnPullTextFromEditor();
    QStringList lines;
    for (const QString& l : pMacro->fnGetMsmLines())
        lines.append(fnRemoveBlockComments(l));
    if (bRenumber)
        fnRenumberMacroLabels(lines, instance);
    return lines.join(QLatin1Char('\n'));
}
