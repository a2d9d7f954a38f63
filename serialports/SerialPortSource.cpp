/*
 * Lists the ports that QSerialPortInfo reports and pairs each with a link in the stable-name
 * folder that resolves to the same canonical device node. Links are read first, in name order, at
 * most 256. A link whose target is missing has an empty canonical path and is dropped. The
 * friendly name joins manufacturer and description, and falls back to the link's file name.
 */
#include "serialports/SerialPortSource.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>

namespace {
// Links looked at in the stable-name folder, at most.
constexpr int kMaxByIdLinks = 256;
} // namespace

CSerialPortSource::CSerialPortSource(const QString& byIdFolder) : m_strByIdFolder(byIdFolder) {}

QList<stSystemPort> CSerialPortSource::fnListPorts() {
    // Stable name of each device node.
    QList<QPair<QString, QString>> byId; // node, link
    const QFileInfoList links =
        QDir(m_strByIdFolder)
            .entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& link : links) {
        if (byId.size() >= kMaxByIdLinks)
            break;
        const QString node = link.canonicalFilePath();
        if (!node.isEmpty())
            byId.append({node, link.absoluteFilePath()});
    }

    QList<stSystemPort> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        stSystemPort p;
        p.strPath = info.systemLocation();
        const QString node = QFileInfo(p.strPath).canonicalFilePath();
        // When several links reach one node, the first in name order wins.
        for (const auto& [linkNode, linkPath] : byId)
            if (linkNode == node) {
                p.strById = linkPath;
                break;
            }
        // Trimming removes the joining space when either part is missing.
        p.strFriendlyName = (info.manufacturer() + QLatin1Char(' ') + info.description()).trimmed();
        if (p.strFriendlyName.isEmpty() && !p.strById.isEmpty())
            p.strFriendlyName = QFileInfo(p.strById).fileName();
        ports << p;
    }
    return ports;
}
