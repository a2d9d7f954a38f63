#pragma once

#include <QDialog>

#include <memory>

class CTaskMgrBase;
class CTaskProgModel;
class QComboBox;
class QLineEdit;
class QListWidget;

// The small dialogs of the project tree. Each checks its input through the rules of
// explorer/core and reads its results only after OK; a refused input keeps the dialog open with
// the field selected.

// Rename: a new name and, when enabled, a description.
class CDlgRename : public QDialog {
    Q_OBJECT
public:
    CDlgRename(const QString& name, bool bCheckName, QWidget* parent = nullptr);
    void accept() override;
    int exec() override;

    QString m_strName;
    QString m_strDescription;
    bool m_bDescriptionEnabled = true;

private:
    bool m_bCheckName;
    QLineEdit* m_pName;
    QLineEdit* m_pDescription;
};

// The name and description of a new POU.
class CDlgEnterPouName : public QDialog {
    Q_OBJECT
public:
    explicit CDlgEnterPouName(QWidget* parent = nullptr);
    void accept() override;

    QString m_strName;
    QString m_strDescription;

private:
    QLineEdit* m_pName;
    QLineEdit* m_pDescription;
};

// A task's cycle time in milliseconds, 1 to 1600.
class CDlgCyclicTime : public QDialog {
    Q_OBJECT
public:
    CDlgCyclicTime(int cycleTime, QWidget* parent = nullptr);
    void accept() override;

    int m_nCycleTime;

private:
    QLineEdit* m_pTime;
};

// The model and name of a new device.
class CDlgSelDevice : public QDialog {
    Q_OBJECT
public:
    explicit CDlgSelDevice(QWidget* parent = nullptr);
    void accept() override;
    int exec() override;

    QString m_strDeviceName;
    int m_nModel = 0;

private:
    QLineEdit* m_pName;
    QComboBox* m_pModel;
};

// Which programs run in which task: the lists are copies until OK.
class CDlgTaskProg : public QDialog {
    Q_OBJECT
public:
    CDlgTaskProg(CTaskMgrBase& taskMgr, QWidget* parent = nullptr);
    ~CDlgTaskProg() override;
    void accept() override;
    CTaskProgModel& fnGetModel() { return *m_pModel; }

private:
    void _fnFill(int selectTaskRow = -1);
    std::unique_ptr<CTaskProgModel> m_pModel;
    QComboBox* m_pTask;
    QListWidget* m_pPrograms;
    QListWidget* m_pTaskPous;
};
