/*
 * Implements the window-free text rules of the MSM view: splitting a line into four word slots,
 * the indentation for a generated line, writing and reading CALL_API and CALL_OBJ_FUN lines, the
 * first operand's name and the Structured Text identifier before a position. fnParseCallLine and
 * fnDivideCallArgs turn a written call back into argument classes that fnBuildCallText can write
 * again. The functions are free and hold no state of their own. fnIsStCodeAt reads the POU
 * pointers of a code line map.
 */
#include "editors/text/views/MsmLineText.h"

#include "assembler/MsmText.h"
#include "pou/MsmCallText.h"
#include "pou/PouBase.h"

int fnSplitViewLine(const QString& text, stMsmWords& words) {
    // Cleared first so that a shorter line leaves none of an earlier line's words in a reused
    // struct.
    for (QString& w : words.w)
        w.clear();
    int slot = -1;
    // A line that starts with a blank starts between words: its first word is the mnemonic.
    bool inWord = false;
    if (!text.isEmpty() && text[0] != u' ') {
        slot = 0;
        inWord = true;
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A semicolon ends the scan even inside a word: the rest of the line replaces slot 3 and 3
        // is returned. For "LBL MOV @A,B ;x" the slots are "LBL", "MOV", "@A,B" and "x".
        if (c == u';') {
            words.w[3] = text.mid(i + 1);
            return 3;
        }
        if (inWord) {
            if (c == u' ')
                inWord = false;
            else
                words.w[slot] += c;
            continue;
        }
        if (c == u' ')
            continue;
        // A new word: the next slot, the last one overwritten by every further word.
        slot = slot < 0 ? 1 : std::min(slot + 1, 3);
        words.w[slot] = c;
        inWord = true;
    }
    // A trailing blank does not advance the slot, so " LD " gives 1 and " LD X0" gives 2.
    return slot;
}

QString fnGetIndentPrefix(const QStringList& lines, int line, const QString& word) {
    for (int i = std::min(line, static_cast<int>(lines.size())) - 1; i >= 0; --i) {
        QString text = lines[i];
        // The column-0 label does not count as indentation.
        qsizetype k = 0;
        // The label's characters become blanks, so its width counts as indentation: "L1   MOV A"
        // gives 5 blanks, and "L1" alone becomes blank and is skipped.
        while (k < text.size() && text[k] != u' ')
            text[k++] = u' ';
        if (text.trimmed().isEmpty())
            continue;
        qsizetype blanks = 0;
        while (blanks < text.size() && text[blanks] == u' ')
            ++blanks;
        return QString(blanks, u' ') + word;
    }
    return QStringLiteral("     ") + word;
}

// With prefix "P", library "L", name "F", inputs {a} and outputs {b}, the result is "PL:F(a,b)",
// or "PL:F(a,b)@T3" for trigger 3.
QString fnBuildCallText(const QString& prefix, const QString& library, const QString& name,
                        const stCallArgs& args, int trigger) {
    QString text = prefix + library + u':' + name + u'(';
    for (const QStringList* list : {&args.inputs, &args.outputs, &args.inOuts})
        for (const QString& a : *list)
            text += a + u',';
    // Only the trailing comma goes; with no arguments the text ends in "(" and gives "L:F()".
    if (text.endsWith(u','))
        text.chop(1);
    text += u')';
    if (trigger != -1)
        text += QStringLiteral("@T%1").arg(trigger);
    return text;
}

