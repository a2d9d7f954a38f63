#pragma once

#include <QString>

// COM port numbers stand for device paths. The paths come from the settings ("ComPorts"/"COM%d");
// a number without a setting maps to /dev/ttyS<n-1>. A path set here for the running process
// (tests, a path the user typed) takes precedence.
class CComPortPaths {
public:
    static QString stFnGetPath(int nPort);
    static void stFnSetPath(int nPort, const QString& path);
    static void stFnClearOverrides();
};
