#pragma once

#include <QString>

// The text of a string id in the active language (through the UI services); the built-in text
// (UTF-8) when no table holds it.
QString fnUiString(int id, const char* builtin);
