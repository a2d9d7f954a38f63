/*
 * Turns a ladder and the view's paint state into a flat list of drawing primitives, plus the
 * scroll limits and cursor geometry the widget needs. The zoom style picks the cell width, row
 * height and font height that every other function reads through STLadderGeometry.
 * fnLadderPaintView chooses between two paints. The full paint covers the visible rows with
 * background fills, labels, the cursor frame, live bars and then the caller's cell and comment
 * painters for each cell. The selection paint repaints the rows in and around the selection
 * without cursor or live bars. Every live lookup is recorded in pWanted, so the view learns which
 * keys to request.
 */
#include "editors/ladder/LadderLayout.h"

#include "assembler/InstSetTable.h"
#include "editors/ladder/LadderCell.h"
#include "editors/ladder/LadderCommandEntry.h"
#include "editors/ladder/LadderEditRange.h"
#include "ladder/LadderCompare.h"

#include <algorithm>

using namespace ldcell;

namespace {
using ldcolour::kBlack;
using ldcolour::kBlue;
using ldcolour::kRed;

STLadderPrim prim(STLadderPrim::E_KIND k, STLadderRect rc, E_LD_BRUSH b = LB_NONE, uint32_t colour = kBlack,
                  int pen = 1) {
    STLadderPrim p;
    p.eKind = k;
    p.rc = rc;
    p.eBrush = b;
    p.nColour = colour;
    p.nPenWidth = pen;
    return p;
}

STLadderPrim text(int x, int y, const QString& t, int fontH, uint32_t colour, int weight) {
    STLadderPrim p;
    p.eKind = STLadderPrim::TEXT;
    p.rc = {x, y, x, y};
    p.strText = t;
    p.nFontH = fontH;
    p.nColour = colour;
    p.nWeight = weight;
    return p;
}

// The network comment right of the row (comment mode): runs of 20 characters in red.
void networkComment(std::vector<STLadderPrim>& out, const CLadder& lad, const STLadderPaintState& s, int x,
                    int y, int r) {
    const CLadderLineCmt& comments = lad.fnGetLineCmt();
    if (!s.bCommentMode || r + 1 >= comments.fnGetRowCount())
        return;
    const QStringList runs = fnWrapNetworkComment(comments.fnGetText(r + 1));
    for (int k = 0; k < runs.size(); ++k)
        out.push_back(text(x + 5, y + 10 + k * s.geo.nFontH, runs[k], s.geo.nFontH, kRed, 500));
}

void liveBar(std::vector<STLadderPrim>& out, const CLadder& lad, const STLadderPaintState& s, int r, int o,
             int x, int y);

} // namespace

int fnLadderStyleRowHeight(int style) {
    static const int h[] = {50, 60, 70, 75};
    // The clamped style selects a row in a 4 x 9 grid: style / 9 picks the height and text size,
    // style % 9 picks the width. For example, style 20 gives 20 / 9 = 2, so height 70 and text 14,
    // and 20 % 9 = 2, so width 90.
    return h[std::clamp(style, 0, 35) / 9];
}

int fnLadderStyleCellWidth(int style) {
    static const int w[] = {75, 80, 90, 100, 110, 120, 130, 140, 150};
    return w[std::clamp(style, 0, 35) % 9];
}

int fnLadderStyleTextSize(int style) {
    static const int s[] = {10, 12, 14, 16};
    return s[std::clamp(style, 0, 35) / 9];
}

STLadderGeometry fnLadderGeometry(int style, int detailH, bool commentMode, int cols) {
    STLadderGeometry g;
    g.nStyle = std::clamp(style, 0, 35);
    g.nCellW = fnLadderStyleCellWidth(g.nStyle);
    g.nRowH = fnLadderStyleRowHeight(g.nStyle) + detailH;
    // The detail height is added before doubling, so style 0 with detailH 10 in comment mode gives
    // (50 + 10) * 2 = 120.
    if (commentMode)
        g.nRowH *= 2;
    g.nOutputW = 2 * g.nCellW;
    g.nFontH = fnLadderStyleTextSize(g.nStyle);
    g.nCols = cols;
    // Row offsets are in bytes and step by LD_CELL per cell, so the last cell of a row starts at
    // nRowBytes - LD_CELL.
    g.nRowBytes = cols * LD_CELL;
    return g;
}

