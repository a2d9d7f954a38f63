#include "editors/text/Colorizer.h"

void CColorizer::fnColorizeLine(int /*line*/, const QString& text, CLineColours& colours, bool /*bSingleLine*/) {
    colours.assign(static_cast<size_t>(text.size()), 0);
}
