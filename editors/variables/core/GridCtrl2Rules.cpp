/*
 * Holds the window-free rules of the property grid as free functions and small value structs. They
 * cover text comparison for sorting, number option parsing and stepping, tree option parsing into
 * parent-linked entries, navigation, colour and IP text conversion, filtering of editor
 * notifications, and the geometry of images, texts, check boxes, selection frames and sort marks.
 * No state is shared: each function works only from its arguments, except stGridNumber, whose
 * members keep their defaults or the last loaded settings until fnLoad succeeds. fnGridPassedCode
 * chains fnGridEditorOf, fnGridEditorCode and fnGridPassesCode.
 */
#include "editors/variables/core/GridCtrl2Rules.h"

#include "foundation/UtilFunc.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace varedit {

namespace {
// The leading integer of a text (blanks, an optional sign, digits), as atoi reads it.
long fnLeadingInt(const QString& text) {
    // Characters outside Latin-1 become '?' and end the number there; strtol gives 0 when no
    // digits lead.
    const QByteArray b = text.toLatin1();
    return std::strtol(b.constData(), nullptr, 10);
}
} // namespace

int fnGridCompareTexts(const QString& a, const QString& b) {
    const long x = fnLeadingInt(a);
    const long y = fnLeadingInt(b);
    // A text without a leading number and a text whose number is 0 both read as 0, so either falls
    // back to comparing character codes: "10" against "9" gives 1, but "0" against "9" compares by
    // codes.
    if (x != 0 && y != 0)
        return x < y ? -1 : (x > y ? 1 : 0);
    return QString::compare(a, b, Qt::CaseSensitive);
}

bool stGridNumber::fnLoad(const QString& option) {
    // As "%f|%f|%f|%d" reads: blanks before a number skipped, each number as far as it goes, each
    // "|" right after its number.
    const QByteArray text = option.toLatin1();
    const char* p = text.constData();
    const auto blanks = [&p] {
        while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
            ++p;
    };
    // All three numbers are read before any member changes, so a refused text leaves the settings
    // as they were.
    double values[3];
    for (double& v : values) {
        blanks();
        char* end = nullptr;
        v = fnCStrToDouble(p, &end);
        // A number not followed straight by '|' refuses the text: "0 |10|1|2" fails at the blank,
        // and "0|10|1" fails because the decimals are missing.
        if (end == p || *end != '|')
            return false;
        p = end + 1;
    }
    blanks();
    char* end = nullptr;
    const long dec = std::strtol(p, &end, 10);
    if (end == p)
        return false;
    dMin = values[0];
    dMax = values[1];
    dStep = values[2];
    // Text after the decimals is ignored; strtol saturates at the long limits on overflow, and the
    // clamp then fits the value into an int.
    nDecimals = static_cast<int>(std::clamp<long>(dec, INT_MIN, INT_MAX));
    return true;
}

QString stGridNumber::fnNormalise(const QString& text) const {
    const double v = std::clamp(fnCStrToDouble(text.toLatin1().constData()), dMin, dMax);
    // Without decimals the cast truncates toward zero, so "3.7" gives "3"; with decimals "%g"
    // drops trailing zeros and keeps at most six significant digits.
    return nDecimals > 0 ? QString::asprintf("%g", v) : QString::number(static_cast<long long>(v));
}

QString stGridNumber::fnStep(const QString& text, int nIncrement) const {
    const double v = std::clamp(fnCStrToDouble(text.toLatin1().constData()) + nIncrement * dStep, dMin, dMax);
    // (A double has no more than 17 decimals to round to: a larger count from an option text
    // rounds the same and never asks for a text of that length.)
    const QString rounded = nDecimals > 0 ? QString::asprintf("%.*f", std::min(nDecimals, 17), v)
                                          : QString::number(static_cast<long long>(std::llround(v)));
    // Example: min 0, max 10, step 0.5, decimals 1, text "9.8", nIncrement 1: 10.3 clamps to 10,
    // "%.1f" gives "10.0", and fnNormalise writes "10".
    return fnNormalise(rounded);
}

int stGridNumber::fnSpinRange() const {
    // A zero step would divide by zero, so it takes the full 32767; 0 to 100 in steps of 0.5 gives
    // 200.
    const double range = dStep != 0.0 ? std::fabs((dMax - dMin) / dStep) : 32767.0;
    return static_cast<int>(std::min(range, 32767.0));
}

