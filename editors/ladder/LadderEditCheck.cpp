#include "editors/ladder/LadderEditCheck.h"

#include "editors/ladder/LadderCell.h"
#include "ladc/LadMsmCompile.h"
#include "ladc/LadToIL.h"
#include "ladder/Ladder.h"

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
                if (ldcell::kind(c) == CK_COMPARE && w >= 105 && w <= 122)
                    ldcell::setWord(c, (w - 105) % 2 ? 87 : 69);
            }
        }
    }
};

// A network must begin with a condition: an output or an ordinary box before the first contact
// or compare has nothing to act on.
bool startsWithCondition(const uint8_t* row, int width) {
    for (int off = 0; off < width; off += LD_CELL) {
        const int k = ldcell::kind(row + off);
        if (k == CK_CONTACT || k == CK_CONTACT_NC || k == CK_CONTACT_P || k == CK_CONTACT_F || k == CK_COMPARE)
            return true;
        if (k == CK_COIL)
            return false;
    }
    return true;
}

} // namespace

bool fnLadderRowsCompile(const CLadder& lad, int from, int to) {
    CRowsCompile walk;
    walk.fnSetLadder(&lad);
    walk.fnStartAt(std::max(0, from));
    const int last = std::min(to, lad.fnGetLastUsedRow());
    while (walk.fnGetEndRow() <= last) {
        const int n = walk.fnExtractNetwork();
        if (n < 0)
            return false;
        if (n == 0)
            break;
        if (!startsWithCondition(walk.fnGetWorkGrid(), walk.fnGetRowWidth()))
            return false;
        walk.fnReadBitwiseAsArithmetic();
        if (!walk.fnFoldRowLinks())
            return false;
        stLadConvertContext ctx;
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
    }
    return true;
}
