/*
 * Holds the installed ladder dialogs, falling back to a static default that refuses every dialog.
 */
#include "editors/ladder/widget/LadderViewDialogs.h"

namespace {
ILadderViewDialogs g_refuseAll;
ILadderViewDialogs* g_pDialogs = nullptr;
} // namespace

ILadderViewDialogs& fnLadderViewDialogs() {
    return g_pDialogs ? *g_pDialogs : g_refuseAll;
}

void fnSetLadderViewDialogs(ILadderViewDialogs* pDialogs) {
    g_pDialogs = pDialogs;
}
