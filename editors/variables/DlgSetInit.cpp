/*
 * Builds the two initial value dialogs on one base. The base constructor lays out a two-column
 * property tree with a single group row and OK and Cancel buttons. Each subclass then puts its
 * caption labels above the tree and hands rows made by varedit to fnFill. On OK, accept folds the
 * value column of every row, in order, back into the variable dialog's initial value field. That
 * same field supplies the text the rows start from, so it is both source and target.
 */
#include "editors/variables/DlgSetInit.h"
#include "foundation/UiText.h"

#include "foundation/UtilFunc.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

CDlgInitValueBase::CDlgInitValueBase(QLineEdit* pInitField, const QString& groupName, int nNameWidth,
                                     QWidget* parent)
    : QDialog(parent), m_pInitField(pInitField) {
    m_pGrid = new QTreeWidget(this);
    m_pGrid->setColumnCount(2);
    m_pGrid->setHeaderLabels({fnUiString(61027, "Property"), fnUiString(171, "Value")});
    m_pGrid->header()->resizeSection(0, nNameWidth);
    // The group row is the parent of every value row; with only the enabled flag it can be neither
    // selected nor edited.
    m_pGroup = new QTreeWidgetItem(m_pGrid, {groupName});
    m_pGroup->setFlags(Qt::ItemIsEnabled);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(m_pGrid, 1);
    lay->addWidget(buttons);
    resize(420, 360);
}

// Each row becomes a child of the group; m_rows keeps them in the order given, which is the order
// accept reads them back in.
void CDlgInitValueBase::fnFill(const QList<varedit::stInitRow>& rows) {
    for (const varedit::stInitRow& r : rows) {
        auto* item = new QTreeWidgetItem(m_pGroup, {r.strLabel, r.strValue});
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (!r.bReadOnly)
            flags |= Qt::ItemIsEditable;
        item->setFlags(flags);
        m_rows.append(item);
    }
    m_pGrid->expandAll();
    // Only the value column is edited in place; read-only rows not at all.
    m_pGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const auto edit = [this](QTreeWidgetItem* item, int column) {
        if (column == 1 && (item->flags() & Qt::ItemIsEditable))
            m_pGrid->editItem(item, 1);
    };
    connect(m_pGrid, &QTreeWidget::itemClicked, this, edit);
    connect(m_pGrid, &QTreeWidget::itemDoubleClicked, this, edit);
}

void CDlgInitValueBase::accept() {
    // A type without a class has no rows: the initial value stays as it was rather than
    // becoming empty.
    if (m_bHasRows && m_pInitField) {
        QStringList values;
        // Every row's value is read, read-only rows included, so the folded text keeps each
        // position.
        for (const QTreeWidgetItem* item : m_rows)
            values << item->text(1);
        m_pInitField->setText(varedit::fnFoldInitValues(values));
    }
    QDialog::accept();
}

CDlgSetInit::CDlgSetInit(const QString& type, QLineEdit* pInitField, QWidget* parent)
    : CDlgInitValueBase(pInitField, QString(), 70, parent) {
    setObjectName(QStringLiteral("442"));
    setWindowTitle(fnUiString(61028, "陣列初始值設定"));
    m_pGrid->setObjectName(QStringLiteral("1324"));
    auto* fixed = new QLabel(fnUiString(61029, "陣列資料型態"), this);
    fixed->setObjectName(QStringLiteral("1322"));
    auto* elem = new QLabel(fnGetBaseType(type), this);
    elem->setObjectName(QStringLiteral("1323"));
    // The layout is the QVBoxLayout the base made; inserting elem and then fixed at 0 leaves fixed
    // on top, elem under it, then the grid and the buttons.
    auto* lay = static_cast<QVBoxLayout*>(layout());
    lay->insertWidget(0, elem);
    lay->insertWidget(0, fixed);
    // Without a field the rows start from an empty text.
    fnFill(varedit::fnArrayInitRows(type, pInitField ? pInitField->text() : QString()));
}

CDlgSetInitObj::CDlgSetInitObj(const QString& type, const QString& name, QLineEdit* pInitField,
                               QWidget* parent)
    : CDlgInitValueBase(pInitField, fnUiString(61030, "Class Attribute"), 250, parent) {
    setObjectName(QStringLiteral("453"));
    setWindowTitle(fnUiString(61031, "物件初始值設定"));
    m_pGrid->setObjectName(QStringLiteral("1335"));
    auto* caption = new QLabel(type + QLatin1Char(':') + name, this);
    caption->setObjectName(QStringLiteral("1334"));
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, caption);
    QList<varedit::stInitRow> rows;
    // A false result clears m_bHasRows, so OK leaves the field untouched; whatever rows came back
    // are still shown.
    m_bHasRows = varedit::fnObjectInitRows(type, pInitField ? pInitField->text() : QString(), rows);
    fnFill(rows);
}