QString fnLadderRowLabel(const CLadder& lad, int row) {
    for (int i = 0; i < std::min(256, lad.fnGetPLabelCount()); ++i) {
        if (lad.fnGetPLabelRow(i) == row)
            return QStringLiteral("P%1").arg(i);
    }
    for (int j = 0; j < std::min(900, lad.fnGetILabelCount()); ++j) {
        if (lad.fnGetILabelRow(j) == row)
            return QStringLiteral("I%1").arg(j, 2, 10, QLatin1Char('0'));
    }
    return QString();
}

QStringList fnWrapNetworkComment(const QString& text) {
    QStringList runs;
    // For example, 45 characters give runs of 20, 20 and 5, and an empty text gives an empty list.
    for (int i = 0; i < text.size(); i += 20)
        runs << text.mid(i, 20);
    return runs;
}

int fnLadderHScrollMax(const STLadderGeometry& g, int clientW) {
    // The full width is the label column, nCols cells, one more cell and the output width. With
    // the defaults (W 75, 10 columns, output 150) that is 12 * 75 + 150 = 1050, so a client width
    // of 800 gives 250.
    return std::max(0, (g.nCols + 2) * g.nCellW + g.nOutputW - clientW);
}

int fnLadderVScrollMax(const CLadder& lad, const STLadderGeometry& g, int clientH) {
    // m becomes the lowest row holding content or any label.
    int m = lad.fnGetLastUsedRow();
    for (int i = 0; i < lad.fnGetPLabelCount(); ++i)
        m = std::max(m, lad.fnGetPLabelRow(i));
    for (int j = 0; j < lad.fnGetILabelCount(); ++j)
        m = std::max(m, lad.fnGetILabelRow(j));
    const int RH = std::max(1, g.nRowH);
    // Visible rows, rounded up for a partly shown bottom row. Adding them to m lets the view
    // scroll one page past the last content.
    const int n = clientH / RH + (clientH % RH ? 1 : 0);
    m += n;
    int max = 0;
    // With RH 50, a client height of 420 and a last used row of 10: n = 9 and m = 19, so 950 > 420
    // and the maximum is 950 - 420 = 530. If m + n reaches the ladder's end, the whole ladder
    // height bounds it instead.
    if (m >= lad.fnGetRows() - 1)
        max = lad.fnGetRows() * RH - clientH;
    else if (clientH > m * RH)
        max = n * RH - clientH;
    else
        max = m * RH - clientH;
    return std::max(0, max);
}

const int64_t* fnLadderLiveFind(const STLadderPaintState& s, const QString& key) {
    // The key is recorded even without a snapshot, so the view can request it from the monitor
    // before any value has arrived.
    if (s.pWanted)
        s.pWanted->insert(key);
    if (!s.pLive)
        return nullptr;
    auto it = s.pLive->find(key);
    // The returned pointer points into the snapshot map and is valid only while that map lives.
    return it == s.pLive->end() ? nullptr : &it->second;
}

E_LD_BRUSH fnLadderRowBrush(const CLadder& lad, int row, const STLadderPaintState& s, bool useDisabled) {
    // The full paint passes true; the cursor frame, live bar and selection paint pass false, so
    // they never use the disabled brush.
    if (useDisabled && !s.bPouEnabled)
        return LB_DISABLED;
    if (LadderEditRange::fnFindRange(const_cast<CLadder&>(lad).fnGetModifiedRanges(), row) >= 0)
        return LB_MODIFIED;
    return s.bLive ? LB_FACE : LB_WHITE;
}

int fnLadderElementCells(const CLadder& lad, int row, int off) {
    // A comment row counts as one element spanning the whole row.
    if (lad.fnIsTextRow(row))
        return lad.fnGetCellsPerRow();
    const uint8_t* c = lad.fnGetCell(row, off);
    if (!c || kind(c) != CK_COMPARE)
        return 1;
    const int op = fnGetCompareOperator(word(c));
    // An unrecognised operator (negative) falls back to the cell's param. An operator whose text
    // begins with 'D' spans 5 cells, any other spans 3.
    return fnGetCompareOperatorText(op >= 0 ? op : param(c)).startsWith(QLatin1Char('D')) ? 5 : 3;
}

