#pragma once

#include <cstdint>

// How a link's worker thread reaches the main window: the application installs a sink that
// forwards the event to the user-interface thread with a queued call. Without a sink the events
// are dropped.
class ILinkNotify {
public:
    virtual ~ILinkNotify() = default;
    // Called on the link's worker thread; must not block.
    virtual void fnPostMainWindowMessage(int nMsg, std::intptr_t wParam, std::intptr_t lParam) = 0;
};

ILinkNotify* fnGetLinkNotify();
// Installs a sink (null removes it); returns the previous one.
ILinkNotify* fnSetLinkNotify(ILinkNotify* pNotify);
void fnPostLinkMessage(int nMsg, std::intptr_t wParam, std::intptr_t lParam);
