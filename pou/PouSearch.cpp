/*
 * Each search runs in two steps: fnSearchText turns the typed text into one stSearch (the
 * upper-cased key, the key's other name or address from the local and global variable tables, and
 * a task number), then a CSearchRun walks either the POU's MSM lines or its ladder rows, chosen by
 * the POU's language. Every hit goes out through fnLine as one output line, linked back to the POU
 * at the MSM line index or the ladder row. Comparisons are made on upper-cased text, while results
 * print the original line or the stored forms. The stSearch must outlive the CSearchRun, which
 * only keeps a reference to it.
 */
#include "assembler/MsmText.h"
#include "assembler/ZqMPServices.h"
#include "ladder/Ladder.h"
#include "pou/ApiLadderMap.h"
#include "pou/PouBase.h"
#include "pou/PouText.h"

// The project-wide search, one POU at a time: every place of the POU where the text stands as a
// label, instruction, operand, comment, call, argument or task trigger, and, through the variable
// tables, where the other form of the same variable (name or fixed address) stands.

namespace {

// A variable form stays empty when no table maps the key; empty forms never match, because
// anyMatch rejects empty input and fnOperandPart checks each form before comparing.
struct stSearch {
    QString key;      // upper-cased
    QString typedKey; // as typed
    // Stored forms (printed) and upper-cased forms (compared).
    QString localName, globalName, localAddr, globalAddr;
    QString uLocalName, uGlobalName, uLocalAddr, uGlobalAddr;
    // 1 to 3 when the key names a task, else -1; every task check tests task > 0.
    int task = -1;

    // Whether the upper-cased text is one of the five search texts.
    bool anyMatch(const QString& u) const {
        // Rejecting empty text keeps an empty operand from matching the empty variable forms.
        if (u.isEmpty())
            return false;
        return u == key || u == uLocalName || u == uGlobalName || u == uLocalAddr || u == uGlobalAddr;
    }
};

// The key arrives upper-cased. "TASK_2", "TASK2" and "T2" all give 2, while "T4", "TASK_0" or "TA"
// give -1. A key of no listed shape leaves digit empty, so toInt fails and the result is -1.
int taskOfKey(const QString& key) {
    QString digit;
    if (key.size() == 6 && key.startsWith(QLatin1String("TASK_")))
        digit = key.mid(5);
    else if (key.size() == 5 && key.startsWith(QLatin1String("TASK")))
        digit = key.mid(4);
    else if (key.size() == 2 && key.startsWith(QLatin1Char('T')))
        digit = key.mid(1);
    bool ok = false;
    const int n = digit.toInt(&ok);
    return ok && n >= 1 && n <= 3 ? n : -1;
}

// The text of a text row: UTF-16 from the row's byte 1 up to a NUL or the row's end.
QString textOfRow(const CLadder& lad, int row) {
    const uint8_t* p = lad.fnGetCell(row, 0);
    QString text;
    if (!p)
        return text;
    // Reads little-endian UTF-16 pairs from byte 1, and i + 1 < width keeps both bytes inside the
    // row. With a width of 10, i runs 1, 3, 5, 7, and a final single byte is ignored.
    for (int i = 1; i + 1 < lad.fnGetRowWidth(); i += 2) {
        const char16_t c = static_cast<char16_t>(p[i] | (p[i + 1] << 8));
        if (c == 0)
            break;
        text.append(QChar(c));
    }
    return text;
}

// One run serves one POU. It holds the POU, the output list and the search by reference and adds
// nothing of its own.
class CSearchRun {
public:
    CSearchRun(CPOU_BASE& pou, IZqMPOutput& list, const stSearch& s) : m_pou(pou), m_list(list), m_s(s) {}

    // The link applies to the last added line, so the line must be added first.
    void fnLine(const QString& text, int where) {
        m_list.fnAddLine(text, false);
        m_list.fnSetLastLineLink(&m_pou, where);
    }

    QString head(int line, const QString& what) const {
        return QStringLiteral("[%1(%2) %3] ").arg(m_pou.fnGetName()).arg(line).arg(what);
    }

    void fnSearchMsm();
    void fnSearchLadder();

private:
    bool fnOperandPart(const QString& part, int i, const QString& line);
    void fnSearchBox(const CLadder& lad, int row, int off, int col);
    QString cellHead(int row, int col, const QString& what) const {
        return QStringLiteral("[%1(row=%2,col=%3) %4]").arg(m_pou.fnGetName()).arg(row).arg(col).arg(what);
    }

