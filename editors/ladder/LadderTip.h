#pragma once

#include "editors/ladder/LadderCellPainter.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class CLadder;

// The tip of a MACRO, API or TRIGGER box as drawing items without a window: the API call as a
// small diagram (arguments, parameter names, the box, "library:API" above it), a macro's lines
// under its name, or the lines of the triggered textual POU.
struct stLdTipText {
    int x = 0, y = 0; // left end and top of the text
    QString strText;
    unsigned nRgb = 0; // 0xRRGGBB
};
struct stLdTipLine {
    int x1, y1, x2, y2;
};
struct stLdTipLayout {
    bool bValid = false;
    int nKind = 0; // 55 MACRO, 56 API, 57 TRIGGER
    QString strLib, strApi;
    int nL = 0, nR = 0, nContentW = 0, nLineCount = 0, nLineH = 0;
    int nWidth = 0, nHeight = 0; // of the window
    std::vector<stLdTipText> texts;
    std::vector<stLdTipLine> lines;

    static constexpr unsigned kBackground = 0x5A6842; // RGB(90,104,66)
    static constexpr unsigned kPen = 0x00FFFF;        // RGB(0,255,255), also the text colour
    static constexpr unsigned kInOut = 0xFF00FF;      // RGB(255,0,255): in-out parameter names
    static constexpr unsigned kHeading = 0xD9D919;    // RGB(217,217,25): a macro's name
    static constexpr int kTop = 30;
    static constexpr int kGap = 3;
};

using FnLdTextWidth = std::function<int(const QString&)>;

stLdTipLayout fnLdTipApiLayout(const STLadderApiCall& call, const FnLdTextWidth& width, int lineH);
// A macro (heading given) or a triggered POU (no heading); a protected POU shows "***" for each
// line, measured by its real lines.
stLdTipLayout fnLdTipLinesLayout(int nKind, const QString& heading, const QStringList& lines, bool bProtected,
                                 const FnLdTextWidth& width, int lineH);
// The tip of the box head at (row, off) with instruction nKind; invalid when the box names no
// API call, no macro or no textual POU (the tip then stays as it was).
stLdTipLayout fnLdTipForBox(const CLadder& lad, const ILadderPaintSource& source, int nKind, int row, int off,
                            const FnLdTextWidth& width, int lineH);

// The libraries a box's library name can be replaced by: the disk library manager's device
// libraries in list order.
QStringList fnLdReplaceLibNames();
