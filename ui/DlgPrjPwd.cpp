/*
 * Provides three project-password dialogs. The entry dialog checks a typed password against the
 * stored value and counts misses up to an optional limit. The old-password dialog checks the
 * stored password. The setting dialog writes a new password and a retry limit into the project.
 * fnRunProjectPasswordCommand chains the last two: if a password is set, the old-password dialog
 * must be accepted before the setting dialog opens.
 */
#include "ui/DlgPrjPwd.h"
#include "foundation/UiText.h"
#include "foundation/UiServices.h"

#include "ui/core/LangMgr.h"
#include "project/Project.h"
#include "foundation/PasswordHash.h"
#include "foundation/ToolbarStatus.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString fnPasswordMismatchText() {
    return fnLoadString(243);
}
QString fnPasswordLengthText() {
    return fnLoadString(59393);
}
// Stands in the edits for a stored password, which is kept only as a hash and cannot be shown.
const QString kUnchangedPassword = QStringLiteral("********");

// Each edit gets an object name so that findChild can look it up.
QLineEdit* fnPasswordEdit(QWidget* parent, const QString& name) {
    auto* edit = new QLineEdit(parent);
    edit->setEchoMode(QLineEdit::Password);
    edit->setObjectName(name);
    return edit;
}

// OK and Cancel go through the dialog's accept and reject. Because those calls dispatch virtually,
// each dialog's own accept runs its checks. OK is the default button, so pressing Enter triggers
// it.
QDialogButtonBox* fnOkCancel(QDialog* dlg) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dlg);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dlg, &QDialog::reject);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    return buttons;
}

// The whole text is selected so that the next keystroke replaces the rejected entry.
void fnFocusAll(QLineEdit* edit) {
    edit->setFocus();
    edit->selectAll();
}

} // namespace

// --- entry ----------------------------------------------------------------------------------------

CDlgPrjPwdInput::CDlgPrjPwdInput(const QString& storedPassword, std::int32_t retryLimit, QWidget* parent)
    : QDialog(parent), m_strPassword(storedPassword), m_nRetryLimit(retryLimit) {
    setWindowTitle(fnUiString(61202, "請輸入專案密碼"));
    m_pEdit = fnPasswordEdit(this, QStringLiteral("password"));
    m_pStatus = new QLabel(this);
    m_pStatus->setObjectName(QStringLiteral("status"));
    auto* form = new QFormLayout;
    form->addRow(fnUiString(61203, "密碼:"), m_pEdit);
    form->addRow(m_pStatus);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(fnOkCancel(this));
    m_pEdit->setFocus();
}

void CDlgPrjPwdInput::accept() {
    // Only a match with the stored value closes the dialog as accepted.
    if (fnCheckStoredPassword(m_strPassword, m_pEdit->text())) {
        QDialog::accept();
        return;
    }
    // Each miss is counted. The status shows the tries so far, and shows them against the limit
    // when one is set; for example, the second miss with a limit of 3 shows 2/3.
    ++m_nFailCount;
    m_pStatus->setText(m_nRetryLimit > 0
                           ? fnUiString(61204, "Retry:%1/%2").arg(m_nFailCount).arg(m_nRetryLimit)
                           : fnUiString(61205, "Retry:%1").arg(m_nFailCount));
    fnFocusAll(m_pEdit);
    // A positive limit rejects the dialog on the miss that reaches it: with a limit of 3, the
    // third wrong entry closes it. With 0 or less, misses are only counted.
    if (m_nRetryLimit > 0 && m_nFailCount >= m_nRetryLimit)
        reject();
}

// --- old password ---------------------------------------------------------------------------------

