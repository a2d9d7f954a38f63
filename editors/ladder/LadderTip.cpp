/*
 * Lays out the hover tips of ladder boxes as lists of texts and lines in tip coordinates,
 * measuring text through a width function the caller supplies. fnLdTipForBox chooses the layout by
 * the box kind. An API box gets a drawn frame with its argument and parameter names around it.
 * MACRO and TRIGGER boxes get plain text lines taken from the paint source. Any other kind, or any
 * failed lookup, gives a default-constructed layout. fnLdReplaceLibNames lists the names of the
 * API libraries.
 */
#include "editors/ladder/LadderTip.h"

#include "ladder/Ladder.h"
#include "pou/ApiLib.h"
#include "pou/ApiMgr.h"

#include <algorithm>

namespace {

// Gives the widest of the texts with the suffix appended, or prepended when prefix is set; an
// empty list gives 0.
int widest(const QStringList& texts, const FnLdTextWidth& width, const QString& suffix, bool prefix = false) {
    int w = 0;
    for (const QString& t : texts)
        w = std::max(w, width(prefix ? suffix + t : t + suffix));
    return w;
}

} // namespace

stLdTipLayout fnLdTipApiLayout(const STLadderApiCall& call, const FnLdTextWidth& width, int lineH) {
    stLdTipLayout t;
    t.bValid = true;
    t.nKind = 56;
    t.strLib = call.strLib;
    t.strApi = call.strApi;
    t.nLineH = lineH;
    const QString dash = QStringLiteral("-");
    // In-out arguments appear on both sides of the box: after the inputs on the left and after the
    // outputs on the right.
    const QStringList leftArgs = call.inArgs + call.inOutArgs;
    const QStringList rightArgs = call.outArgs + call.inOutArgs;
    t.nLineCount = static_cast<int>(std::max(leftArgs.size(), rightArgs.size()));
    const QString title = QStringLiteral("%1:%2").arg(call.strLib, call.strApi);
    // nL is the box's left edge and nR its right edge, with the parameter names between them. For
    // example, a widest left argument of 40, left names of 30 and right names of 25 give nL = 45
    // and nR = 3 + 30 + 45 + 25 = 103.
    t.nL = 5 + widest(leftArgs, width, dash);
    const int leftNames = widest(call.inNames + call.inOutNames, width, dash);
    const int rightNames = widest(call.outNames + call.inOutNames, width, dash);
    t.nR = 3 + leftNames + t.nL + rightNames;
    t.nContentW = t.nR + widest(rightArgs, width, dash);
    const int titleW = width(title);
    // The content is widened so that the title, centred over the box, fits. With nL 45, nR 103 and
    // a title 80 wide, centre is 74 and the content is at least 114 wide.
    const int centre = t.nL + (t.nR - t.nL) / 2;
    if (t.nContentW <= centre + titleW / 2)
        t.nContentW = centre + titleW / 2;

    const int top = stLdTipLayout::kTop;
    auto text = [&](int x, int y, const QString& s, unsigned rgb) { t.texts.push_back({x, y, s, rgb}); };
    int y = top;
    for (const QString& a : leftArgs) {
        const QString s = a + dash;
        // Left arguments end with a dash and are right-aligned to the box's left edge.
        text(t.nL - width(s), y, s, stLdTipLayout::kPen);
        y += lineH;
    }
    y = top;
    // Input names are followed by in-out names, left-aligned inside the box. Output names and then
    // in-out names are right-aligned on the other side, each column starting again at top.
    for (const QString& n : call.inNames) {
        text(t.nL + 2, y, n, stLdTipLayout::kPen);
        y += lineH;
    }
    for (const QString& n : call.inOutNames) {
        text(t.nL + 2, y, n, stLdTipLayout::kInOut);
        y += lineH;
    }
    y = top;
    for (const QString& n : call.outNames) {
        text(t.nR - width(n), y, n, stLdTipLayout::kPen);
        y += lineH;
    }
    for (const QString& n : call.inOutNames) {
        text(t.nR - width(n), y, n, stLdTipLayout::kInOut);
        y += lineH;
    }
    // The frame begins kGap above the first line and ends below the last line.
    const int boxTop = top - stLdTipLayout::kGap;
    const int bottom = top + t.nLineCount * lineH;
    t.lines = {{t.nL + 1, boxTop, t.nR, boxTop},
               {t.nR, boxTop, t.nR, bottom},
               {t.nL + 1, bottom, t.nR, bottom},
               {t.nL + 1, boxTop, t.nL + 1, bottom}};
    // The title sits above the box, centred between nL and nR.
    text(centre - titleW / 2, top - lineH - 6, title, stLdTipLayout::kPen);
    y = top;
    for (const QString& a : rightArgs) {
        text(t.nR + 2, y, dash + a, stLdTipLayout::kPen);
        y += lineH;
    }
    // A margin of 20 is added on the right and at the bottom.
    t.nWidth = t.nContentW + 20;
    t.nHeight = top + t.nLineCount * lineH + 20;
    return t;
}