int stGridNumber::fnSpinPos(const QString& text) const {
    if (dStep == 0.0)
        return 0;
    const double v = std::clamp(fnCStrToDouble(text.toLatin1().constData()), dMin, dMax);
    // Example: min 0, step 0.5, text "3.3": 6.6 steps round to 7, which is then kept within the
    // spin range.
    return std::clamp(static_cast<int>(std::lround(std::fabs((v - dMin) / dStep))), 0, fnSpinRange());
}

QList<stGridTreeEntry> fnParseGridTree(const QString& option) {
    QList<stGridTreeEntry> entries;
    // Items are separated by '|'; an item without '=' is dropped, and its label runs from the '='
    // to the first '~' or to the end.
    for (const QString& item : option.split(u'|', Qt::SkipEmptyParts)) {
        const qsizetype eq = item.indexOf(u'=');
        if (eq < 0)
            continue;
        stGridTreeEntry e;
        e.strKey = item.left(eq);
        const qsizetype tilde = item.indexOf(u'~', eq + 1);
        e.strLabel = item.mid(eq + 1, tilde < 0 ? -1 : tilde - eq - 1);
        if (tilde >= 0) {
            // "%d~%d~%d": each number as far as it reads, then its "~"; the first that fails ends it.
            const QByteArray numbers = item.mid(tilde + 1).toLatin1();
            const char* p = numbers.constData();
            int* fields[] = {&e.nImage, &e.nSelImage, &e.nData};
            for (int i = 0; i < 3; ++i) {
                if (i > 0) {
                    // Example: "1~2" sets the image to 1 and the selected image to 2 and leaves
                    // the data at 0; "x~5" sets nothing, because the first number fails.
                    if (*p != '~')
                        break;
                    ++p;
                }
                char* end = nullptr;
                const long n = std::strtol(p, &end, 10);
                if (end == p)
                    break;
                *fields[i] = static_cast<int>(std::clamp<long>(n, INT_MIN, INT_MAX));
                p = end;
            }
        }
        entries.append(e);
    }
    // The stable sort keeps the input order among equal keys; keys compare by their character
    // codes.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const stGridTreeEntry& a, const stGridTreeEntry& b) { return a.strKey < b.strKey; });
    // A parent's key is a prefix of its child's, so it sorts, and is found, before it.
    QHash<QString, int> byKey;
    for (int i = 0; i < entries.size(); ++i) {
        stGridTreeEntry& e = entries[i];
        // Example: for keys "1", "12" and "123", "12" hangs under "1" and "123" under "12"; "23"
        // with no entry "2" stays at the top level.
        if (e.strKey.size() > 1)
            e.nParent = byKey.value(e.strKey.left(e.strKey.size() - 1), -1);
        // For a repeated key the first index is kept, so children always attach to the first entry
        // with that key.
        byKey.insert(e.strKey, byKey.value(e.strKey, i));
    }
    return entries;
}

bool fnGridTreeHasChildren(const QList<stGridTreeEntry>& entries, int nEntry) {
    // A negative index has no children; otherwise every entry is scanned for one naming it as its
    // parent.
    return nEntry >= 0 && std::any_of(entries.begin(), entries.end(),
                                      [nEntry](const stGridTreeEntry& e) { return e.nParent == nEntry; });
}

int fnGridTreeFind(const QList<stGridTreeEntry>& entries, const QString& label) {
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i].strLabel == label)
            return i;
    return -1;
}

QRect fnGridTreePopupRect(const QRect& combo) {
    // QRect's bottom is inclusive, so bottom() + 1 puts the pop-up's top on the first row below
    // the combo.
    return QRect(combo.left(), combo.bottom() + 1, std::max(combo.width(), kGridTreeMinWidth),
                 kGridTreeHeight);
}

stGridCell fnGridNext(stGridCell c, int nRows, int nCols, const std::function<bool(int, int)>& isReadOnly) {
    if (nRows <= 0 || nCols <= 0)
        return c;
    // The guard allows at most one full pass over the cells; it rarely matters, because the wrap
    // to (0, 0) always stops the walk.
    for (int guard = 0; guard < nRows * nCols; ++guard) {
        if (++c.nCol >= nCols) {
            c.nCol = 0;
            if (++c.nRow >= nRows)
                c.nRow = 0;
        }
        // Example: in a 2 by 3 grid, next from (0, 2) goes to (1, 0); from (1, 2) it wraps to (0,
        // 0) and stops there even when that cell is read-only.
        if ((c.nRow == 0 && c.nCol == 0) || !isReadOnly(c.nRow, c.nCol))
            break;
    }
    return c;
}

