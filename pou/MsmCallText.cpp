#include "pou/MsmCallText.h"

#include "compiler/assembler/MsmText.h"
#include "compiler/ladder/Ladder.h"
#include "foundation/CoreContext.h"
#include "foundation/UtilFunc.h"
#include "pou/ClassMgr.h"
#include "pou/PouBase.h"
#include "project/DataType.h"

#include <memory>

namespace {

struct stBuildLines {
    std::vector<int> inserted;
    FnCallApiExpander expander;
    CCodeLineMap codeLines;
};

stBuildLines& fnBuildLines() {
    std::shared_ptr<void>& slot = fnGetCoreContext().pBuildLines;
    if (!slot)
        slot = std::make_shared<stBuildLines>();
    return *static_cast<stBuildLines*>(slot.get());
}

bool fnIsBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// The line without its comment and without trailing blanks.
QString fnCutComment(const QString& line) {
    QString s = line;
    if (const qsizetype semi = s.indexOf(QLatin1Char(';')); semi >= 0)
        s.truncate(semi);
    while (!s.isEmpty() && fnIsBlank(s.back()))
        s.chop(1);
    return s;
}

// Rewrites the arguments of a call line (the text between "(" after the mnemonic and the last
// ")"): empty ones are dropped, each other one goes through map. Whatever follows the argument
// list (a task suffix) stays. False, line untouched, when it is no such call line.
template <typename Map> bool fnRewriteCallArgs(QString& line, bool bObjCallsToo, Map map) {
    const QString cut = fnCutComment(line);
    const QString upper = cut.toUpper();
    qsizetype at = -1;
    if (fnIsMsmLineOfInst(cut, QStringLiteral("CALL_API")))
        at = upper.indexOf(QLatin1String(" CALL_API "));
    else if (bObjCallsToo && fnIsMsmLineOfInst(cut, QStringLiteral("CALL_OBJ_FUN")))
        at = upper.indexOf(QLatin1String(" CALL_OBJ_FUN "));
    if (at < 0)
        return false;
    const qsizetype open = cut.indexOf(QLatin1Char('('), at);
    if (open < 0)
        return false;
    qsizetype close = cut.lastIndexOf(QLatin1Char(')'));
    if (close < open)
        close = cut.size();
    QStringList parts;
    for (const QString& part : cut.mid(open + 1, close - open - 1).split(QLatin1Char(','))) {
        const QString t = part.trimmed();
        if (!t.isEmpty())
            parts.append(map(t));
    }
    const QString tail = close < cut.size() ? cut.mid(close) : QStringLiteral(")");
    line = cut.left(open + 1) + parts.join(QLatin1Char(',')) + tail;
    return true;
}

// Replaces every occurrence of one reference form when its first occurrence is a whole name.
bool fnReplaceWholeForm(QString& line, const QString& from, const QString& to) {
    if (!fnIsWholeNameIn(from, line))
        return false;
    line.replace(from, to);
    return true;
}

} // namespace

bool fnIsWholeNameIn(const QString& name, const QString& text) {
    if (name.isEmpty())
        return false;
    const qsizetype at = text.indexOf(name);
    if (at < 0)
        return false;
    const qsizetype after = at + name.size();
    if (after >= text.size())
        return true;
    const QChar c = text.at(after);
    return c == QLatin1Char(',') || c == QLatin1Char('[') || c == QLatin1Char(';') || fnIsBlank(c);
}

bool fnCallHasArgName(const QString& line, const QString& rawName) {
    const QString name = rawName.trimmed();
    if (name.isEmpty() || !line.contains(name))
        return false;
    QString fields[4];
    fnSplitMsmLine(line, fields);
    QString operands = fields[2];
    if (operands.startsWith(QLatin1Char('@')) || operands.startsWith(QLatin1Char('#')))
        operands.remove(0, 1);
    operands = operands.trimmed();
    return operands.startsWith(name) && fnIsWholeNameIn(name, operands);
}

void fnReplaceCallArg(QString& line, const QString& oldText, const QString& newText) {
    const QString old = oldText.trimmed();
    fnRewriteCallArgs(line, true, [&](const QString& arg) { return arg == old ? newText : arg; });
}

