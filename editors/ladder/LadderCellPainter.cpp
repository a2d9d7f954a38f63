/*
 * Turns one ladder cell into drawing primitives (lines, texts, rectangles, fills) appended to a
 * vector, without drawing anything itself. fnLadderPaintCell derives every position from the
 * state's geometry and the text metrics, reads the cell bytes and the ladder's texts, and asks an
 * ILadderPaintSource, or a default one when the state has none, for macros, API calls, triggers,
 * jumps and variable addresses. fnLadderPaintCellComment draws the red comment text in the lower
 * half of a row in comment mode. fnLadderBindPainters stores both painters in the state as
 * callbacks that hold references to the state, the ladder and the metrics.
 */
#include "editors/ladder/LadderCellPainter.h"

#include "assembler/InstSetTable.h"
#include "editors/ladder/LadderCell.h"
#include "foundation/StringListMap.h"
#include "ladder/LadderCompare.h"

#include "foundation/Real48.h"
#include "model/DataType.h"
#include "foundation/UiText.h"
#include "foundation/UtilFunc.h"
#include "ladder/LadderApiMap.h"
#include "ladder/LadderOwner.h"

#include <cmath>

using namespace ldcell;

// Default width estimate of 0.6 × font height per character, with integer arithmetic. For example,
// 5 characters at font height 20 give 60.
int ILadderTextMetrics::fnTextWidth(const QString& text, int fontH) const {
    return static_cast<int>(text.size()) * fontH * 6 / 10;
}

// Characters are chopped from the end until the text fits, then the last remaining character is
// replaced by '~', so the result still fits. For example, if only four of "ABCDEFG" fit, the
// result is "ABC~". When nothing fits, the result is empty.
QString fnFitTextWithTilde(const QString& text, int width, int fontH, const ILadderTextMetrics& m) {
    QString t = text;
    bool cut = false;
    while (!t.isEmpty() && m.fnTextWidth(t, fontH) > width) {
        t.chop(1);
        cut = true;
    }
    if (cut && !t.isEmpty())
        t[t.size() - 1] = QLatin1Char('~');
    return t;
}

// The default leaves the listing untouched and never reports a password. The macro exists only
// when the ladder has an owner that finds it.
bool ILadderPaintSource::fnGetMacro(const CLadder& lad, const QString& name, QStringList&,
                                    bool& password) const {
    password = false;
    return lad.fnGetOwner() && lad.fnGetOwner()->fnFindLadderMacro(name);
}

// Index 0 and indices at or past the map size are rejected before any call details are read.
bool ILadderPaintSource::fnGetApiCall(const CLadder& lad, int index, STLadderApiCall& call) const {
    const ILadderApiMap* map = lad.fnGetApiMap();
    if (!map || index <= 0 || index >= map->fnGetSize() ||
        !map->fnGetCallNames(index, call.strLib, call.strApi))
        return false;
    map->fnGetCallArgs(index, call.inArgs, call.outArgs, call.inOutArgs);
    call.nTask = map->fnGetCallTask(index);
    call.nCondition = fnGetApiCallMode(map->fnGetCallCondition(index));
    return true;
}

bool ILadderPaintSource::fnGetTrigger(const CLadder& lad, int index, int& task, QString& pou,
                                      int& condition) const {
    return lad.fnGetOwner() && lad.fnGetOwner()->fnGetTriggerEntry(index, task, pou, condition);
}

QString ILadderPaintSource::fnGetMacroComment(const CLadder& lad, int row, int off) const {
    return lad.fnGetCellMacroComment(row, off);
}

// With a type pointer, the owner's two-argument overload also fills the variable's type.
QString ILadderPaintSource::fnGetVarAddress(const CLadder& lad, const QString& name, QString* type) const {
    ILadderOwner* owner = lad.fnGetOwner();
    if (!owner)
        return QString();
    if (type)
        return owner->fnGetVarAddress(name, *type);
    return owner->fnGetVarAddress(name);
}

namespace {

using ldcolour::kBlack;
using ldcolour::kBlue;
using ldcolour::kRed;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kMagenta = 0xFF00FF;
// Both the text of the last shown line of a cut listing and the marker the API listing compares
// against.
const QString kMore = QStringLiteral("............");

// The static default source is used whenever the state carries no source of its own.
const ILadderPaintSource& source(const STLadderPaintState& s) {
    static const ILadderPaintSource plain;
    return s.pSource ? *s.pSource : plain;
}

// Kind texts of the box headings.
uint32_t kindColour(int k) {
    // The heading kinds passed in are 3 for macros, 4 for an API call without a task, 5 for one
    // with a task and 6 for triggers. Any other number draws black.
    switch (k) {
    case 1:
        return 0x0000FF;
    case 2:
        return 0xFF0000;
    case 3:
        return 0x7D3C7D;
    case 4:
        return 0x0000FF;
    case 5:
        return 0x2BA22B;
    case 6:
        return 0x8000FF;
    default:
        return kBlack;
    }
}

// Collects primitives for one cell. penColour applies to lines and rectangles, each text takes its
// own colour, and fills carry only a brush.
struct Painter {
    std::vector<STLadderPrim>& out;
    const CLadder& lad;
    const STLadderPaintState& s;
    const ILadderTextMetrics& m;
    int fontH;
    uint32_t textColour = kBlack;
    uint32_t penColour = kBlack;

