#pragma once

#include <QString>

// Display-width helpers shared by the tab expansion and the text editors.

// One blank, then further blanks until column + count is a multiple of the tab width.
QString fnPadToTabStop(int column, int tabWidth);

// True when the character takes one display column; East Asian Wide and Fullwidth
// characters take two.
bool fnIsHalfWidthChar(char32_t ch);
