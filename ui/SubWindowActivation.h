#pragma once

#include <functional>

class QMdiSubWindow;
class QObject;
class QWidget;

// Calls fn(active, activated) each time the MDI area activates a window: active is true when it
// is the sub-window that holds `inside`, activated is the window now active (null for none). The
// call ends with `context`. Returns false, and hooks nothing, while `inside` sits in no
// sub-window of an area (not yet shown in one): the caller tries again later.
bool fnOnSubWindowActivated(QWidget* inside, QObject* context,
                            std::function<void(bool active, QMdiSubWindow* activated)> fn);