// The optional heading is drawn at (5, 10) with a colon. When bProtected is set, each line is
// shown as "***", but the width is still measured from the real lines.
stLdTipLayout fnLdTipLinesLayout(int nKind, const QString& heading, const QStringList& lines, bool bProtected,
                                 const FnLdTextWidth& width, int lineH) {
    stLdTipLayout t;
    t.bValid = true;
    t.nKind = nKind;
    t.nLineH = lineH;
    t.nLineCount = static_cast<int>(lines.size());
    t.nContentW = widest(lines, width, QString());
    if (!heading.isEmpty())
        t.texts.push_back({5, 10, heading + QLatin1Char(':'), stLdTipLayout::kHeading});
    int y = stLdTipLayout::kTop;
    for (const QString& line : lines) {
        t.texts.push_back({0, y, bProtected ? QStringLiteral("***") : line, stLdTipLayout::kPen});
        y += lineH;
    }
    t.nWidth = t.nContentW + 20;
    t.nHeight = stLdTipLayout::kTop + t.nLineCount * lineH + 20;
    return t;
}

stLdTipLayout fnLdTipForBox(const CLadder& lad, const ILadderPaintSource& source, int nKind, int row, int off,
                            const FnLdTextWidth& width, int lineH) {
    // A cell outside the grid gives no tip.
    if (row < 0 || row >= lad.fnGetRows() || off < 0 || off >= lad.fnGetRowWidth())
        return {};
    // For API and TRIGGER boxes, the cell parameter is the index into the matching table.
    const int param = lad.fnGetCellParam(row, off);
    if (nKind == CLadder::INST_API) {
        STLadderApiCall call;
        if (!source.fnGetApiCall(lad, param, call) || call.strApi.isEmpty())
            return {};
        return fnLdTipApiLayout(call, width, lineH);
    }
    if (nKind == CLadder::INST_MACRO) {
        QString name;
        if (!lad.fnGetCellStringEntry(row, off, name))
            return {};
        QStringList lines;
        bool password = false;
        if (!source.fnGetMacro(lad, name, lines, password))
            return {};
        return fnLdTipLinesLayout(CLadder::INST_MACRO, name, lines, password, width, lineH);
    }
    if (nKind == CLadder::INST_TRIGGER) {
        int task = -1, condition = 0;
        QString pou, description;
        if (!source.fnGetTrigger(lad, param, task, pou, condition) || pou.isEmpty())
            return {};
        bool textual = false, password = false;
        QStringList lines;
        // A trigger tip is shown only for a textual POU whose lines could be read.
        if (!source.fnGetTriggerPou(pou, textual, lines, password, description) || !textual)
            return {};
        return fnLdTipLinesLayout(CLadder::INST_TRIGGER, QString(), lines, password, width, lineH);
    }
    return {};
}

// Names come from the manager's library list 0; the list is empty when there is no manager.
QStringList fnLdReplaceLibNames() {
    QStringList names;
    const CAPI_Mgr* mgr = CAPI_Mgr::stFnGetInstance();
    if (!mgr)
        return names;
    for (const CAPI_Lib* lib : mgr->fnGetLibList(0))
        names << lib->fnGetName();
    return names;
}