void fnQualifyLabels(QStringList& lines, const QString& prefix) {
    const QString qualified = prefix + QLatin1Char(':');
    for (QString& line : lines) {
        if (!line.isEmpty() && !fnIsBlank(line.front()) && line.front() != QLatin1Char(';') &&
            !line.startsWith(prefix + QLatin1Char(' ')) && !line.startsWith(qualified))
            line.prepend(qualified);
        const qsizetype dollar = line.indexOf(QLatin1Char('$'));
        if (dollar < 0)
            continue;
        const QString target = line.mid(dollar + 1);
        const qsizetype colon = target.indexOf(QLatin1Char(':'));
        const qsizetype semi = target.indexOf(QLatin1Char(';'));
        if (colon >= 0 && (semi < 0 || colon < semi))
            continue; // names its POU already
        if (colon < 0 && line.contains(QLatin1String(" LAUNCH")))
            continue; // launch targets are global
        line = line.left(dollar + 1) + qualified + target;
    }
}

void fnQualifyCallApiArgs(QString& line, const QString& name, const QString& prefix) {
    line = fnCutComment(line);
    const QString qualified = QStringLiteral("%1:%2").arg(prefix, name);
    fnRewriteCallArgs(line, false, [&](const QString& arg) { return arg == name ? qualified : arg; });
}

void fnQualifyOperands(QStringList& lines, const QString& name, const QString& prefix) {
    const QString qualified = prefix + QLatin1Char(':') + name;
    for (QString& line : lines) {
        if (!fnReplaceWholeForm(line, QLatin1Char('@') + name, QLatin1Char('@') + qualified))
            fnReplaceWholeForm(line, QLatin1Char('#') + name, QLatin1Char('#') + qualified);
        fnReplaceWholeForm(line, QLatin1Char(' ') + name, QLatin1Char(' ') + qualified);
        fnQualifyCallApiArgs(line, name, prefix);
    }
}

void fnQualifyMemberRefs(QStringList& lines, const QString& classType, const QString& name,
                         const QString& address) {
    const CClass* pClass = CClassMgr::stFnGetInstance()->fnFindClass(classType);
    if (!pClass)
        return;
    for (const CClassAttr* pAttr : pClass->attrs) {
        const QString ref = name + QLatin1Char('.') + pAttr->NAME;
        const QString at = fnOffsetAddress(address, pAttr->OFFSET);
        for (QString& line : lines) {
            if (!fnReplaceWholeForm(line, QLatin1Char('@') + ref, QLatin1Char('@') + at))
                fnReplaceWholeForm(line, QLatin1Char('#') + ref, QLatin1Char('#') + at);
            fnReplaceWholeForm(line, QLatin1Char(' ') + ref, QLatin1Char(' ') + at);
            fnReplaceCallArg(line, ref, at);
        }
    }
}

void fnShiftStackRefs(QStringList& lines, int nWords) {
    static const QString kSp = QStringLiteral("*SP[");
    for (QString& line : lines) {
        const qsizetype at = line.indexOf(kSp);
        if (at < 0)
            continue;
        const qsizetype first = at + kSp.size();
        const qsizetype close = line.indexOf(QLatin1Char(']'), first);
        if (close < 0)
            continue; // not written by the generators nor passed by the checks
        const int n = line.mid(first, close - first).trimmed().toInt();
        line = line.left(first) + QString::number(n + nWords) + line.mid(close);
    }
}

int fnMaxCallArgWords(const QStringList& lines) {
    enum { OUTSIDE, INSIDE, NESTED } state = OUTSIDE;
    int current = 0;
    int largest = 0;
    auto argWords = [](const QString& inst, bool bOutputsToo) {
        const auto has = [&](const char* m) { return inst.contains(QLatin1String(m)); };
        if (has("ARG_INW") || (bOutputsToo && has("ARG_OUW")))
            return 1;
        if (has("ARG_INL") || (bOutputsToo && has("ARG_OUL")))
            return 2;
        if (has("ARG_INF") || (bOutputsToo && has("ARG_OUF")))
            return 3;
        return 0;
    };
    for (const QString& line : lines) {
        QString fields[4];
        fnSplitMsmLine(line, fields);
        const QString inst = fields[1].toUpper();
        if (inst.isEmpty())
            continue;
        switch (state) {
        case OUTSIDE:
            if (const int w = argWords(inst, false)) {
                current = w;
                state = INSIDE;
            } else if (inst.contains(QLatin1String("STK_GET"))) {
                state = NESTED;
            }
            break;
        case INSIDE:
            if (const int w = argWords(inst, true)) {
                current += w;
            } else if (!inst.contains(QLatin1String("CALL"))) {
                largest = std::max(largest, current);
                current = 0;
                state = OUTSIDE;
            }
            break;
        case NESTED:
            if (inst.contains(QLatin1String("STK_FREE")))
                state = OUTSIDE;
            break;
        }
    }
    return std::max(largest, current);
}