    void line(int x1, int y1, int x2, int y2) {
        STLadderPrim p;
        p.eKind = STLadderPrim::LINE;
        p.rc = {x1, y1, x2, y2};
        p.nColour = penColour;
        out.push_back(p);
    }
    int width(const QString& t) const { return m.fnTextWidth(t, fontH); }
    // Empty texts add nothing. The rectangle of a text comes from the metrics, not from the space
    // the caller has.
    void text(int x, int y, const QString& t, uint32_t colour, int weight = 500) {
        if (t.isEmpty())
            return;
        STLadderPrim p;
        p.eKind = STLadderPrim::TEXT;
        p.rc = {x, y, x + m.fnTextWidth(t, fontH), y + m.fnTextHeight(fontH)};
        p.strText = t;
        p.nFontH = fontH;
        p.nColour = colour;
        p.nWeight = weight;
        out.push_back(p);
    }
    // One line in a rectangle: centred when it fits and not left-aligned, else shortened and left.
    void textInRect(const STLadderRect& r, const QString& t, bool left) {
        // For example, avail 100 and text width 60 put the text at x1 + 20. When the text is
        // left-aligned or does not fit, it starts at x1 and is cut with a tilde only if it is
        // wider than avail.
        const int avail = r.x2 - r.x1;
        const int tw = m.fnTextWidth(t, fontH);
        if (!left && avail > tw) {
            text(r.x1 + (avail - tw) / 2, r.y1, t, textColour);
            return;
        }
        text(r.x1, r.y1, tw > avail ? fnFitTextWithTilde(t, avail, fontH, m) : t, textColour);
    }
    void rect(const STLadderRect& r, E_LD_BRUSH brush) {
        STLadderPrim p;
        p.eKind = STLadderPrim::RECT;
        p.rc = r;
        p.eBrush = brush;
        p.nColour = penColour;
        out.push_back(p);
    }
    void fill(const STLadderRect& r, E_LD_BRUSH brush) {
        STLadderPrim p;
        p.eKind = STLadderPrim::FILL;
        p.rc = r;
        p.eBrush = brush;
        out.push_back(p);
    }
};

// The width is split into fifths, with the bars at 2/5 and 3/5, each h4 tall around the vertical
// middle. For example, l = 0 and r = 100 put the bars at 40 and 60, and a normally-closed contact
// adds a diagonal from (58, top) to (42, bottom).
void contactSymbol(Painter& p, int l, int t, int r, int b, int h4, bool nc) {
    const int f = (r - l) / 5;
    const int c = t + (b - t) / 2;
    const int sTop = c - h4 / 2, sBottom = c + h4 / 2;
    p.line(l, c, l + 2 * f, c);
    p.line(l + 2 * f, sTop, l + 2 * f, sBottom);
    p.line(l + 3 * f, sTop, l + 3 * f, sBottom);
    p.line(l + 3 * f, c, r, c);
    if (nc)
        p.line(l + 3 * f - 2, sTop, l + 2 * f + 2, sBottom);
}

// With bars, the full contact is drawn, and without them only the two line stubs. A centre stroke
// then carries a head whose tip is at the top for rising and at the bottom otherwise.
void edgeSymbol(Painter& p, int l, int t, int r, int b, int h4, bool bars, bool rising) {
    const int f = (r - l) / 5;
    const int c = t + (b - t) / 2;
    const int sTop = c - h4 / 2, sBottom = c + h4 / 2;
    if (bars) {
        contactSymbol(p, l, t, r, b, h4, false);
    } else {
        p.line(l, c, l + 2 * f, c);
        p.line(l + 3 * f, c, r, c);
    }
    const int cx = l + (r - l) / 2;
    p.line(cx, sTop, cx, sBottom);
    const int tip = rising ? sTop : sBottom;
    p.line(cx, tip, l + 2 * f + 2, c);
    p.line(cx, tip, l + 3 * f - 2, c);
}

// Instruction indices that have a fixed box label. Any other index gives an empty name, which
// text() then skips.
QString boxName(int idx) {
    switch (idx) {
    case 7:
        return QStringLiteral("SET");
    case 24:
        return QStringLiteral("RST");
    case 25:
        return QStringLiteral("TIM100MS");
    case 26:
        return QStringLiteral("TIM10MS");
    case 27:
        return QStringLiteral("CNTU");
    case 28:
        return QStringLiteral("CNTD");
    case 60:
        return QStringLiteral("CLK");
    case 61:
        return QStringLiteral("PLS");
    case 62:
        return QStringLiteral("PLF");
    default:
        return QString();
    }
}

} // namespace

