/*
 * Compiles a ladder's networks into MSM text lines for its owner POU. fnCompile clears the rail
 * cells' down links. fnCompileNetworks then extracts each network through the CLadCompile base and
 * checks its start and label rows. It folds row-link continuations into side-by-side segments,
 * converts the grid to IL records with fnLadNetworkToIL and writes them through _fnIL_ToZqmp. Each
 * written line goes to m_out and m_rows, and a record in the ladder's MSM info can keep its source
 * row or macro line. After the last network the POU's device assembles the text, and only on
 * success does the POU take it; CLadCounters numbers macro, API and call labels.
 */
#include "ladc/LadMsmCompile.h"
#include "foundation/UiText.h"

#include "assembler/MsmText.h"
#include "assembler/ZqMPServices.h"
#include "ladder/Ladder.h"
#include "foundation/UiServices.h"
#include "ladc/LadNetwork.h"
#include "ladc/LadServices.h"
#include "model/VariableTable.h"
#include "pou/MsmBuildText.h"
#include "pou/PouBase.h"
#include "pou/PouList.h"

#include <algorithm>
#include <cstring>
#include <set>

using namespace ladcell;

namespace {

// Box code words that may open a network without a contact.
bool isStartBox(int code) {
    switch (code) {
    case 0x07: // P_RST
    case 0x0B: // MCR
    case 0x0F: // END
    case 0x14: // SRET
    case 0x16: // IRET
    case 0x18: // EI
    case 0x1A: // DI
    case 0x1C: // FEND
    case 0x20: // FOR
    case 0x22: // NEXT
        return true;
    default:
        return false;
    }
}

// Little-endian word from bytes 3 and 4: bytes 0x2A and 0x01 give 0x012A.
int cellWord(const uint8_t* c) {
    return c[3] | (c[4] << 8);
}

QString modeName(int mode) {
    return CPOU_BASE::stFnTriggerModeName(mode);
}

} // namespace

// With null services the compiler makes its own and deletes them in the destructor.
CLadMsmCompile::CLadMsmCompile(CLadcServices* pServices) : m_pServices(pServices) {
    if (!m_pServices) {
        m_pServices = new CLadcServices;
        m_bOwnServices = true;
    }
}

CLadMsmCompile::~CLadMsmCompile() {
    if (m_bOwnServices)
        delete m_pServices;
}

void CLadMsmCompile::fnWrite(const QString& line) {
    // Writes a line recorded against the ladder's own rows at the current row.
    fnWriteFrom(line, CLadderMSM_Info::kOwnRows, m_nCurRow);
}

void CLadMsmCompile::fnWriteFrom(const QString& line, int first, int second) {
    // Every line keeps where it came from, so that the build can lead a message on it back there.
    if (m_pLad && first != kNoRecord)
        m_pLad->fnGetMsmInfo().fnAddTail(new CLadderMSM_Info{static_cast<int>(m_out.size()), first, second});
    m_out << line;
    // m_rows gets the current row for every line, recorded or not, so it stays parallel to m_out.
    m_rows.push_back(m_nCurRow);
}

// Maps a cell of the converted grid back to a ladder row and column. With a fold map, the set
// entry at r * cols + c is used. Otherwise the row is offset from the network's first row and the
// column wraps at the ladder width, e.g. width 80 and c 12 give column 2.
void CLadMsmCompile::fnMapCell(int r, int c, int& row, int& col) const {
    if (!m_cellMap.empty() && m_nFoldedWidth > 0) {
        const int cols = m_nFoldedWidth / 8;
        const size_t i = static_cast<size_t>(r) * cols + c;
        if (r >= 0 && c >= 0 && c < cols && i < m_cellMap.size() && m_cellMap[i].first >= 0) {
            row = m_cellMap[i].first;
            col = m_cellMap[i].second;
            return;
        }
    }
    const int cols = std::max(1, m_nRowWidth / 8);
    row = m_nFirstRow + r;
    col = c % cols;
}

// --- entry ------------------------------------------------------------------------------------

