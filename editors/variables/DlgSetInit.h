#pragma once

#include "editors/variables/core/InitValueRows.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

// The two initial value dialogs: one value per array element (CDlgSetInit, dialog 442) or per
// attribute of each object (CDlgSetInitObj, dialog 453). They read the variable dialog's type,
// name and initial value fields and, on OK, write the folded values into its initial value
// field themselves; Cancel leaves it alone.
class CDlgInitValueBase : public QDialog {
    Q_OBJECT
public:
    QTreeWidget* fnGetGrid() const { return m_pGrid; }
    // The value rows in their order.
    QList<QTreeWidgetItem*> fnRows() const { return m_rows; }
    void accept() override;

protected:
    CDlgInitValueBase(QLineEdit* pInitField, const QString& groupName, int nNameWidth, QWidget* parent);
    void fnFill(const QList<varedit::stInitRow>& rows);
    QLineEdit* m_pInitField;
    QTreeWidget* m_pGrid;
    QTreeWidgetItem* m_pGroup;
    QList<QTreeWidgetItem*> m_rows;
    // False: nothing to write (no class), OK leaves the field as it is.
    bool m_bHasRows = true;
};

class CDlgSetInit : public CDlgInitValueBase {
    Q_OBJECT
public:
    CDlgSetInit(const QString& type, QLineEdit* pInitField, QWidget* parent = nullptr);
};

class CDlgSetInitObj : public CDlgInitValueBase {
    Q_OBJECT
public:
    CDlgSetInitObj(const QString& type, const QString& name, QLineEdit* pInitField,
                   QWidget* parent = nullptr);
};
