// Random grids against an independent reading of the drawing: every network either fails or
// gives IL whose outputs follow the power flow of the grid for every input state.

#include "ladc/LadCompile.h"
#include "ladc/LadNetwork.h"
#include "ladc/LadToIL.h"
#include "ladc/tests/LadText.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

namespace {

constexpr int kInputs = 4; // contacts read X0.0 to X0.3

// Power at the left edge of every cell: the rail feeds column 0; a cell passes power on to the
// next column when it conducts; cells joined by a vertical line share their left edge.
std::map<QString, bool> fnDrawnOutputs(const CLadder& lad, int firstRow, int endRow, unsigned inputs) {
    // Each cell takes 8 bytes of the row, so column c starts at byte offset c * 8, which is what
    // the cell lambda below uses.
    const int cols = lad.fnGetCellsPerRow();
    const int rows = endRow - firstRow;
    // power[r][c] is the power at the left edge of column c. The extra entry power[r][cols] holds
    // the right edge of the last cell.
    std::vector<std::vector<char>> power(rows, std::vector<char>(cols + 1, 0));
    auto cell = [&](int r, int c) { return lad.fnGetCell(firstRow + r, c * 8); };
    // Only three kinds conduct: an LD contact when its input bit is set, an LDI contact when it is
    // clear, and a horizontal line always. Outputs, empty cells and vertical lines block. For
    // example, with inputs 0b0101 a contact on bit 2 has x true.
    auto conducts = [&](const uint8_t* p) {
        const int k = ladcell::kind(p);
        const int bit = p[5] & 0x0F;
        const bool x = (inputs >> bit) & 1u;
        if (k == LK_LD)
            return x;
        if (k == LK_LDI)
            return !x;
        return k == LK_HLINE;
    };
    // The rail powers column 0 of every row, comment rows included.
    for (int r = 0; r < rows; ++r)
        power[r][0] = 1;
    // Each column is handled in two steps: first power crosses the cells of column c-1, then rows
    // joined at the left edge of column c share it.
    for (int c = 1; c <= cols; ++c) {
        for (int r = 0; r < rows; ++r)
            power[r][c] = power[r][c - 1] && conducts(cell(r, c - 1));
        // The right edge of the last column has no cells beyond it, so no rows are joined there.
        if (c == cols)
            break;
        // Groups of rows joined at this column's left edge.
        int r = 0;
        // A run of rows extends downward while the cell at (end, c) carries the vertical-link flag
        // or is a vertical line, and the next row is not a comment row. If any row in the run is
        // powered, every row in it is. For example, rows 0 and 1 linked with powers 1 and 0 both
        // end with 1.
        while (r < rows) {
            int end = r;
            while (end + 1 < rows &&
                   (ladcell::vlink(cell(end, c)) || ladcell::kind(cell(end, c)) == LK_VLINE) &&
                   !ladcell::isCommentRow(cell(end + 1, 0)))
                ++end;
            bool any = false;
            for (int k = r; k <= end; ++k)
                any = any || power[k][c];
            for (int k = r; k <= end; ++k)
                power[k][c] = any;
            r = end + 1;
        }
    }
    // Outputs are keyed "Y<word>.<bit>". The word is built from bytes 3 and 4 (low byte first) and
    // the bit from the low nibble of byte 5. The value is the power at the output's left edge.
    std::map<QString, bool> out;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const uint8_t* p = cell(r, c);
            if (ladcell::kind(p) == LK_OUT)
                out[QStringLiteral("Y%1.%2").arg(p[3] | (p[4] << 8)).arg(p[5] & 0x0F)] = power[r][c];
        }
    }
    return out;
}

