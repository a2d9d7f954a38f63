#pragma once

#include "ui/core/EditorDrop.h"

#include <QDropEvent>

// Answers a drag or drop over a POU editor window (ladder, MSM, Structured Text) with what its
// drop rule gave: data with an action is taken as a copy (the pane keeps its node), other data is
// refused. True when taken. The windows run a taken drop once the drag has ended, so no dialog
// opens inside the desktop's drag.
inline bool fnAnswerEditorDrag(QDropEvent* e, const editordrop::stEditorDrop& drop) {
    if (drop.action == editordrop::DROP_NONE) {
        e->ignore();
        return false;
    }
    e->setDropAction(Qt::CopyAction);
    e->accept();
    return true;
}
