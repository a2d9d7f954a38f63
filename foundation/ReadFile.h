#pragma once

#include <QFile>
#include <QString>

// Opens a user's file for reading only when it is a regular file. A FIFO, a device (such as
// /dev/zero, which never ends) or a folder is refused without being read, and the open never
// waits for a FIFO's writer: the check is made on the opened descriptor, so a name swapped
// between a check and the open changes nothing. False with *pReason (when given) naming the
// file and why.
bool fnOpenRegularFile(QFile& file, const QString& path, QString* pReason = nullptr);
