#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

// Process-wide tables that exist before anything reads them and live until the process ends.
// The per-model texts are in DevInfo.h.

// The user interface languages: the folder name below "Lang" and "HELP", the resource module,
// and the menu command that selects the language.
struct stLanguageRow {
    const char* name;
    const char* module;
    int nCommandId;
};
const std::array<stLanguageRow, 3>& fnGetLanguageTable();

// The drawing objects of the ladder view as plain descriptions; the view makes its pens and
// brushes from them once, taking the system colours at that moment.
enum class ELadderColour { Rgb, SystemButtonFace, SystemHighlight };
struct stLadderPen {
    int nWidth;
    std::uint8_t r, g, b;
};
struct stLadderBrush {
    ELadderColour source;
    std::uint8_t r, g, b;
};
QString fnGetLadderFontFace();
// Pens 1 to 4 and brushes 1 to 8, in that order.
const std::array<stLadderPen, 4>& fnGetLadderPens();
const std::array<stLadderBrush, 8>& fnGetLadderBrushes();

// The 15 mnemonics of the ladder element table that typed input knows; the last nine are empty.
const std::array<QString, 15>& fnGetLadderElementMnemonics();

// The integer list the library-call expansion fills while it writes a library item's code and
// the build's expansion reads and refills.
QList<std::int32_t>& fnGetApiCallIntList();

// The communication log that the application writes to "Comm_Log.txt" on request.
QStringList& fnGetCommLog();
