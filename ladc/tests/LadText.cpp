/*
 * Parses a compact text notation into the byte grid of a CLadder, one text line per row and one
 * blank-separated token per 8-byte cell. It also offers helpers that print junction codes, join IL
 * record texts and convert a whole ladder to IL. fnFillLadder writes each cell's kind into the
 * high nibble of byte 1 and its operand through setAddress, and it collects "#n" junction
 * overrides. It then recomputes junctions with fnNormaliseJunctions before applying those
 * overrides, so the overrides win. fnMakeLadder sizes a ladder and fills it from row 0, and
 * fnConvertLadder walks the ladder network by network through CLadCompile and fnLadNetworkToIL.
 */
#include "ladc/tests/LadText.h"

#include "assembler/InstSetTable.h"
#include "ladc/LadCompile.h"
#include "ladc/LadNetwork.h"
#include "model/DevAddr.h"

#include <QRegularExpression>

#include <stdexcept>

namespace {

// Every parse error goes through here, so the thrown message names the whole original token,
// prefixes and suffixes included.
[[noreturn]] void bad(const QString& token, const char* why) {
    throw std::runtime_error(
        QStringLiteral("bad token '%1': %2").arg(token, QLatin1String(why)).toStdString());
}

// Stores the low 16 bits of word little-endian in bytes 3 and 4 of a cell; higher bits are
// dropped, so callers pass word >> 16 to a continuation cell for wide values.
void setWord(uint8_t* cell, int word) {
    cell[3] = static_cast<uint8_t>(word & 0xFF);
    cell[4] = static_cast<uint8_t>((word >> 8) & 0xFF);
}

// Writes an address into a cell; the value's high word goes to the next cell when it is wide.
void setAddress(const QString& token, const QString& text, uint8_t* cell, uint8_t* next) {
    // A rejected address shows up as a non-positive kind or a negative index.
    const stDevAddr a = fnParseDevAddr(text);
    if (a.nKind <= 0 || a.nIndex < 0) {
        // Negative constants: the parser reads no sign.
        if (text.startsWith(QLatin1String("K-"))) {
            // For "K-5", mid(1) gives "-5", so bytes 3-4 become 0xFB 0xFF, and a continuation cell
            // gets -5 >> 16 = -1, which is 0xFF 0xFF.
            bool ok = false;
            const int v = text.mid(1).toInt(&ok);
            if (!ok)
                bad(token, "no address");
            cell[7] = DEV_AREA_K;
            setWord(cell, v);
            if (next)
                setWord(next, v >> 16);
            return;
        }
        bad(token, "no address");
    }
    cell[7] = static_cast<uint8_t>(a.nKind);
    setWord(cell, a.nIndex);
    // Only the low nibble of byte 5 takes the bit number; the high nibble is kept for a symbol
    // index written later.
    if (a.nBit >= 0)
        cell[5] = static_cast<uint8_t>((cell[5] & 0xF0) | (a.nBit & 0x0F));
    // With a continuation cell, the high word goes there; without one, a K constant above 32767
    // does not fit one 16-bit word and is rejected.
    if (next)
        setWord(next, a.nIndex >> 16);
    else if (a.nKind == DEV_AREA_K && (a.nIndex > 32767))
        bad(token, "a 32-bit constant needs a continuation cell after it");
}

// "#n" yields n directly. Otherwise, a leading D selects the range starting at 87 instead of 69,
// and the operator's position in ops is added: "D>=" gives 87 + 5 = 92.
int compareId(const QString& token, QString op) {
    if (op.startsWith(QLatin1Char('#')))
        return op.mid(1).toInt();
    bool wide = false;
    if (op.startsWith(QLatin1Char('D'))) {
        wide = true;
        op = op.mid(1);
    }
    static const QStringList ops = {QStringLiteral("="),  QStringLiteral(">"),  QStringLiteral("<"),
                                    QStringLiteral("<>"), QStringLiteral("<="), QStringLiteral(">=")};
    const int i = ops.indexOf(op);
    if (i < 0)
        bad(token, "no compare operator");
    return (wide ? 87 : 69) + i;
}

} // namespace

