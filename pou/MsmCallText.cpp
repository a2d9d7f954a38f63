/*
 * Rewrites the MSM text of a block for the device program. Member references become addresses,
 * call lines are expanded and the block is wrapped in a stack frame. One process-wide stBuildLines
 * in the core context holds the inserted-line list, the installed CALL_API expander and the
 * code-line map. fnExpandBlockCalls keeps the inserted-line list consistent while it splices
 * expansions. It shifts the existing entries, appends one entry per new line and adds the entries
 * of the frame lines last. fnBlockSourceLines then reads that list to map each block line back to
 * its source line, with -1 for inserted ones.
 */
#include "pou/MsmCallText.h"

#include "assembler/MsmText.h"
#include "ladder/Ladder.h"
#include "foundation/CoreContext.h"
#include "foundation/UtilFunc.h"
#include "pou/ApiExpand.h"
#include "pou/ClassMgr.h"
#include "pou/MsmBuildText.h"
#include "pou/PouBase.h"
#include "model/DataType.h"

#include <memory>

namespace {

struct stBuildLines {
    std::vector<int> inserted;
    FnCallApiExpander expander;
    CCodeLineMap codeLines;
};

// Creates the shared build state on first use; every later call returns the same object until the
// core context slot is reset.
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
    // Everything from the first ';' on is cut, even a ';' that stands inside an operand.
    QString s = line;
    if (const qsizetype semi = s.indexOf(QLatin1Char(';')); semi >= 0)
        s.truncate(semi);
    while (!s.isEmpty() && fnIsBlank(s.back()))
        s.chop(1);
    return s;
}

} // namespace

void fnQualifyMemberRefs(QStringList& lines, const QString& classType, const QString& name,
                         const QString& address) {
    const CClass* pClass = CClassMgr::stFnGetInstance()->fnFindClass(classType);
    if (!pClass)
        return;
    // Every attribute rewrites every line. On call lines only the argument list changes. On other
    // lines the '@' form is tried first, the '#' form only when no '@' form was replaced, and the
    // bare name last.
    for (const CClassAttr* pAttr : pClass->attrs) {
        const QString ref = name + QLatin1Char('.') + pAttr->NAME;
        const QString at = fnOffsetAddress(address, pAttr->OFFSET);
        for (QString& line : lines) {
            if (fnIsMsmLineOfInst(line, QStringLiteral("CALL_API")) ||
                fnIsMsmLineOfInst(line, QStringLiteral("CALL_OBJ_FUN"))) {
                fnSplitCallArgs(line, ref, at);
                continue;
            }
            if (!fnReplaceOperandInLine(line, QLatin1Char('@') + ref, QLatin1Char('@') + at))
                fnReplaceOperandInLine(line, QLatin1Char('#') + ref, QLatin1Char('#') + at);
            fnReplaceOperandInLine(line, ref, at);
        }
    }
}