// Runs the IL of one network; false (with why) on an instruction it cannot run.
bool fnRunIl(const std::vector<ILInf>& il, unsigned inputs, std::map<QString, bool>& outs,
             std::map<QString, int>& writes, QString& why) {
    // acc is the running result. Each load pushes the previous acc onto stack, and P_ORB or P_ANB
    // combine the saved value back in. tr maps relay numbers to values saved by P_OUT_TR.
    bool acc = false;
    std::vector<bool> stack;
    std::map<int, bool> tr;
    for (const ILInf& l : il) {
        if (l.strText.isEmpty())
            continue;
        // The first word of each line is the opcode and the second, if any, the operand.
        const QStringList parts = l.strText.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QString& op = parts[0];
        const QString arg = parts.size() > 1 ? parts[1] : QString();
        auto input = [&]() {
            // The input bit is the text after the first '.', so "X0.3" reads bit 3 of inputs.
            const int bit = arg.section(QLatin1Char('.'), 1).toInt();
            return bool((inputs >> bit) & 1u);
        };
        // Returns false on an empty stack, but P_ORB and P_ANB check for that first and fail
        // instead.
        auto pop = [&]() {
            if (stack.empty())
                return false;
            const bool v = stack.back();
            stack.pop_back();
            return v;
        };
        // A load starts a new block, so the block before it is kept on the stack for a later P_ORB
        // or P_ANB.
        if (op == QLatin1String("P_LD")) {
            stack.push_back(acc);
            acc = input();
        } else if (op == QLatin1String("P_LD_NOT")) {
            stack.push_back(acc);
            acc = !input();
        } else if (op == QLatin1String("P_AND")) {
            acc = acc && input();
        } else if (op == QLatin1String("P_AND_NOT")) {
            acc = acc && !input();
        } else if (op == QLatin1String("P_OR")) {
            acc = acc || input();
        } else if (op == QLatin1String("P_OR_NOT")) {
            acc = acc || !input();
        } else if (op == QLatin1String("P_ORB")) {
            // Combining with nothing saved means the IL is malformed, so the run fails and reports
            // why.
            if (stack.empty())
                return why = QStringLiteral("P_ORB on an empty stack"), false;
            acc = pop() || acc;
        } else if (op == QLatin1String("P_ANB")) {
            if (stack.empty())
                return why = QStringLiteral("P_ANB on an empty stack"), false;
            acc = pop() && acc;
        } else if (op == QLatin1String("P_OUT_TR")) {
            tr[arg.toInt()] = acc;
        } else if (op == QLatin1String("P_LD_TR")) {
            // Reading a relay that no earlier P_OUT_TR saved fails the run instead of yielding a
            // default value.
            if (!tr.count(arg.toInt()))
                return why = QStringLiteral("P_LD_TR of an unsaved relay"), false;
            acc = tr[arg.toInt()];
        } else if (op == QLatin1String("P_OUT")) {
            // The key is the operand without its first character. writes counts the writes per
            // output so the checker can require exactly one.
            const QString y = arg.mid(1);
            outs[y] = acc;
            ++writes[y];
        } else {
            // Any opcode not listed fails the run rather than being skipped, so new instructions
            // cannot pass unnoticed.
            return why = QStringLiteral("unknown instruction ") + op, false;
        }
    }
    return true;
}

// Draws a grid of 1 to 6 rows; each row uses a random number of cells from the left, and the rest
// are empty.
QString fnRandomGrid(std::mt19937& rng, int cols) {
    std::uniform_int_distribution<int> rowsD(1, 6);
    std::uniform_int_distribution<int> pct(0, 99);
    std::uniform_int_distribution<int> inputD(0, kInputs - 1);
    const int rows = rowsD(rng);
    int coil = 0;
    QStringList lines;
    for (int r = 0; r < rows; ++r) {
        std::uniform_int_distribution<int> lenD(1, cols);
        const int len = lenD(rng);
        QStringList tokens;
        for (int c = 0; c < cols; ++c) {
            QString t;
            const int p = pct(rng);
            if (c >= len) {
                t = QStringLiteral(".");
            } else if (c == len - 1 && p < 70) {
                t = QStringLiteral("(Y%1.%2)").arg(coil / 16).arg(coil % 16);
                ++coil;
            } else if (p < 45) {
                t = QStringLiteral("X0.%1").arg(inputD(rng));
            } else if (p < 60) {
                t = QStringLiteral("/X0.%1").arg(inputD(rng));
            } else if (p < 88) {
                t = QStringLiteral("-");
            } else if (p < 95) {
                t = QStringLiteral(".");
            } else {
                t = QStringLiteral("|");
            }
            // With a 30% chance a cell gets the vertical-link flag. This never happens in column
            // 0, on the last row, or on a token that is already "|".
            if (c > 0 && r + 1 < rows && t != QLatin1String("|") && pct(rng) < 30)
                t.prepend(QLatin1Char('|'));
            tokens << t;
        }
        lines << tokens.join(QLatin1Char(' '));
    }
    return lines.join(QLatin1Char('\n'));
}

