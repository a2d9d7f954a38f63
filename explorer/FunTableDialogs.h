#pragma once

#include <QDialog>
#include <QTableWidget>

#include <memory>

class CDeviceBase;
class CFunPrSettingModel;
class CFunTable;
class CFunTableEditModel;
class CPrTable;
class QComboBox;
class QLabel;
class QLineEdit;
class QTextEdit;

// The function table and PR dialogs over the rules of explorer/core/FunTableModels.h.

// Name and size of a new function table; OK only after the table was created.
class CDlgEnterFunTableName : public QDialog {
    Q_OBJECT
public:
    explicit CDlgEnterFunTableName(CDeviceBase& device, QWidget* parent = nullptr);
    void accept() override;
    CFunTable* fnGetCreated() const { return m_pCreated; }

private:
    CDeviceBase& m_device;
    CFunTable* m_pCreated = nullptr;
    QLineEdit* m_pName;
    QLineEdit* m_pSize;
};

class CDlgFunTable;

// The entries' grid: a row label and a drop-down list cell per entry, with its context menu.
class CMyFunTableGridCtrl : public QTableWidget {
    Q_OBJECT
public:
    explicit CMyFunTableGridCtrl(QWidget* parent = nullptr) : QTableWidget(parent) {}
    void fnSetOwner(CDlgFunTable* pOwner) { m_pOwner = pOwner; }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    CDlgFunTable* m_pOwner = nullptr;
};

// The entries of one function table. Cancel gives the table back the entries it had.
class CDlgFunTable : public QDialog {
    Q_OBJECT
public:
    CDlgFunTable(CFunTable& table, CDeviceBase& device, QWidget* parent = nullptr);
    ~CDlgFunTable() override;
    void accept() override;
    void reject() override;

    CMyFunTableGridCtrl* fnGetGrid() const { return m_pGrid; }
    CFunTableEditModel& fnGetModel() { return *m_pModel; }
    // The grid's commands: insert an entry at the current row, delete the selected rows, apply
    // the size field.
    void fnInsertRow();
    void fnDeleteRows();
    void fnApplySize();

private:
    void _fnPullTexts();
    void _fnFill();
    CFunTable& m_table;
    CDeviceBase& m_device;
    std::unique_ptr<CFunTableEditModel> m_pModel;
    QLineEdit* m_pSize;
    CMyFunTableGridCtrl* m_pGrid;
};

// A new PR table, or the counts of one (its name locked).
class CDlgFunPrSetting : public QDialog {
    Q_OBJECT
public:
    CDlgFunPrSetting(CDeviceBase& device, const QString& funTable, const QString& prName, int prCountPlusOne,
                     int paraCountPlusOne, bool bNameLocked, QWidget* parent = nullptr);
    ~CDlgFunPrSetting() override;
    void accept() override;
    CPrTable* fnGetCreated() const { return m_pCreated; }

private:
    void _fnFollowName();
    std::unique_ptr<CFunPrSettingModel> m_pModel;
    CPrTable* m_pCreated = nullptr;
    QLineEdit* m_pName;
    QLabel* m_pObj;
    QComboBox* m_pFunTable;
    QLineEdit* m_pPrCount;
    QLineEdit* m_pParaCount;
    QLabel* m_pPr;
    QLabel* m_pIdx;
    QLabel* m_pParaRow;
};

// The parameter definition text of a function POU, read back unchecked.
class CDlgPrFunParaDef : public QDialog {
    Q_OBJECT
public:
    CDlgPrFunParaDef(const QString& text, QWidget* parent = nullptr);
    QString fnText() const;

private:
    QLineEdit* m_pText;
};