namespace {

// A listing of at most maxLines lines; with more, the last one shown reads "............".
QStringList fnListing(QStringList lines, int maxLines) {
    // For example, 5 lines with maxLines 3 give the first two lines and then the marker. A
    // maxLines of 0 or less leaves the list whole.
    if (maxLines > 0 && lines.size() > maxLines) {
        lines = lines.mid(0, maxLines);
        lines.last() = kMore;
    }
    return lines;
}

// The value of an API argument in live mode: by its declared type, or its address text when the
// monitor has no value for it.
QString fnApiArgValue(const CLadder& lad, const STLadderPaintState& s, const QString& arg,
                      const QString& type) {
    QString address = source(s).fnGetVarAddress(lad, arg);
    if (address.isEmpty())
        address = arg;
    const int64_t* v = fnLadderLiveFind(s, fnLadderLiveKey(address, type));
    if (!v)
        return address;
    if (type == QLatin1String("BOOL"))
        return *v ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    if (type == QLatin1String("INT"))
        return QString::number(static_cast<int16_t>(*v));
    if (type == QLatin1String("DINT"))
        return QString::number(static_cast<int32_t>(*v));
    if (type == QLatin1String("REAL48"))
        return QString::asprintf("%.3f", fnLadderReal48(*v));
    return QStringLiteral("Unknow");
}

// A negative offset or a cell that is not a box gives -1.
int instAt(const CLadder& lad, int row, int off) {
    const uint8_t* c = off >= 0 ? lad.fnGetCell(row, off) : nullptr;
    return c && kind(c) == CK_BOX ? fnGetInstIndexByCode(static_cast<uint16_t>(word(c))) : -1;
}

// A variable's address and element type by its name (an index in brackets advances the address).
bool fnVariable(const CLadder& lad, const STLadderPaintState& s, const QString& name, QString& address,
                QString& type) {
    // A bracket at position 0 is not taken as an index. For example, "Arr[3]" looks up Arr, moves
    // its address on by 3 elements of Arr's base type, and reports that base type.
    const int bracket = name.indexOf(QLatin1Char('['));
    const QString base = bracket > 0 ? name.left(bracket) : name;
    address = source(s).fnGetVarAddress(lad, base, &type);
    if (address.isEmpty())
        return false;
    const QString elem = fnGetBaseType(type);
    const int index = bracket > 0 ? fnGetIndexInBrackets(name) : 0;
    if (index > 0)
        address = fnAdvanceAddress(address, elem, index);
    type = elem;
    return true;
}

} // namespace

// The low 48 bits are split into three 16-bit words, lowest first, and converted. The top 16 bits
// are ignored.
double fnLadderReal48(int64_t packed) {
    REAL48 r;
    r.w[0] = static_cast<uint16_t>(packed);
    r.w[1] = static_cast<uint16_t>(packed >> 16);
    r.w[2] = static_cast<uint16_t>(packed >> 32);
    return fnReal48ToDouble(r);
}