void fnLadderCursorFrame(std::vector<STLadderPrim>& out, const CLadder& lad, const STLadderPaintState& s,
                         int x, int y, int row, int& curOff, int& curX) {
    const STLadderGeometry& g = s.geo;
    const int W = g.nCellW, RH = g.nRowH;
    const E_LD_BRUSH rowBrush = fnLadderRowBrush(lad, row, s, false);
    // A negative offset is the label column: its frame is one cell at x, and curX is reset to 0.
    if (curOff < 0) {
        out.push_back(prim(STLadderPrim::FRAME, {x, y, x + W, y + RH}, LB_BLUE));
        curX = 0;
        return;
    }
    if (lad.fnIsTextRow(row)) {
        // A comment row gets a blue outline of pen width 2 from the first cell to the last column,
        // filled with the row brush; curX is left unchanged.
        out.push_back(prim(STLadderPrim::RECT, {W - s.nHScroll, y, (g.nCols + 1) * W - s.nHScroll, y + RH},
                           rowBrush, kBlue, 2));
        return;
    }
    const uint8_t* c = lad.fnGetCell(row, curOff);
    const int k = c ? kind(c) : CK_EMPTY;
    if (k == CK_BOX) {
        // A box frame runs from the cursor cell to the row's end. For example, a cursor at cell 6
        // of 10 gives (nRowBytes - curOff) / LD_CELL = 4 cells.
        out.push_back(
            prim(STLadderPrim::FRAME, {x, y, x + ((g.nRowBytes - curOff) / LD_CELL) * W, y + RH}, LB_BLUE));
        return;
    }
    if (k == CK_COMPARE) {
        out.push_back(prim(STLadderPrim::FRAME,
                           {x, y, x + fnLadderElementCells(lad, row, curOff) * W, y + RH}, LB_BLUE));
        return;
    }
    if (isOperandKind(k)) {
        // Steps left over operand cells to the element's head, moving x with it, so both the frame
        // and the returned curOff and curX sit on the head. For example, a cursor on cell 3 with
        // operands in cells 2 and 3 ends at cell 1, 2W further left.
        while (curOff > 0 && isOperand(lad.fnGetCell(row, curOff))) {
            curOff -= LD_CELL;
            x -= W;
        }
        curX = x;
        out.push_back(prim(STLadderPrim::FRAME,
                           {x, y, x + fnLadderElementCells(lad, row, curOff) * W, y + RH}, LB_BLUE));
        return;
    }
    out.push_back(prim(STLadderPrim::FRAME, {x, y, x + W, y + RH}, LB_BLUE));
}

bool fnLadderLiveBarRect(int k, int x, int y, int charH, const STLadderGeometry& g, bool commentMode,
                         STLadderRect& rc) {
    const int W = g.nCellW;
    // In comment mode the element occupies only the upper half of the doubled row, so the bar is
    // centred within that half.
    const int R = commentMode ? g.nRowH / 2 : g.nRowH;
    // The centre lies below two text lines and 8 pixels, halfway into the remaining height. For
    // example, y 0, charH 10 and R 50 give 28 + 22 / 2 = 39, and the bar spans 39 - 7 to 39 + 7,
    // that is 32 to 46.
    const int c = y + 2 * charH + 8 + (R - 2 * charH - 8) / 2;
    rc.y1 = c - (charH + 4) / 2;
    rc.y2 = c + (charH + 4) / 2;
    if (k == CK_COIL) {
        rc.x1 = x + 1;
        rc.x2 = x + W - 2;
        return true;
    }
    if (k == CK_CONTACT || k == CK_CONTACT_NC) {
        // A contact's bar covers only the middle fifth of the cell: with W 75, W / 5 = 15, so the
        // bar runs from x + 31 to x + 45.
        rc.x1 = x + 1 + 2 * (W / 5);
        rc.x2 = x + W - 2 * (W / 5);
        return true;
    }
    return false;
}

