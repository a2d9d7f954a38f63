#pragma once

#include "link/ModbusMaster.h"

#include <QString>
#include <QStringList>

// What the frame says when it loses the drive: a short status that shows whole in the status
// bar, one line that says what happened and why (the output pane shows a line only up to its
// first break, and the status bar's tip is read as one sentence), and the frames of the failed
// exchange, which the link's text may carry after its first line, on lines of their own.
struct stOfflineMessage {
    // "Offline: the drive stopped answering" (refused a request, the port failed).
    QString strStatus;
    // The sentence with its reason, one line.
    QString strLine;
    // The transfer log of the failed exchange ("CMD : ...", "IN  : ..."), a line each; often none.
    QStringList lstFrames;

    // The drive lost while online, by what the failed request got: a refusal, no answer, or a
    // failed port; the failure's text is the reason.
    static stOfflineMessage stFnLost(IModbusMaster::EFailure kind, const QString& failureText);
    // The drive that no longer answers after a download that ended early.
    static stOfflineMessage stFnLostInDownload(const QString& failureText);
};

// A link's failure text as a reason: its first line (the link's own words, trimmed). The lines
// after it (the transfer log) go into pRest, without the empty ones.
QString fnLinkReason(const QString& failureText, QStringList* pRest = nullptr);
