/*
 * Turns a library pane item into the drag description the POU editors read, and adds it, encoded,
 * to a drag's mime data under the API node type. An API needs its library and API, a class node
 * its class, a function node its class and function; any other item stays ITEM_NONE and adds
 * nothing.
 */
#include "explorer/library/core/ApiDrag.h"
#include "explorer/library/core/ApiTreeModel.h"

#include "pou/ApiLib.h"
#include "pou/ClassMgr.h"
#include "pou/PouBase.h"

#include <QMimeData>

editordrop::stApiDrag fnApiDragOf(const CAPI_Item& item) {
    editordrop::stApiDrag drag;
    if (CAPI_Item::stFnIsApi(item.kind) && item.pLib && item.pApi) {
        drag.item = editordrop::ITEM_API;
        // The library type is the item's group number, as given by stFnGroupOf.
        drag.libType = CAPI_Item::stFnGroupOf(item.kind);
        drag.lib = item.pLib->fnGetName();
        drag.api = item.pApi->fnGetName();
    } else if (item.kind == CAPI_Item::OBJECT_CLASS && item.pClass) {
        drag.item = editordrop::ITEM_CLASS;
        drag.className = item.pClass->NAME;
    } else if (item.kind == CAPI_Item::OBJECT_FUN && item.pClass && item.pFun) {
        drag.item = editordrop::ITEM_FUNCTION;
        drag.className = item.pClass->NAME;
        drag.function = item.pFun->NAME;
    }
    return drag;
}

bool fnAddApiDragData(const CAPI_Item& item, QMimeData& data) {
    const editordrop::stApiDrag drag = fnApiDragOf(item);
    if (drag.item == editordrop::ITEM_NONE)
        return false;
    data.setData(editordrop::fnApiNodeMimeType(), editordrop::fnEncodeApiDrag(drag));
    return true;
}