bool CLadMsmCompile::fnCompile(CLadder& ladder, bool bClearOnSuccess) {
    m_pLad = &ladder;
    m_pPou = dynamic_cast<CPOU_BASE*>(ladder.fnGetOwner());
    m_strPou = m_pPou ? m_pPou->fnGetName() : QString();
    // fnSetLadder also restarts the network walk.
    fnSetLadder(&ladder);
    m_out.clear();
    m_rows.clear();
    m_instTable.clear();
    if (!m_pPou)
        return false;

    // A rail cell never carries a line down: the rail joins every row already.
    const int width = ladder.fnGetRowWidth();
    const int last = ladder.fnGetLastUsedRow();
    uint8_t* grid = ladder.fnGetRowsForWrite(last + 1);
    for (int r = 0; r < last; ++r) {
        uint8_t* rail = grid + static_cast<size_t>(r) * width;
        if (isCommentRow(rail))
            continue;
        // A rail VLINE cell loses its kind nibble; its low nibble stays.
        if (kind(rail) == LK_VLINE)
            rail[1] &= 0x0F;
        setVLink(rail, false);
    }

    const bool ok = fnCompileNetworks();
    if (ok) {
        IZqMPOutput* out = fnGetZqMPOutput();
        for (int k = 0; k < m_out.size(); ++k)
            out->fnAddLine(QStringLiteral("(%1)%2").arg(k).arg(m_out[k]), true);
        QStringList local = m_out;
        // Labels are qualified with the POU name on a copy only; m_out keeps the plain text, which
        // the POU stores on success.
        fnQualifyLabels(local, m_strPou);
        // The assembly is a check of the generated text. A text that does not assemble is no
        // compiled ladder: the POU keeps its lines and the messages stay in the pane, linked to
        // the rows they came from.
        static IPouDevice noDevice;
        IPouDevice* device = m_pPou->fnGetDevice() ? m_pPou->fnGetDevice() : &noDevice;
        // m_rows lets the device link each assembler message to the ladder row of its line.
        m_bResult = device->fnCompilePouAsProgram(local, m_pPou, &m_rows);
        if (m_bResult) {
            m_pPou->fnSetMsmText(m_out);
            if (bClearOnSuccess)
                out->fnClear();
            // Modified ranges are cleared only when the POU has a frame.
            if (m_pPou->fnGetFrame())
                ladder.fnGetModifiedRanges().fnClear();
        }
    }
    // Variable views are refreshed whether or not the compile succeeded.
    m_pPou->fnRefreshVarViews();
    return ok && m_bResult;
}

// --- networks ---------------------------------------------------------------------------------

bool CLadMsmCompile::fnStartCheck() const {
    // Only the working grid's first row is scanned, left to right. The first contact or compare
    // accepts, an output or a box outside isStartBox rejects, and a row of lines only accepts.
    const uint8_t* row = fnGetWorkGrid();
    const int cols = m_nRowWidth / 8;
    for (int c = 0; c < cols; ++c) {
        const uint8_t* cell = row + c * 8;
        const int k = kind(cell);
        if (isContact(k) || k == LK_COMPARE)
            return true;
        if (k == LK_OUT)
            return false;
        if (k == LK_BOX && !isStartBox(cellWord(cell)))
            return false;
    }
    return true;
}

bool CLadMsmCompile::fnLabelCheck(int& pLabel, int& iLabel) {
    bool ok = true;
    auto scan = [&](int count, int (CLadder::*rowOf)(int) const, int& label) {
        for (int k = 0; k < count; ++k) {
            const int row = (m_pLad->*rowOf)(k);
            if (row > m_nFirstRow && row < m_nEndRow) {
                ok = false;
                m_bSingleRowError = true;
                m_nErrorRow = row;
            } else if (row == m_nFirstRow) {
                label = k;
                return;
            }
        }
    };
    pLabel = iLabel = -1;
    scan(std::min(m_pLad->fnGetPLabelCount(), 256), &CLadder::fnGetPLabelRow, pLabel);
    scan(std::min(m_pLad->fnGetILabelCount(), 900), &CLadder::fnGetILabelRow, iLabel);
    return ok;
}

