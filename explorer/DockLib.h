#pragma once

#include <QTableWidget>
#include <QWidget>

class IAppHost;
class QComboBox;
class QToolBar;

// The file grid of the POU library pane: read-only rows, Delete key deletes the selection.
class CMyLibGridCtrl : public QTableWidget {
    Q_OBJECT
public:
    explicit CMyLibGridCtrl(QWidget* parent = nullptr) : QTableWidget(parent) {}

signals:
    void deleteKeyPressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// The POU library pane: the POU list files of the system or the user POU folder with their POU
// count and comment; imports selected files into the open project or deletes them.
class CDockLib : public QWidget {
    Q_OBJECT
public:
    explicit CDockLib(IAppHost& app, QWidget* parent = nullptr);
    ~CDockLib() override;

    // The process-wide pane (null before the frame made it): the exports refresh it and start in
    // its folder.
    static CDockLib* stFnGetInstance();

    // The folder of the selected index (empty without a selection).
    QString fnGetCurrentFolder() const;
    // The caption "Lib-" and the folder, and the grid from the folder.
    void fnUpdateCaption();
    void fnFill();
    // The commands: browse for the folder, delete the selected files, import them.
    void fnBrowse();
    void fnDeleteSelected();
    void fnImportSelected();

    QComboBox* fnGetSelector() const { return m_pSelector; }
    CMyLibGridCtrl* fnGetGrid() const { return m_pGrid; }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QStringList _fnSelectedFiles() const;
    IAppHost& m_app;
    QComboBox* m_pSelector;
    QToolBar* m_pToolBar;
    CMyLibGridCtrl* m_pGrid;
};

// Puts the POU library pane into the main frame's dock.
CDockLib* fnInstallLibPane(IAppHost& app);
