#pragma once

#include <QString>

#include <functional>

class QMdiArea;
class QMdiSubWindow;

// The kinds of editor window; each has one document template.
enum DOC_TYPE {
    DOC_NONE = 0,
    DOC_POU_LD = 2,   // ladder POU
    DOC_POU_IL = 3,   // MSM POU
    DOC_POU_ST = 4,   // Structured Text POU
    DOC_GVAR = 5,     // global variables
    DOC_HVQSOFT = 6,  // hosted operator-panel editor
    DOC_DEVCMT = 7,   // device comments
    DOC_DEVRAM = 8,   // device memory map
    DOC_RESTORE = 10, // restore form
};

// How the editor windows of one kind are made. The editor that owns a kind installs the maker
// of its frame; until then the template exists (so everything that looks it up finds it) but
// opens nothing and says so on the output list.
class CDocTemplate {
public:
    // Makes the child window showing the object (a POU, a device, ...); null when it cannot.
    using FrameMaker = std::function<QMdiSubWindow*(void* pObject)>;

    CDocTemplate(DOC_TYPE type, const QString& editorName, FrameMaker maker = {});

    DOC_TYPE fnGetType() const { return m_type; }
    const QString& fnGetEditorName() const { return m_strEditorName; }
    bool fnHasEditor() const { return static_cast<bool>(m_maker); }
    void fnSetFrameMaker(FrameMaker maker) { m_maker = std::move(maker); }

    // Opens a window of the object in the area, shown and active; null when there is no editor
    // for this kind yet (a line on the output list says so) or the maker failed.
    QMdiSubWindow* fnOpenDocument(QMdiArea* pArea, void* pObject);

private:
    DOC_TYPE m_type;
    QString m_strEditorName;
    FrameMaker m_maker;
};
