/*
 * Decides what a drop on an editor does. API-pane drags arrive as a versioned binary record in a
 * private MIME type and become an API call or an object variable or function; other drags go
 * through the project tree model and yield ladder drops. Bad data gives an empty result; a drop
 * later resolves to a library item or adds an object variable.
 */
#include "ui/core/EditorDrop.h"
#include "foundation/UiText.h"
#include "explorer/core/ProjectTreeModel.h"

#include "model/VariableTable.h"
#include "pou/ApiLib.h"
#include "pou/ApiMgr.h"
#include "pou/PouBase.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>

namespace editordrop {

namespace {
// Drag data larger than this, or a name longer, is not ours.
constexpr qsizetype kMaxDragBytes = 4096;
constexpr qsizetype kMaxName = 256;
// Written first by the encoder; a record with another value is dropped.
constexpr quint8 kApiDragVersion = 1;
} // namespace

QString fnApiNodeMimeType() {
    return QStringLiteral("application/x-movik-api-node");
}

QString fnNotInApiText() {
    return fnUiString(62798, "API is not support object!");
}

QString fnNoSuchApiText() {
    return fnUiString(61287, "API is not existed");
}

QByteArray fnEncodeApiDrag(const stApiDrag& drag) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Enums go as qint32 so the layout does not depend on their size; this field order must match
    // fnDecodeApiDrag.
    out << kApiDragVersion << qint32(drag.item) << qint32(drag.libType) << drag.lib << drag.api
        << drag.className << drag.function;
    return bytes;
}

stApiDrag fnDecodeApiDrag(const QMimeData* pData) {
    if (!pData || !pData->hasFormat(fnApiNodeMimeType()))
        return {};
    const QByteArray bytes = pData->data(fnApiNodeMimeType());
    if (bytes.size() > kMaxDragBytes)
        return {};
    QDataStream in(bytes);
    quint8 version = 0;
    qint32 item = ITEM_NONE, libType = -1;
    stApiDrag drag;
    in >> version >> item >> libType >> drag.lib >> drag.api >> drag.className >> drag.function;
    // A short record leaves the stream status not Ok and fails here, as does an item outside
    // ITEM_API to ITEM_FUNCTION.
    if (in.status() != QDataStream::Ok || version != kApiDragVersion || item < ITEM_API ||
        item > ITEM_FUNCTION)
        return {};
    for (const QString* s : {&drag.lib, &drag.api, &drag.className, &drag.function})
        if (s->size() > kMaxName)
            return {};
    // Fields reach the result only after every check passed; each failure returns a default
    // stApiDrag.
    drag.item = item;
    drag.libType = libType;
    return drag;
}

namespace {

stEditorDrop fnLibraryDrop(const stApiDrag& drag, const stDropTarget& target) {
    stEditorDrop drop;
    switch (drag.item) {
    case ITEM_API:
        if (drag.lib.isEmpty() || drag.api.isEmpty())
            return {};
        drop.action = DROP_API_CALL;
        drop.libType = drag.libType;
        drop.lib = drag.lib;
        drop.name = drag.api;
        return drop;
    case ITEM_CLASS:
    case ITEM_FUNCTION:
        // Objects are only placed into MSM text.
        if (target.editor != EDITOR_MSM || drag.className.isEmpty())
            return {};
        if (target.bPouIsApi)
            return {DROP_REFUSED_IN_API, -1, {}, {}, {}};
        drop.className = drag.className;
        if (drag.item == ITEM_CLASS) {
            drop.action = DROP_OBJECT_VAR;
            return drop;
        }
        if (drag.function.isEmpty())
            return {};
        drop.action = DROP_OBJ_FUN;
        drop.name = drag.function;
        return drop;
    default:
        return {};
    }
}

stEditorDrop fnProjectTreeDrop(const QMimeData* pData, const stDropTarget& target) {
    // The project tree drops only on ladder views.
    if (target.editor != EDITOR_LADDER)
        return {};
    // The model decodes the tree's drag and maps it for the target POU; only API, macro and
    // task-launch results are taken.
    const auto ladder =
        CProjectTreeModel::stFnLadderDropFor(CProjectTreeModel::stFnDecodeDrag(pData), target.pouName);
    stEditorDrop drop;
    drop.name = ladder.name;
    switch (ladder.action) {
    case CProjectTreeModel::LADDER_DROP_API:
        drop.action = DROP_API_CALL;
        break;
    case CProjectTreeModel::LADDER_DROP_MACRO:
        drop.action = DROP_MACRO;
        break;
    case CProjectTreeModel::LADDER_DROP_TASK_LAUNCH:
        drop.action = DROP_TASK_LAUNCH;
        break;
    default:
        return {};
    }
    return drop.name.isEmpty() ? stEditorDrop{} : drop;
}

} // namespace

stEditorDrop fnEditorDropFor(const QMimeData* pData, const stDropTarget& target) {
    // A ladder view being monitored takes no drop of either kind.
    if (!pData || (target.editor == EDITOR_LADDER && target.bMonitoring))
        return {};
    if (pData->hasFormat(fnApiNodeMimeType()))
        return fnLibraryDrop(fnDecodeApiDrag(pData), target);
    // Anything not in the API format goes to the tree check, which refuses all but ladder targets.
    return fnProjectTreeDrop(pData, target);
}

CPOU_BASE* fnFindDroppedApi(const stEditorDrop& drop, QString& lib) {
    lib.clear();
    CAPI_Mgr* pMgr = CAPI_Mgr::stFnGetInstance();
    if (drop.action != DROP_API_CALL || !pMgr || drop.name.isEmpty())
        return nullptr;
    if (!drop.lib.isEmpty()) {
        // The library of the list the pane showed it in, else the first of that name.
        CAPI_Lib* pLib = drop.libType >= 0 && drop.libType < CAPI_Mgr::LIB_TYPE_COUNT
                             ? pMgr->fnFindLib(drop.lib, drop.libType)
                             : nullptr;
        CPOU_BASE* pApi = pLib ? pLib->fnFindItem(drop.name) : pMgr->fnFindApi(drop.lib, drop.name);
        // lib is set only on a hit, so null with an empty lib means nothing was found.
        if (pApi)
            lib = drop.lib;
        return pApi;
    }
    // A project-tree item names the API alone: the first loaded library that holds it.
    for (int type = 0; type < CAPI_Mgr::LIB_TYPE_COUNT; ++type)
        for (CAPI_Lib* pLib : pMgr->fnGetLibList(type))
            if (CPOU_BASE* pApi = pLib->fnFindItem(drop.name)) {
                lib = pLib->fnGetName();
                return pApi;
            }
    return nullptr;
}

QString fnAddObjectVarFor(CPOU_BASE* pPou, const QString& className, bool bOnlyWhenUnused) {
    IPouDevice* pDevice = pPou ? pPou->fnGetDevice() : nullptr;
    CVariableTableBase* pGlobals = pDevice ? pDevice->fnGetGlobalVarTable() : nullptr;
    if (!pGlobals || className.isEmpty())
        return {};
    const CVariableTableBase* pOwn = pPou->fnGetVarTable();
    // With bOnlyWhenUnused, a class already used as a base type in the globals or the POU's own
    // table adds nothing and an empty name returns.
    if (bOnlyWhenUnused &&
        (pGlobals->fnIsBaseTypeUsed(className) || (pOwn && pOwn->fnIsBaseTypeUsed(className))))
        return {};
    return pGlobals->fnAddObjectVar(className, pOwn);
}

} // namespace editordrop
