#pragma once

class CLadder;
class CLadcServices;

// Converts a ladder into MSM text: writes "Convert [name] to MSM...", compiles the Structured
// Text macros the ladder uses, runs the pre-check, collects the library APIs of the macros and
// runs the ladder compiler. True when the whole ladder was converted; the owner POU's compiled
// lines then hold the text. The ladder's owner must be a POU. Null services: the defaults.
bool fnConvertToMSM(CLadder& ladder, bool bClearOnSuccess, CLadcServices* pServices = nullptr);

// The pre-check of every cell: operands that cannot be compiled, unknown macros and library
// calls. Writes one output line per failing cell, linked to its row, and marks the cell; true
// when no cell failed.
bool fnCheckCells(CLadder& ladder, CLadcServices* pServices = nullptr);