void CLadMsmCompile::fnReport(bool bMessageBox) {
    IZqMPOutput* out = fnGetZqMPOutput();
    int row = m_nFirstRow;
    // The report names the single error row or the network's row range, linked to that row; a
    // message box only when asked for and not in a batch build.
    if (m_bSingleRowError) {
        row = m_nErrorRow;
        out->fnAddLine(fnUiString(62080, "錯誤位址: 列 %1").arg(row), false);
    } else {
        out->fnAddLine(fnUiString(62081, "錯誤位址: 列 %1 ~ %2").arg(m_nFirstRow).arg(m_nEndRow - 1), false);
    }
    out->fnSetLastLineLink(m_pPou, row);
    if (bMessageBox && !m_pServices->fnIsBatchBuild())
        fnGetUiServices()->fnMessageBox(fnUiString(62082, "程式編譯失敗!"));
}

bool CLadMsmCompile::fnCompileNetworks() {
    // Restarts the walk and the code offset for a new compile.
    fnRestart();
    m_nCodeOffset = 0;
    m_bResult = false;
    m_bSingleRowError = false;
    const int last = m_pLad->fnGetLastUsedRow();
    while (m_nEndRow <= last) {
        const int n = fnExtractNetwork();
        // -1 means a row link was still open at the ladder's end; it is reported without a message
        // box.
        if (n < 0) {
            fnReport(false);
            return false;
        }
        if (n == 0)
            break;
        int pLabel = -1, iLabel = -1;
        const bool started = fnStartCheck();
        const bool labelled = fnLabelCheck(pLabel, iLabel);
        if (!started || !labelled) {
            fnReport(true);
            return false;
        }
        // A row continuing a link that no earlier row opened fails the fold.
        if (!fnFoldRowLinks()) {
            fnReport(true);
            return false;
        }

        stLadConvertContext ctx;
        ctx.pServices = m_pServices;
        // The converter reports positions through fnMapCell, so they lead to ladder rows even
        // after folding.
        ctx.mapCell = [this](int r, int c, int& row, int& col) { fnMapCell(r, c, row, col); };
        bool failed = false;
        // An unfolded network uses the working grid, whose rows and width then equal the folded
        // ones; gridRows includes the zero row.
        const uint8_t* grid = m_cellMap.empty() ? fnGetWorkGrid() : m_folded.data();
        const int gridRows = m_nFoldedRows + 1;
        auto records = fnLadNetworkToIL(*m_pLad, grid, gridRows, m_nFoldedWidth, m_nFirstRow, pLabel, iLabel,
                                        failed, ctx);
        IZqMPOutput* out = fnGetZqMPOutput();
        for (const QString& line : ctx.outputLines)
            out->fnAddLine(line.trimmed(), false);
        for (const QString& text : ctx.messageBoxes)
            fnGetUiServices()->fnMessageBox(text);
        m_pLad->fnSetApiDataSize(std::max(m_pLad->fnGetApiDataSize(), ctx.nApiDataSize));
        if (!records) {
            // No records end the walk without error only when nothing failed and the network
            // starts at or after the ladder's last row.
            if (failed || m_nFirstRow < last) {
                fnReport(false);
                return false;
            }
            break;
        }
        if (!_fnIL_ToZqmp(*records))
            failed = true;
        // Each record enters the instruction table at the running code offset: code lengths 3 then
        // 2 give offsets 0 and 3. A non-launched API whose commands fail, or any text containing
        // ERROR, stops the loop.
        for (const ILInf& rec : *records) {
            if ((rec.strText == QLatin1String("API") && !rec.bLaunch &&
                 !m_pServices->fnCheckMsmCommands(rec.pPou)) ||
                rec.strText.contains(QLatin1String("ERROR"))) {
                failed = true;
                break;
            }
            m_instTable.push_back(
                STInstTable{rec.nStartRow, rec.nColumn, static_cast<uint16_t>(m_nCodeOffset)});
            m_nCodeOffset += rec.nCodeLen;
        }
        if (failed) {
            fnReport(false);
            return false;
        }
    }
    return true;
}

// --- row links --------------------------------------------------------------------------------

