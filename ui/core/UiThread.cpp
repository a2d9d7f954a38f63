/*
 * Runs a call on its context's thread: directly when already there and not posted, otherwise
 * queued through Qt's event loop.
 */
#include "ui/core/UiThread.h"

#include <QObject>
#include <QThread>

void fnRunOnUiThread(QObject* pContext, std::function<void()> call, EUiCall how) {
    if (!pContext || !call)
        return;
    if (how != EUiCall::kPost && QThread::currentThread() == pContext->thread()) {
        call();
        return;
    }
    QMetaObject::invokeMethod(pContext, std::move(call),
                              how == EUiCall::kWait ? Qt::BlockingQueuedConnection : Qt::QueuedConnection);
}
