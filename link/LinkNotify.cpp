#include "link/LinkNotify.h"

#include <atomic>

namespace {
std::atomic<ILinkNotify*> g_notify{nullptr};
}

ILinkNotify* fnGetLinkNotify() {
    return g_notify.load();
}

ILinkNotify* fnSetLinkNotify(ILinkNotify* pNotify) {
    return g_notify.exchange(pNotify);
}

void fnPostLinkMessage(int nMsg, std::intptr_t wParam, std::intptr_t lParam) {
    if (ILinkNotify* p = g_notify.load())
        p->fnPostMainWindowMessage(nMsg, wParam, lParam);
}
