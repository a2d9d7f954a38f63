#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;

// The add-watch dialog: an address, a type, a word count for raw words, a comment and a number
// of consecutive rows. The caller sets the values before exec() and reads them after OK.
class CDlgMonitorAdd : public QDialog {
    Q_OBJECT
public:
    explicit CDlgMonitorAdd(QWidget* parent = nullptr);

    QString m_strAddress;
    int m_nTypeIndex = 2;
    int m_nLength = 0;
    QString m_strComment;
    int m_nCount = 1;

    int exec() override;
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fnOnTypeChanged();
    void fnOnAddressEdited(const QString& text);

    QLineEdit* m_pAddress;
    QComboBox* m_pType;
    QLineEdit* m_pLength;
    QLabel* m_pLengthLabel;
    QLabel* m_pWords;
    QLineEdit* m_pComment;
    QComboBox* m_pCount;
};