namespace {

// The live bar of a contact, a coil, or a SET, RST or OUT NOT box (by its operand).
void liveBar(std::vector<STLadderPrim>& out, const CLadder& lad, const STLadderPaintState& s, int r, int o,
             int x, int y) {
    const uint8_t* c = lad.fnGetCell(r, o);
    int k = kind(c);
    QString addr;
    int onWhen = 1; // 1: the value is 1; 0: the value is not 1; 2: the value is not 0
    if (k == CK_CONTACT || k == CK_CONTACT_NC || k == CK_COIL) {
        addr = lad.fnGetCellOperandText(r, o, false);
        onWhen = k == CK_CONTACT_NC ? 0 : 1;
    } else if (k == CK_BOX && o + LD_CELL < s.geo.nRowBytes) {
        const int inst = fnGetInstIndexByCode(static_cast<uint16_t>(word(c)));
        if (inst == CLadder::INST_SET || inst == CLadder::INST_RST || inst == CLadder::INST_OUTI) {
            addr = lad.fnGetCellOperandText(r, o + LD_CELL, false);
            // The box is drawn with the contact's bar shape.
            k = CK_CONTACT;
            onWhen = 2;
        }
    }
    // Without an address nothing is looked up, so no key is added to the wanted set.
    if (addr.isEmpty())
        return;
    const int64_t* v = fnLadderLiveFind(s, fnLadderLiveKey(addr, "BOOL"));
    STLadderRect rc;
    if (v &&
        fnLadderLiveBarRect(k, x, y, s.nCharH > 0 ? s.nCharH : s.geo.nFontH, s.geo, s.bCommentMode, rc)) {
        // A normally closed contact counts as on when the value is not 1; a SET, RST or OUT NOT
        // box counts as on when the value is non-zero.
        const bool on = onWhen == 1 ? *v == 1 : onWhen == 0 ? *v != 1 : *v != 0;
        // When off, the bar is filled with the row brush, which covers a green bar from an earlier
        // paint.
        out.push_back(prim(STLadderPrim::FILL, rc, on ? LB_GREEN : fnLadderRowBrush(lad, r, s, false)));
    }
}

} // namespace

std::vector<STLadderPrim> fnLadderPaintAll(const CLadder& lad, STLadderPaintState& s, int& curX) {
    std::vector<STLadderPrim> out;
    const STLadderGeometry& g = s.geo;
    const int W = g.nCellW, RH = std::max(1, g.nRowH), h = s.nHScroll, v = s.nVScroll;
    // The first row is shifted up by the part already scrolled past: v 130 with RH 50 gives first
    // row 2 at y0 -30.
    const int y0 = -(v % RH);
    const int n = s.nClientH / RH + (s.nClientH % RH ? 1 : 0);
    const int first = v / RH;
    // The loop runs over n + 1 rows from first, which covers a partly shown row at both edges;
    // last is clamped to the ladder's final row.
    const int last = std::min(first + n, lad.fnGetRows() - 1);
    const int x0 = W - h;
    // An offset of -LD_CELL (the label column) gives x0 - W, which equals -h.
    curX = (s.nCurOff / LD_CELL) * W + x0;
    out.push_back(prim(STLadderPrim::LINE, {x0, 0, x0, s.nClientH}, LB_NONE, kBlack));
    for (int r = first; r <= last; ++r) {
        const int y = y0 + (r - first) * RH;
        const E_LD_BRUSH brush = fnLadderRowBrush(lad, r, s, true);
        out.push_back(prim(STLadderPrim::FILL, {x0 - W, y, x0, y + RH}, brush));
        // The cell area starts one pixel right of x0, so the fill leaves the rail line pushed
        // above it visible.
        out.push_back(prim(STLadderPrim::FILL, {x0 + 1, y, x0 + g.nCols * W, y + RH}, brush));
        // The label-column cursor is framed at x 0 only when the view is not scrolled
        // horizontally.
        if (s.nCurOff == -LD_CELL && r == s.nCurRow && h == 0)
            fnLadderCursorFrame(out, lad, s, 0, y, r, s.nCurOff, curX);
        const QString label = fnLadderRowLabel(lad, r);
        if (!label.isEmpty()) {
            const int ly = y + RH / 4;
            // The label is raised in comment mode and lowered otherwise by 8/60 of the element's
            // height. For example, RH 60 gives 15 + 8 = 23; in comment mode, RH 120 gives 30 - 8 =
            // 22.
            out.push_back(text(x0 - W / 2, s.bCommentMode ? ly - (RH / 2) * 8 / 60 : ly + RH * 8 / 60, label,
                               g.nFontH, kBlack, 500));
        }
        const bool comment = lad.fnIsTextRow(r);
        for (int o = 0; o < g.nRowBytes; o += LD_CELL) {
            const int x = x0 + (o / LD_CELL) * W;
            // The frame is pushed before the cell's contents, so the painters add their primitives
            // after it.
            if (!s.bSelected && r == s.nCurRow && o == s.nCurOff)
                fnLadderCursorFrame(out, lad, s, x, y, r, s.nCurOff, curX);
            if (comment) {
                // On a comment row the loop stops after offset 0, so a cursor at any other offset
                // is framed here. That way the row gets exactly one frame whatever the cursor
                // offset.
                if (r == s.nCurRow && s.nCurOff >= 0 && o != s.nCurOff)
                    fnLadderCursorFrame(out, lad, s, x, y, r, s.nCurOff, curX);
                out.push_back(text(W - h + 5, y + RH / 4,
                                   fnLadderCommentRowText(lad.fnGetCell(r, 0), g.nRowBytes), g.nFontH, kBlue,
                                   700));
                // The whole comment row is one text, so no cell is painted on its own.
                break;
            }
            const uint8_t* c = lad.fnGetCell(r, o);
            if (s.bLive && c)
                liveBar(out, lad, s, r, o, x, y);
            if (s.cellPainter)
                s.cellPainter(out, x, y, r, o);
            if (s.bCommentMode && s.commentPainter)
                s.commentPainter(out, x, y, r, o);
            // The network comment is added once, after the last cell, to the right of the columns.
            if (o == g.nRowBytes - LD_CELL)
                networkComment(out, lad, s, x0 + g.nCols * W, y, r);
        }
    }
    return out;
}

