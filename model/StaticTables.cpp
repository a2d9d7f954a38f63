/*
 * Hands out process-wide tables as function-local statics, each built on its first call and
 * returned as the same object every time after that. The language, pen, brush and mnemonic tables
 * are constant. The integer list and the communication log are returned as non-const references,
 * so they are shared state that any caller can change.
 */
#include "model/StaticTables.h"
#include "foundation/CommandIds.h"

const std::array<stLanguageRow, 3>& fnGetLanguageTable() {
    static const std::array<stLanguageRow, 3> table = {{
        {"ENG", "En.dll", ID_LANG_ENG},
        {"CHT", "TC.dll", ID_LANG_CHT},
        {"CHS", "SC.dll", ID_LANG_CHS},
    }};
    return table;
}

QString fnGetLadderFontFace() {
    return QStringLiteral("Arial");
}

const std::array<stLadderPen, 4>& fnGetLadderPens() {
    static const std::array<stLadderPen, 4> pens = {{
        {1, 0, 0, 0},
        {1, 255, 0, 0},
        {2, 0, 0, 255},
        {1, 255, 255, 255},
    }};
    return pens;
}

const std::array<stLadderBrush, 8>& fnGetLadderBrushes() {
    static const std::array<stLadderBrush, 8> brushes = {{
        {ELadderColour::Rgb, 0, 255, 0},
        {ELadderColour::Rgb, 255, 255, 255},
        {ELadderColour::Rgb, 221, 221, 221},
        {ELadderColour::SystemButtonFace, 0, 0, 0},
        {ELadderColour::Rgb, 255, 0, 0},
        {ELadderColour::SystemButtonFace, 0, 0, 0},
        {ELadderColour::SystemHighlight, 0, 0, 0},
        {ELadderColour::Rgb, 0, 0, 255},
    }};
    return brushes;
}

const std::array<QString, 15>& fnGetLadderElementMnemonics() {
    // Only six mnemonics are listed; the other nine elements of the array are value-initialised to
    // empty strings.
    static const std::array<QString, 15> table = {
        QStringLiteral("LD"),  QStringLiteral("LDI"), QStringLiteral("LDP"),
        QStringLiteral("LDF"), QStringLiteral("STL"), QStringLiteral("OUT"),
    };
    return table;
}

QList<std::int32_t>& fnGetApiCallIntList() {
    static QList<std::int32_t> list;
    return list;
}

QStringList& fnGetCommLog() {
    static QStringList log;
    return log;
}