bool CLadMsmCompile::fnFoldRowLinks() {
    // Each non-empty, non-comment row becomes a Rec. A row continuing a row link goes to the next
    // segment to the right, on its opener's level, so a rung laid over several rows becomes one
    // wider row.
    const int W = m_nRowWidth;
    const int cols = W / 8;
    const int n = fnGetWorkRows();
    const uint8_t* grid = fnGetWorkGrid();
    m_cellMap.clear();
    m_nFoldedRows = n;
    m_nFoldedWidth = W;

    struct Rec {
        int src = 0;
        int in = -1;
        int out = -1;
        int carried = -1;
        bool vlink = false;
        int level = 0;
        int seg = 0;
    };
    std::vector<Rec> recs;
    bool links = false;
    for (int r = 0; r < n; ++r) {
        const uint8_t* row = grid + static_cast<size_t>(r) * W;
        if (isCommentRow(row) || std::all_of(row, row + W, [](uint8_t b) { return b == 0; }))
            continue;
        Rec rec;
        rec.src = r;
        if (kind(row) == LK_ROWLINK)
            rec.in = cellWord(row);
        if (cols > 1 && kind(row + (cols - 1) * 8) == LK_ROWLINK)
            rec.out = cellWord(row + (cols - 1) * 8);
        for (int c = 0; c < cols && !rec.vlink; ++c)
            rec.vlink = vlink(row + c * 8);
        links = links || rec.in >= 0 || rec.out >= 0;
        recs.push_back(rec);
    }
    // Without row links the working grid is used as it is and m_cellMap stays empty.
    if (!links)
        return true;

    // Rows that hang below a continued row (its branches) follow it on its level's segment.
    int lastIn = -1;
    bool belowLine = false;
    for (Rec& rec : recs) {
        if (rec.in >= 0)
            lastIn = rec.in;
        else if ((rec.out >= 0 || rec.vlink || belowLine) && lastIn >= 0)
            rec.carried = lastIn;
        // A row right after a row with a down link counts as hanging below the line.
        belowLine = rec.vlink;
    }

    std::set<std::pair<int, int>> taken;
    int maxLevel = -1, maxSeg = 0;
    for (size_t i = 0; i < recs.size(); ++i) {
        Rec& rec = recs[i];
        int level = maxLevel + 1, seg = 0;
        if (rec.in >= 0) {
            int from = -1;
            // The last earlier row opening the same link number is the one continued.
            for (size_t j = 0; j < i; ++j) {
                if (recs[j].out == rec.in)
                    from = static_cast<int>(j);
            }
            if (from < 0)
                return false;
            level = recs[from].level;
            seg = recs[from].seg + 1;
        } else if (rec.carried >= 0) {
            // A carried row goes one level below the last earlier row of its group, on that row's
            // segment.
            for (size_t j = 0; j < i; ++j) {
                if (recs[j].in == rec.carried || recs[j].carried == rec.carried) {
                    level = recs[j].level + 1;
                    seg = recs[j].seg;
                }
            }
        }
        // An occupied slot pushes the row down a level.
        while (taken.count({level, seg}))
            ++level;
        taken.insert({level, seg});
        rec.level = level;
        rec.seg = seg;
        maxLevel = std::max(maxLevel, level);
        maxSeg = std::max(maxSeg, seg);
    }

    // Example: A opens link 1, B continues it and C is carried. A lands at level 0, segment 0; B
    // at level 0, segment 1; C at level 1, segment 1. That gives 2 folded rows of width 2W.
    const int segs = maxSeg + 1;
    const int fw = W * segs;
    const int fcols = cols * segs;
    m_nFoldedRows = maxLevel + 1;
    m_nFoldedWidth = fw;
    // One extra zero row follows the folded rows, as in the working grid.
    m_folded.assign(static_cast<size_t>(m_nFoldedRows + 1) * fw, 0);
    m_cellMap.assign(static_cast<size_t>(m_nFoldedRows) * fcols, {-1, -1});
    for (const Rec& rec : recs) {
        uint8_t* dst =
            m_folded.data() + static_cast<size_t>(rec.level) * fw + static_cast<size_t>(rec.seg) * W;
        std::memcpy(dst, grid + static_cast<size_t>(rec.src) * W, W);
        for (int c = 0; c < cols; ++c) {
            uint8_t* cell = dst + c * 8;
            if (kind(cell) == LK_ROWLINK) {
                // A row link is a line through to the segment it continues.
                cell[1] = static_cast<uint8_t>((LK_HLINE << 4) | junction(cell));
                // Bytes 3 and 4 held the link number and are cleared for the line.
                cell[3] = cell[4] = 0;
            }
            // The cell map keeps each copied cell's ladder row and column; empty slots stay -1 and
            // fall back in fnMapCell.
            m_cellMap[static_cast<size_t>(rec.level) * fcols + rec.seg * cols + c] = {m_nFirstRow + rec.src,
                                                                                      c};
        }
    }
    fnNormaliseJunctions(m_folded.data(), m_nFoldedRows, fw);
    fnMoveOutputs();
    return true;
}

