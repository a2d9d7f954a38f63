/*
 * Builds a role list of thirteen items: item 0 is language text 458, items 1 to 12 are text 238
 * with the number appended. accept copies the chosen index, so the index is the slave number and 0
 * is the first item.
 */
#include "app/DlgSetTWXNET.h"

#include "ui/core/LangMgr.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QVBoxLayout>

CDlgSetTWXNET::CDlgSetTWXNET(ILang& lang, QWidget* parent) : QDialog(parent), m_pRole(new QComboBox(this)) {
    m_pRole->setObjectName(QString::number(IDC_ROLE));
    m_pRole->addItem(lang.fnGetString(458));
    const QString slave = lang.fnGetString(238);
    for (int n = 1; n <= kSlaveCount; ++n)
        m_pRole->addItem(QStringLiteral("%1 %2").arg(slave).arg(n));
    m_pRole->setCurrentIndex(0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgSetTWXNET::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pRole);
    layout->addWidget(buttons);
    setWindowTitle(QStringLiteral("TWX"));
}

void CDlgSetTWXNET::accept() {
    // Only OK stores the index; a dialog closed otherwise leaves 0.
    m_nSelected = m_pRole->currentIndex();
    QDialog::accept();
}