void fnLadderPaintCell(std::vector<STLadderPrim>& out, const CLadder& lad, const STLadderPaintState& s, int x,
                       int y, int row, int off, const ILadderTextMetrics& m) {
    const STLadderGeometry& g = s.geo;
    // Text rows and any position outside the grid produce no primitives.
    if (off < 0 || off >= g.nRowBytes || row < 0 || row >= lad.fnGetRows() || lad.fnIsTextRow(row))
        return;
    Painter p{out, lad, s, m, g.nFontH};
    const uint8_t* c = lad.fnGetCell(row, off);
    const uint8_t* next = off + LD_CELL < g.nRowBytes ? lad.fnGetCell(row, off + LD_CELL) : nullptr;
    const int W = g.nCellW, RH = g.nRowH;
    // In comment mode, only the upper half of the row is used for the element, and the lower half
    // is left to fnLadderPaintCellComment.
    const int R = s.bCommentMode ? RH / 2 : RH;
    const int H = m.fnTextHeight(g.nFontH);
    const int h4 = H + 4;
    // A cell is drawn two cells wide when the next cell is the high half of a double-word operand,
    // or when its area code is 19.
    const int xr = x + ((next && kind(next) == CK_OPERAND_HI) || area(c) == 19 ? 2 * W : W);
    const int w = xr - x;
    // Worked example with text height 16 and row height 100: h4 = 20, yt = y + 40, avail = 60,
    // midY = y + 70 and symTop = y + 60. That gives t1 = y + 18, t2 = y + 38 and maxLines = (60 −
    // 16) / 16 + 1 = 3.
    const int yt = y + 2 * h4;
    const int avail = R - 2 * h4;
    const int midY = yt + avail / 2;
    const int symTop = midY - h4 / 2, symBottom = midY + h4 / 2;
    const int t1 = static_cast<int>(symTop - 2.5 * h4 + 8);
    const int t2 = static_cast<int>(symTop - 1.5 * h4 + 8);
    const STLadderRect R1{x + 1, t1, x + W - 2, t2};
    const STLadderRect R2{x + 1, t2, x + W - 2, t2 + h4};
    const int lineH = std::max(1, H);
    const int maxLines = (avail - lineH) / lineH + 1;
    // Top of a text of height th centred in the symbol area, raised by 3 pixels.
    auto yBox = [&](int th) { return yt - 3 + (avail - th) / 2; };
    const int k = kind(c);
    const bool live = s.bLive;

    // Background and pen: in selection mode each element fills its own cells.
    E_LD_BRUSH brush = fnLadderRowBrush(lad, row, s, false);
    // In selection mode, a selected cell takes the highlight brush with a white pen. Every
    // non-operand cell fills the full width of its element, so an element's operand cells are
    // covered by the head's fill.
    if (s.bSelected) {
        const bool selected = fnLadderIsCellSelected(s, row, off);
        if (selected) {
            brush = LB_HIGHLIGHT;
            p.penColour = kWhite;
        }
        if (!isOperandKind(k))
            p.fill({x, y, x + fnLadderElementCells(lad, row, off) * W, y + RH}, brush);
    }
    // Bit 0 of byte 0 is the error mark, so every text of a marked cell is red.
    p.textColour = (c[0] & 1) ? kRed : kBlack;
    // Column 0 draws the left power rail over the full row height.
    if (off == 0)
        p.line(x, y, x, y + RH);

    // The frame of the MACRO, API and TRIGGER boxes, their condition arrows and their headings.
    auto bigRect = [&](int n) {
        const int yb = s.bCommentMode ? y + RH - RH / 2 - 1 : y + RH - 1;
        p.rect({x, yt - 4, x + W * n - 1, yb}, brush);
    };
    auto arrow = [&](int cond) {
        // Only conditions 3 and 4 draw an arrow, with its tip at the top of the symbol for 3 and
        // at the bottom for 4.
        if (cond != 3 && cond != 4)
            return;
        const int a = w / 10 - 2;
        const int tip = cond == 3 ? symTop : symBottom;
        p.line(x, symTop, x, symBottom);
        p.line(x, tip, x - a, midY);
        p.line(x, tip, x + a, midY);
    };
    auto heading = [&](const QString& t, int kindNo) {
        // With two lines or fewer, the heading is centred on the symbol line; with more, it sits
        // near the top so that a listing fits below it. It is always drawn bold.
        p.text(x + 2, maxLines <= 2 ? midY - lineH / 2 : y + h4 - 6, t, kindColour(kindNo), 700);
    };
    auto list = [&](const QStringList& lines, bool password) {
        // A password listing keeps its line count but shows "***" on every line.
        const QStringList shown = fnListing(lines, maxLines);
        for (int i = 0; i < shown.size(); ++i)
            p.text(x + 2, yt + i * lineH, password ? QStringLiteral("***") : shown[i], p.textColour);
    };

    const QString S1 = lad.fnGetCellOperandText(row, off, true);
    const QString S3 = lad.fnGetCellOperandText(row, off, false);
    auto contactTexts = [&]() {
        // Display mode 2 shows S3 above S1, mode 1 shows S3 alone, and any other mode shows S1
        // alone.
        if (s.nDisplayMode == 2) {
            p.textInRect(R1, S3, false);
            p.textInRect(R2, S1, false);
        } else {
            p.textInRect(R2, s.nDisplayMode == 1 ? S3 : S1, false);
        }
    };
    switch (k) {
    case CK_CONTACT:
    case CK_CONTACT_NC:
        contactSymbol(p, x, yt, xr, yt + avail, h4, k == CK_CONTACT_NC);
        contactTexts();
        break;
    case CK_CONTACT_P:
    case CK_CONTACT_F:
        edgeSymbol(p, x, yt, xr, yt + avail, h4, true, k == CK_CONTACT_P);
        contactTexts();
        break;
    case CK_NP:
    case CK_PN:
        edgeSymbol(p, x, yt, xr, yt + avail, h4, false, k == CK_NP);
        break;
    case CK_COIL: {
        const QString N = s.nDisplayMode == 1 ? S3 : S1;
        const int yText = yt + (avail - H) / 2;
        p.text(x + 1, yText, QStringLiteral("("), p.textColour);
        p.text(xr - p.width(QStringLiteral(")")) - 2, yText, QStringLiteral(")"), p.textColour);
        // The name is centred between the parentheses only when "(" + ")" + the name is narrower
        // than the drawn width. Otherwise it is fitted into the space between the parentheses.
        const int full = p.width(QStringLiteral("()") + N);
        if (w > full) {
            const int nx = x + 1 + (W - full) / 2;
            p.text(nx, yText, N, p.textColour);
            if (s.nDisplayMode == 2)
                p.textInRect({nx, symTop - h4, xr, symTop}, S3, true);
        } else {
            p.textInRect(
                {x + p.width(QStringLiteral("(")), yText, xr - p.width(QStringLiteral(")")), yt + avail}, N,
                false);
            if (s.nDisplayMode == 2)
                p.textInRect({x + 1, symTop - h4, xr, symTop}, S3, true);
        }
        break;
    }
    case CK_HLINE:
        p.line(x, midY, xr, midY);
        break;
    case CK_VLINE:
        p.line(x, midY, x, s.bSelected && fnLadderIsCellSelected(s, row, off) ? y + RH : y + RH + 1);
        break;
    case CK_WRAP: {
        // The number is the cell's word read as signed 16 bits. In the last column, the arrow
        // lines come first and the number follows them. In any other column, the number leads and
        // the arrow lines sit at the right edge.
        const QString number = QString::number(static_cast<int16_t>(word(c)));
        const int tw = p.width(number);
        if (off == g.nRowBytes - LD_CELL) {
            p.line(x, midY, x + w / 6, midY);
            p.line(x + w / 6, midY, x, symTop);
            p.line(x + w / 6, midY, x, symBottom);
            p.text(x + w / 6 + 1, midY - tw, number, p.textColour);
        } else {
            p.text(x + 2, midY - tw, number, p.textColour);
            p.line(xr, midY, xr - w / 6, symTop);
            p.line(xr, midY, xr - w / 6, symBottom);
        }
        break;
    }
    case CK_INV:
        p.line(x, midY, xr, midY);
        p.line(x + 2 * (w / 5), symTop, xr - 2 * (w / 5), symBottom);
        break;
    case CK_COMPARE: {
        const int boxW = fnLadderElementCells(lad, row, off) * W;
        const int sx = w / 6;
        p.line(x, midY, x + sx, midY);
        p.line(x + sx, symTop, x + sx, symBottom);
        // The operator comes from the compare word, and the head's parameter word is used only
        // when that lookup gives a negative value.
        const int op = fnGetCompareOperator(word(c));
        p.text(x + sx + 2, yBox(H), fnGetCompareOperatorText(op >= 0 ? op : param(c)), p.textColour);
        p.line(x + boxW, midY, x + boxW - sx, midY);
        p.line(x + boxW - sx, symTop, x + boxW - sx, symBottom);
        break;
    }
    case CK_BOX: {
        const int idx = fnGetInstIndexByCode(static_cast<uint16_t>(word(c)));
        // The frame is as many cells wide as the instruction length, with at least one cell.
        const int n = std::max(1, fnGetInstLength(idx));
        // This box draws two cells wide, with parentheses and a slash, and has no frame.
        if (idx == CLadder::INST_OUTI) {
            const int yText = yt + (avail - H) / 2;
            p.text(x + 1, yText, QStringLiteral("("), p.textColour);
            p.text(x + 2 * w - p.width(QStringLiteral(")")) - 2, yText, QStringLiteral(")"), p.textColour);
            p.line(x + 2 * (w / 5), midY - H / 2, xr - 2 * (w / 5), midY + H / 2);
            break;
        }
        if (idx == CLadder::INST_MACRO) {
            const CStringListMap* map = lad.fnGetStringMap();
            const int prm = param(c);
            // The string-map index must lie in 1 to capacity − 1. A missing or empty entry draws
            // nothing at all, not even the frame.
            const tagStringMapEntry* e =
                map && prm > 0 && prm < map->fnGetCapacity() ? map->fnGetAt(prm) : nullptr;
            if (!e || e->strText.isEmpty())
                break;
            bigRect(n);
            const int cond = e->nInfo;
            QStringList lines;
            bool password = false;
            const bool exists = source(s).fnGetMacro(lad, e->strText, lines, password);
            // The listing needs at least three lines of room. The heading says "Macro" for
            // conditions 1, 3 and 4 and "Error" for any other condition, and it is drawn only when
            // the macro exists.
            if (exists && maxLines >= 3)
                list(lines, password);
            arrow(cond);
            if (exists)
                heading((cond == 1 || cond == 3 || cond == 4 ? fnUiString(61317, "Macro")
                                                             : fnUiString(61312, "Error")) +
                            QStringLiteral("  ") + e->strText,
                        3);
            break;
        }
        if (idx == CLadder::INST_API) {
            STLadderApiCall call;
            // An API call that cannot be resolved draws nothing in this cell.
            if (!source(s).fnGetApiCall(lad, param(c), call))
                break;
            bigRect(n);
            const QString title =
                call.nTask != -1 ? call.strApi + QStringLiteral("@Task_%1").arg(call.nTask) : call.strApi;
            if (maxLines >= 3) {
                // The input and in-out arguments are listed right-aligned with a '-' suffix. In
                // live mode, each value is drawn in magenta one cell to the right, except on the
                // cut marker line.
                const QStringList args = call.inArgs + call.inOutArgs;
                const QStringList types = call.inTypes + call.inOutTypes;
                const QStringList shown = fnListing(args, maxLines);
                for (int i = 0; i < shown.size(); ++i) {
                    const int ly = yt + i * lineH;
                    const bool more = shown[i] == kMore && i == shown.size() - 1 && args.size() > maxLines;
                    if (live && !more)
                        p.text(x + W + 2, ly, fnApiArgValue(lad, s, args[i], types.value(i)), kMagenta);
                    const QString t = more ? kMore : shown[i] + QLatin1Char('-');
                    p.text(xr - p.width(t), ly, t, p.textColour);
                }
            }
            arrow(call.nCondition);
            heading(call.strLib + QLatin1Char(':') + title, call.nTask != -1 ? 5 : 4);
            break;
        }
        if (idx == CLadder::INST_TRIGGER) {
            bigRect(n);
            const int prm = param(c);
            int task = -1, cond = 0;
            QString pou;
            // The frame is always drawn. A parameter of 0 or less forces condition 0 (TRIG_ALW),
            // and a condition outside 0–4 shows "ERR".
            const bool have = prm >= 0 && source(s).fnGetTrigger(lad, prm, task, pou, cond);
            if (prm <= 0)
                cond = 0;
            static const char* const kCond[] = {"TRIG_ALW", "TRIG_ON", "TRIG_OFF", "TRIG_PLS", "TRIG_PLF"};
            const QString condText = QLatin1String(cond >= 0 && cond <= 4 ? kCond[cond] : "ERR");
            const QString head =
                have ? QStringLiteral("%1  %2  @Task_%3").arg(condText, pou).arg(task) : condText;
            bool textual = false, password = false;
            QStringList lines;
            QString description;
            // The trigger POU's lines appear only for a textual POU with at least three lines of
            // room. With less room, the heading takes their place. With three lines or more, the
            // heading is drawn in any case.
            if (have && source(s).fnGetTriggerPou(pou, textual, lines, password, description) && textual) {
                if (maxLines <= 2)
                    heading(head, 6);
                else
                    list(lines, password);
            }
            arrow(cond);
            if (maxLines >= 3)
                heading(head, 6);
            break;
        }
        QString name = boxName(idx);
        if (idx == CLadder::INST_JUMP) {
            QString text;
            int cond = 0;
            const int prm = param(c);
            // A failed jump lookup or a missing parameter leaves condition 0, which shows JMP_ERR,
            // as does condition 2.
            if (prm <= 0 || !source(s).fnGetJump(lad, prm, text, cond))
                cond = 0;
            name = cond == 1   ? QStringLiteral("JUMP_ON")
                   : cond == 3 ? QStringLiteral("JUMP_PLS")
                   : cond == 4 ? QStringLiteral("JUMP_PLF")
                               : QStringLiteral("JMP_ERR");
        }
        bool on = false;
        // In live mode, a SET box turns green when the BOOL value of the operand in the next cell
        // is nonzero.
        if (idx == CLadder::INST_SET && live) {
            const int64_t* v = fnLadderLiveFind(
                s, fnLadderLiveKey(lad.fnGetCellOperandText(row, off + LD_CELL, false), "BOOL"));
            on = v && *v != 0;
        }
        // The frame spans n cells and reaches from 8 pixels above the symbol to 4 below it.
        p.rect({x, symTop - 8, x + W * n - 1, symBottom + 4}, brush);
        if (on)
            p.fill({x + 1, symTop - 7, x + W * n - 2, symBottom + 3}, LB_GREEN);
        p.text(x + 2, yBox(H), name, p.textColour);
        break;
    }
    case CK_OPERAND: {
        const int head8 = instAt(lad, row, off - 8), head16 = instAt(lad, row, off - 16);
        // Area 19 cells are the parameter slots of a jump, macro or API head one or two cells to
        // the left. They show the head's texts instead of an operand.
        if (area(c) == 19) {
            if (head8 == CLadder::INST_JUMP) {
                QString text;
                int cond = 0;
                const uint8_t* h = lad.fnGetCell(row, off - 8);
                if (param(h) > 0 && source(s).fnGetJump(lad, param(h), text, cond)) {
                    const int colon = text.indexOf(QLatin1Char(':'));
                    // Only the text after the first ':' of the jump target is shown.
                    p.text(x + 2, yBox(H), colon >= 0 ? text.mid(colon + 1) : text, p.textColour);
                }
            } else if (head8 == CLadder::INST_MACRO) {
                QString name;
                if (!lad.fnGetCellStringEntry(row, off - 8, name))
                    p.text(x + 2, yBox(H), QStringLiteral("Unknow"), p.textColour);
            } else if (head8 == CLadder::INST_API || head16 == CLadder::INST_API) {
                STLadderApiCall call;
                // A head one cell to the left makes this the names column, and a head two cells to
                // the left makes it the output column.
                const int headOff = head8 == CLadder::INST_API ? off - 8 : off - 16;
                if (maxLines < 3 || !source(s).fnGetApiCall(lad, param(lad.fnGetCell(row, headOff)), call))
                    break;
                if (head8 == CLadder::INST_API) {
                    auto names = [&](const QStringList& first, bool right) {
                        const QStringList all = first + call.inOutNames;
                        const QStringList shown = fnListing(all, maxLines);
                        for (int i = 0; i < shown.size(); ++i) {
                            const bool more = i == shown.size() - 1 && all.size() > maxLines;
                            // The in-out names that follow the head's own list are coloured
                            // magenta, except on the cut marker line.
                            const uint32_t colour = !more && i >= first.size() ? kMagenta : p.textColour;
                            p.text(right ? x + w / 2 - p.width(shown[i]) : x + 2, yt + i * lineH, shown[i],
                                   colour);
                        }
                    };
                    // The name columns are drawn only outside live mode, because live values take
                    // their place in the output column.
                    if (!live) {
                        names(call.inNames, false);
                        names(call.outNames, true);
                    }
                    p.line(x + w / 2, yt - 4, x + w / 2, yt + avail - 1);
                    p.line(x, yt - 4, x, yt + avail - 1);
                } else {
                    // The output and in-out arguments are prefixed with '-', and in live mode
                    // their values are drawn right-aligned in magenta in front of them.
                    const QStringList args = call.outArgs + call.inOutArgs;
                    const QStringList types = call.outTypes + call.inOutTypes;
                    const QStringList shown = fnListing(args, maxLines);
                    for (int i = 0; i < shown.size(); ++i) {
                        const int ly = yt + i * lineH;
                        const bool more = i == shown.size() - 1 && args.size() > maxLines;
                        if (live && !more) {
                            const QString v = fnApiArgValue(lad, s, args[i], types.value(i));
                            p.text(x + w / 2 - W - p.width(v), ly, v, kMagenta);
                        }
                        p.text(x + 2, ly, more ? kMore : QLatin1Char('-') + shown[i], p.textColour);
                    }
                }
            }
            break;
        }
        QString T1 = S1, T2 = S3;
        auto kindAt = [&](int o) { return o >= 0 ? kind(lad.fnGetCell(row, o)) : -1; };
        // A compare operand is the first or second cell after a compare head. It is also the cell
        // three after the head when the cells before and after it are both high halves of
        // double-word operands.
        const bool compareOperand = kindAt(off - 8) == CK_COMPARE || kindAt(off - 16) == CK_COMPARE ||
                                    (kindAt(off - 24) == CK_COMPARE && kindAt(off - 8) == CK_OPERAND_HI &&
                                     next && kind(next) == CK_OPERAND_HI);
        if (compareOperand || (head16 >= 25 && head16 <= 28) || head16 == 60) {
            // Compare operands and the operands of the timer, counter and CLK boxes drop
            // everything from the first '.', so "A.B" shows as "A".
            T1 = T1.section(QLatin1Char('.'), 0, 0);
            T2 = T2.section(QLatin1Char('.'), 0, 0);
        }
        if (s.nDisplayMode == 1)
            T1 = T2;
        p.text(x + 2, yBox(H), T1, p.textColour);
        if (s.nDisplayMode == 2)
            p.textInRect({x + 2, symTop - h4 - 5, xr, symTop - 5}, T2, true);
        if (!live)
            break;
        // The live value above the operand, from the snapshot only.
        const int vt = symTop - h4 - 5;
        const int a = area(c);
        QString value;
        uint32_t colour = kBlue;
        bool clear = false;
        if (a == 3 || a == 6 || a == 7) {
            const char* type = "INT";
            QString declared;
            if (kindAt(off - 8) == CK_COMPARE) {
                // The first compare operand reads as DINT when its high half follows, but a named
                // symbol with a declared variable replaces the guessed type with the declared one.
                type = next && kind(next) == CK_OPERAND_HI ? "DINT" : "INT";
                QString name, address;
                if (symbol(c) && lad.fnGetCellSymbolEntry(row, off, name) &&
                    fnVariable(lad, s, name, address, declared))
                    type = nullptr;
            } else if (kindAt(off - 24) == CK_COMPARE) {
                type = "DINT";
            }
            const QString t = type ? QString::fromLatin1(type) : declared;
            if (const int64_t* v = fnLadderLiveFind(s, fnLadderLiveKey(T2, t))) {
                if (t == QLatin1String("INT"))
                    value = QString::number(static_cast<int16_t>(*v));
                else if (t == QLatin1String("DINT"))
                    value = QString::number(static_cast<int32_t>(*v));
            }
            clear = !value.isEmpty();
        } else if (a == 9 || a == 12 || a == 13) {
            if (const int64_t* v =
                    fnLadderLiveFind(s, fnLadderLiveKey(lad.fnGetCellDeviceText(row, off), "DINT"))) {
                // The device value is masked to 15 bits for area 9 and to 16 bits for areas 12 and
                // 13. For example, 0x18005 shows as K5 for area 9 and as K32773 otherwise.
                value = QStringLiteral("K%1").arg(*v & (a == 9 ? 0x7FFF : 0xFFFF));
                colour = kRed;
                clear = true;
            }
        } else if (a == 14 || a == 0) {
            QString name, address, type;
            const bool named = symbol(c) && lad.fnGetCellSymbolEntry(row, off, name);
            if (a == 14 && !named) {
                // An unnamed area-14 operand shows its constant: a 32-bit value read from both
                // cells when the high half follows, else the word as signed 16 bits.
                const int32_t v = next && kind(next) == CK_OPERAND_HI ? CLadder::stFnGetCellLong(c, next)
                                                                      : static_cast<int16_t>(word(c));
                value = QString::number(v);
                clear = true;
            } else if (named && fnVariable(lad, s, name, address, type)) {
                const QString prefix = a == 0 ? QStringLiteral("K") : QString();
                if (const int64_t* v = fnLadderLiveFind(s, fnLadderLiveKey(address, type))) {
                    if (type == QLatin1String("INT"))
                        value = prefix + QString::number(static_cast<int16_t>(*v));
                    else if (type == QLatin1String("DINT"))
                        value = prefix + QString::number(static_cast<int32_t>(*v));
                    else if (type == QLatin1String("REAL48"))
                        value = prefix + QString::asprintf("%.3f", fnLadderReal48(*v));
                }
                // A named constant's place is cleared even when no value came; a variable's only
                // with its value.
                clear = a == 14 || !value.isEmpty();
            }
        }
        // The text band above the operand is first filled with the row's background, so that the
        // new value does not overlap old text.
        if (clear)
            p.fill({x + 3, vt + 1, xr - 2, vt + h4 - 5}, fnLadderRowBrush(lad, row, s, false));
        if (!value.isEmpty())
            p.text(x + 4, vt + 1, value, colour);
        break;
    }
    // A high half draws nothing, because the cell before it is already drawn two cells wide over
    // it.
    case CK_OPERAND_HI:
        break;
    default:
        // An empty cell that is joined from above draws the stub from the middle up to the top of
        // the symbol area.
        if (code(c) >= JC_VERT && code(c) <= JC_UP_L)
            p.line(x, midY, x, yt);
        break;
    }
    // Operand cells never draw link lines.
    if (k == CK_OPERAND || k == CK_OPERAND_HI)
        return;
    // The rising line is drawn only when the cell above really carries the link and is not an
    // operand cell.
    if (row > 0 && fnIsJoinedCode(code(c))) {
        const uint8_t* above = lad.fnGetCell(row - 1, off);
        if (!isOperand(above) && vlink(above))
            p.line(x, midY, x, y - 2);
    }
    // The downward link runs past the bottom of the row so that it meets the line of the cell
    // below.
    if (vlink(c))
        p.line(x, midY, x, y + RH + 1);
}