CDlgPrjPWD_OLD::CDlgPrjPWD_OLD(const QString& storedPassword, QWidget* parent)
    : QDialog(parent), m_strPassword(storedPassword) {
    setWindowTitle(fnUiString(61206, "請輸入原密碼"));
    m_pEdit = fnPasswordEdit(this, QStringLiteral("password"));
    auto* form = new QFormLayout;
    form->addRow(fnUiString(61207, "原密碼:"), m_pEdit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(fnOkCancel(this));
    m_pEdit->setFocus();
}

void CDlgPrjPWD_OLD::accept() {
    if (fnCheckStoredPassword(m_strPassword, m_pEdit->text())) {
        QDialog::accept();
        return;
    }
    // A mismatch warns, empties the edit and keeps the dialog open; this dialog has no retry
    // limit.
    QMessageBox::warning(this, windowTitle(), fnPasswordMismatchText());
    m_pEdit->clear();
    m_pEdit->setFocus();
}

// --- setting --------------------------------------------------------------------------------------

CDlgPrjPwdSetting::CDlgPrjPwdSetting(CProject* pProject, QWidget* parent)
    : QDialog(parent), m_pProject(pProject) {
    setWindowTitle(fnUiString(61208, "專案密碼設定"));
    m_pPassword = fnPasswordEdit(this, QStringLiteral("password"));
    m_pConfirm = fnPasswordEdit(this, QStringLiteral("confirm"));
    m_pLimit = new QCheckBox(fnUiString(61209, "啟動限制次數"), this);
    m_pLimit->setObjectName(QStringLiteral("limit"));
    m_pLimitCombo = new QComboBox(this);
    m_pLimitCombo->setObjectName(QStringLiteral("limitCount"));
    // Items 1 to 10 sit at indexes 0 to 9, so the chosen limit is the index plus one.
    for (int i = 1; i <= 10; ++i)
        m_pLimitCombo->addItem(QString::number(i));
    auto* form = new QFormLayout;
    form->addRow(fnUiString(61210, "密碼(4-16字元)"), m_pPassword);
    form->addRow(fnUiString(61211, "密碼確認"), m_pConfirm);
    form->addRow(m_pLimit, m_pLimitCombo);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(fnOkCancel(this));
    if (m_pProject) {
        const std::int32_t limit = m_pProject->fnGetPasswordRetryLimit();
        m_pLimit->setChecked(limit >= 1);
        m_pLimitCombo->setVisible(limit >= 1);
        if (limit >= 1)
            m_pLimitCombo->setCurrentIndex(qBound(0, limit - 1, 9));
        // The stored password cannot be shown, so both edits get the same placeholder. Accept
        // treats untouched edits as keeping the stored password.
        m_bHadPassword = !m_pProject->fnGetPassword().isEmpty();
        if (m_bHadPassword) {
            m_pPassword->setText(kUnchangedPassword);
            m_pConfirm->setText(kUnchangedPassword);
        }
    } else {
        m_pLimitCombo->hide();
    }
    // clicked fires only on user action, not on the setChecked above. Checking the box by hand
    // presets index 2, which is a limit of 3.
    connect(m_pLimit, &QCheckBox::clicked, this, [this](bool bChecked) {
        m_pLimitCombo->setVisible(bChecked);
        if (bChecked)
            m_pLimitCombo->setCurrentIndex(2);
    });
}

void CDlgPrjPwdSetting::_fnRefuse(const QString& text) {
    QMessageBox::warning(this, windowTitle(), text);
    fnFocusAll(m_pPassword);
}

void CDlgPrjPwdSetting::accept() {
    const QString password = m_pPassword->text();
    // The mismatch check comes first, so if only one edit is changed from the placeholder, the
    // entry is refused as a mismatch.
    if (password != m_pConfirm->text()) {
        _fnRefuse(fnPasswordMismatchText());
        return;
    }
    // Both edits untouched: the stored password stays as it is.
    const bool bUnchanged = m_bHadPassword && !m_pPassword->isModified() && !m_pConfirm->isModified();
    // An empty entry passes this check. Entries of 1 to 3 characters or more than 16 are refused:
    // "abc" fails and "abcd" passes.
    if (!bUnchanged && ((password.size() >= 1 && password.size() <= 3) || password.size() > 16)) {
        _fnRefuse(fnPasswordLengthText());
        return;
    }
    if (m_pProject) {
        if (!bUnchanged)
            m_pProject->fnSetPassword(password);
        // An unchecked box stores 0 as the limit.
        m_pProject->fnSetPasswordRetryLimit(m_pLimit->isChecked() ? m_pLimitCombo->currentIndex() + 1 : 0);
        // While monitoring, the values are stored without marking the project as modified or as
        // needing a compile.
        if (!CToolbarStatus::stFnGetInstance()->fnIsMonitoring()) {
            m_pProject->fnSetModified(true);
            m_pProject->fnSetNeedCompile(true);
        }
    }
    QDialog::accept();
}

bool fnRunProjectPasswordCommand(CProject* pProject, QWidget* parent) {
    // With no project or no current device, nothing is shown and the call returns false.
    if (!pProject || !pProject->fnGetCurDevice())
        return false;
    // Cancelling the old-password dialog ends the command before the setting dialog opens.
    if (!pProject->fnGetPassword().isEmpty() &&
        CDlgPrjPWD_OLD(pProject->fnGetPassword(), parent).exec() != QDialog::Accepted)
        return false;
    // Returns true only when the setting dialog's checks passed and it was accepted.
    return CDlgPrjPwdSetting(pProject, parent).exec() == QDialog::Accepted;
}
