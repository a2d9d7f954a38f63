#pragma once

class CLadder;

// Whether the ladder compiler turns every network that starts in rows from to to of the ladder
// into code (the networks are cut, their row links folded and converted as a build would; the
// label and assembly checks of a build are not run). from must be the first row of a network.
bool fnLadderRowsCompile(const CLadder& lad, int from, int to);
