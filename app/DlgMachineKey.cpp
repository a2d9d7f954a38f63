/*
 * Holds two dialogs. CDlgEnterOldKey prompts for the current machine key. CDlgMachineKey edits the
 * part number, a new key and the configuration password, with CMachineKeyModel deciding which
 * edits are enabled, what they show and what message each action produces. Saving a key validates
 * the input, asks for the current key and stores the result through the model. Downloading goes
 * online through m_fnGoOnline, asks for the current key, builds a ten-word transfer record and
 * writes it to the drive through fnAwaitDrive. Results appear in the message line, blue for
 * success and red otherwise.
 */
#include "app/DlgMachineKey.h"
#include "foundation/UiText.h"
#include "foundation/UiServices.h"

#include "ui/FrameCommands.h"
#include "app/OutputPane.h"
#include "app/StaticText.h"
#include "foundation/DriveWait.h"
#include "foundation/MsgException.h"
#include "link/DriveCmdSet.h"
#include "link/MachineKeySetting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The object name is the numeric control id, so controls can be found by id.
QLineEdit* fnEdit(QWidget* parent, int id) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::number(id));
    return e;
}

QPushButton* fnButton(QWidget* parent, int id, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::number(id));
    // With autoDefault off, a focused button never becomes the dialog's default, so Enter in an
    // edit does not fire a save or a download.
    b->setAutoDefault(false);
    return b;
}

} // namespace

CDlgEnterOldKey::CDlgEnterOldKey(QWidget* pParent) : QDialog(pParent) {
    setObjectName(QStringLiteral("511"));
    setWindowTitle(fnUiString(61212, "Machine key"));
    m_pEdit = fnEdit(this, IDC_KEY);
    m_pEdit->setMaxLength(CMachineKeyModel::kMaxKey);
    // The edit is pre-filled with the default key and selected, so typing replaces it.
    m_pEdit->setText(fnGetDefaultMachineKey());
    m_pEdit->selectAll();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(fnUiString(61181, "請輸入原機碼:"), this));
    layout->addWidget(m_pEdit);
    layout->addWidget(buttons);
}

// The text is captured only on OK; a cancel leaves the result empty, which fnAskCurrentKey also
// returns on rejection.
void CDlgEnterOldKey::accept() {
    m_strResult = m_pEdit->text();
    QDialog::accept();
}

CDlgMachineKey::CDlgMachineKey(CDriveCmdSet* pCmd, const QString& partNo, const QString& key,
                               const QString& cfgPasswordField, QWidget* pParent)
    : QDialog(pParent), m_pCmd(pCmd), m_model(partNo, key, cfgPasswordField) {
    setObjectName(QStringLiteral("510"));
    setWindowTitle(fnUiString(61212, "Machine key"));
    m_pNewKey = fnEdit(this, IDC_NEW_KEY);
    m_pConfirmKey = fnEdit(this, IDC_CONFIRM_KEY);
    m_pPassword = fnEdit(this, IDC_PASSWORD);
    m_pConfirmPassword = fnEdit(this, IDC_CONFIRM_PASSWORD);
    m_pShow = new QCheckBox(fnUiString(61182, "密碼顯示"), this);
    m_pShow->setObjectName(QString::number(IDC_SHOW));
    m_pMessage = new CStaticText(this);
    m_pMessage->setObjectName(QString::number(IDC_MESSAGE));
    m_pMessage->setMinimumHeight(20);
    m_pMessage->setAccessibleName(fnUiString(IDS_MESSAGE_LINE, "Message"));
    m_pPart = new QComboBox(this);
    m_pPart->setObjectName(QString::number(IDC_PART));
    m_pDownload = fnButton(this, IDC_DOWNLOAD, fnUiString(61183, "機碼下載"));
    auto* saveKey = fnButton(this, IDC_SAVE_KEY, fnUiString(61184, "儲存在專案"));
    auto* savePassword = fnButton(this, IDC_SAVE_PASSWORD, fnUiString(61184, "儲存在專案"));

    auto* keyBox = new QGroupBox(fnUiString(61185, "機碼設定"), this);
    auto* keyForm = new QFormLayout(keyBox);
    keyForm->addRow(fnUiString(61186, "Part number:"), m_pPart);
    keyForm->addRow(fnUiString(61187, "新機碼:"), m_pNewKey);
    keyForm->addRow(fnUiString(61188, "新機碼確認:"), m_pConfirmKey);
    keyForm->addRow(new QLabel(fnUiString(61280, "ASCII(Size:4~10)"), keyBox));
    keyForm->addRow(m_pDownload, saveKey);
    auto* lockBox = new QGroupBox(fnUiString(61189, "機碼編輯鎖定"), this);
    auto* lockForm = new QFormLayout(lockBox);
    lockForm->addRow(fnUiString(61190, "密碼設定:"), m_pPassword);
    lockForm->addRow(fnUiString(61191, "密碼設定確認:"), m_pConfirmPassword);
    lockForm->addRow(m_pShow, savePassword);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(keyBox);
    layout->addWidget(lockBox);
    layout->addWidget(m_pMessage);
    layout->addWidget(buttons);

    // Opening: the stored password (as a placeholder), the part numbers, both rules.
    m_pPassword->setText(m_model.fnPasswordEditText());
    m_pConfirmPassword->setText(m_model.fnPasswordEditText());
    m_pPart->addItems(CMachineKeyModel::stFnPartNumbers());
    // The part combo is connected only further down, so setting the model's entry here does not
    // write back through fnSetEntry.
    m_pPart->setCurrentIndex(m_model.fnEntry());
    fnApplyPartRule();
    fnApplyShowRule();
    m_pMessage->setText(QString());

    connect(m_pPart, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_model.fnSetEntry(index);
        fnApplyPartRule();
        fnApplyShowRule();
    });
    connect(m_pShow, &QCheckBox::toggled, this, [this] { fnApplyShowRule(); });
    connect(saveKey, &QPushButton::clicked, this, [this] { fnSaveKey(); });
    connect(savePassword, &QPushButton::clicked, this, [this] { fnSavePassword(); });
    connect(m_pDownload, &QPushButton::clicked, this, [this] { fnDownloadKey(); });
}