int fnMaxCallArgWords(const QStringList& lines) {
    // OUTSIDE waits for an input argument to begin a sequence. INSIDE adds up the sequence's
    // words. NESTED skips a nested STK_GET…STK_FREE frame, whose arguments are not counted.
    enum { OUTSIDE, INSIDE, NESTED } state = OUTSIDE;
    int current = 0;
    int largest = 0;
    // A BOOL argument (ARG_INB, ARG_OUB) travels in one word like an INT, so it takes its word
    // of the frame too.
    auto argWords = [](const QString& inst, bool bOutputsToo) {
        const auto has = [&](const char* m) { return inst.contains(QLatin1String(m)); };
        if (has("ARG_INW") || has("ARG_INB") || (bOutputsToo && (has("ARG_OUW") || has("ARG_OUB"))))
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
            // Only an input argument opens a sequence; an output marker seen outside one is
            // ignored.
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
    // A sequence still open at the end of the block counts too.
    return std::max(largest, current);
}

void fnWrapStackFrame(CPOU_BASE* pPou, QStringList& lines) {
    CLadder* pLadder = pPou ? pPou->fnGetLadder() : nullptr;
    if (!pLadder || !pLadder->fnUsesCalls())
        return;
    // An API data size of 10 gives a frame of 10 + 17 = 27 words.
    const int size = pLadder->fnGetApiDataSize() + kStackFrameBaseWords;
    lines.prepend(QStringLiteral(" STK_GET %1").arg(size));
    lines.append(QStringLiteral(" STK_FREE %1").arg(size));
    // The prepended STK_GET pushes every compiled line down by one, so each recorded ladder line
    // follows it.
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

std::vector<int> fnBlockSourceLines(int nLines) {
    std::vector<int>& inserted = fnGetInsertedLines();
    // The sort reorders the shared list itself, not a copy.
    std::sort(inserted.begin(), inserted.end());
    std::vector<int> source(static_cast<size_t>(std::max(0, nLines)), -1);
    size_t k = 0;
    int nInserted = 0;
    for (int i = 0; i < nLines; ++i) {
        // Each inserted index is consumed once. With nLines 5 and inserted {0, 3} the result is
        // {-1, 0, 1, -1, 2}.
        while (k < inserted.size() && inserted[k] < i)
            ++k;
        if (k < inserted.size() && inserted[k] == i) {
            while (k < inserted.size() && inserted[k] == i) {
                ++k;
                ++nInserted;
            }
            continue;
        }
        source[static_cast<size_t>(i)] = i - nInserted;
    }
    return source;
}

// The first pass expands each call into its own list and shifts the existing inserted entries; the
// second pass splices the lists into the block.
bool fnExpandBlockCalls(QStringList& lines, CPOU_BASE* pPou, int keep) {
    if (!pPou)
        return true;
    bool bAll = true;
    struct stCall {
        int nIndex = 0;
        QStringList lines;
    };
    const QString pouName = pPou->fnGetName();
    std::vector<int>& inserted = fnGetInsertedLines();
    // The snapshot keeps the original positions, so each shift test compares against indices that
    // the earlier shifts have not moved.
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
            // A launched call's block goes to the launch section; its lines lead back to this
            // line of the POU's own text.
            IApiBuild* pBuild = fnGetApiBuild();
            // The source line is counted without the keep + 1 lines the caller put in front of the
            // block.
            if (pBuild)
                pBuild->fnSetLaunchSource(pPou, m - (keep + 1));
            const FnCallApiExpander& expand = fnGetCallApiExpander();
            const bool bDone = expand ? expand(nCall, cut, call.lines, pouName, words, pPou)
                                      : fnExpandCallApi(nCall, cut, call.lines, pouName, words, pPou);
            // Clearing the launch source afterwards stops later launches from being attributed to
            // this line.
            if (pBuild)
                pBuild->fnSetLaunchSource(nullptr, -1);
            // A failed expansion keeps the original line, comment and all, and adds no frame
            // words.
            if (!bDone) {
                call.lines = QStringList{lines[m]};
                bAll = false;
                words = 0;
            }
            frameWords += words;
            bCallFound = true;
        } else if (fnIsMsmLineOfInst(cut, QStringLiteral("CALL_OBJ_FUN"))) {
            if (!fnExpandCallObjFun(cut, call.lines, pPou)) {
                call.lines = QStringList{lines[m]};
                bAll = false;
            }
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
        // offset counts the lines added by earlier splices, so each call's original index becomes
        // its current position.
        const int at = call.nIndex + offset;
        lines.removeAt(at);
        for (int p = 0; p < call.lines.size(); ++p) {
            lines.insert(at + p, call.lines[p]);
            if (p > 0)
                inserted.push_back(call.nIndex + p + offset + shift);
        }
        offset += static_cast<int>(call.lines.size()) - 1;
    }
    // The reserve is cleared first, so a block without calls ends with 0.
    pPou->fnSetCallReserve(0);
    if (!bCallFound)
        return bAll;
    // The frame covers the largest argument sequence of the expanded text, the base words and
    // every CALL_API expansion's extra words. For example, 6 + 17 + 4 = 27.
    const int size = fnMaxCallArgWords(lines) + kStackFrameBaseWords + frameWords;
    pPou->fnSetCallReserve(size);
    lines.prepend(QStringLiteral(" STK_GET %1").arg(size));
    // Both frame lines are recorded as inserted: index 0 for STK_GET and the last index for
    // STK_FREE.
    inserted.push_back(0);
    lines.append(QStringLiteral(" STK_FREE %1").arg(size));
    inserted.push_back(static_cast<int>(lines.size()) - 1);
    return bAll;
}

bool CCodeLineMap::fnSet(int line, CPOU_BASE* pPou, int pouLine) {
    // A line outside the fixed capacity is dropped rather than growing the map.
    if (line < 0 || line >= kCapacity)
        return false;
    m_entries[static_cast<size_t>(line)] = {pPou, pouLine};
    return true;
}

stCodeLine CCodeLineMap::fnGet(int line) const {
    // Out of range reads as an entry with no POU, which links nowhere.
    if (line < 0 || line >= kCapacity)
        return {};
    return m_entries[static_cast<size_t>(line)];
}

CCodeLineMap& fnGetCodeLineMap() {
    return fnBuildLines().codeLines;
}