// A drawn series-parallel expression: cell tokens, the vertical-link flags, and the flags of the
// line on the block's right edge (they belong to the column after the block).
struct Drawn {
    // Each block carries its result out on row 0. f marks cells whose left edge links down to the
    // next row. rf marks the same link on the block's right edge.
    std::vector<std::vector<QString>> t;
    std::vector<std::vector<bool>> f;
    std::vector<bool> rf;
    int h() const { return static_cast<int>(t.size()); }
    int w() const { return t.empty() ? 0 : static_cast<int>(t[0].size()); }
};

// A blank block has only empty cells and no flags; h and w must be at least 1 for w() to be
// meaningful.
Drawn fnBlank(int h, int w) {
    Drawn d;
    d.t.assign(h, std::vector<QString>(w, QStringLiteral(".")));
    d.f.assign(h, std::vector<bool>(w, false));
    d.rf.assign(h, false);
    return d;
}

// Copies a block into a parent at (r0, c0); its right-edge line lands on the column after it,
// or on the parent's right edge.
void fnPlace(Drawn& p, const Drawn& s, int r0, int c0) {
    // Flags are OR-ed, so lines already in the parent survive. The caller must make sure the block
    // fits inside the parent.
    for (int r = 0; r < s.h(); ++r) {
        for (int c = 0; c < s.w(); ++c) {
            p.t[r0 + r][c0 + c] = s.t[r][c];
            p.f[r0 + r][c0 + c] = p.f[r0 + r][c0 + c] || s.f[r][c];
        }
        if (s.rf[r]) {
            if (c0 + s.w() < p.w())
                p.f[r0 + r][c0 + s.w()] = true;
            else
                p.rf[r0 + r] = true;
        }
    }
}

Drawn fnDrawExpr(std::mt19937& rng, int depth) {
    std::uniform_int_distribution<int> pct(0, 99);
    std::uniform_int_distribution<int> inputD(0, kInputs - 1);
    const int p = pct(rng);
    // Depth 0, or a 35% draw, gives a single contact, normal 70% of the time. Otherwise p from 35
    // to 64 draws a series pair and 65 to 99 a parallel pair.
    if (depth <= 0 || p < 35) {
        Drawn d = fnBlank(1, 1);
        d.t[0][0] = (pct(rng) < 70 ? QStringLiteral("X0.%1") : QStringLiteral("/X0.%1")).arg(inputD(rng));
        return d;
    }
    const Drawn a = fnDrawExpr(rng, depth - 1);
    const Drawn b = fnDrawExpr(rng, depth - 1);
    if (p < 65) {
        // In series, a line separates the right edge of one block from the left edge of the next.
        const bool sep = a.h() > 1 && b.h() > 1;
        const int w = a.w() + (sep ? 1 : 0) + b.w();
        Drawn d = fnBlank(std::max(a.h(), b.h()), w);
        fnPlace(d, a, 0, 0);
        if (sep)
            d.t[0][a.w()] = QStringLiteral("-");
        fnPlace(d, b, 0, a.w() + (sep ? 1 : 0));
        return d;
    }
    // In parallel, a sits above b and both are padded to the same width. Row 0 is padded with
    // lines so each result still reaches the right edge; lower rows are padded with empty cells.
    const int w = std::max(a.w(), b.w());
    Drawn d = fnBlank(a.h() + b.h(), w);
    Drawn pa = a, pb = b;
    for (Drawn* x : {&pa, &pb}) {
        const int extra = w - x->w();
        for (int r = 0; r < x->h(); ++r) {
            for (int k = 0; k < extra; ++k) {
                x->t[r].push_back(r == 0 ? QStringLiteral("-") : QStringLiteral("."));
                x->f[r].push_back(false);
            }
            // A block's own right-edge line moves to the first padding column, which is where its
            // old right edge lies, so it keeps joining the same cells.
            if (extra > 0 && r == 0 && x->rf[0]) {
                x->f[0][w - extra] = true;
                x->rf[0] = false;
            }
            if (extra > 0 && r > 0 && x->rf[r]) {
                x->f[r][w - extra] = true;
                x->rf[r] = false;
            }
        }
    }
    fnPlace(d, pa, 0, 0);
    fnPlace(d, pb, a.h(), 0);
    // Linking rows 0 to a.h()-1 on both edges joins a's row 0 to b's row 0 (row a.h()) at the left
    // and at the right. For example, with a.h()=2 and b.h()=1, rows 0 to 2 are joined on both
    // sides.
    for (int r = 0; r < a.h(); ++r) {
        d.f[r][0] = true;
        d.rf[r] = true;
    }
    return d;
}

