/*
 * Turns CALL_API lines of MSM text into argument lines around a call, and emits the bodies of the
 * library items those calls use. expandCallApi parses a call line and splits its arguments into
 * inputs, outputs and in-outs by the item's parameter counts. fnEmitApiCallArgs then writes one
 * mnemonic line per element, or fnEmitInlineApi copies the item's own lines with the arguments put
 * in. A call with a trigger suffix also appends a launch block through the current IApiBuild.
 * fnEmitApiBody maps each item's variables onto stack operands, puts the locals' initial values in
 * front, expands nested calls and records one code-line entry per emitted line; without an
 * installed IApiBuild, expansion fails and no map is kept.
 */
#include "pou/ApiExpand.h"

#include "assembler/MsmText.h"
#include "assembler/ZqMPServices.h"
#include "foundation/CoreContext.h"
#include "foundation/UiServices.h"
#include "foundation/UtilFunc.h"
#include "pou/ApiMgr.h"
#include "pou/ClassMgr.h"
#include "pou/MsmBuildText.h"
#include "pou/MsmCallText.h"
#include "pou/PouBase.h"
#include "pou/PouText.h"
#include "model/DataType.h"

using Var = CVariableTableBase::Var_UserDB;

// --- the build's records -------------------------------------------------------------------------

void CApiBuildRecord::fnAddCodeLine(CPOU_BASE* pPou, int line) {
    // Writes at nRunningLine, growing codeLines when needed, so entry i maps output line i to its
    // POU and source line; a null POU stores an empty entry. Example: with size 2 and nRunningLine
    // 3, the vector grows to 4, index 3 is written and nRunningLine becomes 4.
    if (static_cast<int>(codeLines.size()) <= nRunningLine)
        codeLines.resize(static_cast<size_t>(nRunningLine) + 1);
    codeLines[static_cast<size_t>(nRunningLine)] = pPou ? stCodeLine{pPou, line} : stCodeLine{};
    ++nRunningLine;
}

// Resets the running index together with both lists, so the next build's first code line lands at
// index 0.
void CApiBuildRecord::fnClear() {
    launchLines.clear();
    codeLines.clear();
    nRunningLine = 0;
}

IApiBuild* fnGetApiBuild() {
    return fnGetCoreContext().pApiBuild;
}

// The previous build is returned so that a caller can put it back afterwards.
IApiBuild* fnSetApiBuild(IApiBuild* pBuild) {
    IApiBuild* prev = fnGetCoreContext().pApiBuild;
    fnGetCoreContext().pApiBuild = pBuild;
    return prev;
}

