#pragma once

#include <QLine>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

// The rules of the property list grid without its window: how its sort compares two texts, how
// a number cell reads, clamps and steps its value, how a tree cell's option text builds its
// tree, where next and previous lead, how colour and IP address cells read and write their
// texts, where an image cell puts its image and its text, which notifications of its editors it
// passes on, and how it draws its header, its texts, its check boxes, its selected rows and the
// sort column's sort mark.

namespace varedit {

// The kinds of cells.
enum E_GRID_KIND {
    GRID_KIND_HEADER = 5,
    GRID_KIND_TEXT = 6,
    GRID_KIND_BUTTON_TEXT = 7,
    GRID_KIND_NUMBER = 8,
    GRID_KIND_READONLY_BUTTON = 9,
    GRID_KIND_LIST = 10,
    GRID_KIND_COLOUR = 11,
    GRID_KIND_IMAGE = 12,
    GRID_KIND_TREE = 13,
    GRID_KIND_CHECK = 14,
    GRID_KIND_MULTILINE = 16,
    GRID_KIND_BUTTON = 17,
    GRID_KIND_OWNER_BUTTON = 18,
    GRID_KIND_IP = 19,
    GRID_KIND_OWNER = 20,
    GRID_KIND_FONT = 21,
    GRID_KIND_EDIT_LIST = 22,
};

// Negative, zero or positive as a sorts before, with or after b (ascending): as integers when
// both begin with a decimal integer other than 0, otherwise by the codes of their characters.
int fnGridCompareTexts(const QString& a, const QString& b);

// A number cell's editor settings ("min|max|step|decimals").
struct stGridNumber {
    double dMin = 0.0;
    double dMax = 100.0;
    double dStep = 1.0;
    int nDecimals = 0;
    // Takes the option text when all four values read; otherwise keeps the settings it has.
    bool fnLoad(const QString& option);
    // The text read as a number, clamped, written with "%g" with decimals, "%d" without.
    QString fnNormalise(const QString& text) const;
    // The typed number plus nIncrement steps, clamped, rounded to the decimals, then normalised.
    QString fnStep(const QString& text, int nIncrement) const;
    // The range of the spin beside the number: 0 to |(max - min) / step|, at most 32767.
    int fnSpinRange() const;
    // The spin's position for a text: its value, clamped, in steps from the minimum.
    int fnSpinPos(const QString& text) const;
};

// One entry of a tree cell's option text: "key=label~image~selected image~data".
struct stGridTreeEntry {
    QString strKey;
    QString strLabel;
    int nImage = 0;
    int nSelImage = 0;
    int nData = 0;
    int nParent = -1; // index of the entry whose key is this key without its last character
};
// The entries in key order with their parents. The three numbers are read as "%d~%d~%d" reads
// them: each leading integer, up to the first that does not read (the rest stay 0). An entry
// whose key has no parent entry (every one-character key) is at the top level.
QList<stGridTreeEntry> fnParseGridTree(const QString& option);
// Whether other entries hang under the entry: such an entry only opens, it is never chosen.
bool fnGridTreeHasChildren(const QList<stGridTreeEntry>& entries, int nEntry);
// The first entry, in key order, whose label is the text; -1 when none is.
int fnGridTreeFind(const QList<stGridTreeEntry>& entries, const QString& label);
// The tree's pop-up below its combo (given in screen coordinates): as wide as the combo but at
// least kGridTreeMinWidth, kGridTreeHeight high. Its items are kGridTreeItemHeight high.
inline constexpr int kGridTreeMinWidth = 100;
inline constexpr int kGridTreeHeight = 150;
inline constexpr int kGridTreeItemHeight = 18;
QRect fnGridTreePopupRect(const QRect& combo);

// The cell that next (previous) leads to from (row, col), skipping cells for which isReadOnly
// holds, except that next stops at (0, 0) and previous at the last cell.
struct stGridCell {
    int nRow = 0;
    int nCol = 0;
    bool operator==(const stGridCell&) const = default;
};
stGridCell fnGridNext(stGridCell from, int nRows, int nCols, const std::function<bool(int, int)>& isReadOnly);
stGridCell fnGridPrev(stGridCell from, int nRows, int nCols, const std::function<bool(int, int)>& isReadOnly);

// --- colour cells: the text is the colour as a decimal number, red in the low byte ---------------
struct stGridRgb {
    int nRed = 0;
    int nGreen = 0;
    int nBlue = 0;
    bool operator==(const stGridRgb&) const = default;
};
// The colour of a cell text (its leading decimal number, as atoi reads it; 0 is black).
stGridRgb fnGridColourOf(const QString& text);
// The cell text of a colour.
QString fnGridColourText(const stGridRgb& rgb);
// What the cell shows beside its swatch and its tooltip: "RGB(r, g, b)".
QString fnGridColourLabel(const QString& text);

// --- the tooltip ---------------------------------------------------------------------------------
// The tip is at most this wide.
inline constexpr int kGridTipMaxWidth = 200;
// A tip's text in lines no wider than nWidth (as measured): its own line breaks kept, each line
// broken between words; a word wider than nWidth stands alone on its line, whole.
QString fnGridWrapText(const QString& text, int nWidth, const std::function<int(const QString&)>& measure);

// --- IP address cells: the text "a.b.c.d", the option text the address as one number ------------
// The address with the first number in the high byte; false for a text that is not four numbers
// from 0 to 255 separated by dots.
bool fnGridParseIp(const QString& text, quint32& address);
QString fnGridIpText(quint32 address);
// A change of an IP address cell: when the typed text is an address other than the cell's, the new
// cell text and option text (and true); otherwise nothing changes.
struct stGridIpChange {
    quint32 nOld = 0;
    quint32 nNew = 0;
    QString strText;
    QString strOption;
};
bool fnGridIpCommit(const QString& cellText, const QString& typed, stGridIpChange& change);

// --- image and text cells ------------------------------------------------------------------------
// The column format bits that place a cell's image.
enum E_GRID_IMAGE_FORMAT : quint32 {
    GRID_IMAGE_OFFSET_LEFT = 0x10000,
    GRID_IMAGE_OFFSET_TOP = 0x20000,
    GRID_IMAGE_RIGHT = 0x40000,
    GRID_IMAGE_OFFSET_BOTTOM = 0x80000,
};
// Where the image and the text of an image cell go in the cell: the image against the right edge
// with its bit, else at the left edge (moved in by the offset with its bit); moved in from the
// top or the bottom with their bits, else in the middle; the text takes the rest of the width
// beside the image. An empty image size leaves the whole cell to the text.
struct stGridImagePlace {
    QRect image;
    QRect text;
};
stGridImagePlace fnGridPlaceImage(const QRect& cell, const QSize& image, quint32 format);
// The offset the format bits move an image in by, in pixels.
inline constexpr int kGridImageOffset = 2;

// --- the editors' notifications -------------------------------------------------------------------
// The controls the kinds edit with: an edit (kinds 6, 7, 8, 9, 16), a drop-down list (10, 13, 21,
// 22), a "..." button (11, 17, 18, and the button beside the IP address), the IP address control
// (19); the other kinds open none.
enum E_GRID_EDITOR {
    GRID_EDITOR_NONE,
    GRID_EDITOR_EDIT,
    GRID_EDITOR_LIST,
    GRID_EDITOR_BUTTON,
    GRID_EDITOR_IP
};
E_GRID_EDITOR fnGridEditorOf(int kind);
// What happens in an editor.
enum E_GRID_EDITOR_EVENT {
    GRID_EV_CLICKED,       // a button was pressed (the "..." of an edit is the edit's button)
    GRID_EV_SELECTED,      // a list's selection changed
    GRID_EV_FOCUS_LOST,    // the editor lost the focus
    GRID_EV_TEXT_CHANGED,  // an edit's text changed
    GRID_EV_TYPED_IN_LIST, // the user typed in an editable list's edit field
    GRID_EV_DROPPED_DOWN,  // a list's drop-down opened
    GRID_EV_CLOSED_UP,     // a list's drop-down closed
};
// The notification codes of the editors' controls.
enum E_GRID_CODE {
    GRID_CODE_CLICKED = 0,
    GRID_CODE_SELECTED = 1,
    GRID_CODE_LIST_FOCUS_LOST = 4,
    GRID_CODE_LIST_TYPED = 5,
    GRID_CODE_DROPPED_DOWN = 7,
    GRID_CODE_CLOSED_UP = 8,
    GRID_CODE_EDIT_FOCUS_LOST = 0x200,
    GRID_CODE_EDIT_CHANGED = 0x300,
};
// The code the control of an editor gives an event, or -1 when it gives none.
int fnGridEditorCode(E_GRID_EDITOR editor, E_GRID_EDITOR_EVENT event);
// Whether the grid passes an editor's notification with this code on to its owner: the codes
// 0, 1, 4, 5, 7, 8, 0x200 and 0x300, but not the IP address control's focus loss and change.
bool fnGridPassesCode(E_GRID_EDITOR editor, int code);
// The code the grid passes on for an event of the editor of a kind, or -1 when it passes none.
int fnGridPassedCode(int kind, E_GRID_EDITOR_EVENT event);

// --- the grid's own drawing -----------------------------------------------------------------------
// The colours the grid draws with.
inline constexpr stGridRgb kGridHeaderBack{230, 232, 234};  // header cells and kind-5 cells
inline constexpr stGridRgb kGridHeaderLight{248, 246, 240}; // their top and left line
inline constexpr stGridRgb kGridHeaderDark{160, 160, 180};  // their bottom and right line
inline constexpr stGridRgb kGridButtonBack{212, 208, 200};  // read-only cells with a button
inline constexpr stGridRgb kGridLines{224, 224, 224};       // between rows and columns
inline constexpr stGridRgb kGridSelectFrame{49, 106, 197};  // a selected row's frame, the check box
inline constexpr stGridRgb kGridSelectFill{204, 218, 241};  // inside a selected row's frame

// The text-drawing format of a column: the header's title and the cells' text are placed by it.
enum E_GRID_TEXT_FORMAT : quint32 {
    GRID_DT_LEFT = 0x0,
    GRID_DT_CENTER = 0x1,
    GRID_DT_RIGHT = 0x2,
    GRID_DT_VCENTER = 0x4,
    GRID_DT_BOTTOM = 0x8,
    GRID_DT_SINGLELINE = 0x20,
};
// A column's format until its owner gives one: centred on one line, images moved in from the left.
inline constexpr quint32 kGridDefaultFormat = GRID_DT_CENTER | GRID_DT_VCENTER | GRID_DT_SINGLELINE | 0x10000;
// Where a text goes in a rectangle by a format: the rectangle to draw it in and the alignment
// (Qt::Alignment flags) to draw it with. Left or right aligned text keeps nInset pixels from
// that edge; one-line text is centred or put at the bottom as the format says, otherwise at the
// top.
struct stGridTextPlace {
    QRect rect;
    int nAlign = 0;
};
stGridTextPlace fnGridPlaceText(const QRect& rect, quint32 format, int nInset);
// The title of a header cell keeps this far from the edge it is aligned to; a cell's text is
// drawn inside the cell inset by kGridCellInset on every side.
inline constexpr int kGridTitleInset = 3;
inline constexpr int kGridCellInset = 2;

// The lines of a header cell (and of a kind-5 cell): the light one along its top and left, the
// dark one along its bottom and right, in drawing order.
QList<QLine> fnGridBevelLight(const QRect& cell);
QList<QLine> fnGridBevelDark(const QRect& cell);

// A check box cell: the 12 by 12 box, left in the cell, centred with format bit 0, on the right
// with bit 1, always centred in the height; the text beside it; the tick inside the box, three
// pixels thick, drawn when the option text is "1".
inline constexpr int kGridCheckSize = 12;
struct stGridCheckPlace {
    QRect box;
    QRect text;
    QList<QLine> tick;
};
stGridCheckPlace fnGridPlaceCheck(const QRect& cell, quint32 format);
// Whether a check box cell is ticked.
inline bool fnGridIsChecked(const QString& option) {
    return option == QLatin1String("1");
}

// A selected row: its frame along the row's edges, the fill inside the frame.
struct stGridSelectionMark {
    QRect frame;
    QRect fill;
};
stGridSelectionMark fnGridSelectionMark(const QRect& row);

// --- the sort mark -------------------------------------------------------------------------------
// The sort column's header section shows a triangle 7 pixels wide and high, 10 to 17 pixels from
// the section's right edge and centred in its height, pointing up when the sort is ascending and
// down when it is descending. Its lit edges are drawn in the button highlight colour, the others
// in the button shadow colour, so that it looks engraved.
struct stGridSortEdge {
    QLine line;
    bool bLight = false;
    bool operator==(const stGridSortEdge&) const = default;
};
struct stGridSortMark {
    QRect box; // the 7 by 7 pixels the triangle fills
    QList<stGridSortEdge> edges;
};
stGridSortMark fnGridSortMark(const QRect& section, bool bAscending);

} // namespace varedit
