#pragma once

// Drives busy writing their memory after a burn's stop, as drivesim plays them, for the tests of
// every write that checks the burn (the download, the image write, the download tool's write).

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <vector>

struct stBusyBurnDrive {
    const char* name;
    QStringList args; // drivesim's
};

// The burn check's first status read answered 3 s or 4 s late, or no status read answered for 3 s
// or 4 s after the stop. firstCheck is the index of that first status read among the requests of
// a clean write.
inline std::vector<stBusyBurnDrive> fnBusyBurnDrives(qsizetype firstCheck) {
    const QString first = QString::number(firstCheck);
    return {
        {"the first status read answered 3 s late",
         {QStringLiteral("--late-reply"), first + QStringLiteral(":3000")}},
        {"the first status read answered 4 s late",
         {QStringLiteral("--late-reply"), first + QStringLiteral(":4000")}},
        {"no status read answered for 3 s after the stop",
         {QStringLiteral("--burn-busy"), QStringLiteral("3000")}},
        {"no status read answered for 4 s after the stop",
         {QStringLiteral("--burn-busy"), QStringLiteral("4000")}},
    };
}

// The burn check's status reads among drivesim's requests (hex, station 1's read of 0x0504).
inline QStringList fnBurnStatusReads(const QStringList& requests) {
    return requests.filter(QRegularExpression(QStringLiteral("^01030504")));
}
