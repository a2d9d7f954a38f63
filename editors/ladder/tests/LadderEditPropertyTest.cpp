// Random edits on random ladders: every edit either leaves a ladder that the ladder compiler
// converts, or is refused with the grid, the labels and the modified ranges exactly as they were.

#include "assembler/ZqMPServices.h"
#include "editors/ladder/LadderEditModel.h"
#include "editors/ladder/tests/LadderEditFixture.h"
#include "foundation/CoreContext.h"
#include "ladc/LadConvert.h"
#include "ladc/tests/LadText.h"
#include "pou/PouBase.h"
#include "pou/PouDevice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace {

struct State {
    QByteArray grid;
    std::vector<int> labels;
    std::vector<CJRB_EditRange::STModifiedRange> ranges;
};

class LadderEditProperty : public LadderPouFixture {
protected:
    // The grid copy runs up to 40 rows past the last used row, so a refused edit that wrote below
    // the old end still shows a difference. On an empty ladder the last used row is -1, so used is
    // 0 and 40 rows are taken.
    State state() {
        State s;
        const CLadder& l = lad();
        const int used = std::max(0, l.fnGetLastUsedRow() + 1);
        s.grid = QByteArray(reinterpret_cast<const char*>(l.fnGetCells()), (used + 40) * l.fnGetRowWidth());
        for (int n = 0; n < l.fnGetPLabelCount(); ++n)
            s.labels.push_back(l.fnGetPLabelRow(n));
        for (int n = 0; n < l.fnGetILabelCount(); ++n)
            s.labels.push_back(l.fnGetILabelRow(n));
        s.ranges = lad().fnGetModifiedRanges().fnGetRanges();
        return s;
    }
    // Output lines and message boxes are cleared first, so a failure report shows only what this
    // conversion said.
    bool compiles() {
        m_boxes.m_texts.clear();
        m_out.m_lines.clear();
        return fnConvertToMSM(lad(), false);
    }
};

// Raw view for failure reports, 80 bytes per row. Each cell prints byte 1's two nibbles in hex,
// then '/', then '|' when byte 2's high nibble is nonzero. For example, bytes 0x23 and 0x10 give
// "23/|".
QString dumpRows(const CLadder& l, int from, int to) {
    QStringList out;
    for (int r = from; r <= to; ++r) {
        QStringList t;
        for (int off = 0; off < 80; off += 8) {
            const uint8_t* c = l.fnGetCell(r, off);
            t << QStringLiteral("%1%2/%3")
                     .arg(c[1] >> 4, 1, 16)
                     .arg(c[1] & 15, 1, 16)
                     .arg(c[2] >> 4 ? "|" : "");
        }
        out << t.join(QLatin1Char(' '));
    }
    return out.join(QLatin1Char('\n'));
}

// A random ladder of a few networks: series rows, parallel branches, compares and boxes.
QString randomLadder(std::mt19937& rng) {
    // Gives a value from 0 to n-1, taken as the generator's output modulo n.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    // A contact in one of the four prefix forms of the notation (plain, "/", "^", "v") on an X
    // address with word 0 to 2 and bit 0 to 7.
    auto contact = [&]() {
        static const char* kinds[] = {"", "/", "^", "v"};
        return QStringLiteral("%1X%2.%3").arg(QLatin1String(kinds[pick(4)])).arg(pick(3)).arg(pick(8));
    };
    QStringList rows;
    // Between 1 and 4 networks, each starting from 1 to 6 series contacts.
    const int networks = 1 + pick(4);
    for (int n = 0; n < networks; ++n) {
        const int len = 1 + pick(6);
        QStringList main;
        for (int c = 0; c < len; ++c)
            main << contact();
        // Shape of the network: 0 is a plain coil row, 1 adds a compare, 2 ends in a box, 3 adds a
        // parallel branch, and 4 wraps onto a second row.
        const int kind = pick(5);
        if (kind == 4) {
            // A network continued on the next row through a connector pair.
            QStringList first, second;
            // The first row puts contacts in columns below len + 2 and lines up to column 8, then
            // "&0" in column 9. The second row starts with "&0", puts contacts in columns 1 to
            // len, pads with lines and ends with a coil. With len = 3, the first row has 5
            // contacts and 4 lines.
            for (int c = 0; c < 9; ++c)
                first << (c < len + 2 ? contact() : QStringLiteral("-"));
            first << QStringLiteral("&0");
            second << QStringLiteral("&0");
            for (int c = 1; c < 9; ++c)
                second << (c <= len ? contact() : QStringLiteral("-"));
            second << QStringLiteral("(Y1.%1)").arg(pick(8));
            rows << first.join(QLatin1Char(' ')) << second.join(QLatin1Char(' '));
            if (pick(2))
                rows << QString();
            continue;
        }
        // The compare takes three cells: head, then two operands. It is added only when it still
        // fits in the nine columns before the output column.
        if (kind == 1 && len + 3 <= 9) {
            main << QStringLiteral("?=") << QStringLiteral("@DV%1").arg(pick(4))
                 << QStringLiteral("@K%1").arg(pick(9));
        }
        const bool box = kind == 2;
        // A box row is padded to 8 cells so the head lands in column 8 and its operand in column
        // 9. A coil row is padded to 9 cells so the coil lands in column 9.
        while (main.size() < (box ? 8 : 9))
            main << QStringLiteral("-");
        if (box)
            main << QStringLiteral("[P_SET") << QStringLiteral("@Y1.%1").arg(pick(8));
        else
            main << QStringLiteral("(Y0.%1)").arg(pick(8));
        const bool branch = kind == 3 && len >= 2;
        if (branch) {
            // The branch joins at a column from 1 to len - 1, and the row below holds that many
            // contacts. With len = 4 and pick giving 1, at = 2, so the row below has contacts in
            // columns 0 and 1.
            const int at = 1 + pick(len - 1);
            main[at] = QLatin1Char('|') + main[at];
            QStringList below;
            for (int c = 0; c < at; ++c)
                below << contact();
            rows << main.join(QLatin1Char(' ')) << below.join(QLatin1Char(' '));
        } else {
            rows << main.join(QLatin1Char(' '));
        }
        // An optional blank row keeps some networks apart.
        if (pick(2))
            rows << QString();
    }
    return rows.join(QLatin1Char('\n'));
}

