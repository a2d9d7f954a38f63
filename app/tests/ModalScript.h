#pragma once

// Answers the modal dialogs a command opens, one step per dialog in the order they appear, with
// real clicks and key presses. A step sees the dialog as it is shown.

#include "foundation/tests/WaitFor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>

class CModalScript : public QObject {
public:
    using Step = std::function<void(QWidget*)>;

    CModalScript() {
        connect(&m_timer, &QTimer::timeout, this, &CModalScript::_fnTick);
        m_timer.start(5);
    }
    CModalScript& fnThen(Step step) {
        m_steps.push_back(std::move(step));
        return *this;
    }
    int fnPending() const { return static_cast<int>(m_steps.size()); }
    // The texts of the message boxes answered so far.
    QStringList m_messages;
    // Dialogs that no step was waiting for (each one was closed).
    QStringList m_unexpected;
    // Progress dialogs close by themselves and may come and go before a step sees them: with
    // this set the steps pass them by.
    bool m_bPassProgress = false;
    // Modal windows the steps pass by as well (a dialog whose own question may open before a tick
    // of the script has seen the dialog itself).
    std::function<bool(QWidget*)> m_passBy;

    // A message box: remember its text and click the button.
    CModalScript& fnAnswer(QMessageBox::StandardButton button) {
        return fnThen([this, button](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box)
                return;
            m_messages << box->text();
            QTest::mouseClick(box->button(button), Qt::LeftButton);
        });
    }
    // A file dialog: choose the path.
    CModalScript& fnChooseFile(const QString& path) {
        return fnThen([path](QWidget* w) {
            if (auto* dlg = qobject_cast<QFileDialog*>(w)) {
                dlg->selectFile(path);
                // selectFile leaves the name field alone while it has the focus, which the shown
                // dialog may or may not have given it yet: the name is typed in either way.
                if (auto* name = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                    name->setText(QFileInfo(path).fileName());
                QMetaObject::invokeMethod(dlg, "accept");
            }
        });
    }
    // A dialog with an OK button: optionally fill its line edit named `edit`, then click OK.
    CModalScript& fnClickOk(const QString& editName = QString(), const QString& text = QString()) {
        return fnThen([editName, text](QWidget* w) {
            if (!editName.isEmpty())
                if (auto* edit = w->findChild<QLineEdit*>(editName)) {
                    edit->clear();
                    QTest::keyClicks(edit, text);
                }
            if (auto* box = w->findChild<QDialogButtonBox*>())
                QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
    }

    // Closes w once done() holds (or after the wait bound), after calling before(). It polls
    // from the event loop instead of waiting inside a step: a step may run nested in work the
    // dialog does on this thread, which a wait inside the step would hold up.
    static void fnCloseWhen(QWidget* w, std::function<bool()> done, std::function<void()> before) {
        auto* pTimer = new QTimer(w);
        auto started = std::make_shared<QElapsedTimer>();
        started->start();
        QObject::connect(pTimer, &QTimer::timeout, w, [=] {
            if (!done() && started->elapsed() < testwait::kBoundMs)
                return;
            pTimer->stop();
            before();
            w->close();
        });
        pTimer->start(10);
    }

private:
    void _fnTick() {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || w == m_pLast || !w->isVisible())
            return;
        if (m_bPassProgress && qobject_cast<QProgressDialog*>(w))
            return;
        if (m_passBy && m_passBy(w))
            return;
        m_pLast = w;
        if (m_steps.empty()) {
            // Nothing expected it: note it and close it so the test cannot hang.
            auto* box = qobject_cast<QMessageBox*>(w);
            m_unexpected << (box ? box->text() : w->windowTitle());
            QTimer::singleShot(0, w, &QWidget::close);
            return;
        }
        Step step = std::move(m_steps.front());
        m_steps.pop_front();
        step(w);
    }

    QTimer m_timer;
    QPointer<QWidget> m_pLast;
    std::deque<Step> m_steps;
};