namespace {

// The parameters and locals of an item, by class, in table order.
struct stItemVars {
    // Each list keeps the table order, which the emitters rely on to pair the k-th argument with
    // the k-th parameter of that class.
    std::vector<const Var*> in, out, inOut, local;
};

// Variables of any other class are dropped; a null item or a missing table gives four empty lists.
stItemVars itemVars(const CPOU_BASE* pItem) {
    stItemVars v;
    const CVariableTableBase* t = pItem ? pItem->fnGetVarTable() : nullptr;
    if (!t)
        return v;
    for (const Var* p : t->fnGetList()) {
        switch (p->nClass) {
        case CVarType::VT_VAR_INPUT:
            v.in.push_back(p);
            break;
        case CVarType::VT_VAR_OUTPUT:
            v.out.push_back(p);
            break;
        case CVarType::VT_VAR_IN_OUT:
            v.inOut.push_back(p);
            break;
        case CVarType::VT_VAR:
            v.local.push_back(p);
            break;
        default:
            break;
        }
    }
    return v;
}

// Sums fnGetVarSizeInWords over the list; an empty list gives 0.
int sizeOf(const std::vector<const Var*>& vars) {
    int n = 0;
    for (const Var* p : vars)
        n += fnGetVarSizeInWords(p->strType);
    return n;
}

QString mismatchText(const QString& library, const CPOU_BASE* pItem, int nIn, int nOut, int nInOut,
                     const stItemVars& v) {
    return QStringLiteral(
               "CALL_API %1:%2 gives %3 input, %4 output and %5 in-out arguments; the API takes %6, %7 "
               "and %8")
        .arg(library, pItem->fnGetName())
        .arg(nIn)
        .arg(nOut)
        .arg(nInOut)
        .arg(v.in.size())
        .arg(v.out.size())
        .arg(v.inOut.size());
}

// One argument line per element: "<mnemonic> <arg>" or "<mnemonic> <arg>[i]".
void addElementLines(QStringList& out, const QString& mnemonic, const QString& arg, int count) {
    // A count of 1 gives the plain operand; a count of 3 gives the three lines "... x[0]", "...
    // x[1]" and "... x[2]"; a count of 0 writes nothing.
    if (count == 1) {
        out.append(QLatin1Char(' ') + mnemonic + QLatin1Char(' ') + arg);
        return;
    }
    for (int i = 0; i < count; ++i)
        out.append(QStringLiteral(" %1 %2[%3]").arg(mnemonic, arg).arg(i));
}

// With no output service, the text is dropped without notice.
void reportToOutput(const QString& text) {
    if (IZqMPOutput* pOut = fnGetZqMPOutput())
        pOut->fnAddLine(text, false);
}

// The item's MSM lines, up to date from an open editor, each without its block comments.
QStringList itemLines(CPOU_BASE* pItem) {
    // The text is pulled from an open editor first, so unsaved edits are expanded as well.
    pItem->fnPullTextFromEditor();
    QStringList lines = pItem->fnGetMsmLines();
    for (QString& l : lines)
        l = fnRemoveBlockComments(l);
    return lines;
}

} // namespace

// Writes the inputs, then the in-outs, then the CALL line, then the outputs, and closes with
// P_MACRO_END. out is cleared first, so every failure below leaves it empty.
bool fnEmitApiCallArgs(const QString& library, CPOU_BASE* pItem, QStringList& out, const QStringList& inputs,
                       const QStringList& outputs, const QStringList& inOuts, QString* pError) {
    out.clear();
    if (!pItem)
        return false;
    // Items with a non-zero D attribute are expanded in place; that path never sets pError.
    if (pItem->fnGetAttrD() != 0)
        return fnEmitInlineApi(pItem, out, inputs, outputs, inOuts);

    const stItemVars v = itemVars(pItem);
    // A call whose arguments do not fit the parameters writes nothing: a half-written frame
    // would only fail later, and less clearly, in the assembler.
    if (static_cast<size_t>(inputs.size()) != v.in.size() ||
        static_cast<size_t>(outputs.size()) != v.out.size() ||
        static_cast<size_t>(inOuts.size()) != v.inOut.size()) {
        if (pError)
            *pError =
                mismatchText(library, pItem, int(inputs.size()), int(outputs.size()), int(inOuts.size()), v);
        return false;
    }
    // Every output type is checked before anything is written, so a bad output cannot leave a
    // partial frame behind.
    for (const Var* p : v.out) {
        const QString base = fnGetBaseType(p->strType);
        if (base != QLatin1String("INT") && base != QLatin1String("DINT") &&
            base != QLatin1String("REAL48")) {
            if (pError)
                *pError =
                    QStringLiteral("CALL_API %1:%2: the output %3 of type %4 cannot be returned by a call")
                        .arg(library, pItem->fnGetName(), p->fnGetName(), p->strType);
            return false;
        }
    }

    // An input argument that matches a definition's first string is replaced by its second string.
    // Base types other than INT, DINT and REAL48 write no line for that input.
    for (size_t k = 0; k < v.in.size(); ++k) {
        const Var* p = v.in[k];
        QString arg = inputs[static_cast<qsizetype>(k)];
        for (const VAR_DEF* d : p->defs)
            if (d->strFirst == arg) {
                arg = d->strSecond;
                break;
            }
        const QString base = fnGetBaseType(p->strType);
        const int count = fnGetElementCount(p->strType, false);
        if (base == QLatin1String("INT"))
            addElementLines(out, p->bApiBool ? QStringLiteral("ARG_INB") : QStringLiteral("ARG_INW"), arg,
                            count);
        else if (base == QLatin1String("DINT"))
            addElementLines(out, QStringLiteral("ARG_INL"), arg, count);
        else if (base == QLatin1String("REAL48"))
            addElementLines(out, QStringLiteral("ARG_INF"), arg, count);
    }
    // In-outs are passed as addresses, whatever their type.
    for (size_t k = 0; k < v.inOut.size(); ++k) {
        const Var* p = v.inOut[k];
        addElementLines(out, p->bApiBool ? QStringLiteral("ARG_INB") : QStringLiteral("ARG_INW"),
                        QLatin1Char('#') + inOuts[static_cast<qsizetype>(k)],
                        fnGetElementCount(p->strType, false));
    }
    // The call sits between the arguments going in and those coming back, so the outputs are read
    // after the API has run.
    out.append(QStringLiteral(" CALL $API:%1:%2").arg(library, pItem->fnGetName()));
    // Any output that is not INT or DINT falls to ARG_OUF; after the check above, only REAL48 can
    // reach that branch.
    for (size_t k = 0; k < v.out.size(); ++k) {
        const Var* p = v.out[k];
        const QString base = fnGetBaseType(p->strType);
        const int count = fnGetElementCount(p->strType, false);
        const QString& arg = outputs[static_cast<qsizetype>(k)];
        if (base == QLatin1String("INT"))
            addElementLines(out, p->bApiBool ? QStringLiteral("ARG_OUB") : QStringLiteral("ARG_OUW"), arg,
                            count);
        else if (base == QLatin1String("DINT"))
            addElementLines(out, QStringLiteral("ARG_OUL"), arg, count);
        else
            addElementLines(out, QStringLiteral("ARG_OUF"), arg, count);
    }
    out.append(QStringLiteral(" P_MACRO_END 0"));
    return true;
}