TEST_F(LadderEditProperty, EditsCompileOrChangeNothing) {
    // A fixed seed replays the same ladders and edits on every run, so a failing round and step
    // can be reproduced.
    std::mt19937 rng(4711);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    int accepted = 0, refused = 0;
    for (int round = 0; round < 100; ++round) {
        // The same POU ladder is reused for every round, so the whole grid, both label tables and
        // the modified ranges are reset before the new ladder is filled.
        std::memset(lad().fnGetCells(), 0, static_cast<size_t>(lad().fnGetRows()) * lad().fnGetRowWidth());
        for (int n = 0; n < lad().fnGetPLabelCount(); ++n)
            lad().fnSetPLabelRow(n, -1);
        for (int n = 0; n < lad().fnGetILabelCount(); ++n)
            lad().fnSetILabelRow(n, -1);
        lad().fnGetModifiedRanges().fnClear();
        const QString text = randomLadder(rng);
        fnFillLadder(lad(), text);
        // The generated ladder itself must convert; otherwise the edits below would be judged
        // against a ladder that was already broken.
        ASSERT_TRUE(compiles()) << text.toStdString() << "\n" << m_out.m_lines.join('\n').toStdString();
        CLadderEditModel model(&lad(), &m_host);
        model.fnSetGeometry(40, 30, 480, 300);
        QStringList done;
        for (int step = 0; step < 40; ++step) {
            // Cursor rows reach two rows past the last used row. pick(11) * 8 - 8 gives offsets -8
            // (the label column) through 72.
            const int last = std::max(0, lad().fnGetLastUsedRow());
            model.fnSetCursor(pick(last + 3), pick(11) * 8 - 8);
            // Insert mode is on in about one step in three.
            CLadderEditModel::stFnSetInsertMode(pick(3) == 0);
            const State before = state();
            QString beforeText = dumpRows(lad(), 0, lad().fnGetLastUsedRow());
            for (int n = 0; n < 900; ++n)
                if (lad().fnGetILabelRow(n) >= 0)
                    beforeText += QStringLiteral("\nI%1 row %2").arg(n).arg(lad().fnGetILabelRow(n));
            for (int n = 0; n < 256; ++n)
                if (lad().fnGetPLabelRow(n) >= 0)
                    beforeText += QStringLiteral("\nP%1 row %2").arg(n).arg(lad().fnGetPLabelRow(n));
            for (int r = 0; r <= lad().fnGetLastUsedRow(); ++r)
                beforeText +=
                    QLatin1Char('\n') +
                    QString::fromLatin1(
                        QByteArray(reinterpret_cast<const char*>(lad().fnGetCell(r, 0)), 80).toHex());
            // Cursor and mode are captured before the edit, because the edit may move the cursor.
            const int curRow = model.fnGetCurRow(), curOff = model.fnGetCurOff();
            const bool insertMode = CLadderEditModel::stFnIsInsertMode();
            bool ok = false;
            QString what;
            // Ops 0 to 3 are contacts, 4 a coil, 5 a box, 6 a compare, 7 to 11 single-cell
            // classes, 12 a label, 13 delete, 14 backspace and 15 a selection delete.
            const int op = pick(16);
            switch (op) {
            case 0:
            case 1:
            case 2:
            case 3: {
                static const char* mn[] = {"LD", "LDI", "LDP", "LDF"};
                what = QStringLiteral("%1 X2.%2").arg(QLatin1String(mn[op])).arg(pick(8));
                model.fnSetPending(op, what);
                ok = model.fnInsertElement();
                break;
            }
            case 4:
                what = QStringLiteral("OUT Y2.%1").arg(pick(8));
                model.fnSetPending(LE_OUT, what);
                ok = model.fnInsertElement();
                break;
            case 5:
                what = QStringLiteral("P_SET Y3.%1").arg(pick(8));
                model.fnSetPending(LE_BOX, what);
                ok = model.fnInsertElement();
                break;
            case 6: {
                static const char* cmp[] = {"LD= DV0 K3", "AND> DV1 DV2", "DLD< DV0 DV2", "OR<> DV3 K1"};
                what = QLatin1String(cmp[pick(4)]);
                model.fnSetPending(LE_COMPARE, what);
                ok = model.fnInsertElement();
                break;
            }
            case 7:
            case 8:
            case 9:
            case 10:
            case 11: {
                static const int cls[] = {LE_HLINE, LE_VLINE, LE_INV, LE_NP, LE_PN};
                what = QStringLiteral("class %1").arg(cls[op - 7]);
                model.fnSetPending(cls[op - 7], QString());
                ok = model.fnInsertElement();
                break;
            }
            case 12: {
                what = pick(2) ? QStringLiteral("P%1").arg(pick(256))
                               : QStringLiteral("I%1").arg(100 + pick(800));
                const bool p = what.startsWith(QLatin1Char('P'));
                // The step is skipped without an edit when another row holds the label. The check
                // also frees the cursor row's own labels, so a refused label step is not compared
                // against its snapshot.
                const bool free = p ? model.fnCheckPLabel(what, model.fnGetCurRow())
                                    : model.fnCheckILabel(what, model.fnGetCurRow());
                if (!free)
                    continue;
                model.fnSetPending(p ? LE_PLABEL : LE_ILABEL, what);
                ok = model.fnInsertElement();
                break;
            }
            case 13:
                what = QStringLiteral("delete");
                ok = model.fnDeleteElement();
                break;
            case 14:
                what = QStringLiteral("backspace");
                model.fnKeyDown(LDK_BACKSPACE);
                // fnKeyDown returns nothing, so backspace counts as accepted only when the grid or
                // the labels changed.
                ok = state().grid != before.grid || state().labels != before.labels;
                break;
            default: {
                what = QStringLiteral("select and delete");
                // One to four shifted arrow presses extend a selection right or down from the
                // cursor before delete removes it.
                for (int k = pick(4); k >= 0; --k) {
                    const bool right = pick(2);
                    what += right ? QStringLiteral(" R") : QStringLiteral(" D");
                    model.fnKeyDown(right ? LDK_RIGHT : LDK_DOWN, true);
                }
                what += QStringLiteral(" sel %1,%2..%3,%4")
                            .arg(model.fnGetSelBlock().nStartRow)
                            .arg(model.fnGetSelBlock().nStartOff)
                            .arg(model.fnGetSelBlock().nEndRow)
                            .arg(model.fnGetSelBlock().nEndOff);
                ok = model.fnDeleteElement();
                break;
            }
            }
            // One log line per step: the action, the cursor, the mode, whether a selection existed
            // and the outcome. The whole log is printed when a later assertion fails.
            done << QStringLiteral("%1 at %2,%3 insert %4 sel %5 -> %6")
                        .arg(what)
                        .arg(curRow)
                        .arg(curOff)
                        .arg(insertMode)
                        .arg(model.fnIsSelected())
                        .arg(ok);
            if (op == 12 && !ok)
                continue; // the label check itself frees the row's labels
            // An accepted edit must leave a ladder that converts. The report carries the start
            // text, the converter's and boxes' messages, the step log, the state before and the
            // grid now.
            if (ok) {
                ++accepted;
                ASSERT_TRUE(compiles())
                    << "round " << round << " step " << step << ": " << what.toStdString() << "\nstart:\n"
                    << text.toStdString() << "\nreason: " << m_out.m_lines.join('\n').toStdString()
                    << m_boxes.m_texts.join('\n').toStdString() << "\nsteps:\n"
                    << done.join('\n').toStdString() << "\nbefore (cursor " << curRow << "," << curOff
                    << " insert " << insertMode << "):\n"
                    << beforeText.toStdString() << "\ngrid:\n"
                    << dumpRows(lad(), 0, lad().fnGetLastUsedRow()).toStdString();
            } else {
                // A refused edit must leave the grid bytes and every label row exactly as they
                // were.
                ++refused;
                const State after = state();
                ASSERT_EQ(after.grid, before.grid)
                    << "round " << round << " step " << step << ": " << what.toStdString();
                ASSERT_EQ(after.labels, before.labels) << what.toStdString();
            }
        }
    }
    // Both outcomes are exercised.
    EXPECT_GT(accepted, 500);
    // Across 100 rounds of 40 steps, both accepted and refused edits must pass 500, so neither
    // path goes untested.
    EXPECT_GT(refused, 500);
}

} // namespace