    CPOU_BASE& m_pou;
    IZqMPOutput& m_list;
    const stSearch& m_s;
};

// The forms are tried in order with the key first, so a part that matches both the key and a
// variable form is listed once as a plain "Oper". Callers ignore the result.
bool CSearchRun::fnOperandPart(const QString& part, int i, const QString& line) {
    if (part.isEmpty())
        return false;
    if (part == m_s.key) {
        fnLine(head(i, QStringLiteral("Oper")) + line, i);
    } else if (!m_s.uLocalName.isEmpty() && part == m_s.uLocalName) {
        fnLine(head(i, QStringLiteral("Oper Local:%1<=>%2").arg(m_s.localName, m_s.typedKey)) + line, i);
    } else if (!m_s.uGlobalName.isEmpty() && part == m_s.uGlobalName) {
        fnLine(head(i, QStringLiteral("Oper Globa:%1<=>%2").arg(m_s.globalName, m_s.typedKey)) + line, i);
    } else if (!m_s.uLocalAddr.isEmpty() && part == m_s.uLocalAddr) {
        fnLine(head(i, QStringLiteral("Oper Local:%1<=>%2").arg(m_s.localAddr, m_s.typedKey)) + line, i);
    } else if (!m_s.uGlobalAddr.isEmpty() && part == m_s.uGlobalAddr) {
        fnLine(head(i, QStringLiteral("Oper Global:%1<=>%2").arg(m_s.globalAddr, m_s.typedKey)) + line, i);
    } else {
        return false;
    }
    return true;
}

void CSearchRun::fnSearchMsm() {
    // Pulling the editor's text first means unsaved edits are searched too.
    m_pou.fnPullTextFromEditor();
    const QStringList& lines = m_pou.fnGetMsmLines();
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        const QString u = line.toUpper();
        // Call lines get their own checks and skip the generic field split below (the continue
        // further down).
        if (fnIsMsmLineOfInst(u, QStringLiteral("CALL_API")) ||
            fnIsMsmLineOfInst(u, QStringLiteral("CALL_OBJ_FUN"))) {
            if (m_s.task > 0 && fnGetCallApiTaskNo(u) == m_s.task)
                fnLine(QStringLiteral("[%1(%2) MSM Trigger on Task %3] %4")
                           .arg(m_pou.fnGetName())
                           .arg(i)
                           .arg(m_s.task)
                           .arg(line),
                       i);
            QString lib, api;
            fnSplitCallApiLine(u, lib, api);
            if ((!lib.isEmpty() || !api.isEmpty()) &&
                (m_s.key == lib + QLatin1Char(':') + api || m_s.key == lib || m_s.key == api))
                fnLine(head(i, QStringLiteral("API")) + line, i);
            QString obj, fun;
            fnSplitCallObjFunLine(u, obj, fun);
            if ((!obj.isEmpty() || !fun.isEmpty()) &&
                (m_s.key == obj + QLatin1Char(':') + fun || m_s.key == obj || m_s.key == fun))
                fnLine(head(i, QStringLiteral("Obj")) + line, i);
            // At most one API_OBJ line per call line: the loop stops at the first form that the
            // arguments refer to.
            for (const QString* t :
                 {&m_s.key, &m_s.uLocalName, &m_s.uGlobalName, &m_s.uLocalAddr, &m_s.uGlobalAddr})
                if (!t->isEmpty() && fnCallArgsReferVar(u, *t)) {
                    fnLine(head(i, QStringLiteral("API_OBJ")) + line, i);
                    break;
                }
            if (fnCommentContains(u, m_s.key))
                fnLine(head(i, QStringLiteral("Comment")) + line, i);
            continue;
        }
        // The fields are used as label, instruction, operands and comment.
        QString f[4];
        fnSplitMsmLine(u, f);
        if (!f[0].isEmpty() && f[0] == m_s.key)
            fnLine(head(i, QStringLiteral("Label")) + line, i);
        if (!f[1].isEmpty() && f[1] == m_s.key)
            fnLine(head(i, QStringLiteral("Inst")) + line, i);
        QString ops = f[2];
        // Prefix characters and the first bracketed part are dropped before comparing, so
        // "@D100[5]" is compared as "D100".
        for (QChar c : {u'@', u'#', u'$', u'*'})
            ops.remove(c);
        const qsizetype open = ops.indexOf(QLatin1Char('['));
        const qsizetype close = open < 0 ? -1 : ops.indexOf(QLatin1Char(']'), open);
        if (close >= 0)
            ops = ops.left(open) + ops.mid(close + 1);
        // A whole-operand hit ends the line's search here, which also skips the comment check.
        if (!ops.isEmpty() && ops == m_s.key) {
            fnLine(head(i, QStringLiteral("Oper")) + line, i);
            continue;
        }
        // Only the first comma, or else the first dot, splits the operands: "D1,D2,D3" is compared
        // as "D1" and "D2,D3".
        qsizetype sep = ops.indexOf(QLatin1Char(','));
        if (sep < 0)
            sep = ops.indexOf(QLatin1Char('.'));
        if (sep < 0) {
            fnOperandPart(ops, i, line);
        } else {
            fnOperandPart(ops.left(sep), i, line);
            fnOperandPart(ops.mid(sep + 1), i, line);
        }
        // f[3] comes from the upper-cased line, so the comment match ignores case.
        if (f[3].contains(m_s.key))
            fnLine(head(i, QStringLiteral("Comment")) + line, i);
    }
}

