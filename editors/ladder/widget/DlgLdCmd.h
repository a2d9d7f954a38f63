#pragma once

#include "editors/ladder/LadderCommandEntry.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

// The ladder view's command entry: a small captionless popup with one edit in which an
// instruction is typed as text, or the text of a network comment. The view creates it hidden and
// shows it on demand; while it is shown the other windows take no input. The rules live in
// CLadderCommandEntry. Control ids are the object names: edit 1031, OK 1, Cancel 2, prompt 1109.
class CDlgLdCmd : public QDialog {
    Q_OBJECT
public:
    CDlgLdCmd(CLadderEditModel* pModel, QWidget* pParent);

    // Called after an OK in command or comment mode (with that mode and whether the ladder
    // changed): the view repaints and takes the focus.
    void fnSetDoneHandler(std::function<void(int mode, bool changed)> handler) {
        m_done = std::move(handler);
    }

    void fnSetMode(int mode);
    int fnGetMode() const { return m_entry.fnGetMode(); }
    CLadderCommandEntry& fnEntry() { return m_entry; }
    QLineEdit* fnEdit() const { return m_pEdit; }
    QString fnPrompt() const;

    // Command mode with the text, the caret after its first character.
    void fnShowForCommand(const QString& text);
    // Network comment mode with the row's comment, selected whole.
    void fnShowForComment(const QString& text);
    // OK as the button runs it; also run directly (command mode and the text set) without the
    // dialog having been shown.
    void fnOk();
    // Sets command mode and the text, then runs OK without showing the dialog.
    bool fnRunCommand(const QString& text);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void reject() override;

private:
    void showCentred();
    void fnFitPrompt();

    CLadderCommandEntry m_entry;
    QLineEdit* m_pEdit = nullptr;
    QLabel* m_pPrompt = nullptr;
    QPoint m_dragFrom;
    bool m_bLastOk = false;
    std::function<void(int, bool)> m_done;
};