// Leading and trailing blank lines are dropped, but blank lines in between stay as untouched rows,
// which separate networks.
void fnFillLadder(CLadder& lad, const QString& text, int firstRow) {
    const int width = lad.fnGetRowWidth();
    const int cols = lad.fnGetCellsPerRow();
    QStringList lines = text.split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.first().trimmed().isEmpty())
        lines.removeFirst();
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    // Requests rows covering every line before writing any; the per-row check below still throws
    // when the text runs past fnGetRows().
    uint8_t* grid = lad.fnGetRowsForWrite(firstRow + static_cast<int>(lines.size()));
    // Overrides are kept per line as (column, code) and applied only after normalisation, which
    // would otherwise overwrite them.
    std::vector<std::vector<std::pair<int, int>>> overrides(lines.size());
    for (int i = 0; i < lines.size(); ++i) {
        const int r = firstRow + i;
        if (r >= lad.fnGetRows())
            throw std::runtime_error("too many rows");
        uint8_t* row = grid + static_cast<size_t>(r) * width;
        const QString line = lines[i].trimmed();
        // A comment row stores a marker in byte 0, then the text as UTF-16 code units, low byte
        // first, from byte 1 on; characters beyond the row width are cut off.
        if (line.startsWith(QLatin1Char(';'))) {
            row[0] = 0x10;
            const QString t = line.mid(1).trimmed();
            for (int k = 0; k < t.size() && 1 + 2 * k + 1 < width; ++k) {
                row[1 + 2 * k] = static_cast<uint8_t>(t[k].unicode() & 0xFF);
                row[2 + 2 * k] = static_cast<uint8_t>(t[k].unicode() >> 8);
            }
            continue;
        }
        const QStringList tokens = line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        // The message gives the line index within the text, not the ladder row.
        if (tokens.size() > cols)
            throw std::runtime_error(
                QStringLiteral("row %1 has more than %2 cells").arg(i).arg(cols).toStdString());
        for (int c = 0; c < tokens.size(); ++c) {
            const QString token = tokens[c];
            QString t = token;
            uint8_t* cell = row + c * 8;
            // Only an operand whose next token is a lone "~" gets a continuation cell; that "~"
            // token is itself parsed below as an LK_CONT cell.
            uint8_t* next = c + 1 < tokens.size() && tokens[c + 1] == QLatin1String("~") ? cell + 8 : nullptr;
            bool flag = false;
            // The size check keeps a lone "|" as the vertical-line cell rather than a flag on an
            // empty name.
            if (t.size() > 1 && t.startsWith(QLatin1Char('|'))) {
                flag = true;
                t = t.mid(1);
            }
            // A '#' at position 0 or inside a compare token such as "?#105" is not an override and
            // is left for compare parsing. "X0.1#4" gives the cell code 4 after normalisation.
            const int hash = t.lastIndexOf(QLatin1Char('#'));
            if (hash > 0 && !t.startsWith(QLatin1Char('?'))) {
                bool ok = false;
                const int code = t.mid(hash + 1).toInt(&ok);
                if (!ok || code < 0 || code > 11)
                    bad(token, "junction code must be 0 to 11");
                overrides[i].push_back({c, code});
                t = t.left(hash);
            }
            QString symbol;
            // The symbol is split off after the override, so "X0.1'start#0" carries both.
            const int quote = t.indexOf(QLatin1Char('\''));
            if (quote > 0) {
                symbol = t.mid(quote + 1);
                t = t.left(quote);
            }
            int kind = LK_EMPTY;
            if (t == QLatin1String(".")) {
                kind = LK_EMPTY;
            } else if (t == QLatin1String("-")) {
                kind = LK_HLINE;
            } else if (t == QLatin1String("|")) {
                kind = LK_VLINE;
            } else if (t == QLatin1String("~")) {
                kind = LK_CONT;
            } else if (t == QLatin1String("INV")) {
                kind = LK_INV;
            } else if (t == QLatin1String("NP")) {
                kind = LK_NP;
            } else if (t == QLatin1String("PN")) {
                kind = LK_PN;
            } else if (t.startsWith(QLatin1Char('&'))) {
                kind = LK_ROWLINK;
                // The row-link number goes to bytes 3-4; text that is not a number becomes 0.
                setWord(cell, t.mid(1).toInt());
            } else if (t.startsWith(QLatin1Char('(')) && t.endsWith(QLatin1Char(')'))) {
                kind = LK_OUT;
                // Coils never get a continuation cell.
                setAddress(token, t.mid(1, t.size() - 2), cell, nullptr);
            } else if (t.startsWith(QLatin1Char('['))) {
                kind = LK_BOX;
                QString name = t.mid(1);
                int param = 0;
                // The box parameter after ':' goes to bytes 5-6; "[MACRO:3" stores 3 and 0 there.
                const int colon = name.indexOf(QLatin1Char(':'));
                if (colon > 0) {
                    param = name.mid(colon + 1).toInt();
                    name = name.left(colon);
                }
                const int id = fnFindIlMnemonic(name);
                const stInstEntry* e = fnGetInstEntry(id);
                if (!e)
                    bad(token, "no instruction");
                setWord(cell, e->code);
                cell[5] = static_cast<uint8_t>(param & 0xFF);
                cell[6] = static_cast<uint8_t>(param >> 8);
            } else if (t.startsWith(QLatin1Char('?'))) {
                kind = LK_COMPARE;
                setWord(cell, compareId(token, t.mid(1)));
            } else if (t.startsWith(QLatin1Char('@'))) {
                kind = LK_OPERAND;
                QString a = t.mid(1);
                const int at = a.indexOf(QLatin1Char('@'));
                QString reg;
                if (at > 0) {
                    reg = a.mid(at + 1);
                    a = a.left(at);
                }
                // A K digit designator is peeled off only when a letter follows the digit.
                // "K2X0.0" stores 2 in byte 1 and addresses X0.0, while a constant such as "K100"
                // does not match.
                static const QRegularExpression digit(QStringLiteral("^K([1-8])([A-Z].*)$"));
                const auto dm = digit.match(a);
                if (dm.hasMatch()) {
                    cell[1] = static_cast<uint8_t>(dm.captured(1).toInt());
                    a = dm.captured(2);
                }
                // Only operand cells pass the continuation cell on, so wide constants such as
                // K100000 can spill into the following "~" cell.
                setAddress(token, a, cell, next);
                if (!reg.isEmpty()) {
                    int entry = -1;
                    // Entries 1 to 16 are compared, and a later match replaces an earlier one.
                    for (int k = 1; k < 17; ++k) {
                        if (reg == QLatin1String(g_strIndexRegName[k]))
                            entry = k;
                    }
                    // Only entries 5 to 16 can be encoded, in the high nibble of byte 0; entry 7
                    // gives 7 + 1 = 8, so that nibble is 0x80.
                    if (entry == 15)
                        cell[0] = static_cast<uint8_t>((cell[0] & 0x0F) | 0x20);
                    else if (entry == 16)
                        cell[0] = static_cast<uint8_t>((cell[0] & 0x0F) | 0x40);
                    else if (entry >= 5 && entry <= 14) {
                        cell[0] = static_cast<uint8_t>((cell[0] & 0x0F) | ((entry + 1) << 4));
                        cell[2] = static_cast<uint8_t>(cell[2] | 0x10);
                    } else {
                        bad(token, "index register cannot be stored in a cell");
                    }
                }
            } else {
                int k = LK_LD;
                QString a = t;
                // '/', '^' and a 'v' followed by an uppercase letter pick the contact variant; any
                // other name is a plain LK_LD contact.
                if (t.startsWith(QLatin1Char('/'))) {
                    k = LK_LDI;
                    a = t.mid(1);
                } else if (t.startsWith(QLatin1Char('^'))) {
                    k = LK_LDP;
                    a = t.mid(1);
                } else if (t.size() > 1 && t[0] == QLatin1Char('v') && t[1].isUpper()) {
                    k = LK_LDF;
                    a = t.mid(1);
                }
                kind = k;
                setAddress(token, a, cell, nullptr);
            }
            // The kind goes in the high nibble; the low nibble keeps any digit designator written
            // above.
            cell[1] = static_cast<uint8_t>((kind << 4) | (cell[1] & 0x0F));
            if (flag)
                cell[2] = static_cast<uint8_t>(cell[2] | 0x10);
            // The map index must be 1 to 4095 and is stored as 12 bits: the top 4 bits in byte 5's
            // high nibble and the low 8 bits in byte 6. Index 300 gives 1 and 44, and byte 5's low
            // nibble is kept.
            if (!symbol.isEmpty()) {
                ILadderOwner* owner = lad.fnGetOwner();
                CStringListMap* map = owner ? owner->fnGetSymbolMap() : nullptr;
                if (!map)
                    bad(token, "a symbol needs an owner with a symbol map");
                const int idx = map->fnAddString(symbol, 0, -1, 1, false);
                if (idx <= 0 || idx > 4095)
                    bad(token, "symbol map full");
                cell[5] = static_cast<uint8_t>((cell[5] & 0x0F) | ((idx >> 8) << 4));
                cell[6] = static_cast<uint8_t>(idx & 0xFF);
            }
        }
    }
    // With no lines there is nothing to normalise.
    if (lines.isEmpty())
        return;
    // Junctions are recomputed only over the rows just written, so rows before firstRow are left
    // as they were.
    fnNormaliseJunctions(grid + static_cast<size_t>(firstRow) * width, static_cast<int>(lines.size()), width);
    for (int i = 0; i < lines.size(); ++i) {
        for (const auto& [c, code] : overrides[i])
            ladcell::setJunction(grid + static_cast<size_t>(firstRow + i) * width + c * 8, code);
    }
}

