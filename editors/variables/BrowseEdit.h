#pragma once

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QWidget>

// An edit field with a "..." button beside it; the owner decides what the button opens. The edit
// carries the field's control id as its object name, the button the id followed by "_browse".
class CMyBrowseEdit : public QWidget {
    Q_OBJECT
public:
    CMyBrowseEdit(int nId, QWidget* parent) : QWidget(parent) {
        m_pEdit = new QLineEdit(this);
        m_pEdit->setObjectName(QString::number(nId));
        m_pButton = new QToolButton(this);
        m_pButton->setObjectName(QString::number(nId) + QStringLiteral("_browse"));
        m_pButton->setText(QStringLiteral("..."));
        auto* lay = new QHBoxLayout(this);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->setSpacing(2);
        lay->addWidget(m_pEdit);
        lay->addWidget(m_pButton);
        connect(m_pButton, &QToolButton::clicked, this, &CMyBrowseEdit::browse);
    }
    QLineEdit* fnEdit() const { return m_pEdit; }
    QString text() const { return m_pEdit->text(); }
    void setText(const QString& t) { m_pEdit->setText(t); }
    void fnEnableBrowse(bool b) { m_pButton->setVisible(b); }

signals:
    void browse();

private:
    QLineEdit* m_pEdit;
    QToolButton* m_pButton;
};