// A network drawn from an expression with one to three outputs fed from its end.
QString fnStructuredGrid(std::mt19937& rng, int cols) {
    std::uniform_int_distribution<int> pct(0, 99);
    std::uniform_int_distribution<int> inputD(0, kInputs - 1);
    // Redraws until the expression leaves two spare columns, room for a contact and a coil.
    for (;;) {
        Drawn e = fnDrawExpr(rng, 3);
        const int outs = 1 + pct(rng) % 3;
        const int x = e.w();
        if (x + 2 > cols)
            continue;
        const int rows = e.h() + outs - 1;
        Drawn g = fnBlank(rows, cols);
        fnPlace(g, e, 0, 0);
        int coil = 0;
        for (int i = 0; i < outs; ++i) {
            // The first output sits on row 0 right after the expression. The others go on the rows
            // below it, each preceded by a contact half the time.
            const int r = i == 0 ? 0 : e.h() + i - 1;
            if (i > 0 && pct(rng) < 50) {
                g.t[r][x] = QStringLiteral("X0.%1").arg(inputD(rng));
                g.t[r][x + 1] = QStringLiteral("(Y0.%1)").arg(coil++);
            } else {
                g.t[r][x] = QStringLiteral("(Y0.%1)").arg(coil++);
            }
        }
        // Flags in column x from row 0 down to lastOut-1 carry the expression's result to every
        // output row. For example, e.h()=2 with three outputs uses rows 0, 2 and 3, so rows 0 to 2
        // are flagged.
        const int lastOut = outs > 1 ? e.h() + outs - 2 : 0;
        for (int r = 0; r < lastOut; ++r)
            g.f[r][x] = true;
        QStringList lines;
        for (int r = 0; r < rows; ++r) {
            QStringList tokens;
            for (int c = 0; c < cols; ++c)
                tokens << (g.f[r][c] && c > 0 ? QStringLiteral("|") : QString()) + g.t[r][c];
            lines << tokens.join(QLatin1Char(' '));
        }
        return lines.join(QLatin1Char('\n'));
    }
}

// Counts accumulate across all grids of one test.
struct Tally {
    int networks = 0;
    int converted = 0;
    int withParallel = 0;
    QStringList failures; // the first few grids that did not convert, with why
};

void fnCheckGrid(const QString& text, int kCols, Tally& tally) {
    int& networks = tally.networks;
    int& converted = tally.converted;
    int& withParallel = tally.withParallel;
    {
        auto lad = fnMakeLadder(text, kCols, nullptr, 24);
        CLadCompile comp(lad.get());
        const int last = lad->fnGetLastUsedRow();
        // Networks are cut one after another until the last used row, as in the extraction tests.
        // A zero or negative row count stops the walk.
        while (comp.fnGetEndRow() <= last) {
            const int rows = comp.fnExtractNetwork();
            if (rows <= 0)
                break;
            ++networks;
            stLadConvertContext ctx;
            bool failed = false;
            auto il = fnLadNetworkToIL(*lad, comp.fnGetWorkGrid(), comp.fnGetWorkRows() + 1,
                                       comp.fnGetRowWidth(), comp.fnGetFirstRow(), -1, -1, failed, ctx);
            // A failed conversion must set failed and give a reason. The first six such grids are
            // kept for the report.
            if (!il) {
                if (tally.failures.size() < 6)
                    tally.failures << text + QStringLiteral("\n=> ") + ctx.strReason;
                EXPECT_TRUE(failed);
                EXPECT_FALSE(ctx.strReason.isEmpty());
                continue;
            }
            ASSERT_FALSE(failed);
            ++converted;
            const QString ilText = fnIlText(*il);
            // The substring also matches P_ORB and P_OR_NOT, so any OR form counts as a parallel
            // path.
            if (ilText.contains(QLatin1String("P_OR")))
                ++withParallel;
            // Every input state is tried: with kInputs = 4 that is 16 states.
            for (unsigned in = 0; in < (1u << kInputs); ++in) {
                const auto drawn = fnDrawnOutputs(*lad, comp.fnGetFirstRow(), comp.fnGetEndRow(), in);
                std::map<QString, bool> outs;
                std::map<QString, int> writes;
                QString why;
                ASSERT_TRUE(fnRunIl(*il, in, outs, writes, why)) << why.toStdString() << "\n"
                                                                 << text.toStdString() << "\n"
                                                                 << ilText.toStdString();
                // Every drawn output must be written exactly once with the drawn value. The size
                // check then rejects any output the IL writes that the drawing lacks.
                for (const auto& [y, v] : drawn) {
                    ASSERT_EQ(writes[y], 1) << y.toStdString() << " written " << writes[y] << " times\n"
                                            << text.toStdString() << "\n"
                                            << ilText.toStdString();
                    ASSERT_EQ(outs[y], v) << y.toStdString() << " for inputs " << in << "\n"
                                          << text.toStdString() << "\n---\n"
                                          << ilText.toStdString();
                }
                ASSERT_EQ(writes.size(), drawn.size()) << text.toStdString() << "\n" << ilText.toStdString();
            }
        }
    }
}

