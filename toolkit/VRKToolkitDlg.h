#pragma once

#include <QDialog>

// The download tool's main window.
class CVRKToolkitDlg : public QDialog {
    Q_OBJECT
public:
    explicit CVRKToolkitDlg(QWidget* parent = nullptr);
};
