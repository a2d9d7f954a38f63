#pragma once

#include "foundation/UiServices.h"

#include <QObject>
#include <QThread>

#include <functional>

// Message boxes and questions of the worker are asked on the user-interface thread, the worker
// waiting for the answer; on that thread itself they are asked directly.
class CQueuedUiServices : public IUiServices {
public:
    CQueuedUiServices(QObject* pTarget, IUiServices* pUi) : m_pTarget(pTarget), m_pUi(pUi) {}
    void fnMessageBox(const QString& text) override {
        fnOnUiThread([&] { m_pUi->fnMessageBox(text); });
    }
    bool fnAskYesNo(const QString& text, bool bDefault) override {
        bool b = bDefault;
        fnOnUiThread([&] { b = m_pUi->fnAskYesNo(text, bDefault); });
        return b;
    }
    bool fnBrowseFolder(const QString& title, const QString& startFolder, QString& path) override {
        bool b = false;
        fnOnUiThread([&] { b = m_pUi->fnBrowseFolder(title, startFolder, path); });
        return b;
    }
    QString fnLoadString(int id) override { return m_pUi->fnLoadString(id); }

private:
    void fnOnUiThread(const std::function<void()>& call) {
        if (QThread::currentThread() == m_pTarget->thread())
            call();
        else
            QMetaObject::invokeMethod(m_pTarget, call, Qt::BlockingQueuedConnection);
    }
    QObject* m_pTarget;
    IUiServices* m_pUi;
};
