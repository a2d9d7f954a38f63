#pragma once

#include <QString>
#include <QStringView>

// Display columns of the text editors: a half-width character takes one column, every other
// character two. A character is one UTF-16 unit of the line (a character outside the basic plane
// therefore takes one column per unit). Every column the editors exchange is a display column.

// 1 or 2.
int fnGetCharWidth(QChar ch);
int fnGetDisplayWidth(QStringView text);
// Width of the first n characters; -1 for n < 0; missing characters past the end count one each.
int fnGetWidthOfChars(QStringView text, int n);
// The number of characters whose running width first reaches or passes w; -1 for w < 0, 0 for
// w = 0 or an empty text; past the end every missing column counts as one character.
int fnGetCharCountForWidth(QStringView text, int w);
// col falls strictly inside a full-width character.
bool fnIsInsideWideChar(QStringView text, int col);
// The character that ends exactly at col is full-width.
bool fnIsWideCharAtColumnEnd(QStringView text, int col);
// The character that covers col is full-width.
bool fnIsWideCharAtColumn(QStringView text, int col);

// Whether the character at i is kept when text enters the editor (the printable class, blank
// included); a surrogate pair is judged as the one character it encodes. len is set to the
// number of units the character takes (1 or 2).
bool fnIsPrintableAt(QStringView text, qsizetype i, int& len);