stGridCell fnGridPrev(stGridCell c, int nRows, int nCols, const std::function<bool(int, int)>& isReadOnly) {
    if (nRows <= 0 || nCols <= 0)
        return c;
    for (int guard = 0; guard < nRows * nCols; ++guard) {
        if (--c.nCol < 0) {
            c.nCol = nCols - 1;
            if (--c.nRow < 0)
                c.nRow = nRows - 1;
        }
        // The mirror of next: from (0, 0) it wraps to (nRows - 1, nCols - 1) and stops there
        // whatever isReadOnly says.
        if ((c.nRow == nRows - 1 && c.nCol == nCols - 1) || !isReadOnly(c.nRow, c.nCol))
            break;
    }
    return c;
}

stGridRgb fnGridColourOf(const QString& text) {
    // The value keeps its low 32 bits: "255" is pure red, "65280" pure green, and "-1" gives (255,
    // 255, 255).
    const quint32 v = static_cast<quint32>(fnLeadingInt(text.trimmed()));
    return {static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
            static_cast<int>((v >> 16) & 0xFF)};
}

QString fnGridColourText(const stGridRgb& rgb) {
    // Components outside 0 to 255 are clamped before they are packed; (0, 255, 0) gives "65280".
    const auto byte = [](int n) { return static_cast<quint32>(std::clamp(n, 0, 255)); };
    return QString::number(byte(rgb.nRed) | (byte(rgb.nGreen) << 8) | (byte(rgb.nBlue) << 16));
}

QString fnGridColourLabel(const QString& text) {
    const stGridRgb c = fnGridColourOf(text);
    return QString::asprintf("RGB(%d, %d, %d)", c.nRed, c.nGreen, c.nBlue);
}

QString fnGridWrapText(const QString& text, int nWidth, const std::function<int(const QString&)>& measure) {
    QStringList out;
    for (const QString& para : text.split(QRegularExpression(QStringLiteral("\\r\\n|\\r|\\n")))) {
        // A paragraph that fits stays whole. Otherwise words are packed greedily, and runs of
        // blanks collapse to one, because empty parts are skipped.
        if (measure(para) <= nWidth) {
            out << para;
            continue;
        }
        QString line;
        for (const QString& word : para.split(u' ', Qt::SkipEmptyParts)) {
            const QString wider = line.isEmpty() ? word : line + u' ' + word;
            // An empty line always takes the word, which is how a word wider than nWidth ends up
            // alone on its line.
            if (line.isEmpty() || measure(wider) <= nWidth) {
                line = wider;
            } else {
                out << line;
                line = word;
            }
        }
        out << line;
    }
    return out.join(u'\n');
}

bool fnGridParseIp(const QString& text, quint32& address) {
    const QStringList parts = text.trimmed().split(u'.');
    if (parts.size() != 4)
        return false;
    quint32 a = 0;
    for (const QString& p : parts) {
        bool ok = false;
        const uint n = p.trimmed().toUInt(&ok, 10);
        // Parts are trimmed, so blanks around the numbers are accepted, while an empty part such
        // as "1..2.3" fails.
        if (!ok || n > 255 || p.trimmed().isEmpty())
            return false;
        a = (a << 8) | n;
    }
    address = a;
    return true;
}

QString fnGridIpText(quint32 a) {
    return QString::asprintf("%u.%u.%u.%u", (a >> 24) & 0xFF, (a >> 16) & 0xFF, (a >> 8) & 0xFF, a & 0xFF);
}

bool fnGridIpCommit(const QString& cellText, const QString& typed, stGridIpChange& change) {
    quint32 now = 0;
    if (!fnGridParseIp(typed, now))
        return false;
    quint32 old = 0;
    const bool bHadOne = fnGridParseIp(cellText, old);
    // A cell whose text is not an address counts as a change from 0; retyping the address the cell
    // already holds changes nothing.
    if (bHadOne && old == now)
        return false;
    change.nOld = bHadOne ? old : 0;
    change.nNew = now;
    change.strText = fnGridIpText(now);
    change.strOption = QString::number(now);
    return true;
}