// Copies the item's own MSM lines and replaces each parameter name with its argument. A count
// mismatch shows a message box instead of setting an error text.
bool fnEmitInlineApi(CPOU_BASE* pItem, QStringList& out, const QStringList& inputs,
                     const QStringList& outputs, const QStringList& inOuts) {
    out.clear();
    const stItemVars v = itemVars(pItem);
    // The language module's texts, with the Traditional Chinese ones as they stand when the
    // module has none.
    int stringId = 0;
    QString text;
    // The first mismatch wins, checked in the order inputs, outputs, in-outs; each has its own
    // string id.
    if (static_cast<size_t>(inputs.size()) != v.in.size()) {
        stringId = 189;
        text = QStringLiteral("輸入參數個數錯誤");
    } else if (static_cast<size_t>(outputs.size()) != v.out.size()) {
        stringId = 190;
        text = QStringLiteral("輸出參數個數錯誤");
    } else if (static_cast<size_t>(inOuts.size()) != v.inOut.size()) {
        stringId = 191;
        text = QStringLiteral("輸出入參數個數錯誤");
    }
    if (stringId) {
        IUiServices* pUi = fnGetUiServices();
        const QString loaded = pUi->fnLoadString(stringId);
        // An empty loaded string falls back to the built-in text.
        pUi->fnMessageBox(loaded.isEmpty() ? text : loaded);
        return false;
    }

    // P_MACRO_END is added after the item's lines, before the substitution, and the loop below
    // leaves it unchanged.
    out = itemLines(pItem);
    out.append(QStringLiteral(" P_MACRO_END 0"));
    qsizetype nIn = 0;
    qsizetype nOut = 0;
    qsizetype nInOut = 0;
    // The three counters walk the arguments in table order, matching the order itemVars uses, so
    // the k-th input in the table receives inputs[k]. The count checks above keep every index in
    // range.
    for (const Var* p : pItem->fnGetVarTable()->fnGetList()) {
        if (p->nClass == CVarType::VT_VAR_INPUT)
            fnSubstituteArg(out, p->fnGetName(), inputs[nIn++]);
        else if (p->nClass == CVarType::VT_VAR_OUTPUT)
            fnSubstituteArg(out, p->fnGetName(), outputs[nOut++]);
        else if (p->nClass == CVarType::VT_VAR_IN_OUT)
            fnSubstituteArg(out, p->fnGetName(), QLatin1Char('#') + inOuts[nInOut++]);
    }
    return true;
}

