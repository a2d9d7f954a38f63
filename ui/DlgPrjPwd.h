#pragma once

#include <QDialog>

#include <cstdint>

class CProject;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// Asks for the password of a protected project while it is opened. OK only after a correct
// entry; Cancel, or reaching the retry limit, ends with Rejected and the open fails.
class CDlgPrjPwdInput : public QDialog {
    Q_OBJECT
public:
    // The stored password field of the project (a salted hash, or a legacy plain text) and the
    // retry limit (0 or less: unlimited).
    CDlgPrjPwdInput(const QString& storedPassword, std::int32_t retryLimit, QWidget* parent = nullptr);
    int fnGetFailCount() const { return m_nFailCount; }

    void accept() override;

private:
    QString m_strPassword;
    std::int32_t m_nRetryLimit;
    std::int32_t m_nFailCount = 0;
    QLineEdit* m_pEdit;
    QLabel* m_pStatus;
};

// Asks for the current password before it may be changed (also a POU's own password). OK only
// after a correct entry; a wrong one says so and asks again, without limit.
class CDlgPrjPWD_OLD : public QDialog {
    Q_OBJECT
public:
    explicit CDlgPrjPWD_OLD(const QString& storedPassword, QWidget* parent = nullptr);
    void accept() override;

private:
    QString m_strPassword;
    QLineEdit* m_pEdit;
};

// Sets or removes the password of the open project and its retry limit (1 to 10, or none).
class CDlgPrjPwdSetting : public QDialog {
    Q_OBJECT
public:
    explicit CDlgPrjPwdSetting(CProject* pProject, QWidget* parent = nullptr);
    void accept() override;

private:
    void _fnRefuse(const QString& text);

    CProject* m_pProject;
    QLineEdit* m_pPassword;
    QLineEdit* m_pConfirm;
    QCheckBox* m_pLimit;
    QComboBox* m_pLimitCombo;
    bool m_bHadPassword = false;
};

// The project password command: with a project and a current device, the old password first
// (when one is set), then the setting dialog. True when new settings were stored.
bool fnRunProjectPasswordCommand(CProject* pProject, QWidget* parent);
