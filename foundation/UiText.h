#pragma once

// Texts of the language tables for the folders below the application: the text of a string id
// in the active language, or the given English text when no table is loaded.

#include <QString>

QString fnLangText(int id, const char* english);