// Only lines that fnCallHasArgName accepts are changed; on lines that contain '@', the "@name"
// form is the one replaced.
void fnSubstituteArg(QStringList& lines, const QString& name, const QString& argument) {
    for (QString& line : lines) {
        if (!fnCallHasArgName(line, name))
            continue;
        if (line.contains(QLatin1Char('@')))
            fnReplaceOperandInLine(line, QLatin1Char('@') + name, argument);
        else
            fnReplaceOperandInLine(line, name, argument);
    }
}

namespace {

// The expansion, telling its caller the item and whether the call was triggered.
bool expandCallApi(int number, const QString& lineIn, QStringList& out, const QString& prefix,
                   int& localWords, CPOU_BASE* pCallingPou, CPOU_BASE** ppItem, bool* pTriggered) {
    // out is cleared first, so a false return leaves it empty. ppItem, pTriggered and localWords
    // are written only on success.
    out.clear();
    IApiBuild* pBuild = fnGetApiBuild();
    if (!pBuild)
        return false;
    if (!fnIsMsmLineOfInst(lineIn, QStringLiteral("CALL_API")))
        return false;

    QString line = lineIn;
    // A trailing ';' comment is cut off before any parsing.
    const qsizetype semi = line.indexOf(QLatin1Char(';'));
    if (semi >= 0)
        line.truncate(semi);
    int task = -1;
    // A suffix ")@T<digit>" sets the task; a missing or non-digit character gives task 0, and no
    // suffix leaves it at -1. The truncation keeps the ')': "CALL_API L:F(a)@T2" gives task 2 and
    // ends at "(a)".
    const qsizetype trig = line.indexOf(QLatin1String(")@T"));
    if (trig >= 0) {
        const QChar c = trig + 3 < line.size() ? line[trig + 3] : QChar();
        task = c.isDigit() && c.unicode() < 128 ? c.unicode() - u'0' : 0;
        line.truncate(trig + 1);
    }

    const QLatin1String marker(" CALL_API ");
    const qsizetype at = line.indexOf(marker);
    // Without the spaced marker, the first eight characters, the length of "CALL_API", are
    // skipped.
    const QString rest = (at >= 0 ? line.mid(at + marker.size()) : line.mid(8)).trimmed();
    const qsizetype colon = rest.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return false;
    const QString library = rest.left(colon);
    const qsizetype paren = rest.indexOf(QLatin1Char('('), colon + 1);
    if (paren < 0)
        return false;
    // For rest "LIB:F(x, y)", library is "LIB", api is "F" and argText, once the ')' is chopped,
    // is "x, y".
    const QString api = rest.mid(colon + 1, paren - colon - 1);
    QString argText = rest.mid(paren + 1).trimmed();
    if (!argText.endsWith(QLatin1Char(')')))
        return false;
    argText.chop(1);

    CPOU_BASE* pItem = CAPI_Mgr::stFnGetInstance()->fnFindApi(library, api);
    if (!pItem)
        return false;
    const stItemVars v = itemVars(pItem);

    QStringList inputs, outputs, inOuts;
    // Arguments fill the inputs up to their parameter count, then the outputs, and every remaining
    // argument goes to the in-outs; empty parts are skipped. Surplus arguments therefore show up
    // as an in-out count mismatch.
    for (const QString& part : argText.split(QLatin1Char(','))) {
        const QString arg = part.trimmed();
        if (arg.isEmpty())
            continue;
        if (static_cast<size_t>(inputs.size()) < v.in.size())
            inputs.append(arg);
        else if (static_cast<size_t>(outputs.size()) < v.out.size())
            outputs.append(arg);
        else
            inOuts.append(arg);
    }

    QStringList args;
    QString error;
    if (!fnEmitApiCallArgs(library, pItem, args, inputs, outputs, inOuts, &error)) {
        // The in-place expansion has shown its own message.
        if (!error.isEmpty())
            reportToOutput(QStringLiteral("[%1]%2").arg(prefix, error));
        return false;
    }
    // Set only on success: the words the item's locals need.
    localWords = sizeOf(v.local);

    // For api "F" and number 7, the tag is "F_7_" and the label is "<prefix>:API:F_7_".
    const QString tag = QStringLiteral("%1_%2_").arg(api).arg(number);
    const QString label = QStringLiteral("%1:API:%2").arg(prefix, tag);
    // Without a trigger, the argument lines stand in place at the call site.
    if (task < 0) {
        out = args;
    } else {
        // With a trigger, each boolean output is reset at the call site when its initial value is
        // "0" and set otherwise; the call itself moves into the launch block.
        for (size_t k = 0; k < v.out.size(); ++k) {
            const Var* p = v.out[k];
            if (p->bApiBool)
                out.append((p->strInitValue == QLatin1String("0") ? QStringLiteral(" RST_BIT %1")
                                                                  : QStringLiteral(" SET_BIT %1"))
                               .arg(outputs[static_cast<qsizetype>(k)]));
        }
        // The frame in words is the locals, inputs and outputs plus a fixed 19. STK_GET takes it
        // before the launched call and STK_FREE gives it back after.
        const int frame = sizeOf(v.local) + sizeOf(v.in) + sizeOf(v.out) + 19;
        // The trigger block runs outside the calling POU: its variables take their global form.
        if (pCallingPou && pCallingPou->fnGetVarTable())
            for (const Var* p : pCallingPou->fnGetVarTable()->fnGetList())
                fnQualifyOperands(args, p->fnGetName(), pCallingPou->fnGetName());
        // The launch block is collected through pBuild, apart from the calling code: a target
        // label, the frame, the macro, the arguments, the end label, the release and END.
        const QString target = QStringLiteral("API_TRIGGER:%1:API:%2").arg(prefix, tag);
        pBuild->fnAppendLaunchLine(target + QLatin1Char(':'));
        pBuild->fnAppendLaunchLine(QStringLiteral(" STK_GET %1").arg(frame));
        pBuild->fnAppendLaunchLine(
            QStringLiteral("    P_MACRO $API_LAUNCH_MACRO2:%1:%2,ALWS").arg(prefix, tag));
        for (const QString& a : args)
            pBuild->fnAppendLaunchLine(a);
        pBuild->fnAppendLaunchLine(QStringLiteral("API_LAUNCH_MACRO2:%1:%2:").arg(prefix, tag));
        pBuild->fnAppendLaunchLine(QStringLiteral(" STK_FREE %1").arg(frame));
        pBuild->fnAppendLaunchLine(QStringLiteral(" END"));
        // Tasks 1 to 3 have a launch slot; any other task launches nothing.
        if (task >= 1 && task <= 3)
            out.append(QStringLiteral("    LAUNCH $%1,S%2_T%2").arg(target).arg(task));
        out.append(QStringLiteral(" P_MACRO_END 0"));
    }
    // Both forms are wrapped in a P_MACRO that jumps to the label closing the expansion.
    out.prepend(QStringLiteral(" P_MACRO $%1,ALWS").arg(label));
    out.append(label + QLatin1Char(':'));
    if (ppItem)
        *ppItem = pItem;
    if (pTriggered)
        *pTriggered = task >= 0;
    return true;
}

// Whether the line may be a call line at all; the exact test splits the line, which is much
// dearer than looking for the word.
bool mayBeCall(const QString& line, QLatin1String word) {
    // The cheap, case-insensitive contains check runs first, so most lines never reach the split.
    return line.contains(word, Qt::CaseInsensitive) && fnIsMsmLineOfInst(line, word);
}

} // namespace

