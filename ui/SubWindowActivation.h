#pragma once

#include <functional>

class QObject;
class QWidget;

// Calls fn(active) each time the MDI area activates a window, with active true when it is the
// sub-window that holds `inside`; the call ends with `context`. Returns false, and hooks nothing,
// while `inside` sits in no sub-window of an area (not yet shown in one): the caller tries again
// later.
bool fnOnSubWindowActivated(QWidget* inside, QObject* context, std::function<void(bool active)> fn);
