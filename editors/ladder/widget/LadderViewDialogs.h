#pragma once

#include <QString>
#include <QStringList>

class CPouViewLD;

// The dialogs that the ladder view's commands open over the cell at the cursor. Whoever builds
// the dialogs installs an implementation; each call returns whether the user confirmed. Without
// one every command that needs a dialog is refused: no dialog opens and nothing changes.
class ILadderViewDialogs {
public:
    virtual ~ILadderViewDialogs() = default;
    // The operand dialog of an element class (0 LD .. 5 OUT) with its area filter; the inverse
    // flag asks for an inverted output. The dialog inserts the element itself through the view's
    // model (fnCheckTypedCommand, then fnInsertElement).
    virtual bool fnElementDialog(CPouViewLD& /*view*/, int /*elemClass*/, int /*areaFilter*/,
                                 bool /*inverse*/) {
        return false;
    }
    virtual bool fnApplicationDialog(CPouViewLD& /*view*/) { return false; }
    // Jump entry name and number; "" and 0 for a new jump.
    virtual bool fnJumpDialog(CPouViewLD& /*view*/, const QString& /*name*/, int /*number*/) { return false; }
    // Macro name, info word and string-map index (-1 and 3 for a new macro).
    virtual bool fnMacroDialog(CPouViewLD& /*view*/, const QString& /*name*/, int /*info*/, int /*index*/) {
        return false;
    }
    // Trigger POU name, task and condition ("", -1 and 3 for a new trigger); with creationLocked
    // the dialog creates no POU. A POU the dialog creates is opened by it.
    virtual bool fnTriggerDialog(CPouViewLD& /*view*/, const QString& /*pou*/, int /*task*/,
                                 int /*condition*/, bool /*creationLocked*/) {
        return false;
    }
    // An API call: library, API, the IN, OUT and IN_OUT arguments, condition, map entry (0 for a
    // new call) and task.
    virtual bool fnApiCallDialog(CPouViewLD& /*view*/, const QString& /*lib*/, const QString& /*api*/,
                                 const QStringList& /*in*/, const QStringList& /*out*/,
                                 const QStringList& /*inOut*/, int /*condition*/, int /*index*/,
                                 int /*task*/) {
        return false;
    }
    // The device comment of the operand at the cursor (the comment is stored by the dialog).
    virtual bool fnDeviceCommentDialog(CPouViewLD& /*view*/, const QString& /*device*/) { return false; }
    // The comment of the macro POU of the MACRO box at the cursor.
    virtual bool fnMacroCommentDialog(CPouViewLD& /*view*/) { return false; }
    // The ladder's row-comment window.
    virtual bool fnRowCommentWindow(CPouViewLD& /*view*/) { return false; }
};

// The installed dialogs; a default that refuses every dialog when none is installed.
ILadderViewDialogs& fnLadderViewDialogs();
// Installs the dialogs (null: the default again); the caller keeps them alive.
void fnSetLadderViewDialogs(ILadderViewDialogs* pDialogs);
