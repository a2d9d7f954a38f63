#pragma once

#include <QDialog>

class CMainFrame;
class QComboBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTabWidget;

// The toolbar customising dialog: which toolbars are shown, new toolbars of the user's own with
// their names, and the commands of the menus put on them, taken off and moved. Every change
// reaches the frame at once and the profile keeps it.
class CDlgCustomize : public QDialog {
    Q_OBJECT
public:
    explicit CDlgCustomize(CMainFrame* pFrame);

    QTabWidget* fnTabs() const { return m_pTabs; }
    // Toolbars page.
    void fnNewToolbar();
    void fnRenameToolbar();
    void fnDeleteToolbar();
    // Commands page: the chosen command onto the chosen toolbar of the user's own, and back.
    void fnAddCommand();
    void fnRemoveCommand();
    void fnMoveCommand(int step);

private:
    void fnFillToolbars(int selectId);
    void fnFillCommands();
    void fnFillTargets(int selectId);
    void fnFillBarCommands(int selectRow);
    void fnUpdateButtons();
    int fnSelectedBar() const;
    int fnTargetBar() const;
    void fnOnToolbarChecked(QListWidgetItem* item);

    CMainFrame* m_pFrame;
    QTabWidget* m_pTabs;
    QListWidget* m_pBars;
    QLineEdit* m_pName;
    QPushButton* m_pNew;
    QPushButton* m_pRename;
    QPushButton* m_pDelete;
    QListWidget* m_pCategories;
    QListWidget* m_pCommands;
    QComboBox* m_pTarget;
    QPushButton* m_pAdd;
    QListWidget* m_pBarCommands;
    QPushButton* m_pRemove;
    QPushButton* m_pUp;
    QPushButton* m_pDown;
    bool m_bFilling = false;
};