void CSearchRun::fnSearchLadder() {
    const CLadder* pLad = m_pou.fnGetLadder();
    if (!pLad)
        return;
    const CLadder& lad = *pLad;
    // Rows run from 0 through the last used row inclusive. Text rows are matched by substring,
    // other rows cell by cell.
    const int last = lad.fnGetLastUsedRow();
    const int width = lad.fnGetRowWidth();
    const QString& name = m_pou.fnGetName();
    for (int row = 0; row <= last; ++row) {
        if (lad.fnIsTextRow(row)) {
            const QString text = textOfRow(lad, row);
            if (text.toUpper().contains(m_s.key))
                fnLine(QStringLiteral("[%1(row=%2) Ladder Comment]%3").arg(name).arg(row).arg(text), row);
            continue;
        }
        // Cells sit CELL_SIZE bytes apart, so col is the cell's byte offset divided by CELL_SIZE.
        for (int off = 0; off < width; off += CLadder::CELL_SIZE) {
            const int col = off / CLadder::CELL_SIZE;
            const int kind = lad.fnGetCellKind(row, off);
            if (kind == CLadder::KIND_LD || kind == CLadder::KIND_LDI || kind == CLadder::KIND_OUT ||
                kind == CLadder::KIND_LDP || kind == CLadder::KIND_LDF) {
                QString symbol;
                lad.fnGetCellSymbolEntry(row, off, symbol);
                const QString address = lad.fnGetCellOperandText(row, off, false);
                // Contacts and coils match only the key, by symbol or by address, and never the
                // variable forms.
                if ((!symbol.isEmpty() && symbol.toUpper() == m_s.key) ||
                    (!address.isEmpty() && address.toUpper() == m_s.key))
                    fnLine(cellHead(row, col, QStringLiteral("Ladder")), row);
            } else if (kind == CLadder::KIND_COMPARE) {
                // The two compared operands sit in the next two cells. Each drops its part after a
                // '.' and can add its own line.
                for (int k = 1; k <= 2; ++k) {
                    QString t = lad.fnGetCellOperandText(row, off + k * CLadder::CELL_SIZE, true);
                    const qsizetype dot = t.indexOf(QLatin1Char('.'));
                    if (dot >= 0)
                        t.truncate(dot);
                    if (m_s.anyMatch(t.toUpper()))
                        fnLine(cellHead(row, col, QStringLiteral("Ladder Compare")), row);
                }
            } else if (kind == CLadder::KIND_BOX) {
                fnSearchBox(lad, row, off, col);
            }
        }
    }
}

