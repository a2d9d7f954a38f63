#pragma once

#include <QString>

#include <vector>

class CLadder;

// What the ladder view shows beside the grid's cells when it is monitored and edited element by
// element: the devices of its visible rows that the monitor reads, the instruction line of an
// element, and what a double-click on an element does.

// One device to read and the type to read it as ("BOOL", "INT", "DINT", "REAL48").
struct STLadderMonitorKey {
    QString strName;
    QString strType;
    bool operator==(const STLadderMonitorKey&) const = default;
};

// The devices of rows first .. first + count - 1 (comment rows passed over): contacts, coils and
// operands as bits, timer and counter operands also as their count, word operands as words (the
// operands of a compare and the set value of a timer, counter or clock box without a bit number,
// double words for a double-word compare), the operand of a SET box, and the arguments of an API
// call by the types of the called item's parameters or of the POU's variables. Each device and
// type once, in the order found.
std::vector<STLadderMonitorKey> fnLadderVisibleMonitors(const CLadder& lad, int first, int count);

// The instruction line of the element at (row, off) for the command entry ("LDI X0.1", "DLD>= DV10
// DV20"): operands by symbol name where they have one; empty for a cell that is no contact, coil,
// compare or one-cell operation.
QString fnLadderElementIlText(const CLadder& lad, int row, int off);

// What a double-click on (row, off) does.
enum E_LD_EDIT_ACTION {
    LEA_NONE,
    LEA_ROW_COMMENTS,    // the label column: the row comment grid (ID_LD_ROW_COMMENT)
    LEA_NETWORK_COMMENT, // a comment row: the comment entry with the row's text (ID_LD_NETWORK_COMMENT)
    LEA_MACRO,           // open the MACRO box's macro
    LEA_TRIGGER,         // open the TRIGGER box's POU
    LEA_JUMP,            // the jump dialog (ID_LD_JUMP)
    LEA_API,             // the API call of the box
    LEA_COMMAND_ENTRY,   // the command entry with strText (selected when bSelect)
    LEA_TOGGLE_BIT,      // online: the contact's bit strText read and written inverted
};
struct STLadderEditAction {
    E_LD_EDIT_ACTION eAction = LEA_NONE;
    QString strText;
    bool bSelect = false;
};
STLadderEditAction fnLadderEditAction(const CLadder& lad, int row, int off, bool online);

// The windows a double-click opens, when whoever builds them installs them on the view; every
// default does nothing. A view without them runs its own commands for the comments, the jump,
// macro and trigger boxes and the command entry; an API box then opens nothing.
class ILadderElementEditor {
public:
    virtual ~ILadderElementEditor() = default;
    virtual void fnOpenRowComments(int /*row*/) {}
    virtual void fnOpenNetworkComment(int /*row*/, const QString& /*text*/) {}
    virtual void fnOpenMacro(int /*row*/, int /*off*/, bool /*ctrl*/) {}
    virtual void fnOpenTrigger(int /*row*/, int /*off*/, bool /*ctrl*/) {}
    virtual void fnOpenJump(int /*row*/, int /*off*/) {}
    virtual void fnOpenApiCall(int /*row*/, int /*off*/, bool /*ctrl*/) {}
    // The command entry in command mode with the text (selected, or the caret after it).
    virtual void fnOpenCommandEntry(const QString& /*text*/, bool /*select*/) {}
};

// The view's compile command: the compiler's label counters from 0, the output pane shown and
// emptied, and the ladder converted with its messages there; false when the conversion failed.
bool fnLadderCompileCommand(CLadder& lad);
