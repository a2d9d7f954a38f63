#include "app/core/OfflineMessage.h"

#include "foundation/UiText.h"

#include <QRegularExpression>

namespace {

constexpr int IDS_PORT_FAILED_REASON = 60461;
constexpr int IDS_STOPPED_ANSWERING = 60460;
constexpr int IDS_STOPPED_IN_DOWNLOAD = 60462;
constexpr int IDS_OFFLINE_NO_ANSWER = 60480;
constexpr int IDS_OFFLINE_REFUSED = 60481;
constexpr int IDS_OFFLINE_REFUSAL = 60482;
constexpr int IDS_OFFLINE_PORT_FAILED = 60483;
constexpr int IDS_OFFLINE_PORT = 60484;

} // namespace

QString fnLinkReason(const QString& failureText, QStringList* pRest) {
    // A transfer log writes its lines with "\n"; a text from elsewhere may end them with "\r\n".
    QStringList lines = failureText.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    for (QString& line : lines)
        line = line.trimmed();
    lines.removeAll(QString());
    const QString reason = lines.isEmpty() ? QString() : lines.takeFirst();
    if (pRest)
        *pRest = lines;
    return reason;
}

stOfflineMessage stOfflineMessage::stFnLost(IModbusMaster::EFailure kind, const QString& failureText) {
    stOfflineMessage m;
    QString reason = fnLinkReason(failureText, &m.lstFrames);
    if (reason.isEmpty())
        reason = fnUiString(IDS_PORT_FAILED_REASON, "the port failed");
    // A drive that stops answering is never a silent change: the user must know that what the
    // windows show is no longer live. A drive that refuses is still answering, and a port that
    // fails says nothing of the drive.
    switch (kind) {
    case IModbusMaster::kPortFailed:
        m.strStatus = fnUiString(IDS_OFFLINE_PORT, "Offline: the port failed");
        m.strLine = fnUiString(IDS_OFFLINE_PORT_FAILED, "The port failed (%1). Movik is offline; the values "
                                                        "shown are the last ones read, not current.");
        break;
    case IModbusMaster::kAnswered:
        m.strStatus = fnUiString(IDS_OFFLINE_REFUSAL, "Offline: the drive refused a request");
        m.strLine = fnUiString(IDS_OFFLINE_REFUSED, "The drive refused a request (%1). Movik is offline; the "
                                                    "values shown are the last ones read, not current.");
        break;
    default:
        m.strStatus = fnUiString(IDS_OFFLINE_NO_ANSWER, "Offline: the drive stopped answering");
        m.strLine =
            fnUiString(IDS_STOPPED_ANSWERING, "The drive stopped answering (%1). Movik is offline; the "
                                              "values shown are the last ones read, not current.");
        break;
    }
    m.strLine = m.strLine.arg(reason);
    return m;
}

stOfflineMessage stOfflineMessage::stFnLostInDownload(const QString& failureText) {
    stOfflineMessage m;
    m.strStatus = fnUiString(IDS_OFFLINE_NO_ANSWER, "Offline: the drive stopped answering");
    m.strLine = fnUiString(IDS_STOPPED_IN_DOWNLOAD,
                           "The drive stopped answering during the download (%1). Movik is offline.")
                    .arg(fnLinkReason(failureText, &m.lstFrames));
    return m;
}
