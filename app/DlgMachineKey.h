#pragma once

#include "app/core/MachineKeyModel.h"

#include <QDialog>

#include <functional>

class CDriveCmdSet;
class CStaticText;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// Asks for the current machine key before a key is replaced; the edit starts with the default
// key, selected. The result text is empty when the dialog was cancelled.
class CDlgEnterOldKey : public QDialog {
    Q_OBJECT
public:
    static constexpr int IDC_KEY = 1031;
    explicit CDlgEnterOldKey(QWidget* pParent = nullptr);
    QString fnResult() const { return m_strResult; }
    void accept() override;

private:
    QLineEdit* m_pEdit;
    QString m_strResult;
};

// The machine key of the current device: the part number, a new key saved in the project or
// written into the drive, and the configuration password that guards this dialog. Its rules are
// CMachineKeyModel's; failures show in the message line in red, never in a message box.
class CDlgMachineKey : public QDialog {
    Q_OBJECT
public:
    static constexpr int IDC_NEW_KEY = 1031;
    static constexpr int IDC_CONFIRM_KEY = 1221;
    static constexpr int IDC_PASSWORD = 1252;
    static constexpr int IDC_CONFIRM_PASSWORD = 1477;
    static constexpr int IDC_SHOW = 1300;
    static constexpr int IDC_MESSAGE = 1218;
    static constexpr int IDC_PART = 1582;
    static constexpr int IDC_DOWNLOAD = 1474;
    static constexpr int IDC_SAVE_KEY = 1038;
    static constexpr int IDC_SAVE_PASSWORD = 1033;

    // pCmd: the device's command set (null: the key cannot be written into a drive).
    CDlgMachineKey(CDriveCmdSet* pCmd, const QString& partNo, const QString& key,
                   const QString& cfgPasswordField, QWidget* pParent = nullptr);

    const CMachineKeyModel& fnModel() const { return m_model; }
    // Takes the port and goes online when the device is offline; true when it is online then.
    std::function<bool()> m_fnGoOnline;
    // Asks for the current key (CDlgEnterOldKey by default); empty when cancelled.
    std::function<QString()> m_fnAskCurrentKey;

    void fnShowMessage(const QString& text, bool bBlue);

private:
    void fnApplyPartRule();
    void fnApplyShowRule();
    void fnSaveKey();
    void fnSavePassword();
    void fnDownloadKey();
    void fnFocusNewKey();
    QString fnAskCurrentKey();

    CDriveCmdSet* m_pCmd;
    CMachineKeyModel m_model;
    QLineEdit* m_pNewKey;
    QLineEdit* m_pConfirmKey;
    QLineEdit* m_pPassword;
    QLineEdit* m_pConfirmPassword;
    QCheckBox* m_pShow;
    CStaticText* m_pMessage;
    QComboBox* m_pPart;
    QPushButton* m_pDownload;
};