// The ladder is sized before filling, so text with more lines than rows throws from fnFillLadder.
std::unique_ptr<CLadder> fnMakeLadder(const QString& text, int cellsPerRow, ILadderOwner* owner, int rows) {
    stLadderSize size;
    size.nRows = rows;
    size.nCellsPerRow = cellsPerRow;
    auto lad = std::make_unique<CLadder>(owner, &size);
    fnFillLadder(*lad, text);
    return lad;
}

// Each row prints rowWidth / 8 codes, one per 8-byte cell, matching the layout fnFillLadder
// writes.
QString fnJunctionText(const uint8_t* grid, int rows, int rowWidth) {
    QStringList out;
    for (int r = 0; r < rows; ++r) {
        QStringList row;
        for (int c = 0; c < rowWidth / 8; ++c)
            row << QString::number(ladcell::junction(grid + static_cast<size_t>(r) * rowWidth + c * 8));
        out << row.join(QLatin1Char(' '));
    }
    return out.join(QLatin1Char('\n'));
}

QString fnIlText(const std::vector<ILInf>& lines) {
    QStringList out;
    for (const ILInf& l : lines) {
        if (!l.strText.isEmpty())
            out << l.strText;
    }
    return out.join(QLatin1Char('\n'));
}

bool fnConvertLadder(const CLadder& lad, QString& il, QString& reason, stLadConvertContext* pCtx) {
    CLadCompile comp(&lad);
    QStringList all;
    const int last = lad.fnGetLastUsedRow();
    while (comp.fnGetEndRow() <= last) {
        const int n = comp.fnExtractNetwork();
        if (n < 0) {
            reason = QStringLiteral("row link open in rows %1 to %2")
                         .arg(comp.fnGetFirstRow())
                         .arg(comp.fnGetEndRow() - 1);
            return false;
        }
        if (n == 0)
            break;
        int p = -1, i = -1;
        for (int k = 0; k < lad.fnGetPLabelCount() && p < 0; ++k) {
            if (lad.fnGetPLabelRow(k) == comp.fnGetFirstRow())
                p = k;
        }
        for (int k = 0; k < lad.fnGetILabelCount() && i < 0; ++k) {
            if (lad.fnGetILabelRow(k) == comp.fnGetFirstRow())
                i = k;
        }
        // Without a caller context, a fresh one serves each network. A caller's context is shared
        // across all networks, and only its reason is cleared each time.
        stLadConvertContext local;
        stLadConvertContext& ctx = pCtx ? *pCtx : local;
        ctx.strReason.clear();
        bool failed = false;
        auto lines = fnLadNetworkToIL(lad, comp.fnGetWorkGrid(), comp.fnGetWorkRows() + 1,
                                      comp.fnGetRowWidth(), comp.fnGetFirstRow(), p, i, failed, ctx);
        // The first failing network ends the conversion, and il is left unchanged; reason falls
        // back to "failed" when the network gave none.
        if (!lines || failed) {
            reason = ctx.strReason.isEmpty() ? QStringLiteral("failed") : ctx.strReason;
            return false;
        }
        const QString t = fnIlText(*lines);
        // Networks that produce no text add no blank line to the output.
        if (!t.isEmpty())
            all << t;
    }
    il = all.join(QLatin1Char('\n'));
    return true;
}
