// The machine's ports from the serial port module, with their stable names.

#include "serialports/SerialPortSource.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(SerialPortSource, PortsCarryTheirStableNames) {
    CSerialPortSource plain(QStringLiteral("/nonexistent/by-id"));
    const QList<stSystemPort> ports = plain.fnListPorts();
    if (ports.isEmpty())
        GTEST_SKIP() << "this machine has no serial port";
    for (const stSystemPort& p : ports)
        EXPECT_TRUE(p.strById.isEmpty()) << p.strPath.toStdString();

    // A folder of stable names like udev's, with a link to the first port and one to nothing.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString stable = dir.filePath(QStringLiteral("usb-Silicon_Labs_CP2102_0001-if00-port0"));
    ASSERT_TRUE(QFile::link(ports[0].strPath, stable));
    ASSERT_TRUE(
        QFile::link(QStringLiteral("/nonexistent/ttyUSB9"), dir.filePath(QStringLiteral("usb-gone"))));
    CSerialPortSource withIds(dir.path());
    const QList<stSystemPort> named = withIds.fnListPorts();
    ASSERT_EQ(named.size(), ports.size());
    EXPECT_EQ(named[0].strPath, ports[0].strPath);
    EXPECT_EQ(named[0].strById, stable);
    // A port without manufacturer and description is known by its stable name.
    if (ports[0].strFriendlyName.isEmpty()) {
        EXPECT_EQ(named[0].strFriendlyName, QFileInfo(stable).fileName());
    }
    for (int i = 1; i < named.size(); ++i)
        EXPECT_TRUE(named[i].strById.isEmpty());
}