bool fnParseCallLine(const QString& lineIn, stParsedCall& call) {
    // Reset first so that nothing from an earlier parse survives a false result.
    call = stParsedCall{};
    QString line = lineIn;
    // The comment is cut before any search, so an instruction name or "@T" inside it is not
    // matched.
    const qsizetype semi = line.indexOf(u';');
    if (semi >= 0)
        line.truncate(semi);
    QLatin1String marker;
    if (fnIsMsmLineOfInst(line, QStringLiteral("CALL_API"))) {
        marker = QLatin1String(" CALL_API ");
    } else if (fnIsMsmLineOfInst(line, QStringLiteral("CALL_OBJ_FUN"))) {
        marker = QLatin1String(" CALL_OBJ_FUN ");
        call.bObjFun = true;
    } else {
        return false;
    }
    if (!call.bObjFun) {
        // Triggers are read only on CALL_API lines. "CALL_API L:F(a)@T12" gives 12 and the line is
        // cut before "@T". Only ASCII digits are taken, so "@T" without digits gives 0 with
        // bHasTrigger set.
        const qsizetype at = line.indexOf(QLatin1String("@T"));
        if (at >= 0) {
            call.bHasTrigger = true;
            qsizetype e = at + 2;
            while (e < line.size() && line[e].isDigit() && line[e].unicode() < 128)
                ++e;
            call.nTrigger = line.mid(at + 2, e - at - 2).toInt();
            line.truncate(at);
        }
    }
    // The marker has a blank on each side and is found without regard to case, so the instruction
    // must follow a blank.
    const qsizetype at = line.indexOf(marker, 0, Qt::CaseInsensitive);
    if (at < 0)
        return false;
    const QString rest = line.mid(at + marker.size()).trimmed();
    const qsizetype colon = rest.indexOf(u':');
    const qsizetype paren = rest.indexOf(u'(', colon + 1);
    // The colon must exist and not be first, the "(" must come after it and the text must end in
    // ")".
    if (colon <= 0 || paren < 0 || !rest.endsWith(u')'))
        return false;
    call.strLib = rest.left(colon).trimmed();
    call.strName = rest.mid(colon + 1, paren - colon - 1).trimmed();
    // Takes the text between "(" and the final ")": "L:F(a, ,b)" gives the arguments {a, b}.
    const QString inner = rest.mid(paren + 1, rest.size() - paren - 2);
    for (const QString& a : inner.split(u','))
        if (!a.trimmed().isEmpty())
            call.args.append(a.trimmed());
    return !call.strName.isEmpty();
}

// Positions decide the class: {a,b,c,d} with 1 input and 2 outputs gives inputs {a}, outputs {b,c}
// and in-outs {d}. Fewer arguments leave the later lists short or empty.
stCallArgs fnDivideCallArgs(const QStringList& args, int nInputs, int nOutputs) {
    stCallArgs out;
    for (int i = 0; i < args.size(); ++i) {
        if (i < nInputs)
            out.inputs.append(args[i]);
        else if (i < nInputs + nOutputs)
            out.outputs.append(args[i]);
        else
            out.inOuts.append(args[i]);
    }
    return out;
}

QString fnGetOperandOfLine(const QString& line) {
    stMsmWords words;
    fnSplitViewLine(line, words);
    QString op = words.w[2].trimmed();
    const qsizetype comma = op.indexOf(u',');
    if (comma >= 0)
        op.truncate(comma);
    if (op.startsWith(u'@'))
        op.remove(0, 1);
    const qsizetype bracket = op.indexOf(u'[');
    if (bracket >= 0)
        op.truncate(bracket);
    return op;
}

bool fnIsStIdentChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'-';
}

QString fnStIdentifierBefore(const QString& text, int i, int* start) {
    // For "x := foo  " and i = 10, the blanks take end back to 8 and the start goes back to 5,
    // giving "foo".
    int end = std::clamp(i, 0, static_cast<int>(text.size()));
    while (end > 0 && text[end - 1] == u' ')
        --end;
    int s = end;
    while (s > 0 && fnIsStIdentChar(text[s - 1]))
        --s;
    if (start)
        *start = s;
    return text.mid(s, end - s);
}

bool fnIsStCodeAt(const CCodeLineMap& map, int n, int last) {
    // last is limited to the map's final line; n outside 0..last is never ST.
    last = std::min(last, map.fnGetCount() - 1);
    if (n < 0 || n > last)
        return false;
    const auto isSt = [](const CPOU_BASE* p) {
        return p->fnGetLang() != CPOU_BASE::LANG_LD && p->fnGetSubLang() == CPOU_BASE::LANG_ST;
    };
    // A line that carries a POU is decided by that POU alone.
    if (const CPOU_BASE* p = map.fnGet(n).pPou)
        return isSt(p);
    const CPOU_BASE* before = nullptr;
    for (int i = n - 1; i >= 0 && !before; --i)
        before = map.fnGet(i).pPou;
    if (!before || !isSt(before))
        return false;
    for (int i = n + 1; i <= last; ++i)
        if (const CPOU_BASE* after = map.fnGet(i).pPou)
            return isSt(after);
    return false;
}

// Uses the map returned by fnGetCodeLineMap.
bool fnIsStCodeAt(int n, int last) {
    return fnIsStCodeAt(fnGetCodeLineMap(), n, last);
}
