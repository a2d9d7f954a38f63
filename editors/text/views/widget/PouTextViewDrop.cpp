// Items dropped on an MSM or Structured Text view from the API library pane.
#include "editors/text/views/widget/PouTextView.h"

#include "editors/text/views/PouViewILModel.h"
#include "editors/text/views/widget/EditorDropEvents.h"
#include "editors/variables/GVarFrame.h"
#include "foundation/UiServices.h"
#include "pou/PouBase.h"
#include "project/DeviceBase.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QTimer>

// Describes this view as a drop target; with no POU the name is empty and the POU does not count
// as an API. The decision itself is editordrop::fnEditorDropFor's.
editordrop::stEditorDrop CPouTextView::fnDropFor(const QMimeData* pData) const {
    const CPOU_BASE* pPou = m_pModel->fnGetPou();
    editordrop::stDropTarget target;
    target.editor = m_bMsm ? editordrop::EDITOR_MSM : editordrop::EDITOR_ST;
    target.pouName = pPou ? pPou->fnGetName() : QString();
    target.bPouIsApi = pPou && pPou->fnGetKind() == CPOU_BASE::KIND_API;
    return editordrop::fnEditorDropFor(pData, target);
}

bool CPouTextView::fnRunDrop(const editordrop::stEditorDrop& drop) {
    CPOU_BASE* pPou = m_pModel->fnGetPou();
    // Only a POU whose device is a CDeviceBase has its global variable view refreshed; otherwise
    // nothing happens.
    auto refreshGlobals = [pPou] {
        if (auto* pDevice = dynamic_cast<const CDeviceBase*>(pPou ? pPou->fnGetDevice() : nullptr))
            fnRefreshGlobalVarView(pDevice);
    };
    switch (drop.action) {
    case editordrop::DROP_API_CALL: {
        stApiCallRequest request;
        // The lookup also fills in strLib; an unknown API shows a message and the drop is not run.
        request.pApi = editordrop::fnFindDroppedApi(drop, request.strLib);
        if (!request.pApi) {
            fnGetUiServices()->fnMessageBox(editordrop::fnNoSuchApiText());
            return false;
        }
        // A dropped call: condition 3 (the pane's own insertion hands 1).
        request.nValueA = 3;
        return m_pModel->fnInsertApi(request);
    }
    case editordrop::DROP_REFUSED_IN_API:
        fnGetUiServices()->fnMessageBox(editordrop::fnNotInApiText());
        return false;
    case editordrop::DROP_OBJECT_VAR:
        // An empty name means no variable was added, so nothing is refreshed.
        if (editordrop::fnAddObjectVarFor(pPou, drop.className, false).isEmpty())
            return false;
        refreshGlobals();
        return true;
    case editordrop::DROP_OBJ_FUN: {
        auto* pMsm = dynamic_cast<CPouViewILModel*>(m_pModel.get());
        // Object functions go into MSM only; a Structured Text model ends the drop here.
        if (!pMsm)
            return false;
        // The name is empty when no variable was added; the insert call then gets an empty object
        // name.
        const QString object = editordrop::fnAddObjectVarFor(pPou, drop.className, true);
        if (!object.isEmpty())
            refreshGlobals();
        return pMsm->fnInsertObjFun({drop.className, drop.name, object, {}});
    }
    default:
        return false;
    }
}

void CPouTextView::dragEnterEvent(QDragEnterEvent* e) {
    fnAnswerEditorDrag(e, fnDropFor(e->mimeData()));
}

void CPouTextView::dragMoveEvent(QDragMoveEvent* e) {
    fnAnswerEditorDrag(e, fnDropFor(e->mimeData()));
}

void CPouTextView::dropEvent(QDropEvent* e) {
    const editordrop::stEditorDrop drop = fnDropFor(e->mimeData());
    if (fnAnswerEditorDrag(e, drop))
        QTimer::singleShot(0, this, [this, drop] { fnRunDrop(drop); });
}