void CDlgMachineKey::fnShowMessage(const QString& text, bool bBlue) {
    // Blue marks success and red marks failure, as the model's messages decide.
    m_pMessage->m_clrText = bBlue ? QColor(0, 0, 255) : QColor(255, 0, 0);
    m_pMessage->setText(text);
}

void CDlgMachineKey::fnApplyPartRule() {
    // The key edits and Download are usable only when the model reports a whole drive. Each part
    // change resets both key edits to the model's text, discarding what was typed.
    const bool bDrive = m_model.fnIsWholeDrive();
    m_pDownload->setVisible(bDrive);
    for (QLineEdit* e : {m_pNewKey, m_pConfirmKey}) {
        e->setEnabled(bDrive);
        e->setText(m_model.fnKeyEditText());
    }
}

void CDlgMachineKey::fnApplyShowRule() {
    // All four edits share one echo mode, which the model derives from the check box.
    const auto mode =
        m_model.fnShowsCharacters(m_pShow->isChecked()) ? QLineEdit::Normal : QLineEdit::Password;
    for (QLineEdit* e : {m_pNewKey, m_pConfirmKey, m_pPassword, m_pConfirmPassword})
        e->setEchoMode(mode);
}

void CDlgMachineKey::fnFocusNewKey() {
    m_pNewKey->setFocus();
    m_pNewKey->selectAll();
}

QString CDlgMachineKey::fnAskCurrentKey() {
    // When set, the hook replaces the prompt dialog, as m_fnAskCurrentKey's header comment
    // describes.
    if (m_fnAskCurrentKey)
        return m_fnAskCurrentKey();
    CDlgEnterOldKey dlg(this);
    return dlg.exec() == QDialog::Accepted ? dlg.fnResult() : QString();
}

void CDlgMachineKey::fnSaveKey() {
    // The new key is checked before the current key is asked for, so invalid input never brings up
    // the prompt.
    const CMachineKeyModel::stMessage check = m_model.fnCheckNewKey(m_pNewKey->text(), m_pConfirmKey->text());
    if (!check.fnIsEmpty()) {
        fnShowMessage(check.text, check.bBlue);
        fnFocusNewKey();
        return;
    }
    const CMachineKeyModel::stMessage m =
        m_model.fnSaveKey(m_pNewKey->text(), m_pConfirmKey->text(), fnAskCurrentKey());
    fnShowMessage(m.text, m.bBlue);
}

void CDlgMachineKey::fnSavePassword() {
    const CMachineKeyModel::stMessage m =
        m_model.fnSavePassword(m_pPassword->text(), m_pConfirmPassword->text());
    fnShowMessage(m.text, m.bBlue);
    // A red message sends focus back to the password and selects the confirmation text.
    if (!m.bBlue) {
        m_pPassword->setFocus();
        m_pConfirmPassword->selectAll();
    }
}

void CDlgMachineKey::fnDownloadKey() {
    // Nothing happens without an online hook or when going online fails.
    if (!m_fnGoOnline || !m_fnGoOnline())
        return;
    m_pMessage->setText(QString());
    const QString current = fnAskCurrentKey();
    // The zeroed words are filled by fnMakeTransferRecord; when it fails, m carries the message
    // shown instead.
    std::uint16_t words[10] = {};
    CMachineKeyModel::stMessage m;
    if (!m_model.fnMakeTransferRecord(current, m_pNewKey->text(), m_pConfirmKey->text(), words, m)) {
        fnShowMessage(m.text, m.bBlue);
        fnFocusNewKey();
        return;
    }
    // The drive's answer is waited for off the window's thread (fnAwaitDrive).
    bool bOk = false;
    try {
        CDriveCmdSet* pCmd = m_pCmd;
        // The lambda captures the command set and not the dialog. A null command set, a false
        // result or a CMsgException all end in the red error text.
        bOk = pCmd && fnAwaitDrive([pCmd, &words] { return pCmd->fnWriteMachineKey(words); });
    } catch (const CMsgException&) {
        bOk = false;
    }
    if (bOk)
        fnShowMessage(CMachineKeyModel::stFnText(CMachineKeyModel::IDS_DONE, "完成"), true);
    else
        fnShowMessage(fnUiString(61192, "Error!"), false);
}