void CSearchRun::fnSearchBox(const CLadder& lad, int row, int off, int col) {
    const int inst = lad.fnGetCellInstId(row, off);
    const int param = lad.fnGetCellParam(row, off);
    switch (inst) {
    case CLadder::INST_MACRO: {
        QString macro;
        if (lad.fnGetCellStringEntry(row, off, macro) && macro.toUpper() == m_s.key)
            fnLine(cellHead(row, col, QStringLiteral("Ladder Macro")), row);
        return;
    }
    case CLadder::INST_TRIGGER: {
        // A parameter of 0 or beyond the table is skipped, as is an entry whose task is negative.
        // The task and the POU name are checked separately, so one box can be listed twice.
        if (param < 1 || param >= CPOU_BASE::TABLE_SIZE)
            return;
        const stTriggerEntry& e = m_pou.fnGetTrigger(param);
        if (e.nTask < 0)
            return;
        const QString text = cellHead(row, col, QStringLiteral("Ladder Trigger on Task %1").arg(e.nTask));
        if (m_s.task > 0 && m_s.task == e.nTask)
            fnLine(text, row);
        if (e.strPou.toUpper() == m_s.key)
            fnLine(text, row);
        return;
    }
    case CLadder::INST_JUMP: {
        if (param < 1 || param >= CPOU_BASE::TABLE_SIZE)
            return;
        // A jump is found by its label's own name: the part after the ':' the table stores in
        // front of it (the whole text when there is none).
        const QString label = m_pou.fnGetJump(param).strLabel;
        if (label.isEmpty())
            return;
        // With "P1:LOOP" stored, the jump is compared as "LOOP".
        const qsizetype colon = label.indexOf(QLatin1Char(':'));
        const QString jumpName = colon < 0 ? label : label.mid(colon + 1);
        if (jumpName.toUpper() == m_s.key)
            fnLine(cellHead(row, col, QStringLiteral("Ladder Jump")), row);
        return;
    }
    case CLadder::INST_API: {
        // If the ladder's map is not a CAPI_LadderMap, or the entry has no API name, the box adds
        // nothing.
        const auto* pMap = dynamic_cast<const CAPI_LadderMap*>(lad.fnGetApiMap());
        const CAPI_LadderMap::tagApiCall* e = pMap ? pMap->fnGetEntry(param) : nullptr;
        if (!e || e->strApi.isEmpty())
            return;
        if (m_s.task > 0 && m_s.task == e->nTask)
            fnLine(cellHead(row, col, QStringLiteral("Ladder API Trigger on Task %1").arg(m_s.task)), row);
        const QString lib = e->strLib.toUpper();
        const QString api = e->strApi.toUpper();
        if (m_s.key == lib + QLatin1Char(':') + api || m_s.key == lib || m_s.key == api)
            fnLine(cellHead(row, col, QStringLiteral("Ladder API")), row);
        // Each argument is trimmed, and each matching argument adds its own line.
        const std::pair<const QStringList*, const char*> lists[] = {{&e->inArgs, "Ladder API VAR_IN"},
                                                                    {&e->outArgs, "Ladder API VAR_OUT"},
                                                                    {&e->inOutArgs, "Ladder API VAR_IN_OUT"}};
        for (const auto& [pArgs, what] : lists)
            for (const QString& a : *pArgs)
                if (m_s.anyMatch(a.trimmed().toUpper()))
                    fnLine(cellHead(row, col, QString::fromLatin1(what)), row);
        return;
    }
    case CLadder::INST_OUTI:
    case CLadder::INST_SET:
    case CLadder::INST_RST:
    case CLadder::INST_PLS:
    case CLadder::INST_PLF:
    case CLadder::INST_TIM100:
    case CLadder::INST_TIM10:
    case CLadder::INST_CNTU:
    case CLadder::INST_CNTD:
    case CLadder::INST_CLK: {
        // Timers, counters and CLK take two operand cells after the box; the other listed
        // instructions take one.
        const int operands =
            (inst == CLadder::INST_TIM100 || inst == CLadder::INST_TIM10 || inst == CLadder::INST_CNTU ||
             inst == CLadder::INST_CNTD || inst == CLadder::INST_CLK)
                ? 2
                : 1;
        for (int k = 1; k <= operands; ++k)
            if (m_s.anyMatch(lad.fnGetCellOperandText(row, off + k * CLadder::CELL_SIZE, true).toUpper()))
                fnLine(cellHead(row, col, QStringLiteral("Ladder")), row);
        return;
    }
    default:
        return;
    }
}

} // namespace

void CPOU_BASE::fnSearchText(const QString& text, IZqMPOutput* pList) {
    // A null list or a blank text ends the search before any line is written.
    if (!pList)
        return;
    stSearch s;
    s.typedKey = text.trimmed();
    s.key = s.typedKey.toUpper();
    if (s.key.isEmpty())
        return;
    // Without a device only the POU's own table is consulted, and the global forms stay empty.
    const CVariableTableBase* g = m_pDevice ? m_pDevice->fnGetGlobalVarTable() : nullptr;
    if (m_pVarTable) {
        // Both lookups use the upper-cased key, so the stored forms they return are printed as the
        // tables keep them.
        s.localName = fnFindVarNameByAddress(m_pVarTable->fnGetList(), s.key);
        s.localAddr = fnFindVarAddressByName(m_pVarTable->fnGetList(), s.key, true);
    }
    if (g) {
        s.globalName = fnFindVarNameByAddress(g->fnGetList(), s.key);
        s.globalAddr = fnFindVarAddressByName(g->fnGetList(), s.key, true);
    }
    s.uLocalName = s.localName.toUpper();
    s.uGlobalName = s.globalName.toUpper();
    s.uLocalAddr = s.localAddr.toUpper();
    s.uGlobalAddr = s.globalAddr.toUpper();
    s.task = taskOfKey(s.key);

    CSearchRun run(*this, *pList, s);
    // Only MSM and ladder POUs are searched; any other language adds no lines.
    if (m_nLang == LANG_MSM)
        run.fnSearchMsm();
    else if (m_nLang == LANG_LD)
        run.fnSearchLadder();
}
