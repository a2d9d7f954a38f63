#pragma once

#include "ui/core/EditorDrop.h"

struct CAPI_Item;
class QMimeData;

// The drag data of a library pane node for the POU editors: an API node names its library and
// API, a class node its class, a function node its class and function; other nodes none.
editordrop::stApiDrag fnApiDragOf(const CAPI_Item& item);
// The drag data written into the pane's own data (false when the node gives none).
bool fnAddApiDragData(const CAPI_Item& item, QMimeData& data);