TEST(LadProperty, RandomGridsConvertFaithfullyOrFail) {
    // A fixed seed keeps every run on the same grids. The loop stops at the first fatal failure so
    // one bad grid does not flood the log.
    std::mt19937 rng(20261212u);
    Tally t;
    for (int n = 0; n < 4000 && !testing::Test::HasFatalFailure(); ++n)
        fnCheckGrid(fnRandomGrid(rng, 6), 6, t);
    // The generator must reach the interesting cases, not only fail.
    EXPECT_GT(t.converted, t.networks / 5) << t.converted << " of " << t.networks;
    EXPECT_GT(t.withParallel, 150);
    std::printf("random: %d networks, %d converted, %d with parallel paths\n", t.networks, t.converted,
                t.withParallel);
}

// Grids drawn from series-parallel expressions, as a user draws them: the conversion must follow
// every one of them.
TEST(LadProperty, DrawnExpressionsConvertFaithfully) {
    std::mt19937 rng(61u);
    Tally t;
    for (int n = 0; n < 3000 && !testing::Test::HasFatalFailure(); ++n)
        fnCheckGrid(fnStructuredGrid(rng, 16), 16, t);
    std::printf("drawn: %d networks, %d converted, %d with parallel paths\n", t.networks, t.converted,
                t.withParallel);
    // Every network drawn from an expression must convert; on failure the message lists up to six
    // failing grids.
    EXPECT_EQ(t.converted, t.networks) << t.failures.join(QStringLiteral("\n\n")).toStdString();
}

// Arbitrary bytes in every cell, junction codes as stored: the conversion ends and either fails
// or gives lines; it never reads outside the grid (the sanitizer stage runs this).
TEST(LadProperty, ArbitraryCellsNeverCrashOrHang) {
    std::mt19937 rng(7u);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> pct(0, 99);
    int results = 0;
    for (int n = 0; n < 3000; ++n) {
        stLadderSize size;
        size.nRows = 12;
        size.nCellsPerRow = 8;
        CLadder lad(nullptr, &size);
        uint8_t* g = lad.fnGetCells();
        // Each of the first 1 to 10 rows spans 64 bytes (8 cells of 8 bytes). About a quarter of
        // its cells stay zero; the rest get random bytes.
        const int rows = 1 + pct(rng) % 10;
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < 8; ++c) {
                uint8_t* cell = g + r * 64 + c * 8;
                if (pct(rng) < 25)
                    continue;
                for (int b = 0; b < 8; ++b)
                    cell[b] = static_cast<uint8_t>(byte(rng));
                if (pct(rng) < 80)
                    cell[0] &= 0x0F; // mostly no comment rows
                // Half of the filled cells keep only bit 0x10 of byte 2, the vertical-link flag
                // the rail tests set there.
                if (pct(rng) < 50)
                    cell[2] &= 0x10;
            }
        }
        // Only even-numbered grids are normalised, so odd ones keep their random junction codes.
        if (n % 2 == 0)
            fnNormaliseJunctions(g, rows, 64);
        CLadCompile comp(&lad);
        const int last = lad.fnGetLastUsedRow();
        // guard caps the extractions at 20 per grid. A negative count skips the network without
        // converting it.
        for (int guard = 0; comp.fnGetEndRow() <= last && guard < 20; ++guard) {
            const int k = comp.fnExtractNetwork();
            if (k == 0)
                break;
            if (k < 0)
                continue;
            stLadConvertContext ctx;
            bool failed = false;
            auto il = fnLadNetworkToIL(lad, comp.fnGetWorkGrid(), comp.fnGetWorkRows() + 1,
                                       comp.fnGetRowWidth(), comp.fnGetFirstRow(), -1, -1, failed, ctx);
            if (il)
                ++results;
            else
                EXPECT_TRUE(failed);
        }
    }
    // The number of conversions that gave lines is written to the test report.
    RecordProperty("results", results);
}

} // namespace
