#pragma once

// The ladder view's monitor commands on the operand at the cursor (set ON and OFF, the rising and
// falling edge, forcing an input on or off and releasing it, releasing all): each request is sent
// once; a request the drive acknowledged is done, and only one whose reply was lost is judged by
// what the drive holds afterwards.

#include <QString>

class CDriveCmdSet;

// Runs one monitor command (its id of the ladder's commands) on the operand's address text;
// false when a request failed and the drive does not hold what it asked for, with the reason in pWhy (the
// command and the operand, and what the link or the drive answered). An id that is no such
// command does nothing and returns false without a reason.
bool fnLadderMonitorWrite(CDriveCmdSet& cmd, int id, const QString& operand, QString* pWhy = nullptr);
// Whether an id is one of those commands.
bool fnIsLadderMonitorWrite(int id);
