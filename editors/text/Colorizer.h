#pragma once

#include <QString>

#include <cstdint>
#include <vector>

// Colours of a line: one Windows-style colour reference (red in the low byte) per character;
// 0 is plain text.
using CLineColours = std::vector<std::uint32_t>;

// The line colouriser of the text editors. The editor's line store tells it of every inserted,
// changed and removed line; it fills the line's colour vector. This base colours nothing.
class CColorizer {
public:
    virtual ~CColorizer() = default;
    // bSingleLine: one line changed (true) or part of a full pass in line order (false).
    virtual void fnColorizeLine(int line, const QString& text, CLineColours& colours, bool bSingleLine);
    // Lines first..last (inclusive) were removed.
    virtual void fnOnLinesRemoved(int /*first*/, int /*last*/) {}
    virtual void fnOnLineInserted(int /*line*/, const QString& /*text*/) {}
};
