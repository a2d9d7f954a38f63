#pragma once

// The one way back to the user-interface thread from a worker, and the one way to run a call
// later on it.

#include <functional>

class QObject;

// How fnRunOnUiThread delivers a call to its context's thread.
enum class EUiCall {
    // From another thread queued, the caller going on; on the context's thread run at once.
    kAsync,
    // From another thread queued, the caller waiting until it has run (the context's thread must
    // be handling events); on the context's thread run at once.
    kWait,
    // Always queued, also from the context's own thread: it runs after the event being handled
    // (a caller that may hold a lock, or is inside a paint or a mouse event).
    kPost,
};

// Runs call on the thread of pContext (a window, or a runner living on the user-interface
// thread). A queued call whose context is gone before it runs is dropped.
void fnRunOnUiThread(QObject* pContext, std::function<void()> call, EUiCall how = EUiCall::kAsync);