// The selection is half-open from (start row, start offset) to (end row, end offset). For example,
// rows 2 to 4 with start cell 3 and end cell 1 select cells 3 to the end of row 2, all of row 3
// and cell 0 of row 4.
bool fnLadderIsCellSelected(const STLadderPaintState& s, int r, int o) {
    if (!s.bSelected)
        return false;
    const int r1 = s.nSelStartRow, o1 = s.nSelStartOff, r2 = s.nSelEndRow, o2 = s.nSelEndOff;
    if (r == r1 && r == r2)
        return o1 <= o && o < o2;
    if (r == r1 && r1 < r2)
        return o1 <= o && o < s.geo.nRowBytes;
    if (r1 < r && r < r2)
        return o < s.geo.nRowBytes;
    return r1 < r && r == r2 && o < o2;
}

namespace {

// The selection-mode painting of one row's cells from offset a to b (exclusive), with its label
// cell, comment row or network comment.
void selectionRow(std::vector<STLadderPrim>& out, const CLadder& lad, const STLadderPaintState& s, int r,
                  int a, int b) {
    const STLadderGeometry& g = s.geo;
    const int W = g.nCellW, RH = g.nRowH, h = s.nHScroll;
    // y comes from the absolute row and scroll rather than from the first visible row, so callers
    // can pass rows just outside the view.
    const int y = r * RH - s.nVScroll;
    const int x0 = W - h;
    const E_LD_BRUSH brush = fnLadderRowBrush(lad, r, s, false);
    out.push_back(prim(STLadderPrim::FILL, {x0 - W, y, x0, y + RH}, brush));
    const QString label = fnLadderRowLabel(lad, r);
    if (!label.isEmpty()) {
        const int ly = y + RH / 4;
        out.push_back(text(x0 - W / 2, s.bCommentMode ? ly - (RH / 2) * 8 / 60 : ly + RH * 8 / 60, label,
                           g.nFontH, kBlack, 500));
    }
    if (lad.fnIsTextRow(r)) {
        // A comment row is highlighted whole when it lies between the start and end rows
        // inclusive; offsets are not considered.
        const bool inSel = r >= s.nSelStartRow && r <= s.nSelEndRow;
        out.push_back(
            prim(STLadderPrim::FILL, {x0, y, x0 + g.nCols * W, y + RH}, inSel ? LB_HIGHLIGHT : brush));
        out.push_back(text(W - h + 5, y + RH / 4, fnLadderCommentRowText(lad.fnGetCell(r, 0), g.nRowBytes),
                           g.nFontH, kBlue, 700));
        out.push_back(prim(STLadderPrim::LINE, {x0, y, x0, y + RH}, LB_NONE, kBlack));
        return;
    }
    // Cells are painted only when the row overlaps the client area, allowing one extra row below
    // it.
    if (y + RH >= 1 && y < s.nClientH + RH) {
        for (int o = std::max(0, a); o < std::min(b, g.nRowBytes); o += LD_CELL) {
            // This is the same x as the full paint: x0 + (o / LD_CELL) * W.
            const int x = (o / LD_CELL + 1) * W - h;
            if (s.cellPainter)
                s.cellPainter(out, x, y, r, o);
            if (s.bCommentMode && s.commentPainter)
                s.commentPainter(out, x, y, r, o);
        }
    }
    // The network comment is added regardless of the visibility test above.
    networkComment(out, lad, s, (g.nCols + 1) * W - h, y, r);
}

} // namespace

