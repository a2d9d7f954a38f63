#include "editors/ladder/LadderCellPainter.h"

#include "assembler/InstSetTable.h"
#include "editors/ladder/LadderCell.h"
#include "foundation/StringListMap.h"
#include "ladder/LadderCompare.h"

#include <cmath>

using namespace ldcell;

int ILadderTextMetrics::fnTextWidth(const QString& text, int fontH) const {
    return static_cast<int>(text.size()) * fontH * 6 / 10;
}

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

namespace {

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kBlue = 0x0000FF;

// Kind texts of the box headings.
uint32_t kindColour(int k) {
    switch (k) {
    case 1: return 0x0000FF;
    case 2: return 0xFF0000;
    case 3: return 0x7D3C7D;
    case 4: return 0x0000FF;
    case 5: return 0x2BA22B;
    case 6: return 0x8000FF;
    default: return kBlack;
    }
}

struct Painter {
    std::vector<STLadderPrim>& out;
    const CLadder& lad;
    const STLadderPaintState& s;
    const ILadderTextMetrics& m;
    int fontH;
    uint32_t textColour = kBlack;

    void line(int x1, int y1, int x2, int y2) {
        STLadderPrim p;
        p.eKind = STLadderPrim::LINE;
        p.rc = {x1, y1, x2, y2};
        p.nColour = kBlack;
        out.push_back(p);
    }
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
        p.nColour = kBlack;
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

QString boxName(int idx) {
    switch (idx) {
    case 7: return QStringLiteral("SET");
    case 24: return QStringLiteral("RST");
    case 25: return QStringLiteral("TIM100MS");
    case 26: return QStringLiteral("TIM10MS");
    case 27: return QStringLiteral("CNTU");
    case 28: return QStringLiteral("CNTD");
    case 60: return QStringLiteral("CLK");
    case 61: return QStringLiteral("PLS");
    case 62: return QStringLiteral("PLF");
    default: return QString();
    }
}

} // namespace

void fnLadderPaintCell(std::vector<STLadderPrim>& out, const CLadder& lad, const STLadderPaintState& s, int x, int y,
                       int row, int off, const ILadderTextMetrics& m) {
    const STLadderGeometry& g = s.geo;
    if (off < 0 || off >= g.nRowBytes || row < 0 || row >= lad.fnGetRows() || lad.fnIsTextRow(row))
        return;
    Painter p{out, lad, s, m, g.nFontH};
    const uint8_t* c = lad.fnGetCell(row, off);
    const uint8_t* next = off + LD_CELL < g.nRowBytes ? lad.fnGetCell(row, off + LD_CELL) : nullptr;
    const int W = g.nCellW, RH = g.nRowH;
    const int R = s.bCommentMode ? RH / 2 : RH;
    const int H = m.fnTextHeight(g.nFontH);
    const int h4 = H + 4;
    const int xr = x + ((next && kind(next) == CK_OPERAND_HI) || area(c) == 19 ? 2 * W : W);
    const int w = xr - x;
    const int yt = y + 2 * h4;
    const int avail = R - 2 * h4;
    const int midY = yt + avail / 2;
    const int symTop = midY - h4 / 2, symBottom = midY + h4 / 2;
    const int t1 = static_cast<int>(symTop - 2.5 * h4 + 8);
    const int t2 = static_cast<int>(symTop - 1.5 * h4 + 8);
    const STLadderRect R1{x + 1, t1, x + W - 2, t2};
    const STLadderRect R2{x + 1, t2, x + W - 2, t2 + h4};
    auto yBox = [&](int th) { return yt - 3 + (avail - th) / 2; };
    const int k = kind(c);
    p.textColour = (c[0] & 1) ? kRed : kBlack;
    if (off == 0)
        p.line(x, y, x, y + RH);

    const QString S1 = lad.fnGetCellOperandText(row, off, true);
    const QString S3 = lad.fnGetCellOperandText(row, off, false);
    auto contactTexts = [&]() {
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
        p.text(xr - m.fnTextWidth(QStringLiteral(")"), g.nFontH) - 2, yText, QStringLiteral(")"), p.textColour);
        const int full = m.fnTextWidth(QStringLiteral("()") + N, g.nFontH);
        if (w > full) {
            const int nx = x + 1 + (W - full) / 2;
            p.text(nx, yText, N, p.textColour);
            if (s.nDisplayMode == 2)
                p.textInRect({nx, symTop - h4, xr, symTop}, S3, true);
        } else {
            p.textInRect({x + m.fnTextWidth(QStringLiteral("("), g.nFontH), yText,
                          xr - m.fnTextWidth(QStringLiteral(")"), g.nFontH), yt + avail},
                         N, false);
            if (s.nDisplayMode == 2)
                p.textInRect({x + 1, symTop - h4, xr, symTop}, S3, true);
        }
        break;
    }
    case CK_HLINE:
        p.line(x, midY, xr, midY);
        break;
    case CK_VLINE:
        p.line(x, midY, x, y + RH + 1);
        break;
    case CK_WRAP: {
        const QString number = QString::number(static_cast<int16_t>(word(c)));
        const int tw = m.fnTextWidth(number, g.nFontH);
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
        const int op = fnGetCompareOperator(word(c));
        p.text(x + sx + 2, yBox(H), fnGetCompareOperatorText(op >= 0 ? op : param(c)), p.textColour);
        p.line(x + boxW, midY, x + boxW - sx, midY);
        p.line(x + boxW - sx, symTop, x + boxW - sx, symBottom);
        break;
    }
    case CK_BOX: {
        const int idx = fnGetInstIndexByCode(static_cast<uint16_t>(word(c)));
        const int n = std::max(1, fnGetInstLength(idx));
        if (idx == CLadder::INST_OUTI) {
            const int yText = yt + (avail - H) / 2;
            p.text(x + 1, yText, QStringLiteral("("), p.textColour);
            p.text(x + 2 * w - m.fnTextWidth(QStringLiteral(")"), g.nFontH) - 2, yText, QStringLiteral(")"), p.textColour);
            p.line(x + 2 * (w / 5), midY - H / 2, xr - 2 * (w / 5), midY + H / 2);
            break;
        }
        if (idx == CLadder::INST_MACRO) {
            const CStringListMap* map = lad.fnGetStringMap();
            const int prm = param(c);
            const tagStringMapEntry* e = map && prm > 0 && prm < map->fnGetCapacity() ? map->fnGetAt(prm) : nullptr;
            if (!e)
                break;
            const int yb = s.bCommentMode ? y + RH - RH / 2 - 1 : y + RH - 1;
            p.rect({x, yt - 4, x + W * n - 1, yb}, LB_NONE);
            const int cond = e->nInfo;
            const QString heading = (cond == 1 || cond == 3 || cond == 4 ? QStringLiteral("Macro  %1")
                                                                          : QStringLiteral("Error  %1"))
                                        .arg(e->strText);
            const int maxLines = (avail - H) / std::max(1, H) + 1;
            p.text(x + 2, maxLines <= 2 ? midY - H / 2 : y + h4 - 6, heading, kindColour(3), 700);
            break;
        }
        if (idx == CLadder::INST_API) {
            QString lib, api;
            const ILadderApiMap* map = lad.fnGetApiMap();
            if (!map || !map->fnGetCallNames(param(c), lib, api))
                break;
            const int yb = s.bCommentMode ? y + RH - RH / 2 - 1 : y + RH - 1;
            p.rect({x, yt - 4, x + W * n - 1, yb}, LB_NONE);
            const int maxLines = (avail - H) / std::max(1, H) + 1;
            p.text(x + 2, maxLines <= 2 ? midY - H / 2 : y + h4 - 6, lib + QLatin1Char(':') + api, kindColour(4), 700);
            break;
        }
        QString name = boxName(idx);
        if (idx == CLadder::INST_JUMP)
            name = QStringLiteral("JMP_ERR");
        bool on = false;
        if (idx == CLadder::INST_SET && s.bLive && s.pLive) {
            auto it = s.pLive->find(fnLadderLiveKey(lad.fnGetCellOperandText(row, off + LD_CELL, false), "BOOL"));
            on = it != s.pLive->end() && it->second != 0;
        }
        p.rect({x, symTop - 8, x + W * n - 1, symBottom + 4}, LB_NONE);
        if (on)
            p.fill({x + 1, symTop - 7, x + W * n - 2, symBottom + 3}, LB_GREEN);
        p.text(x + 2, yBox(H), name, p.textColour);
        break;
    }
    case CK_OPERAND: {
        if (area(c) == 19)
            break;
        QString T1 = S1, T2 = S3;
        auto kindAt = [&](int o) { return o >= 0 ? kind(lad.fnGetCell(row, o)) : -1; };
        auto instAt = [&](int o) {
            return kindAt(o) == CK_BOX ? fnGetInstIndexByCode(static_cast<uint16_t>(word(lad.fnGetCell(row, o)))) : -1;
        };
        const bool compareOperand =
            kindAt(off - 8) == CK_COMPARE || kindAt(off - 16) == CK_COMPARE ||
            (kindAt(off - 24) == CK_COMPARE && kindAt(off - 8) == CK_OPERAND_HI && next && kind(next) == CK_OPERAND_HI);
        const int i16 = instAt(off - 16);
        if (compareOperand || (i16 >= 25 && i16 <= 28) || i16 == 60) {
            T1 = T1.section(QLatin1Char('.'), 0, 0);
            T2 = T2.section(QLatin1Char('.'), 0, 0);
        }
        if (s.nDisplayMode == 1)
            T1 = T2;
        p.text(x + 2, yBox(H), T1, p.textColour);
        if (s.nDisplayMode == 2)
            p.textInRect({x + 2, symTop - h4 - 5, xr, symTop - 5}, T2, true);
        if (!(s.bLive && s.pLive))
            break;
        // The live value above the operand, from the snapshot only.
        const int vt = symTop - h4 - 5;
        const int a = area(c);
        QString value;
        uint32_t colour = kBlue;
        if (a == 3 || a == 6 || a == 7) {
            const bool dint = (kindAt(off - 8) == CK_COMPARE && next && kind(next) == CK_OPERAND_HI) ||
                              kindAt(off - 24) == CK_COMPARE;
            auto it = s.pLive->find(fnLadderLiveKey(T2, dint ? "DINT" : "INT"));
            if (it != s.pLive->end())
                value = QString::number(dint ? static_cast<int32_t>(it->second) : static_cast<int16_t>(it->second));
        } else if (a == 9 || a == 12 || a == 13) {
            auto it = s.pLive->find(fnLadderLiveKey(lad.fnGetCellDeviceText(row, off), "DINT"));
            if (it != s.pLive->end()) {
                value = QStringLiteral("K%1").arg(it->second & (a == 9 ? 0x7FFF : 0xFFFF));
                colour = kRed;
            }
        } else if (a == 14 && !symbol(c)) {
            const int32_t v = next && kind(next) == CK_OPERAND_HI ? CLadder::stFnGetCellLong(c, next)
                                                                  : static_cast<int16_t>(word(c));
            value = QString::number(v);
        }
        if (!value.isEmpty()) {
            p.fill({x + 3, vt + 1, xr - 2, vt + h4 - 5}, fnLadderRowBrush(lad, row, s, false));
            p.text(x + 4, vt + 1, value, colour);
        }
        break;
    }
    case CK_OPERAND_HI:
        break;
    default:
        if (code(c) >= 1 && code(c) <= 11)
            p.line(x, midY, x, yt);
        break;
    }
    if (k == CK_OPERAND || k == CK_OPERAND_HI)
        return;
    if (row > 0 && fnIsJoinedCode(code(c))) {
        const uint8_t* above = lad.fnGetCell(row - 1, off);
        if (!isOperand(above) && vlink(above))
            p.line(x, midY, x, y - 2);
    }
    if (vlink(c))
        p.line(x, midY, x, y + RH + 1);
}
