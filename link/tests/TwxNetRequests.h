#pragma once

// What a motion-network scan asked of the drive simulator, from its logged requests (hex texts
// from the station on).

#include <QList>
#include <QString>
#include <QStringList>

// The slots whose type registers were read, in order, as "0" to "5".
inline QStringList fnTwxSlotReads(const QStringList& requests) {
    QStringList reads;
    for (const QString& r : requests)
        for (int slot = 0; slot < 6; ++slot)
            if (r.startsWith(
                    QStringLiteral("0103%1").arg(0x0342 + 2 * slot, 4, 16, QLatin1Char('0')).toUpper()))
                reads << QString::number(slot);
    return reads;
}

// The values written into P3-32's network request bits (4 to 7), in order.
inline QList<int> fnTwxNetRequests(const QStringList& requests) {
    QList<int> values;
    for (const QString& r : requests)
        if (r.startsWith(QStringLiteral("01100340")))
            values << ((r.mid(14, 4).toInt(nullptr, 16) >> 4) & 0xF);
    return values;
}
