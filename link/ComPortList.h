#pragma once

// The machine's serial ports as numbered COM ports. A COM number stands for a device path
// (ComPortPaths.h); a port the system reports gets the number whose path is its own, by its
// stable /dev/serial/by-id name or by its device node, and otherwise the lowest number that maps
// to nothing present. The system's list itself comes through IComPortSource, so that the model
// stays free of the serial port module and tests can give a machine of their own.

#include <QList>
#include <QString>

#include <functional>

// One port as the system reports it.
struct stSystemPort {
    QString strPath;         // the device node, e.g. /dev/ttyUSB0
    QString strById;         // its /dev/serial/by-id link, or empty
    QString strFriendlyName; // manufacturer and description, or empty
};

class IComPortSource {
public:
    virtual ~IComPortSource() = default;
    virtual QList<stSystemPort> fnListPorts() = 0;
    // Whether a path leads to a port of this machine (a number whose path is present is not
    // given to another port).
    virtual bool fnIsPresent(const QString& path);
};

// One entry of the port list.
struct stComPortEntry {
    int nPort = 0;           // the number after "COM"
    QString strPortName;     // "COM<n>", at most 15 characters
    QString strPath;         // the path the number maps to (the by-id link where there is one)
    QString strFriendlyName; // empty when the system gives none
};

// The COM port list in the order of the source. Numbers given here for ports without one in the
// settings are kept for the running program (CComPortPaths overrides); the link settings write
// the chosen one into the settings. At most kMaxComPorts entries.
inline constexpr int kMaxComPorts = 100;
QList<stComPortEntry> fnEnumComPorts(IComPortSource& source);
// The number of a path the user typed (a pty, a by-id name): the one that leads to it, else the
// lowest free one, as for a listed port; 0 when none is left.
int fnComPortForPath(const QString& path, IComPortSource& source);

// The source the program uses; the application installs the system's (null: an empty list).
IComPortSource* fnGetComPortSource();
void fnSetComPortSource(IComPortSource* pSource);

// Whether auto-detection tries a port: its friendly name, in any case, holds "SILICON" for
// models 0 and 2 and "VRKA-Q7" for model 1.
bool fnIsDetectCandidate(const QString& friendlyName, int nModelIndex);
