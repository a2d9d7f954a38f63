#pragma once

// Picks the drive's own role on the motion network: master, or slave 1 to 12.

#include <QDialog>

class ILang;
class QComboBox;

class CDlgSetTWXNET : public QDialog {
    Q_OBJECT
public:
    static constexpr int IDC_ROLE = 1585;
    static constexpr int kSlaveCount = 12;

    explicit CDlgSetTWXNET(ILang& lang, QWidget* parent = nullptr);
    // 0 master, 1 to 12 the slave number (stored by OK).
    int fnGetSelectedIndex() const { return m_nSelected; }

    void accept() override;

private:
    QComboBox* m_pRole;
    int m_nSelected = 0;
};
