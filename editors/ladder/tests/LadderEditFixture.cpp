/*
 * Turns the fixture's ladder grid back into the text notation that fnMakeLadder reads, and lists
 * each cell's connection code, so tests can compare edits as strings. dump walks every cell of
 * each row in 8-byte steps over the row width. It maps the cell kind to a token and prefixes '|'
 * where the cell carries a vertical link. It then drops trailing empty tokens and joins cells with
 * spaces and rows with newlines. codes does the same walk but prints the numeric code of every
 * cell untrimmed. Both read m_pLad, so make must run first.
 */
#include "editors/ladder/tests/LadderEditFixture.h"

#include "assembler/InstSetTable.h"
#include "editors/ladder/LadderCell.h"
#include "ladder/LadderCompare.h"

using namespace ldcell;

// Rows from and to are both included. A row holding only empty cells comes out as an empty string,
// so the blank lines of the notation round-trip.
QString LadderEditFixture::dump(int from, int to) const {
    const CLadder& l = *m_pLad;
    QStringList out;
    for (int r = from; r <= to; ++r) {
        QStringList t;
        // Cells are 8 bytes wide, so an 80-byte row gives ten tokens.
        for (int off = 0; off < l.fnGetRowWidth(); off += 8) {
            const uint8_t* c = l.fnGetCell(r, off);
            // The operand text is fetched for every cell but only the kinds that print an operand
            // use it.
            const QString op = l.fnGetCellRawOperandText(r, off);
            QString s;
            switch (kind(c)) {
            case CK_EMPTY:
                s = QStringLiteral(".");
                break;
            case CK_CONTACT:
                s = op;
                break;
            case CK_CONTACT_NC:
                s = QLatin1Char('/') + op;
                break;
            case CK_CONTACT_P:
                s = QLatin1Char('^') + op;
                break;
            case CK_CONTACT_F:
                s = QLatin1Char('v') + op;
                break;
            case CK_COIL:
                s = QLatin1Char('(') + op + QLatin1Char(')');
                break;
            case CK_HLINE:
                s = QStringLiteral("-");
                break;
            case CK_VLINE:
                s = QStringLiteral("|");
                break;
            // The wrap connector prints the number held in the cell's word, e.g. "&0" on both rows
            // of a pair.
            case CK_WRAP:
                s = QLatin1Char('&') + QString::number(word(c));
                break;
            case CK_OPERAND:
                s = QLatin1Char('@') + op;
                break;
            case CK_OPERAND_HI:
                s = QStringLiteral("~");
                break;
            case CK_INV:
                s = QStringLiteral("INV");
                break;
            case CK_NP:
                s = QStringLiteral("NP");
                break;
            case CK_PN:
                s = QStringLiteral("PN");
                break;
            // The box head prints '[' and the instruction name found by the code in its word, or
            // '?' when the table has no entry for that code.
            case CK_BOX: {
                const stInstEntry* e = fnGetInstEntry(fnGetInstIndexByCode(static_cast<uint16_t>(word(c))));
                s = QLatin1Char('[') + QLatin1String(e ? e->name : "?");
                break;
            }
            // The compare head prints '?' and the operator text, giving tokens such as "?=" or
            // "?D>=".
            case CK_COMPARE:
                s = QLatin1Char('?') + fnGetCompareOperatorText(fnGetCompareOperator(word(c)));
                break;
            }
            // Vertical line cells already print "|", so only other kinds get the prefix, as in
            // "|X0.1".
            if (vlink(c) && kind(c) != CK_VLINE)
                s = QLatin1Char('|') + s;
            t << s;
        }
        // Example: "X0.0 . . . . . . . . ." becomes "X0.0", so expected rows list no trailing
        // empties.
        while (!t.isEmpty() && t.last() == QLatin1String("."))
            t.removeLast();
        out << t.join(QLatin1Char(' '));
    }
    return out.join(QLatin1Char('\n'));
}

// Every cell gives a number, empties included, so each row yields exactly one token per cell, e.g.
// "2 4 2 2 0 0 0 0 0 0".
QString LadderEditFixture::codes(int row) const {
    QStringList t;
    for (int off = 0; off < m_pLad->fnGetRowWidth(); off += 8)
        t << QString::number(code(m_pLad->fnGetCell(row, off)));
    return t.join(QLatin1Char(' '));
}