void fnWrapStackFrame(CPOU_BASE* pPou, QStringList& lines) {
    CLadder* pLadder = pPou ? pPou->fnGetLadder() : nullptr;
    if (!pLadder || !pLadder->fnUsesStackLocals())
        return;
    const int size = pLadder->fnGetStackWords() + kStackFrameBaseWords;
    lines.prepend(QStringLiteral(" STK_GET %1").arg(size));
    lines.append(QStringLiteral(" STK_FREE %1").arg(size));
    for (CLadderMSM_Info* p : pLadder->fnGetMsmInfo())
        ++p->nLine;
}

void fnSetCallApiExpander(FnCallApiExpander expander) {
    fnBuildLines().expander = std::move(expander);
}

const FnCallApiExpander& fnGetCallApiExpander() {
    return fnBuildLines().expander;
}

std::vector<int>& fnGetInsertedLines() {
    return fnBuildLines().inserted;
}

void fnExpandBlockCalls(QStringList& lines, CPOU_BASE* pPou, int keep) {
    if (!pPou)
        return;
    struct stCall {
        int nIndex = 0;
        QStringList lines;
    };
    const QString pouName = pPou->fnGetName();
    std::vector<int>& inserted = fnGetInsertedLines();
    const std::vector<int> snapshot = inserted;
    std::vector<stCall> calls;
    int nCall = 0;
    int frameWords = 0;
    bool bCallFound = false;
    for (int m = 0; m < lines.size(); ++m) {
        const QString cut = fnCutComment(lines[m]);
        stCall call{m, {}};
        if (fnIsMsmLineOfInst(cut, QStringLiteral("CALL_API"))) {
            int words = 0;
            if (const FnCallApiExpander& expand = fnGetCallApiExpander())
                expand(nCall, cut, call.lines, pouName, words, pPou);
            frameWords += words;
            bCallFound = true;
        } else if (fnIsMsmLineOfInst(cut, QStringLiteral("CALL_OBJ_FUN"))) {
            fnExpandCallObjFun(cut, call.lines, pPou);
        } else {
            continue;
        }
        ++nCall;
        const int growth = static_cast<int>(call.lines.size()) - 1;
        for (size_t j = static_cast<size_t>(keep + 1); j < snapshot.size(); ++j)
            if (snapshot[j] > m)
                inserted[j] += growth;
        calls.push_back(std::move(call));
    }
    if (bCallFound)
        for (int j = 0; j <= keep && j < static_cast<int>(inserted.size()); ++j)
            ++inserted[static_cast<size_t>(j)];
    int offset = 0;
    const int shift = bCallFound ? 1 : 0;
    for (const stCall& call : calls) {
        const int at = call.nIndex + offset;
        lines.removeAt(at);
        for (int p = 0; p < call.lines.size(); ++p) {
            lines.insert(at + p, call.lines[p]);
            if (p > 0)
                inserted.push_back(call.nIndex + p + offset + shift);
        }
        offset += static_cast<int>(call.lines.size()) - 1;
    }
    pPou->fnSetCallReserve(0);
    if (!bCallFound)
        return;
    const int size = fnMaxCallArgWords(lines) + kStackFrameBaseWords + frameWords;
    pPou->fnSetCallReserve(size);
    lines.prepend(QStringLiteral(" STK_GET %1").arg(size));
    inserted.push_back(0);
    lines.append(QStringLiteral(" STK_FREE %1").arg(size));
    inserted.push_back(static_cast<int>(lines.size()) - 1);
}

bool CCodeLineMap::fnSet(int line, CPOU_BASE* pPou, int pouLine) {
    if (line < 0 || line >= kCapacity)
        return false;
    m_entries[static_cast<size_t>(line)] = {pPou, pouLine};
    return true;
}

stCodeLine CCodeLineMap::fnGet(int line) const {
    if (line < 0 || line >= kCapacity)
        return {};
    return m_entries[static_cast<size_t>(line)];
}

CCodeLineMap& fnGetCodeLineMap() {
    return fnBuildLines().codeLines;
}
