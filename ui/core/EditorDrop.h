#pragma once

#include <QByteArray>
#include <QString>

class CPOU_BASE;
class QMimeData;

// What the POU editors do with an item dragged onto them from the project tree or the API
// library pane. The panes write the drag data, the editors read it back here and run the action
// this decides; nothing here needs a window.
namespace editordrop {

// The library pane's drag data: what the node stands for, its library (name and list type) and
// the names of the API, or of the object class and its function.
QString fnApiNodeMimeType();
enum E_ITEM { ITEM_NONE = -1, ITEM_API = 0, ITEM_CLASS = 1, ITEM_FUNCTION = 2 };
struct stApiDrag {
    int item = ITEM_NONE;
    int libType = -1;
    QString lib;
    QString api;
    QString className;
    QString function;
};
QByteArray fnEncodeApiDrag(const stApiDrag& drag);
// The data read back; item ITEM_NONE for data of another kind or damaged data.
stApiDrag fnDecodeApiDrag(const QMimeData* pData);

enum E_EDITOR { EDITOR_LADDER, EDITOR_MSM, EDITOR_ST };
struct stDropTarget {
    E_EDITOR editor = EDITOR_LADDER;
    // The POU the editor shows (a ladder macro only drops on its owner's view).
    QString pouName;
    // The POU is an item of an API library (no object may be used in it).
    bool bPouIsApi = false;
    // A ladder view being monitored takes no edits.
    bool bMonitoring = false;
};

enum E_ACTION {
    DROP_NONE,
    // The editor's API call dialog for a new call: library and API (a project-tree API item
    // names the API alone; the library is looked up).
    DROP_API_CALL,
    // The ladder view's macro dialog for the named macro.
    DROP_MACRO,
    // The ladder view's task launch dialog for the named program.
    DROP_TASK_LAUNCH,
    // An object variable of the class added to the global variables.
    DROP_OBJECT_VAR,
    // The object call dialog for the class's function, with an object variable of the class
    // added first when none is declared.
    DROP_OBJ_FUN,
    // An object dropped on the MSM editor of an API: refused with fnNotInApiText().
    DROP_REFUSED_IN_API,
};
struct stEditorDrop {
    E_ACTION action = DROP_NONE;
    int libType = -1;
    QString lib;
    QString name;
    QString className;
};
// What dropping the data on that editor does.
stEditorDrop fnEditorDropFor(const QMimeData* pData, const stDropTarget& target);
// The text of a refused object drop, and of a dropped API no loaded library has (any more).
QString fnNotInApiText();
QString fnNoSuchApiText();

// The API a DROP_API_CALL names, with its library's name; null when no loaded library has it.
CPOU_BASE* fnFindDroppedApi(const stEditorDrop& drop, QString& lib);
// An object variable of the class in the global table of the POU's device, named after the
// class with a free number (free in the POU's own table too). With bOnlyWhenUnused nothing is
// added when the POU's table or the global table already declares a variable of the class.
// The name added, or empty.
QString fnAddObjectVarFor(CPOU_BASE* pPou, const QString& className, bool bOnlyWhenUnused);

} // namespace editordrop
