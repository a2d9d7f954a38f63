#pragma once

// The machine's serial ports from the serial port module, each with its /dev/serial/by-id name
// where udev made one.

#include "link/ComPortList.h"

class CSerialPortSource : public IComPortSource {
public:
    // byIdFolder: where the stable names are (tests give a folder of their own).
    explicit CSerialPortSource(const QString& byIdFolder = QStringLiteral("/dev/serial/by-id"));
    QList<stSystemPort> fnListPorts() override;

private:
    QString m_strByIdFolder;
};
