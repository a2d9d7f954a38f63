#include "editors/ladder/LadderEditCheck.h"

#include "editors/ladder/LadderCell.h"
#include "ladc/LadMsmCompile.h"
#include "ladc/LadToIL.h"
#include "ladder/Ladder.h"
#include "ladder/LadderCompare.h"

#include <algorithm>

namespace {

// The compiler's network walk, started at a given row.
class CRowsCompile : public CLadMsmCompile {
public:
    void fnStartAt(int row) {
        fnRestart();
        m_nEndRow = row;
    }
    // The check judges the drawing: a bitwise compare, which the build reports as having no code
    // form, is read as the arithmetic compare of its width.
    void fnReadBitwiseAsArithmetic() {
        const int width = fnGetRowWidth();
        for (int r = 0; r < fnGetWorkRows(); ++r) {
            for (int off = 0; off < width; off += LD_CELL) {
                uint8_t* c = m_work.data() + static_cast<size_t>(r) * width + off;
                const int w = ldcell::word(c);
                if (ldcell::kind(c) == CK_COMPARE && w >= kInstBitCompareFirst && w <= kInstBitCompareLast)
                    ldcell::setWord(c, (w - kInstBitCompareFirst) % 2 ? 87 : 69);
            }
        }
    }
};

// The check judges the drawing: a MACRO box stands for the call of its macro, whatever the
// macro holds (its lines are checked when it is compiled).
class CDrawingServices : public ILadcServices {
public:
    bool fnExpandMacro(const CLadder&, const QString&, int, QStringList& lines, CPOU_BASE*& pMacro,
                       QString&) override {
        lines.clear();
        pMacro = nullptr;
        return true;
    }
    // An API box likewise stands for its library call, whatever the libraries hold now.
    int fnPrepareApiCall(const CLadder&, int, const QString&, const QString&, stLadApiCall& call) override {
        call = stLadApiCall();
        return API_OK;
    }
};

bool labelled(const CLadder& lad, int row) {
    for (int n = 0; n < lad.fnGetPLabelCount(); ++n) {
        if (lad.fnGetPLabelRow(n) == row)
            return true;
    }
    for (int n = 0; n < lad.fnGetILabelCount(); ++n) {
        if (lad.fnGetILabelRow(n) == row)
            return true;
    }
    return false;
}

} // namespace

bool fnLadderRowsCompile(const CLadder& lad, int from, int to) {
    // Up to the row where the compiler's own walk starts the network: past rows that carry a line
    // down into the next one and past connector pairs.
    const int width = lad.fnGetRowWidth();
    const uint8_t* grid = lad.fnGetCells();
    auto rowAt = [&](int r) { return grid + static_cast<size_t>(r) * width; };
    auto linksDown = [&](const uint8_t* row) {
        for (int off = 0; off < width; off += LD_CELL) {
            const uint8_t* c = row + off;
            if (!ldcell::isOperand(c) && (ldcell::vlink(c) || ldcell::kind(c) == CK_VLINE))
                return true;
        }
        return false;
    };
    from = std::clamp(from, 0, std::max(0, lad.fnGetRows() - 1));
    while (from > 0) {
        const uint8_t* prev = rowAt(from - 1);
        if (ldcell::isCommentRow(prev) || fnIsRowEmpty(prev, width))
            break;
        if (ldcell::kind(rowAt(from)) != CK_WRAP && ldcell::kind(prev + width - LD_CELL) != CK_WRAP &&
            !linksDown(prev))
            break;
        --from;
    }
    CRowsCompile walk;
    walk.fnSetLadder(&lad);
    walk.fnStartAt(from);
    const int last = std::min(to, lad.fnGetLastUsedRow());
    while (walk.fnGetEndRow() <= last) {
        const int n = walk.fnExtractNetwork();
        if (n < 0)
            return false;
        if (n == 0)
            break;
        if (!walk.fnStartCheck())
            return false;
        // A label may only stand on the first row of a network.
        for (int r = walk.fnGetFirstRow() + 1; r < walk.fnGetEndRow(); ++r) {
            if (labelled(lad, r))
                return false;
        }
        walk.fnReadBitwiseAsArithmetic();
        if (!walk.fnFoldRowLinks())
            return false;
        CDrawingServices services;
        stLadConvertContext ctx;
        ctx.pServices = &services;
        bool failed = false;
        auto records = fnLadNetworkToIL(lad, walk.fnGetFoldedGrid(), walk.fnGetFoldedRows() + 1,
                                        walk.fnGetFoldedWidth(), walk.fnGetFirstRow(), -1, -1, failed, ctx);
        if (failed)
            return false;
        if (!records) {
            if (walk.fnGetFirstRow() < lad.fnGetLastUsedRow())
                return false;
            break;
        }
        for (const ILInf& rec : *records) {
            if (rec.strText.contains(QLatin1String("ERROR")))
                return false;
        }
    }
    return true;
}