// In each folded row, the first output or box cell and the rest of its segment are shifted right
// so they end in the last segment, and the gap is filled with horizontal lines. Example: 10 cells
// a segment and 3 segments give lastSeg 2; c 5 shifts by 20, cells 5 to 9 move to 25 to 29, and 5
// to 24 become lines.
void CLadMsmCompile::fnMoveOutputs() {
    const int cols = m_nRowWidth / 8;
    const int fcols = m_nFoldedWidth / 8;
    const int lastSeg = fcols / cols - 1;
    if (lastSeg <= 0)
        return;
    for (int r = 0; r < m_nFoldedRows; ++r) {
        uint8_t* row = m_folded.data() + static_cast<size_t>(r) * m_nFoldedWidth;
        int c = 0;
        while (c < fcols && kind(row + c * 8) != LK_OUT && kind(row + c * 8) != LK_BOX)
            ++c;
        if (c >= fcols || c / cols >= lastSeg)
            continue;
        const int shift = (lastSeg - c / cols) * cols;
        const int segEnd = (c / cols + 1) * cols; // exclusive
        const size_t base = static_cast<size_t>(r) * fcols;
        // The cells and their map entries are copied from the right end down to c.
        for (int k = segEnd - 1; k >= c; --k) {
            std::memcpy(row + (k + shift) * 8, row + k * 8, 8);
            m_cellMap[base + k + shift] = m_cellMap[base + k];
        }
        // The line cell at c keeps the element's original junction and down link; the moved
        // element gets a plain horizontal junction with no link.
        const int code = junction(row + c * 8);
        const bool flag = vlink(row + c * 8);
        for (int k = c; k < c + shift; ++k) {
            uint8_t* cell = row + k * 8;
            std::memset(cell, 0, 8);
            cell[1] = static_cast<uint8_t>((LK_HLINE << 4) | JC_HORZ);
        }
        setJunction(row + c * 8, code);
        setVLink(row + c * 8, flag);
        setJunction(row + (c + shift) * 8, JC_HORZ);
        setVLink(row + (c + shift) * 8, false);
    }
}

// --- MSM text ---------------------------------------------------------------------------------