// Character widths are added up one by one. A character that reaches the limit exactly ends the
// current line with it. A character that goes past the limit starts a new line, and the running
// sum is reset to 0.
QStringList fnWrapCellComment(const QString& text, int limit, int maxLine, int fontH,
                              const ILadderTextMetrics& m) {
    QStringList lines;
    QString cur;
    int sum = 0;
    for (const QChar ch : text) {
        sum += m.fnTextWidth(QString(ch), fontH);
        if (sum < limit) {
            cur += ch;
        } else if (sum == limit) {
            cur += ch;
            lines << cur;
            cur.clear();
            sum = 0;
        } else {
            lines << cur;
            cur = QString(ch);
            sum = 0;
        }
    }
    if (!cur.isEmpty())
        lines << cur;
    // At most maxLine + 1 lines are kept, never more than 30, and at least 1 when maxLine is
    // negative. For example, maxLine 3 keeps up to 4 lines.
    const int cap = std::min(std::max(maxLine, 0) + 1, 30);
    if (lines.size() > cap)
        lines = lines.mid(0, cap);
    return lines;
}

void fnLadderPaintCellComment(std::vector<STLadderPrim>& out, const CLadder& lad, const STLadderPaintState& s,
                              int x, int y, int row, int off, const ILadderTextMetrics& m) {
    const STLadderGeometry& g = s.geo;
    if (!s.bCommentMode || off < 0 || off >= g.nRowBytes || row < 0 || row >= lad.fnGetRows() ||
        lad.fnIsTextRow(row))
        return;
    // The operand cells of macro, API and trigger boxes get no comment of their own, because the
    // head's comment spans them.
    auto bigBox = [](int inst) {
        return inst == CLadder::INST_MACRO || inst == CLadder::INST_API || inst == CLadder::INST_TRIGGER;
    };
    if (bigBox(instAt(lad, row, off - 8)) || bigBox(instAt(lad, row, off - 16)))
        return;
    const uint8_t* c = lad.fnGetCell(row, off);
    const int inst = instAt(lad, row, off);
    QString text;
    int span = 1;
    // A macro comment spans 2 cells, and API and trigger descriptions span 3. Any other cell uses
    // its symbol comment, or failing that the comment of its device text.
    if (inst == CLadder::INST_MACRO) {
        text = source(s).fnGetMacroComment(lad, row, off);
        span = 2;
    } else if (inst == CLadder::INST_API) {
        STLadderApiCall call;
        if (source(s).fnGetApiCall(lad, param(c), call))
            text = source(s).fnGetApiDescription(call.strLib, call.strApi);
        span = 3;
    } else if (inst == CLadder::INST_TRIGGER) {
        int task = -1, cond = 0;
        QString pou;
        bool textual = false, password = false;
        QStringList lines;
        if (param(c) >= 0 && source(s).fnGetTrigger(lad, param(c), task, pou, cond))
            source(s).fnGetTriggerPou(pou, textual, lines, password, text);
        span = 3;
    } else {
        text = lad.fnGetCellSymbolComment(row, off);
        if (text.isEmpty()) {
            const QString device = lad.fnGetCellDeviceText(row, off);
            if (!device.isEmpty())
                text = source(s).fnGetDeviceComment(device);
        }
    }
    if (text.isEmpty())
        return;
    const int W = g.nCellW, RH = g.nRowH;
    const int lineH = std::max(1, m.fnTextHeight(g.nFontH));
    // The number of lines that fit in the lower half of the row. For example, a row height of 100
    // and a line height of 16 give M = 3, so up to 4 lines after wrapping.
    const int M = (RH / 2 - 2) / lineH;
    const QStringList lines = fnWrapCellComment(text, W * span - 14, M, g.nFontH, m);
    int top;
    // Box comments start just below the middle of the row. For any other cell, the same layout as
    // the element is worked out on a half row, so with line height 16 and row height 100 the text
    // starts at y + 61.
    if (bigBox(inst)) {
        top = y + RH / 2 + 4;
    } else {
        const int h4 = lineH + 4;
        const int avail = RH / 2 - 2 * h4;
        top = y + 2 * h4 + avail / 2 + h4 / 2 + 6;
    }
    for (int i = 0; i < lines.size(); ++i) {
        STLadderPrim p;
        p.eKind = STLadderPrim::TEXT;
        p.rc = {x + 2, top + i * lineH, x + 2 + m.fnTextWidth(lines[i], g.nFontH), top + (i + 1) * lineH};
        p.strText = lines[i];
        p.nFontH = g.nFontH;
        p.nColour = kRed;
        p.nWeight = 400;
        out.push_back(p);
    }
}

void fnLadderBindPainters(STLadderPaintState& s, const CLadder& lad, const ILadderTextMetrics& m) {
    // The stored painters hold the state's address and references to the ladder and the metrics.
    // All three must outlive the callbacks, and the state must not move while they are in use.
    s.nCharH = m.fnTextHeight(s.geo.nFontH);
    const STLadderPaintState* ps = &s;
    s.cellPainter = [ps, &lad, &m](std::vector<STLadderPrim>& out, int x, int y, int row, int off) {
        fnLadderPaintCell(out, lad, *ps, x, y, row, off, m);
    };
    s.commentPainter = [ps, &lad, &m](std::vector<STLadderPrim>& out, int x, int y, int row, int off) {
        fnLadderPaintCellComment(out, lad, *ps, x, y, row, off, m);
    };
}
