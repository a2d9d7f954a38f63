#include "editors/ladder/widget/DlgLdCmd.h"
#include "editors/ladder/LadderViewCommands.h"

#include "editors/ladder/LadderEditModel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

CDlgLdCmd::CDlgLdCmd(CLadderEditModel* pModel, QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::FramelessWindowHint), m_entry(pModel) {
    setObjectName(QStringLiteral("337"));
    // Frameless, yet named: the title is what a screen reader and the task list say.
    setWindowTitle(fnLadderText(63667, "Command entry"));
    // The other windows take no input while the entry is shown.
    setWindowModality(Qt::ApplicationModal);
    m_pPrompt = new QLabel(fnLadderText(61069, "編輯註解"), this);
    m_pPrompt->setObjectName(QStringLiteral("1109"));
    m_pPrompt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pPrompt->setStyleSheet(QStringLiteral("color: black; background: transparent;"));
    fnFitPrompt();
    m_pEdit = new QLineEdit(this);
    m_pEdit->setObjectName(QStringLiteral("1031"));
    m_pEdit->setMinimumWidth(378);
    auto* ok = new QPushButton(fnLadderText(61046, "確定"), this);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(fnLadderText(61037, "取消"), this);
    cancel->setObjectName(QStringLiteral("2"));
    cancel->setAutoDefault(false);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 12, 12, 12);
    row->addWidget(m_pPrompt);
    row->addWidget(m_pEdit, 1);
    row->addWidget(ok);
    row->addWidget(cancel);
    connect(ok, &QPushButton::clicked, this, &CDlgLdCmd::fnOk);
    connect(cancel, &QPushButton::clicked, this, &CDlgLdCmd::reject);
    resize(630, 70);
}

QString CDlgLdCmd::fnPrompt() const {
    return m_pPrompt->text();
}

void CDlgLdCmd::fnSetMode(int mode) {
    m_entry.fnSetMode(mode);
    if (mode == CLadderCommandEntry::MODE_COMMENT) {
        m_pEdit->setMaxLength(CLadderCommandEntry::kCommentLimit);
        m_pPrompt->setText(m_entry.fnGetPrompt());
    } else if (mode == CLadderCommandEntry::MODE_COMMAND) {
        m_pEdit->setMaxLength(32767);
        m_pPrompt->setText(m_entry.fnGetPrompt());
    }
    fnFitPrompt();
}

// The prompt keeps its usual 63 pixels and grows to its whole text in the language shown.
void CDlgLdCmd::fnFitPrompt() {
    m_pPrompt->setMinimumWidth(0);
    m_pPrompt->setMinimumWidth(std::max(63, m_pPrompt->minimumSizeHint().width()));
}

void CDlgLdCmd::showCentred() {
    if (QWidget* p = parentWidget()) {
        const QPoint c = p->mapToGlobal(p->rect().center());
        move(c.x() - width() / 2, c.y() - height() / 2);
    }
    show();
    raise();
    activateWindow();
    m_pEdit->setFocus();
}

void CDlgLdCmd::fnShowForCommand(const QString& text) {
    fnSetMode(CLadderCommandEntry::MODE_COMMAND);
    m_pEdit->setText(text);
    showCentred();
    // Placed after the show: a dialog shown again hands its edit a focus-in that selects the
    // whole text, and the next key typed would replace the character that opened the entry.
    m_pEdit->setCursorPosition(std::min<int>(1, static_cast<int>(text.size())));
}

void CDlgLdCmd::fnShowForComment(const QString& text) {
    fnSetMode(CLadderCommandEntry::MODE_COMMENT);
    m_pEdit->setText(text);
    showCentred();
    m_pEdit->selectAll();
}

void CDlgLdCmd::fnOk() {
    // The entry hides first, so that the messages of the checks stand over the view.
    hide();
    setResult(QDialog::Accepted);
    const int mode = m_entry.fnGetMode();
    const bool changed = m_entry.fnAccept(m_pEdit->text());
    m_bLastOk = changed;
    if ((mode == CLadderCommandEntry::MODE_COMMAND || mode == CLadderCommandEntry::MODE_COMMENT) && m_done)
        m_done(mode, changed);
}

bool CDlgLdCmd::fnRunCommand(const QString& text) {
    fnSetMode(CLadderCommandEntry::MODE_COMMAND);
    m_pEdit->setText(text);
    fnOk();
    return m_bLastOk;
}

void CDlgLdCmd::reject() {
    // Cancel changes nothing, the mode included.
    hide();
    setResult(QDialog::Rejected);
    if (QWidget* p = parentWidget())
        p->setFocus();
}

void CDlgLdCmd::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(QPen(palette().color(QPalette::Disabled, QPalette::WindowText), 2));
    p.drawRect(rect().adjusted(1, 1, -1, -1));
}

void CDlgLdCmd::mousePressEvent(QMouseEvent* e) {
    // Captionless: the whole window is its handle.
    m_dragFrom = e->globalPosition().toPoint() - frameGeometry().topLeft();
    e->accept();
}

void CDlgLdCmd::mouseMoveEvent(QMouseEvent* e) {
    if (e->buttons() & Qt::LeftButton)
        move(e->globalPosition().toPoint() - m_dragFrom);
    e->accept();
}
