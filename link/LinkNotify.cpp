/*
 * Keeps the link-event sink in the core context's atomic pointer, so worker threads read it and
 * the application swaps it without a lock.
 */
#include "link/LinkNotify.h"

#include "foundation/CoreContext.h"

ILinkNotify* fnGetLinkNotify() {
    return fnGetCoreContext().pLinkNotify.load();
}

ILinkNotify* fnSetLinkNotify(ILinkNotify* pNotify) {
    return fnGetCoreContext().pLinkNotify.exchange(pNotify);
}

void fnPostLinkMessage(int nMsg, std::intptr_t wParam, std::intptr_t lParam) {
    if (ILinkNotify* p = fnGetLinkNotify())
        p->fnPostMainWindowMessage(nMsg, wParam, lParam);
}
