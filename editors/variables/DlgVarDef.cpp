/*
 * Shows a CVarDefTable in a two-column grid, one grid row per table row, and writes each cell edit
 * straight back into the table. OK also stores the table into the record when there is one. The
 * table is held by reference, so it must outlive the dialog.
 */
#include "editors/variables/DlgVarDef.h"
#include "foundation/UiText.h"

#include "editors/variables/MyGridCtrl.h"
#include "editors/variables/core/VarRows.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

CDlgVarDef::CDlgVarDef(varedit::CVarDefTable& table, CVariableTableBase::Var_UserDB* pRecord, QWidget* parent)
    : QDialog(parent), m_table(table), m_pRecord(pRecord) {
    setObjectName(QStringLiteral("467"));
    setWindowTitle(fnUiString(61011, "變數定義表"));
    m_pGrid = new CMyGridCtrl(this);
    m_pGrid->setObjectName(QStringLiteral("1778"));
    m_pGrid->setColumnCount(2);
    m_pGrid->setRowCount(varedit::CVarDefTable::kRows);
    m_pGrid->setHorizontalHeaderLabels({fnUiString(137, "名稱"), fnUiString(171, "數值")});
    m_pGrid->setColumnWidth(0, 100);
    m_pGrid->setColumnWidth(1, 100);
    m_pGrid->verticalHeader()->setDefaultSectionSize(20);
    // Loading happens before the cells are filled, so the grid shows the record's pairs; without a
    // record it shows what the table already holds.
    if (m_pRecord)
        m_table.fnLoad(*m_pRecord);
    // Table rows count from 1 and grid rows from 0: grid row 0 shows table row 1, up to grid row
    // kRows - 1.
    for (int row = 1; row <= varedit::CVarDefTable::kRows; ++row) {
        m_pGrid->fnSetItemTextEx(row - 1, 0, m_table.fnRow(row).strFirst);
        m_pGrid->fnSetItemTextEx(row - 1, 1, m_table.fnRow(row).strSecond);
    }
    // What is typed stays in the table even when the dialog is closed otherwise.
    connect(m_pGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // Connected only after the cells are filled, so loading them writes nothing back; the row
        // goes back to the table's 1-based count.
        const int row = item->row() + 1;
        if (item->column() == 0)
            m_table.fnName(row) = item->text();
        else
            m_table.fnValue(row) = item->text();
    });
    auto* ok = new QPushButton(fnUiString(61025, "確定"), this);
    ok->setObjectName(QStringLiteral("1"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* side = new QVBoxLayout;
    side->addWidget(ok);
    side->addStretch();
    auto* lay = new QHBoxLayout(this);
    lay->addWidget(m_pGrid, 1);
    lay->addLayout(side);
    resize(340, 400);
}

void CDlgVarDef::accept() {
    // Only OK writes the record; closing any other way leaves it unchanged while the table keeps
    // the edits.
    if (m_pRecord)
        m_table.fnStore(*m_pRecord);
    QDialog::accept();
}