// The public form discards the item and the trigger flag.
bool fnExpandCallApi(int number, const QString& line, QStringList& out, const QString& prefix,
                     int& localWords, CPOU_BASE* pCallingPou) {
    return expandCallApi(number, line, out, prefix, localWords, pCallingPou, nullptr, nullptr);
}

// --- API bodies --------------------------------------------------------------------------------

int fnTrackStackDepth(const QString& line, int depth) {
    // STK_GET n and STK_FREE n add or subtract n; PUSH and POP use the number after the comma; any
    // other line keeps the depth. Example: depth 0 with " PUSH A,3" gives 3.
    QString f[4];
    fnSplitMsmLine(line, f);
    const QString inst = f[1].toUpper();
    const QString& ops = f[2];
    auto afterComma = [&ops]() {
        const qsizetype c = ops.indexOf(QLatin1Char(','));
        return c < 0 ? 0 : ops.mid(c + 1).trimmed().toInt();
    };
    if (inst == QLatin1String("STK_GET"))
        return depth + ops.trimmed().toInt();
    if (inst == QLatin1String("PUSH"))
        return depth + afterComma();
    if (inst == QLatin1String("STK_FREE"))
        return depth - ops.trimmed().toInt();
    if (inst == QLatin1String("POP"))
        return depth - afterComma();
    return depth;
}

