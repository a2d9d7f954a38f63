/*
 * Opens an editor window for an object through the maker its editor installed, or says on the
 * output list that no editor exists yet, then places the window in the MDI area shown and active.
 */
#include "ui/DocTemplate.h"

#include "assembler/ZqMPServices.h"
#include "foundation/UiText.h"

#include <QMdiArea>
#include <QMdiSubWindow>

CDocTemplate::CDocTemplate(DOC_TYPE type, const QString& editorName, FrameMaker maker)
    : m_type(type), m_strEditorName(editorName), m_maker(std::move(maker)) {}

QMdiSubWindow* CDocTemplate::fnOpenDocument(QMdiArea* pArea, void* pObject) {
    if (!m_maker) {
        if (IZqMPOutput* p = fnGetZqMPOutput())
            p->fnAddLine(
                fnUiString(62089, "The %1 editor is not available in this version.").arg(m_strEditorName),
                false);
        return nullptr;
    }
    QMdiSubWindow* pFrame = m_maker(pObject);
    // Without an area the frame is handed back as made, unplaced and not shown.
    if (!pFrame || !pArea)
        return pFrame;
    // A kind with one window per object hands back the open one.
    if (pFrame->mdiArea() != pArea)
        pArea->addSubWindow(pFrame);
    pFrame->show();
    pArea->setActiveSubWindow(pFrame);
    return pFrame;
}