std::vector<STLadderPrim> fnLadderPaintSelection(const CLadder& lad, const STLadderPaintState& s) {
    std::vector<STLadderPrim> out;
    const STLadderGeometry& g = s.geo;
    const int B = g.nRowBytes, RH = std::max(1, g.nRowH);
    // Only the loop bound is clamped; the end offset below is still matched against the unclamped
    // nSelEndRow.
    const int r1 = s.nSelStartRow, r2 = std::min(s.nSelEndRow, lad.fnGetRows() - 1);
    const int first = s.nVScroll / RH;
    const int n = s.nClientH / RH + (s.nClientH % RH ? 1 : 0);
    // Selected rows: only those that can be seen give primitives.
    for (int r = std::max(r1, first - 1); r <= std::min(r2, first + n + 1); ++r) {
        const int a = r == r1 ? s.nSelStartOff : 0;
        const int b = r == s.nSelEndRow ? s.nSelEndOff : B;
        selectionRow(out, lad, s, r, a, b);
    }
    // Unselected rows: above the block down to its start cell, and from its end cell on.
    const int top = std::max(0, first - 1), bottom = std::min(first + n + 1, lad.fnGetRows() - 1);
    // The start and end rows are painted twice, once for their selected cells and once for the
    // rest. Each call refills the label column.
    for (int r = top; r <= std::min(r1, bottom); ++r)
        selectionRow(out, lad, s, r, 0, r == r1 ? s.nSelStartOff : B);
    for (int r = std::max(s.nSelEndRow, top); r <= bottom; ++r)
        selectionRow(out, lad, s, r, r == s.nSelEndRow ? s.nSelEndOff : 0, B);
    return out;
}

std::vector<STLadderPrim> fnLadderPaintView(const CLadder& lad, STLadderPaintState& s, int& curX) {
    if (s.bSelected) {
        // The selection paint draws no cursor frame, so curX is computed here, the same way as in
        // the full paint.
        curX = (s.nCurOff / LD_CELL) * s.geo.nCellW + s.geo.nCellW - s.nHScroll;
        return fnLadderPaintSelection(lad, s);
    }
    return fnLadderPaintAll(lad, s, curX);
}

STLadderRect fnLadderCursorRepaintRect(const CLadder& lad, const STLadderPaintState& s, int row, int off) {
    const STLadderGeometry& g = s.geo;
    const int W = g.nCellW, RH = g.nRowH, h = s.nHScroll;
    const int y = row * RH - s.nVScroll;
    // The label column spans -h to W - h, widened by one pixel on each side to cover the frame.
    if (off < 0)
        return {-h - 1, y - 1, W - h + 1, y + RH + 1};
    if (lad.fnIsTextRow(row))
        return {W - h - 1, y - 1, (g.nCols + 1) * W - h + 1, y + RH + 1};
    int head = off;
    // Walks back to the element's head as fnLadderCursorFrame does, so the area repainted matches
    // the frame that was drawn.
    while (head > 0 && isOperand(lad.fnGetCell(row, head)))
        head -= LD_CELL;
    int end = head + LD_CELL;
    const int k = kind(lad.fnGetCell(row, head));
    if (k == CK_BOX)
        end = g.nRowBytes;
    else if (k == CK_COMPARE)
        end = std::min(g.nRowBytes, head + fnLadderElementCells(lad, row, head) * LD_CELL);
    const int x = (head / LD_CELL + 1) * W - h;
    // For example, W 75, h 0 and a 3-cell compare head at cell 2 give x 225 and a rectangle from
    // 224 to 451.
    return {x - 1, y - 1, x + ((end - head) / LD_CELL) * W + 1, y + RH + 1};
}
