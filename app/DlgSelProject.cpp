/*
 * Asks for a project's name, device type and comment. The type list holds each index from 0 to
 * MODEL_COUNT - 1 as its item data and starts on the type stored under "Recent/Device". accept
 * keeps the dialog open until fnCheckIdentifier passes the name, then fills the public members and
 * stores the chosen type for next time.
 */
#include "app/DlgSelProject.h"

#include "ui/FrameCommands.h"
#include "app/OutputPane.h"
#include "foundation/UiText.h"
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
    // Texts of the active language; the OK and Cancel buttons are Qt's, in Qt's translation.
    setWindowTitle(fnUiString(IDS_DLG_NEW_PROJECT, "Select Device"));
    m_pName = new QLineEdit(projectName, this);
    m_pName->setObjectName(QStringLiteral("projectName"));
    m_pModel = new QComboBox(this);
    m_pModel->setObjectName(QStringLiteral("deviceType"));
    for (int i = 0; i < MODEL_COUNT; ++i)
        m_pModel->addItem(fnGetSeriesModelName(i), i);
    const int last = CProfile().value(QStringLiteral("Recent/Device"), 0).toInt();
    // A stored value outside the list is clamped: with five models, 9 selects index 4, and a
    // negative or non-number value (toInt gives 0) selects the first.
    m_pModel->setCurrentIndex(qBound(0, last, MODEL_COUNT - 1));
    m_pComment = new QLineEdit(this);
    m_pComment->setObjectName(QStringLiteral("comment"));
    auto* form = new QFormLayout;
    form->addRow(fnUiString(IDS_PROJECT_NAME, "Project name"), m_pName);
    form->addRow(fnUiString(IDS_DEVICE_TYPE, "Device type"), m_pModel);
    form->addRow(fnUiString(IDS_COMMENT, "Comment"), m_pComment);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void CDlgSelProject::accept() {
    const QString name = m_pName->text();
    const CUtilFunc::E_RETURN_CODE rc = fnCheckIdentifier(name);
    // A refused name shows the reason, selects the text and returns without QDialog::accept, so
    // the members keep the values they had before.
    if (rc != CUtilFunc::E_OK) {
        QMessageBox::warning(this, windowTitle(), fnGetReturnCodeText(rc));
        m_pName->selectAll();
        m_pName->setFocus();
        return;
    }
    m_strProjectName = name;
    m_strComment = m_pComment->text();
    // The item data is the loop index, so this equals the combo's current index.
    m_nModel = m_pModel->currentData().toInt();
    CProfile().setValue(QStringLiteral("Recent/Device"), m_nModel);
    QDialog::accept();
}
