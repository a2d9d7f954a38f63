// Items dropped on the ladder view from the project tree and the API library pane.
#include "editors/ladder/widget/PouViewLD.h"

#include "editors/ladder/widget/LadderViewDialogs.h"
#include "editors/text/views/widget/EditorDropEvents.h"
#include "foundation/UiServices.h"
#include "pou/PouBase.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QTimer>

// The target names the POU by the shown POU's name when fnSetPou gave one, else by the name from
// fnSetPouName; the monitoring flag lets the shared drop rules answer with no action while the
// program monitors.
editordrop::stEditorDrop CPouViewLD::fnDropFor(const QMimeData* pData) const {
    editordrop::stDropTarget target;
    target.editor = editordrop::EDITOR_LADDER;
    target.pouName = m_pPou ? m_pPou->fnGetName() : m_strPouName;
    target.bMonitoring = fnIsMonitoring();
    return editordrop::fnEditorDropFor(pData, target);
}

// Each action opens its dialog and returns what that dialog call returns; any other action, none
// included, returns false.
bool CPouViewLD::fnRunDrop(const editordrop::stEditorDrop& drop) {
    switch (drop.action) {
    case editordrop::DROP_API_CALL: {
        QString lib;
        if (!editordrop::fnFindDroppedApi(drop, lib)) {
            fnGetUiServices()->fnMessageBox(editordrop::fnNoSuchApiText());
            return false;
        }
        // A new call: no arguments yet, condition 3, no map entry, no task.
        return fnEditApiCall(lib, drop.name, {}, {}, {}, 3, -1, -1);
    }
    case editordrop::DROP_MACRO:
        // A new macro is opened like a new API call: condition 3 and no map entry.
        return fnLadderViewDialogs().fnMacroDialog(*this, drop.name, 3, -1);
    case editordrop::DROP_TASK_LAUNCH:
        return fnEditLaunchTask(drop.name, true);
    default:
        return false;
    }
}

void CPouViewLD::dragEnterEvent(QDragEnterEvent* e) {
    fnAnswerEditorDrag(e, fnDropFor(e->mimeData()));
}

void CPouViewLD::dragMoveEvent(QDragMoveEvent* e) {
    fnAnswerEditorDrag(e, fnDropFor(e->mimeData()));
}

// The drop is accepted first and run by a zero-delay timer, so the dialog opens after the drop
// event has returned; the lambda keeps its own copy of the drop.
void CPouViewLD::dropEvent(QDropEvent* e) {
    const editordrop::stEditorDrop drop = fnDropFor(e->mimeData());
    if (fnAnswerEditorDrag(e, drop))
        QTimer::singleShot(0, this, [this, drop] { fnRunDrop(drop); });
}