// Folds "*SP[n][i]" into "*SP[elementSize*i+n]". Example: n 5, element size 2, "*SP[5][2]" becomes
// "*SP[9]". The line stays as it is unless the first ']' is directly followed by '[' and the first
// index equals n.
void fnMergeSpIndex(QString& line, int n, int elementSize) {
    const qsizetype c = line.indexOf(QLatin1Char('['));
    const qsizetype d = line.indexOf(QLatin1Char(']'));
    if (c < 0 || d < c || line.indexOf(QLatin1String("][")) != d)
        return;
    bool ok = false;
    const int first = QStringView(line).mid(c + 1, d - c - 1).toInt(&ok);
    if (!ok || first != n)
        return;
    const qsizetype e = line.indexOf(QLatin1Char(']'), d + 2);
    if (e < 0)
        return;
    const int i = QStringView(line).mid(d + 2, e - d - 2).toInt(&ok);
    if (!ok)
        return;
    line = line.left(c) + QStringLiteral("[%1]").arg(elementSize * i + n) + line.mid(e + 1);
}

namespace {

// What the frame rewrite needs of each line and is the same for every variable: the depth after
// the line and whether it is a library or object call.
struct stLineFacts {
    int depth = 0;
    bool isCall = false;
};

// Comments are ignored here; the depth carries on from line to line, so each entry holds the stack
// depth after that line.
std::vector<stLineFacts> lineFacts(const QStringList& lines) {
    std::vector<stLineFacts> facts(static_cast<size_t>(lines.size()));
    int depth = 0;
    for (qsizetype j = 0; j < lines.size(); ++j) {
        const QString& line = lines[j];
        const qsizetype semi = line.indexOf(QLatin1Char(';'));
        const QString code = semi < 0 ? line : line.left(semi);
        depth = fnTrackStackDepth(code, depth);
        facts[static_cast<size_t>(j)] = {depth, mayBeCall(code, QLatin1String("CALL_API")) ||
                                                    mayBeCall(code, QLatin1String("CALL_OBJ_FUN"))};
    }
    return facts;
}

// Every line loses its ';' comment, even a line that does not name the variable. The operand is n
// plus the depth after the line, so pushes earlier in the block move it: n 4 at depth 2 gives
// "*SP[6]". An array named without an index is taken in address form: "#name" becomes SP.
void rewriteVarRefs(QStringList& lines, const std::vector<stLineFacts>& facts, int n, const Var& var,
                    int elementSize) {
    const QString name = var.fnGetName();
    const bool isArray = var.strType.contains(QLatin1Char('['));
    const QString atName = QLatin1Char('@') + name;
    const QString hashName = QLatin1Char('#') + name;
    for (qsizetype j = 0; j < lines.size(); ++j) {
        QString& line = lines[j];
        const qsizetype semi = line.indexOf(QLatin1Char(';'));
        if (semi >= 0)
            line.truncate(semi);
        // Most lines do not name the variable at all.
        if (!line.contains(name, Qt::CaseInsensitive))
            continue;
        const int k = n + facts[static_cast<size_t>(j)].depth;
        const bool addressForm = isArray && !line.contains(QLatin1Char('['));
        const QString& search = addressForm ? hashName : name;
        const QString replacement = addressForm ? QStringLiteral("SP") : QStringLiteral("*SP[%1]").arg(k);
        bool changed = false;
        // Call lines pass their arguments through fnSplitCallArgs instead of operand replacement.
        if (facts[static_cast<size_t>(j)].isCall) {
            changed = fnSplitCallArgs(line, search, replacement) > 0;
        } else if (fnCallHasArgName(line, name)) {
            if (addressForm && j > 0) {
                // The whole-array form loads the array's offset into the line before it: its
                // operand 0 becomes the frame offset.
                fnReplaceOperandInLine(lines[j - 1], QStringLiteral("0"), QString::number(k));
            }
            if (line.contains(QLatin1Char('@')))
                changed = fnReplaceOperandInLine(line, atName, replacement) > 0;
            else
                changed = fnReplaceOperandInLine(line, search, replacement) > 0;
        }
        // An indexed element "*SP[k][i]" becomes one stack operand at its own depth.
        if (changed && line.contains(QLatin1String("*SP[")) && line.contains(QLatin1String("][")))
            fnMergeSpIndex(line, k, elementSize);
    }
}

} // namespace

