#pragma once

class CLadder;

// Whether the ladder compiler turns every network that starts in rows from to to of the ladder
// into code: the networks are cut, checked for their start and labels, their row links folded
// and converted as a build would (the operand pre-check and the assembly of a build are not
// run). from must be the first row of a network.
bool fnLadderRowsCompile(const CLadder& lad, int from, int to);
