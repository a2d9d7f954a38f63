#include "app/DlgSelProject.h"

#include "foundation/Profile.h"
#include "foundation/UtilFunc.h"
#include "model/DevInfo.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

CDlgSelProject::CDlgSelProject(const QString& projectName, QWidget* parent)
    : QDialog(parent), m_strProjectName(projectName) {
    setWindowTitle(QStringLiteral("選擇裝置"));
    m_pName = new QLineEdit(projectName, this);
    m_pName->setObjectName(QStringLiteral("projectName"));
    m_pModel = new QComboBox(this);
    m_pModel->setObjectName(QStringLiteral("deviceType"));
    for (int i = 0; i < MODEL_COUNT; ++i)
        m_pModel->addItem(fnGetSeriesModelName(i), i);
    const int last = CProfile().value(QStringLiteral("Recent/Device"), 0).toInt();
    m_pModel->setCurrentIndex(qBound(0, last, MODEL_COUNT - 1));
    m_pComment = new QLineEdit(this);
    m_pComment->setObjectName(QStringLiteral("comment"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("專案名稱"), m_pName);
    form->addRow(QStringLiteral("裝置類型"), m_pModel);
    form->addRow(QStringLiteral("註解"), m_pComment);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("確定(&O)"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void CDlgSelProject::accept() {
    const QString name = m_pName->text();
    const CUtilFunc::E_RETURN_CODE rc = fnCheckIdentifier(name);
    if (rc != CUtilFunc::E_OK) {
        QMessageBox::warning(this, windowTitle(), fnGetReturnCodeText(rc));
        m_pName->selectAll();
        m_pName->setFocus();
        return;
    }
    m_strProjectName = name;
    m_strComment = m_pComment->text();
    m_nModel = m_pModel->currentData().toInt();
    CProfile().setValue(QStringLiteral("Recent/Device"), m_nModel);
    QDialog::accept();
}
