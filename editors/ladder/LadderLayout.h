#pragma once

#include "ladder/Ladder.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <vector>

class ILadderPaintSource;

// The ladder view's geometry and the picture of its visible rows as drawing primitives; a widget
// draws the primitives with its painter, tests read them.

// Zoom styles 0..35: row height, cell width and text size.
int fnLadderStyleRowHeight(int style);
int fnLadderStyleCellWidth(int style);
int fnLadderStyleTextSize(int style);

struct STLadderGeometry {
    int nStyle = 0;
    int nCellW = 75; // W
    int nRowH = 50;  // RH: the style's row height + the detail height, doubled in comment mode
    int nOutputW = 150;
    int nFontH = 10;
    int nCols = 10;     // C
    int nRowBytes = 80; // B
};
STLadderGeometry fnLadderGeometry(int style, int detailH, bool commentMode, int cols = 10);

// The label text of a row: "P5" for P label 5, else "I05" for I label 5, else empty.
QString fnLadderRowLabel(const CLadder& lad, int row);
// A network comment cut into runs of 20 characters (the last run holds the rest).
QStringList fnWrapNetworkComment(const QString& text);

// Scroll maxima: horizontal, and vertical over the last used row and the label rows.
int fnLadderHScrollMax(const STLadderGeometry& g, int clientW);
int fnLadderVScrollMax(const CLadder& lad, const STLadderGeometry& g, int clientH);

// Brushes of the ladder painting; the widget maps the system ones to its palette.
enum E_LD_BRUSH {
    LB_NONE,
    LB_WHITE,
    LB_DISABLED,
    LB_FACE,
    LB_MODIFIED,
    LB_HIGHLIGHT,
    LB_GREEN,
    LB_BLUE,
    LB_BLACK
};

struct STLadderRect {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool operator==(const STLadderRect& o) const {
        return x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2;
    }
};

// One drawing primitive. FILL: the rectangle in the brush; FRAME: a 1-pixel frame in the brush;
// RECT: a rectangle outlined with the pen (colour, width) and filled with the brush; LINE: from
// (x1, y1) to (x2, y2) in the pen; TEXT: the text with its top-left corner at (x1, y1) in "Arial"
// of the font height and weight, in the colour, on a transparent background.
struct STLadderPrim {
    enum E_KIND { FILL, FRAME, RECT, LINE, TEXT };
    E_KIND eKind = FILL;
    STLadderRect rc;
    E_LD_BRUSH eBrush = LB_NONE;
    uint32_t nColour = 0; // 0xRRGGBB of the pen or the text
    int nPenWidth = 1;
    QString strText;
    int nFontH = 0;
    int nWeight = 400;
};

// The pen and text colours of the primitives (0xRRGGBB).
namespace ldcolour {
inline constexpr uint32_t kBlack = 0x000000;
inline constexpr uint32_t kRed = 0xFF0000;
inline constexpr uint32_t kBlue = 0x0000FF;
} // namespace ldcolour

// What a full paint reads of the view besides the ladder.
struct STLadderPaintState {
    STLadderGeometry geo;
    int nHScroll = 0, nVScroll = 0, nClientW = 0, nClientH = 0;
    int nCurRow = 0, nCurOff = 0;
    bool bSelected = false;
    bool bLive = false; // the monitor reader runs
    bool bPouEnabled = true;
    bool bCommentMode = false;
    // The shown selection (selection mode): start cell and exclusive end.
    int nSelStartRow = 0, nSelStartOff = 0, nSelEndRow = 0, nSelEndOff = 0;
    // Live values by fnLadderLiveKey (address text, request type), a snapshot that the monitor
    // handed over under its lock; null when there is none. Painting never reads the drive. A
    // "REAL48" value holds its three words, the first in the low bits.
    const std::map<QString, int64_t>* pLive = nullptr;
    // Every live key the painters looked up (found or not): what the view asks the monitor for.
    std::set<QString>* pWanted = nullptr;
    int nDisplayMode = 0; // 0 symbol names, 1 addresses, 2 both
    int nCharH = 0;       // height of "A" in the ladder font (0: the font height)
    // POU, macros, API items and comments; null answers from the ladder alone.
    const ILadderPaintSource* pSource = nullptr;
    // The cell painter and the comment-line painter; null paints no cell contents.
    using CellFn = std::function<void(std::vector<STLadderPrim>&, int x, int y, int row, int off)>;
    CellFn cellPainter;
    CellFn commentPainter;
};

// The live value of a key from the snapshot (recorded as wanted); null when there is none.
const int64_t* fnLadderLiveFind(const STLadderPaintState& s, const QString& key);

// The key of a live value: the address text and the request type ("BOOL", "INT", "DINT").
inline QString fnLadderLiveKey(const QString& address, const QString& type) {
    return address + QLatin1Char('|') + type;
}
inline QString fnLadderLiveKey(const QString& address, const char* type) {
    return fnLadderLiveKey(address, QString::fromLatin1(type));
}

// The row brush: disabled for a disabled POU (when the disabled rule applies), modified for a row
// in a modified range, face in live mode, white otherwise.
E_LD_BRUSH fnLadderRowBrush(const CLadder& lad, int row, const STLadderPaintState& s, bool useDisabled);

// Cells of the element at (row, off) as the painter frames it: the row's cells on a comment row,
// 3 or 5 on a compare head, else 1.
int fnLadderElementCells(const CLadder& lad, int row, int off);

// The cursor frame at (x, y) for (row, off); the cursor's offset and x move to the head when the
// cell is an operand (curOff, curX updated).
void fnLadderCursorFrame(std::vector<STLadderPrim>& out, const CLadder& lad, const STLadderPaintState& s,
                         int x, int y, int row, int& curOff, int& curX);

// The live bar of a contact or coil cell: its rectangle (charH the height of "A" in the ladder
// font); false for a kind without a bar.
bool fnLadderLiveBarRect(int kind, int x, int y, int charH, const STLadderGeometry& g, bool commentMode,
                         STLadderRect& rc);

// The full paint of the visible rows. The cursor x is returned (the painter computes it).
std::vector<STLadderPrim> fnLadderPaintAll(const CLadder& lad, STLadderPaintState& s, int& curX);

// Selection mode: whether a cell lies in the shown selection.
bool fnLadderIsCellSelected(const STLadderPaintState& s, int row, int off);
// The paint while a selection is shown: the selected rows, then the visible rows outside it
// (no cursor frame, no live bars, no rail line; the cell painter fills each element).
std::vector<STLadderPrim> fnLadderPaintSelection(const CLadder& lad, const STLadderPaintState& s);
// The picture of a view: the selection paint in selection mode, else the full paint.
std::vector<STLadderPrim> fnLadderPaintView(const CLadder& lad, STLadderPaintState& s, int& curX);
// The cells that the cursor on (row, off) covers, from the element's head over the operand cells
// that follow a box or compare head: the rectangle to repaint when the cursor leaves or arrives
// (one pixel wider on each side for the frame); a comment row gives the whole row.
STLadderRect fnLadderCursorRepaintRect(const CLadder& lad, const STLadderPaintState& s, int row, int off);
