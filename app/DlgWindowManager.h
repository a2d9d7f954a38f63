#pragma once

#include <QDialog>

class QListWidget;
class QMdiArea;

// The editor windows of the main frame: a list of their titles, activating one, closing the
// chosen ones.
class CDlgWindowManager : public QDialog {
    Q_OBJECT
public:
    CDlgWindowManager(QMdiArea* pArea, QWidget* pParent = nullptr);
    QListWidget* fnList() const { return m_pList; }
    void fnActivate();
    void fnCloseChosen();

private:
    void fnFill();
    QMdiArea* m_pArea;
    QListWidget* m_pList;
};