QStringList CLadMsmCompile::fnExpandCompare(const QString& text) const {
    // Expands a compare such as "DLD> A B" into load, compare and flag lines. Text without exactly
    // three parts, or with an unknown form or operator, gives an empty list.
    const QStringList t = text.split(u' ', Qt::SkipEmptyParts);
    if (t.size() != 3)
        return {};
    QString mn = t[0];
    const bool wide = mn.startsWith(u'D');
    if (wide)
        mn = mn.mid(1);
    QString form;
    for (const char* f : {"AND", "LD", "OR"}) {
        if (mn.startsWith(QLatin1String(f))) {
            form = QLatin1String(f);
            break;
        }
    }
    const QString op = mn.mid(form.size());
    static const QStringList ops = {QStringLiteral("="),  QStringLiteral(">"),  QStringLiteral("<"),
                                    QStringLiteral("<>"), QStringLiteral(">="), QStringLiteral("<=")};
    if (form.isEmpty() || !ops.contains(op))
        return {};

    // Strips a leading '@' and takes the width from the variable's type: INT 1, DINT 2, REAL48 3;
    // otherwise 2 with the D prefix, else 1.
    auto widthOf = [&](QString& operand) {
        if (operand.startsWith(u'@'))
            operand = operand.mid(1);
        int w = wide ? 2 : 1;
        QString type;
        if (m_pPou && !m_pPou->fnGetVarAddress(operand, type).isEmpty()) {
            if (type == QLatin1String("INT"))
                w = 1;
            else if (type == QLatin1String("DINT"))
                w = 2;
            else if (type == QLatin1String("REAL48"))
                w = 3;
        }
        return w;
    };
    // Widths 1, 2 and 3 give the suffixes W, L and F.
    auto letter = [](int w) { return QString(QLatin1Char("?WLF"[w])); };
    QString a = t[1], b = t[2];
    const int wa = widthOf(a);
    const int wb = widthOf(b);
    // The narrower operand is loaded first, and the G and L flags are then exchanged.
    const bool swapped = wb < wa;
    QStringList lines;
    if (swapped) {
        lines << QStringLiteral("  LACC%1 %2").arg(letter(wb), b)
              << QStringLiteral("  CMP%1 %2").arg(letter(wa), a);
    } else {
        lines << QStringLiteral("  LACC%1 %2").arg(letter(wa), a)
              << QStringLiteral("  CMP%1 %2").arg(letter(wb), b);
    }
    // The flag lines by form and operator: l P_LDSR, o P_ORSR, a P_ANDSR, b P_ANB; G greater,
    // L less (exchanged when the operands were), E equal, 5 and 7 the two flags as they stand.
    static const char* const kFlags[3][6] = {
        {"lE", "lG", "lL", "l5 o7", "lG oE", "lL oE"},
        {"oE", "oG", "oL", "o5 o7", "oG oE", "oL oE"},
        {"aE", "aG", "aL", "lL oG b", "lG oE b", "lL oE b"},
    };
    const int f = form == QLatin1String("LD") ? 0 : form == QLatin1String("OR") ? 1 : 2;
    for (const QString& code : QString::fromLatin1(kFlags[f][ops.indexOf(op)]).split(u' ')) {
        if (code[0] == u'b') {
            lines << QStringLiteral(" P_ANB");
            continue;
        }
        const char flag = code[1].toLatin1();
        // Example: "LD> X Y" with X a DINT and Y an INT swaps, giving LACCW Y and CMPL X. Its "lG"
        // code has (G != swapped) false, so bit 7 and P_LDSR @SM6.7.
        const int bit = flag == 'E'                  ? 6
                        : flag == '5'                ? 5
                        : flag == '7'                ? 7
                        : ((flag == 'G') != swapped) ? 5
                                                     : 7;
        const QString head = code[0] == u'l'   ? QStringLiteral(" P_LDSR ")
                             : code[0] == u'o' ? QStringLiteral(" P_ORSR  ")
                                               : QStringLiteral(" P_ANDSR  ");
        lines << head + QStringLiteral("@SM6.%1").arg(bit);
    }
    return lines;
}

