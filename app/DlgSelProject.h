#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;

// Asks for the name, the device type and the comment of a new project. The chosen type is
// remembered in "Recent"/"Device" for the next time.
class CDlgSelProject : public QDialog {
    Q_OBJECT
public:
    explicit CDlgSelProject(const QString& projectName, QWidget* parent = nullptr);
    void accept() override;

    QString m_strProjectName;
    QString m_strComment;
    int m_nModel = 0;

private:
    QLineEdit* m_pName;
    QComboBox* m_pModel;
    QLineEdit* m_pComment;
};
