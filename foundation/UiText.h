#pragma once

#include <QString>

// The text of a string id in the active language (through the UI services); the built-in text
// (UTF-8) when no table holds it.
QString fnUiString(int id, const char* builtin);

// The words of a menu command as a title shows them: the menu's text without its mnemonic (the
// "&" before a letter, or a bracketed letter such as "(&D)" or "(D)" after Chinese words), without
// the dots that announce a dialog and without a shortcut after a tab; "&&" is one ampersand.
QString fnMenuWords(const QString& menuText);
