#pragma once

// How a test waits: for the state it checks (a value read back, a signal's effect, a shown
// window), never for a time. The bound only ends a test that would otherwise hang, so it is
// generous: the tests run on loaded machines that may have no more than two cores, where a step
// that takes milliseconds on a quiet machine can take seconds.

#include <QtCore/qtestsupport_core.h>

namespace testwait {
// The bound of every wait for a state.
inline constexpr int kBoundMs = 60000;
} // namespace testwait

// Runs the thread's event loop (a thread without one just sleeps between the checks) until done()
// holds or the bound has passed; the last answer of done().
template <typename Done> bool fnWaitUntil(Done done, int boundMs = testwait::kBoundMs) {
    return QTest::qWaitFor(done, boundMs);
}