stGridImagePlace fnGridPlaceImage(const QRect& cell, const QSize& image, quint32 format) {
    stGridImagePlace place;
    place.text = cell;
    if (image.isEmpty())
        return place;
    QRect r(QPoint(0, 0), image);
    // The right bit wins over the left offset, and the top offset wins over the bottom one.
    if (format & GRID_IMAGE_RIGHT)
        r.moveRight(cell.right());
    else
        r.moveLeft(cell.left() + ((format & GRID_IMAGE_OFFSET_LEFT) ? kGridImageOffset : 0));
    if (format & GRID_IMAGE_OFFSET_TOP)
        r.moveTop(cell.top() + kGridImageOffset);
    else if (format & GRID_IMAGE_OFFSET_BOTTOM)
        r.moveBottom(cell.bottom() - kGridImageOffset);
    else
        r.moveTop(cell.top() + (cell.height() - image.height()) / 2);
    place.image = r;
    // The text keeps the cell's height and starts on the first pixel beside the image, with no gap
    // between them.
    if (format & GRID_IMAGE_RIGHT)
        place.text.setRight(r.left() - 1);
    else
        place.text.setLeft(r.right() + 1);
    return place;
}

E_GRID_EDITOR fnGridEditorOf(int kind) {
    switch (kind) {
    case GRID_KIND_TEXT:
    case GRID_KIND_BUTTON_TEXT:
    case GRID_KIND_NUMBER:
    case GRID_KIND_READONLY_BUTTON:
    case GRID_KIND_MULTILINE:
        return GRID_EDITOR_EDIT;
    case GRID_KIND_LIST:
    case GRID_KIND_TREE:
    case GRID_KIND_FONT:
    case GRID_KIND_EDIT_LIST:
        return GRID_EDITOR_LIST;
    case GRID_KIND_COLOUR:
    case GRID_KIND_BUTTON:
    case GRID_KIND_OWNER_BUTTON:
        return GRID_EDITOR_BUTTON;
    case GRID_KIND_IP:
        return GRID_EDITOR_IP;
    default:
        return GRID_EDITOR_NONE;
    }
}

int fnGridEditorCode(E_GRID_EDITOR editor, E_GRID_EDITOR_EVENT event) {
    switch (editor) {
    case GRID_EDITOR_EDIT:
    case GRID_EDITOR_IP:
        switch (event) {
        case GRID_EV_CLICKED:
            return GRID_CODE_CLICKED;
        case GRID_EV_FOCUS_LOST:
            return GRID_CODE_EDIT_FOCUS_LOST;
        case GRID_EV_TEXT_CHANGED:
            return GRID_CODE_EDIT_CHANGED;
        default:
            return -1;
        }
    case GRID_EDITOR_LIST:
        switch (event) {
        case GRID_EV_SELECTED:
            return GRID_CODE_SELECTED;
        case GRID_EV_FOCUS_LOST:
            return GRID_CODE_LIST_FOCUS_LOST;
        case GRID_EV_TYPED_IN_LIST:
            return GRID_CODE_LIST_TYPED;
        case GRID_EV_DROPPED_DOWN:
            return GRID_CODE_DROPPED_DOWN;
        case GRID_EV_CLOSED_UP:
            return GRID_CODE_CLOSED_UP;
        default:
            return -1;
        }
    case GRID_EDITOR_BUTTON:
        return event == GRID_EV_CLICKED ? GRID_CODE_CLICKED : -1;
    case GRID_EDITOR_NONE:
        break;
    }
    return -1;
}

// For the IP editor only clicks pass; its focus-loss and change codes are held back.
bool fnGridPassesCode(E_GRID_EDITOR editor, int code) {
    switch (code) {
    case GRID_CODE_CLICKED:
    case GRID_CODE_SELECTED:
    case GRID_CODE_LIST_FOCUS_LOST:
    case GRID_CODE_LIST_TYPED:
    case GRID_CODE_DROPPED_DOWN:
    case GRID_CODE_CLOSED_UP:
        return editor != GRID_EDITOR_NONE;
    case GRID_CODE_EDIT_FOCUS_LOST:
    case GRID_CODE_EDIT_CHANGED:
        return editor != GRID_EDITOR_NONE && editor != GRID_EDITOR_IP;
    default:
        return false;
    }
}

int fnGridPassedCode(int kind, E_GRID_EDITOR_EVENT event) {
    const E_GRID_EDITOR editor = fnGridEditorOf(kind);
    const int code = fnGridEditorCode(editor, event);
    // Example: kind 19 losing the focus maps to code 0x200, which is refused, so -1; kind 6 with
    // the same event passes 0x200.
    return code >= 0 && fnGridPassesCode(editor, code) ? code : -1;
}