void fnRewriteApiVarRefs(QStringList& lines, int n, const Var& var, int elementSize) {
    rewriteVarRefs(lines, lineFacts(lines), n, var, elementSize);
}

// Places the inputs, the in-outs, the outputs and the locals, in that order, from kApiFrameBase
// and stores each offset in nFrameOffset. The line facts are computed once for all variables.
// In-outs take one word per element with an element size of 1; every other class takes its full
// size, so an in-out of 3 elements moves the offset by 3.
void fnMapApiFrame(QStringList& lines, CVariableTableBase& table) {
    const std::vector<stLineFacts> facts = lineFacts(lines);
    int offset = kApiFrameBase;
    auto place = [&](int cls, bool byElement) {
        for (Var* p : table.fnGetList()) {
            if (p->nClass != cls)
                continue;
            p->nFrameOffset = offset;
            rewriteVarRefs(lines, facts, offset, *p, byElement ? 1 : fnGetElementSizeInWords(p->strType));
            offset += byElement ? fnGetElementCount(p->strType, false) : fnGetVarSizeInWords(p->strType);
        }
    };
    place(CVarType::VT_VAR_INPUT, false);
    place(CVarType::VT_VAR_IN_OUT, true);
    place(CVarType::VT_VAR_OUTPUT, false);
    place(CVarType::VT_VAR, false);
}

