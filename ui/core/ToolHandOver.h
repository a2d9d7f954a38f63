#pragma once

// What the editor hands the download tool when it starts it: the editor's language, the path of
// its port and its station, in the environment of the tool's process (the tool takes nothing
// from its command line). A tool started otherwise finds none and keeps its own choices.

#include <QProcessEnvironment>
#include <QString>

struct stToolHandOver {
    int nLang = -1;      // 0 English, 1 Traditional Chinese, 2 Simplified Chinese; -1 none
    QString strPortPath; // the device path of the editor's port; empty for none
    int nStation = -1;   // 0 to 255; -1 none
};

void fnWriteToolHandOver(const stToolHandOver& handOver, QProcessEnvironment& env);
// Values out of range are taken as not given.
stToolHandOver fnReadToolHandOver(const QProcessEnvironment& env);
