#pragma once

#include <QString>

// The program's private folder for temporary files (the clipboard side files, a library being
// loaded). It is created on first use, readable by this user only, and removed at exit.
QString fnGetTempFolder();
// The path of a file of that name in the private folder.
QString fnGetTempFilePath(const QString& fileName);