// Only MSM items whose D attribute is zero get a body here; the others are expanded in place at
// each call.
void fnEmitApiBody(CAPI_Mgr& mgr, QStringList& out) {
    IApiBuild* pBuild = fnGetApiBuild();
    for (const CAPI_Mgr::tagUsedAPI* rec : mgr.fnGetUsedApis()) {
        CPOU_BASE* pItem = mgr.fnFindApi(rec->strLib, rec->strApi);
        if (!pItem || pItem->fnGetLang() != CPOU_BASE::LANG_MSM || pItem->fnGetAttrD() != 0)
            continue;
        const QString blockName = QStringLiteral("API:%1:%2").arg(rec->strLib, pItem->fnGetName());
        out.append(blockName);
        if (pBuild)
            pBuild->fnAddCodeLine(nullptr, -1);
        pItem->fnPullTextFromEditor();
        if (!pItem->fnCheckMsmDataTypes(false))
            continue;
        QStringList lines = itemLines(pItem);
        CVariableTableBase* pTable = pItem->fnGetVarTable();
        if (pTable) {
            fnMapApiFrame(lines, *pTable);
        }
        fnQualifyLabels(lines, blockName);
        if (pTable)
            for (const Var* p : pTable->fnGetList())
                fnQualifyOperands(lines, p->fnGetName(), pItem->fnGetName());

        // Initial values of the locals, at the offsets the frame gave them.
        QStringList init;
        if (pTable) {
            const stItemVars v = itemVars(pItem);
            // Locals start after the inputs, the outputs and one word per in-out element, the same
            // order and sizes fnMapApiFrame used.
            int offset = kApiFrameBase + sizeOf(v.in) + sizeOf(v.out);
            for (const Var* p : v.inOut)
                offset += fnGetElementCount(p->strType, false);
            for (const Var* p : v.local) {
                const QString base = fnGetBaseType(p->strType);
                const int count = fnGetElementCount(p->strType, false);
                for (int i = 0; i < count; ++i) {
                    // Element i is written at offset plus i for INT, plus 2i for DINT and plus 3i
                    // for REAL48.
                    if (base == QLatin1String("INT"))
                        init.append(QStringLiteral(" MOVW *SP[%1],%2")
                                        .arg(offset + i)
                                        .arg(fnGetInitValueInt(p->strType, p->strInitValue, i)));
                    else if (base == QLatin1String("DINT"))
                        init.append(QStringLiteral(" MOVL *SP[%1],%2")
                                        .arg(offset + 2 * i)
                                        .arg(fnGetInitValueInt(p->strType, p->strInitValue, i)));
                    else if (base == QLatin1String("REAL48"))
                        init.append(QStringLiteral(" MOVF *SP[%1],%2")
                                        .arg(offset + 3 * i)
                                        .arg(QString::asprintf(
                                            "%f", fnGetInitValueReal(p->strType, p->strInitValue, i))));
                }
                offset += fnGetVarSizeInWords(p->strType);
            }
        }
        const int nInit = static_cast<int>(init.size());
        // The initial values go in front of the lines, so nInit - 1 is the index of the last
        // inserted line passed on below.
        lines = init + lines;

        // The item's own library calls, inside its frame; the frame they need shifts every
        // stack operand of the block. The initial values stand in front of the item's lines.
        fnExpandApiCalls(lines, pItem, nInit - 1);
        // Every stack operand in the block is moved by the reserve that its nested calls need.
        const int reserve = pItem->fnGetCallReserve();
        if (reserve)
            fnShiftStackRefs(lines, reserve);

        // The code-line map: the initial values, the frame and the expansion lines after the
        // first of each call map to nothing, every other line to its line in the item.
        const std::vector<int> source = fnBlockSourceLines(static_cast<int>(lines.size()));
        for (int j = 0; j < lines.size(); ++j) {
            out.append(lines[j]);
            const int line = source[static_cast<size_t>(j)];
            if (pBuild)
                pBuild->fnAddCodeLine(line < 0 ? nullptr : pItem, line);
        }
        // The closing RET maps to no source line, like the label.
        out.append(QStringLiteral(" RET"));
        if (pBuild)
            pBuild->fnAddCodeLine(nullptr, -1);
    }
}

bool fnExpandApiCalls(QStringList& lines, CPOU_BASE* pPou, int lastInserted) {
    // The lines in front of the POU's own ones have no source line of their own.
    std::vector<int>& inserted = fnGetInsertedLines();
    inserted.clear();
    for (int i = 0; i <= lastInserted; ++i)
        inserted.push_back(i);
    return fnExpandBlockCalls(lines, pPou, lastInserted);
}