bool CLadMsmCompile::_fnIL_ToZqmp(const std::vector<ILInf>& records) {
    IZqMPOutput* out = fnGetZqMPOutput();
    bool ok = true;
    auto launchForm = [](int task) {
        // Tasks 1 to 3 give S1_T1 to S3_T3; any other task gives an empty form, which is reported
        // as an error.
        return task >= 1 && task <= 3 ? QStringLiteral("S%1_T%1").arg(task) : QString();
    };
    for (const ILInf& rec : records) {
        // The current row makes fnWrite record each line against the record's start row.
        m_nCurRow = rec.nStartRow;
        if (rec.nType == ILInf::TYPE_COMPARE) {
            const QStringList lines = fnExpandCompare(rec.strText);
            // A compare that cannot be expanded is reported and writes no line.
            if (lines.isEmpty()) {
                out->fnAddLine(fnUiString(62867, "ERROR compare: %1").arg(rec.strText), false);
                out->fnSetLastLineLink(m_pPou, rec.nStartRow);
                ok = false;
            }
            for (const QString& line : lines)
                fnWrite(line);
            continue;
        }
        const QString mode = modeName(rec.nMode);
        if (rec.strText == QLatin1String("MACRO")) {
            if (m_pLad)
                m_pLad->fnSetUsesCalls(true);
            const int n = CLadCounters::nMacro++;
            // Every call opens its block, whatever its condition, so that each block is closed
            // by the P_MACRO_END below.
            fnWrite(QStringLiteral("    P_MACRO $%1:%2_%3_,%4").arg(m_strPou, rec.strName).arg(n).arg(mode));
            // The position of the macro among the owner's macros names it in the line records.
            int macroIndex = -1;
            if (m_pPou && rec.pPou) {
                int k = 0;
                // The last matching position among the owner's macros is kept.
                for (CPOU_BASE* p : *m_pPou->fnGetLadMacroList()) {
                    if (p == rec.pPou)
                        macroIndex = k;
                    ++k;
                }
            }
            // A body line leads to its line in the macro; to the MACRO box's row when the macro
            // is none of the owner's.
            const int first = macroIndex >= 0 ? macroIndex : CLadderMSM_Info::kOwnRows;
            auto sourceLine = [&](int i) { return macroIndex >= 0 ? i : m_nCurRow; };
            for (int i = 0; i < rec.macroLines.size(); ++i) {
                const QString line = fnRemoveBlockComments(rec.macroLines[i]);
                // Only the text before the first ';' identifies the instruction; the whole line
                // goes to the expansion.
                const QString code = line.left(line.indexOf(u';') < 0 ? line.size() : line.indexOf(u';'));
                const bool callApi = fnIsMsmLineOfInst(code, QStringLiteral("CALL_API"));
                const bool callObj = !callApi && fnIsMsmLineOfInst(code, QStringLiteral("CALL_OBJ_FUN"));
                if (callApi || callObj) {
                    QStringList expanded;
                    // A launched call's block goes to the launch section and leads back here.
                    m_pServices->fnSetLaunchSource(macroIndex >= 0 ? rec.pPou : m_pPou, sourceLine(i));
                    const bool done =
                        callApi
                            ? m_pServices->fnExpandCallApi(line, CLadCounters::nCallApi++, expanded)
                            : m_pServices->fnExpandCallObjFun(line, CLadCounters::nCallObjFun++, expanded);
                    m_pServices->fnSetLaunchSource(nullptr, -1);
                    if (!done) {
                        out->fnAddLine(
                            fnUiString(62868, "[%1]%2 cannot be expanded: %3")
                                .arg(rec.strName,
                                     callApi ? QStringLiteral("CALL_API") : QStringLiteral("CALL_OBJ_FUN"),
                                     line.trimmed()),
                            false);
                        out->fnSetLastLineLink(rec.pPou, i);
                        ok = false;
                    }
                    // The expansion stands for the call line: its first line leads there, the
                    // others follow it as the expansion lines of a text POU do.
                    for (int e = 0; e < expanded.size(); ++e)
                        fnWriteFrom(expanded[e], e == 0 ? first : kNoRecord, sourceLine(i));
                    continue;
                }
                fnWriteFrom(line, first, sourceLine(i));
            }
            // The end label repeats the name and number of the opening line.
            fnWrite(QStringLiteral(" P_MACRO_END 0"));
            fnWrite(QStringLiteral("%1_%2_:").arg(rec.strName).arg(n));
        } else if (rec.strText == QLatin1String("API")) {
            if (m_pLad)
                m_pLad->fnSetUsesCalls(true);
            // The number is read here and advanced only after the end label, so every line of this
            // call shares it.
            const int m = CLadCounters::nApi;
            fnWrite(QStringLiteral("    P_MACRO $%1:%2_%3_,%4").arg(m_strPou, rec.strName).arg(m).arg(mode));
            QStringList call = rec.macroLines;
            // The call's labels are qualified with API_ and the call number.
            fnQualifyLabels(call, QStringLiteral("API_%1").arg(m), u'_');
            // Extra lines go out before the body, whether or not the call is launched.
            for (const QString& e : rec.extraLines)
                fnWrite(e);
            if (rec.bLaunch) {
                const QString trigger =
                    QStringLiteral("API_TRIGGER:%1:%2_%3_").arg(m_strPou, rec.strName).arg(m);
                const QString form = launchForm(rec.nTriggerTask);
                if (form.isEmpty()) {
                    out->fnAddLine(
                        fnUiString(62869, "ERROR LAUNCH task %1: %2").arg(rec.nTriggerTask).arg(trigger),
                        false);
                    out->fnSetLastLineLink(m_pPou, rec.nStartRow);
                    ok = false;
                }
                // The LAUNCH line is written even after an empty task form was reported.
                fnWrite(QStringLiteral("    LAUNCH $%1,%2").arg(trigger, form));
                fnWrite(QStringLiteral(" P_MACRO_END 0"));
                QStringList section;
                // The launch section holds the trigger label, STK_GET, the block with the body,
                // its end label, STK_FREE and END.
                section << trigger + u':' << QStringLiteral(" STK_GET %1").arg(rec.nStackSize)
                        << QStringLiteral("    P_MACRO $API_LAUNCH_MACRO:%1:%2_%3_,ALWS")
                               .arg(m_strPou, rec.strName)
                               .arg(m);
                // The block runs in another task, outside the POU: the POU's locals take the
                // form the device program gives them.
                QStringList launched = call;
                if (const CVariableTableBase* pTable = m_pPou ? m_pPou->fnGetVarTable() : nullptr)
                    for (const CVariableTableBase::Var_UserDB* v : pTable->fnGetList())
                        fnQualifyOperands(launched, v->fnGetName(), m_strPou);
                section << launched;
                section << QStringLiteral("API_LAUNCH_MACRO:%1:%2_%3_:").arg(m_strPou, rec.strName).arg(m)
                        << QStringLiteral(" STK_FREE %1").arg(rec.nStackSize) << QStringLiteral(" END");
                // The launch section's block leads back to the box's row.
                m_pServices->fnSetLaunchSource(m_pPou, rec.nStartRow);
                m_pServices->fnAddLaunchLines(section);
                m_pServices->fnSetLaunchSource(nullptr, -1);
            } else {
                // A call that is not launched has its body written in line.
                for (const QString& line : call)
                    fnWrite(line);
            }
            fnWrite(QStringLiteral("%1_%2_:").arg(rec.strName).arg(m));
            ++CLadCounters::nApi;
        } else if (rec.strText == QLatin1String("TRIGGER")) {
            if (m_pLad)
                m_pLad->fnSetUsesCalls(true);
            const int n = CLadCounters::nMacro++;
            // Trigger labels draw from the macro counter.
            fnWrite(QStringLiteral("    P_MACRO $%1:TRIGGER_LABEL_%2_,%3").arg(m_strPou).arg(n).arg(mode));
            m_pServices->fnRegisterTrigger(m_pPou, rec.nTriggerTask, rec.strTrigger);
            const QString form = launchForm(rec.nTriggerTask);
            if (form.isEmpty()) {
                out->fnAddLine(
                    fnUiString(62869, "ERROR LAUNCH task %1: %2").arg(rec.nTriggerTask).arg(rec.strTrigger),
                    false);
                out->fnSetLastLineLink(m_pPou, rec.nStartRow);
                ok = false;
            }
            fnWrite(QStringLiteral("    LAUNCH $%1,%2").arg(rec.strTrigger, form));
            fnWrite(QStringLiteral("TRIGGER_LABEL_%1_:").arg(n));
        } else if (rec.strText == QLatin1String("JUMP")) {
            fnWrite(QStringLiteral("    P_JMP $%1,%2").arg(rec.strJump, mode));
        } else if (rec.bNoIndent) {
            fnWrite(rec.strText);
        } else if (!rec.strText.isEmpty()) {
            fnWrite(QStringLiteral("    ") + rec.strText);
        }
    }
    return ok;
}