stGridTextPlace fnGridPlaceText(const QRect& rect, quint32 format, int nInset) {
    stGridTextPlace place;
    place.rect = rect;
    // Centre wins over right, and centred text gets no inset.
    if (format & GRID_DT_CENTER) {
        place.nAlign = Qt::AlignHCenter;
    } else if (format & GRID_DT_RIGHT) {
        place.nAlign = Qt::AlignRight;
        place.rect.setRight(rect.right() - nInset);
    } else {
        place.nAlign = Qt::AlignLeft;
        place.rect.setLeft(rect.left() + nInset);
    }
    // Only a one-line text is centred in the height or put at the bottom.
    if ((format & GRID_DT_SINGLELINE) && (format & GRID_DT_BOTTOM))
        place.nAlign |= Qt::AlignBottom;
    else if ((format & GRID_DT_SINGLELINE) && (format & GRID_DT_VCENTER))
        place.nAlign |= Qt::AlignVCenter;
    else
        place.nAlign |= Qt::AlignTop;
    return place;
}

QList<QLine> fnGridBevelLight(const QRect& cell) {
    return {QLine(cell.topLeft(), cell.topRight()), QLine(cell.topLeft(), cell.bottomLeft())};
}

QList<QLine> fnGridBevelDark(const QRect& cell) {
    return {QLine(cell.bottomLeft(), cell.bottomRight()), QLine(cell.topRight(), cell.bottomRight())};
}

stGridCheckPlace fnGridPlaceCheck(const QRect& cell, quint32 format) {
    constexpr int kGap = 3; // between the box and its text
    stGridCheckPlace place;
    QRect box(0, 0, kGridCheckSize, kGridCheckSize);
    // Example: a cell whose top is 0 and height is 20 puts the box's top at 4.
    box.moveTop(cell.top() + (cell.height() - kGridCheckSize) / 2);
    place.text = cell.adjusted(kGridCellInset, 0, -kGridCellInset, 0);
    if (format & 0x1) {
        box.moveLeft(cell.left() + (cell.width() - kGridCheckSize) / 2);
        // A centred box still pushes the text's left edge past the box, as in the left-aligned
        // case.
        place.text.setLeft(box.right() + 1 + kGap);
    } else if (format & 0x2) {
        box.moveRight(cell.right() - kGridCellInset);
        place.text.setRight(box.left() - 1 - kGap);
    } else {
        box.moveLeft(cell.left() + kGridCellInset);
        place.text.setLeft(box.right() + 1 + kGap);
    }
    place.box = box;
    // The tick: down from the left to the bottom of its vee, then up to the right, three rows thick.
    const int x = box.left();
    const int y = box.top();
    for (int dy = 0; dy < 3; ++dy) {
        // Each pass draws the vee one pixel lower: from (3, 4) down to (5, 6) and up to (9, 2),
        // relative to the box's corner.
        place.tick.append(QLine(x + 3, y + 4 + dy, x + 5, y + 6 + dy));
        place.tick.append(QLine(x + 5, y + 6 + dy, x + 9, y + 2 + dy));
    }
    return place;
}

stGridSelectionMark fnGridSelectionMark(const QRect& row) {
    // The fill is inset by one pixel on every side, so the frame stays visible around it.
    return {row, row.adjusted(1, 1, -1, -1)};
}

stGridSortMark fnGridSortMark(const QRect& section, bool bAscending) {
    constexpr int kSize = 7;
    constexpr int kFromRight = 17; // the mark's left edge, from the section's right edge
    // x() + width() is one past the right edge. Example: a section at x 0, width 100 and height 20
    // gives a box from x 83 to 89 with its top at 6 and its apex at x 86.
    const int left = section.x() + section.width() - kFromRight;
    const int top = section.y() + (section.height() - kSize) / 2;
    stGridSortMark mark;
    mark.box = QRect(left, top, kSize, kSize);
    const int right = mark.box.right();
    const int bottom = mark.box.bottom();
    const int middle = left + kSize / 2;
    if (bAscending) {
        // Point up: the left edge in shadow, the right edge and the base lit.
        mark.edges = {{QLine(left, bottom, middle, top), false},
                      {QLine(middle, top, right, bottom), true},
                      {QLine(right, bottom, left, bottom), true}};
    } else {
        // Point down: the top and the left edge in shadow, the right edge lit.
        mark.edges = {{QLine(left, top, right, top), false},
                      {QLine(left, top, middle, bottom), false},
                      {QLine(right, top, middle, bottom), true}};
    }
    return mark;
}

} // namespace varedit
