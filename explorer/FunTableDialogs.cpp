/*
 * Builds the dialogs that create function tables, edit their entries, set up PR tables and enter
 * PR parameter names. Every check and change is left to a model or a funtable helper, and the
 * dialogs only move text between their widgets and that model. The table editor keeps one combo
 * box per row and writes nothing as combos change. Before any row operation or OK, it pulls all
 * combo texts into the model, then redraws the grid from the model. The creating dialogs keep the
 * new object in m_pCreated and close only when it is non-null; otherwise they focus the field the
 * model reports.
 */
#include "explorer/FunTableDialogs.h"
#include "foundation/UiText.h"
#include "foundation/UiServices.h"

#include "ui/core/LangMgr.h"
#include "explorer/core/FunTableModels.h"
#include "project/FunTable.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <set>

namespace {

QDialogButtonBox* fnTableButtons(QDialog* dlg) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dlg);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dlg, &QDialog::reject);
    return buttons;
}

QLineEdit* fnTableEdit(QWidget* parent, const char* id, const QString& text = QString()) {
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(QString::fromLatin1(id));
    return e;
}

QLabel* fnTableStatic(QWidget* parent, const char* id, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(id));
    return l;
}

// Only a line edit gets its text selected; other widgets, such as the editable function-table
// combo, just take focus.
void fnTableFocus(QWidget* w) {
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->selectAll();
    w->setFocus();
}

} // namespace

// --- new function table --------------------------------------------------------------------------

CDlgEnterFunTableName::CDlgEnterFunTableName(CDeviceBase& device, QWidget* parent)
    : QDialog(parent), m_device(device) {
    setObjectName(QStringLiteral("enterFunTableName"));
    setWindowTitle(fnUiString(61135, "輸入函式表名稱"));
    m_pName = fnTableEdit(this, "1563");
    m_pSize = fnTableEdit(this, "1031", QStringLiteral("10"));
    auto* form = new QFormLayout(this);
    form->addRow(fnTableStatic(this, "1562", fnUiString(451, "函式表名稱")), m_pName);
    form->addRow(fnUiString(61136, "Size:"), m_pSize);
    form->addRow(fnTableButtons(this));
    m_pName->setFocus();
}

// fnCreateTable returns the new table or null. The focus value it sets chooses the field to return
// to on failure: 0 sends focus to the size field, and any other value to the name field.
void CDlgEnterFunTableName::accept() {
    int focus = 0;
    m_pCreated = funtable::fnCreateTable(m_device, m_pName->text(), m_pSize->text(), focus);
    if (m_pCreated) {
        QDialog::accept();
        return;
    }
    fnTableFocus(focus == 0 ? m_pSize : m_pName);
}

// --- the entries ---------------------------------------------------------------------------------

void CMyFunTableGridCtrl::contextMenuEvent(QContextMenuEvent* event) {
    // Without an owner dialog, no menu appears. Both actions call back into the owner so that the
    // model and grid stay in step through its pull-and-refill steps.
    if (!m_pOwner)
        return;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("funTableMenu"));
    CDlgFunTable* owner = m_pOwner;
    menu.addAction(fnUiString(33825, "插入"), owner, [owner] { owner->fnInsertRow(); })
        ->setObjectName(QStringLiteral("33825"));
    menu.addAction(fnUiString(33926, "刪除"), owner, [owner] { owner->fnDeleteRows(); })
        ->setObjectName(QStringLiteral("33926"));
    menu.exec(event->globalPos());
}

// The model is built from the table and device; the grid edits the model, and the table is changed
// only through fnWriteBack on OK or fnRestore on Cancel.
CDlgFunTable::CDlgFunTable(CFunTable& table, CDeviceBase& device, QWidget* parent)
    : QDialog(parent), m_table(table), m_device(device),
      m_pModel(std::make_unique<CFunTableEditModel>(table, device)) {
    setObjectName(QStringLiteral("funTable"));
    setWindowTitle(table.fnGetName());
    m_pSize = fnTableEdit(this, "1221");
    auto* apply = new QPushButton(fnUiString(61137, "配置"), this);
    apply->setObjectName(QStringLiteral("1038"));
    connect(apply, &QPushButton::clicked, this, &CDlgFunTable::fnApplySize);
    m_pGrid = new CMyFunTableGridCtrl(this);
    m_pGrid->setObjectName(QStringLiteral("428"));
    m_pGrid->fnSetOwner(this);
    m_pGrid->setColumnCount(2);
    m_pGrid->horizontalHeader()->hide();
    m_pGrid->verticalHeader()->hide();
    m_pGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto* top = new QHBoxLayout;
    top->addWidget(fnTableStatic(this, "1220", fnUiString(61138, "表格大小:")));
    top->addWidget(m_pSize);
    top->addWidget(apply);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_pGrid);
    layout->addWidget(fnTableButtons(this));
    _fnFill();
}

CDlgFunTable::~CDlgFunTable() = default;

void CDlgFunTable::_fnFill() {
    // The size field is reset to the model's real row count on every fill. After fnApplySize, for
    // example, it shows the count the model kept rather than the typed text.
    const QStringList& rows = m_pModel->fnRows();
    const QStringList choices = m_pModel->fnChoices();
    m_pSize->setText(QString::number(rows.size()));
    m_pGrid->clearContents();
    m_pGrid->setRowCount(static_cast<int>(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        auto* label = new QTableWidgetItem(funtable::fnRowLabel(i));
        label->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        m_pGrid->setItem(i, 0, label);
        auto* combo = new QComboBox(m_pGrid);
        combo->addItems(choices);
        combo->setCurrentText(rows.at(i));
        // Any combo change refits the column widths so the longest chosen text stays visible.
        connect(combo, &QComboBox::currentTextChanged, m_pGrid,
                [this] { m_pGrid->resizeColumnsToContents(); });
        m_pGrid->setCellWidget(i, 1, combo);
    }
    m_pGrid->resizeColumnsToContents();
}

// Copies each row's combo text into the model by row index. This runs before every model call that
// reorders or resizes rows, because _fnFill rebuilds every combo from the model and would lose
// unpulled choices.
void CDlgFunTable::_fnPullTexts() {
    for (int i = 0; i < m_pGrid->rowCount(); ++i)
        if (auto* combo = qobject_cast<QComboBox*>(m_pGrid->cellWidget(i, 1)))
            m_pModel->fnSetRowText(i, combo->currentText());
}

void CDlgFunTable::fnInsertRow() {
    _fnPullTexts();
    // The new row goes in at the current row; with no current row, currentRow() is -1 and the
    // insert goes at row 0.
    m_pModel->fnInsertRow(std::max(0, m_pGrid->currentRow()));
    _fnFill();
}

void CDlgFunTable::fnDeleteRows() {
    _fnPullTexts();
    // A selected row yields one index per column. The set removes these duplicates and sorts the
    // rows, so selecting rows 3 and 1 gives four indexes but passes {1, 3} to the model.
    std::set<int> rows;
    for (const QModelIndex& i : m_pGrid->selectionModel()->selectedIndexes())
        rows.insert(i.row());
    m_pModel->fnDeleteRows(std::vector<int>(rows.begin(), rows.end()));
    _fnFill();
}

void CDlgFunTable::fnApplySize() {
    _fnPullTexts();
    // fnReadCount parses the typed size, and the model decides which rows are added or dropped to
    // reach it.
    m_pModel->fnApplySize(funtable::fnReadCount(m_pSize->text()));
    _fnFill();
}

// Pulling first keeps a combo change made after the last row operation, which would otherwise be
// missing from the write-back.
void CDlgFunTable::accept() {
    _fnPullTexts();
    m_pModel->fnWriteBack();
    QDialog::accept();
}

void CDlgFunTable::reject() {
    // Escape and closing the window also go through reject(), so every way out except OK calls
    // fnRestore.
    m_pModel->fnRestore();
    QDialog::reject();
}

// --- PR settings ---------------------------------------------------------------------------------

CDlgFunPrSetting::CDlgFunPrSetting(CDeviceBase& device, const QString& funTable, const QString& prName,
                                   int prCountPlusOne, int paraCountPlusOne, bool bNameLocked,
                                   QWidget* parent)
    : QDialog(parent), m_pModel(std::make_unique<CFunPrSettingModel>(device, funTable, prName, prCountPlusOne,
                                                                     paraCountPlusOne, bNameLocked)) {
    setObjectName(QStringLiteral("funPrSetting"));
    setWindowTitle(fnUiString(61139, "PR程序設定"));
    // The xxx_ label texts are replaced just below with texts derived from prName.
    m_pName = fnTableEdit(this, "1567", prName);
    m_pObj = fnTableStatic(this, "1569", QStringLiteral("xxx_obj"));
    m_pFunTable = new QComboBox(this);
    m_pFunTable->setObjectName(QStringLiteral("1570"));
    m_pFunTable->setEditable(true);
    m_pFunTable->addItems(m_pModel->fnFunTableNames());
    m_pFunTable->setCurrentText(funTable);
    m_pPrCount = fnTableEdit(this, "1221", QString::number(m_pModel->fnPrCount()));
    m_pParaCount = fnTableEdit(this, "1007", QString::number(m_pModel->fnParaCount()));
    m_pPr = fnTableStatic(this, "1573", QStringLiteral("xxx_pr"));
    m_pIdx = fnTableStatic(this, "1574", QStringLiteral("xxx_idx"));
    m_pParaRow = fnTableStatic(this, "1151", QString());
    auto* form = new QFormLayout(this);
    form->addRow(fnUiString(61140, "PR表變數名稱:"), m_pName);
    form->addRow(fnUiString(61141, "PR物件名稱:"), m_pObj);
    form->addRow(fnUiString(61142, "函式表:"), m_pFunTable);
    form->addRow(fnUiString(61143, "PR程序總數:"), m_pPrCount);
    form->addRow(fnUiString(61144, "PR參數個數:"), m_pParaCount);
    form->addRow(fnUiString(61145, "PR待觸發程式單元:"), m_pPr);
    form->addRow(fnUiString(61146, "PR索引值變數:"), m_pIdx);
    form->addRow(fnUiString(61147, "參數列"), m_pParaRow);
    form->addRow(fnTableButtons(this));
    // The four derived labels are set once from prName and the model's parameter count, then again
    // by _fnFollowName whenever the name or parameter count is typed.
    const QString name = prName;
    m_pObj->setText(CFunPrSettingModel::stFnObjText(name));
    m_pIdx->setText(CFunPrSettingModel::stFnIdxText(name));
    m_pPr->setText(CFunPrSettingModel::stFnPrText(name));
    m_pParaRow->setText(funtable::fnParaRowText(name, m_pModel->fnParaCount()));
    m_pName->setEnabled(!bNameLocked);
    // textEdited fires only on user typing, not on setText, so the setup above does not trigger
    // it. Typing a name also replaces the function-table combo text with one derived from the
    // name, while typing a parameter count only redraws the labels.
    connect(m_pName, &QLineEdit::textEdited, this, [this] {
        _fnFollowName();
        m_pFunTable->setCurrentText(CFunPrSettingModel::stFnFunTableText(m_pName->text()));
    });
    connect(m_pParaCount, &QLineEdit::textEdited, this, &CDlgFunPrSetting::_fnFollowName);
}

CDlgFunPrSetting::~CDlgFunPrSetting() = default;

void CDlgFunPrSetting::_fnFollowName() {
    const QString name = m_pName->text();
    m_pObj->setText(CFunPrSettingModel::stFnObjText(name));
    m_pIdx->setText(CFunPrSettingModel::stFnIdxText(name));
    m_pPr->setText(CFunPrSettingModel::stFnPrText(name));
    // The parameter row is built from the field's current text via fnReadCount, not from the
    // model, so it previews an unsaved count.
    m_pParaRow->setText(funtable::fnParaRowText(name, funtable::fnReadCount(m_pParaCount->text())));
}

void CDlgFunPrSetting::accept() {
    CFunPrSettingModel::E_FIELD focus = CFunPrSettingModel::FIELD_NONE;
    // fnApply takes the raw text of all four fields. On failure, focus names the field to return
    // to, and FIELD_NONE leaves the focus where it was.
    m_pCreated = m_pModel->fnApply(m_pFunTable->currentText(), m_pName->text(), m_pParaCount->text(),
                                   m_pPrCount->text(), focus);
    if (m_pCreated) {
        QDialog::accept();
        return;
    }
    switch (focus) {
    case CFunPrSettingModel::FIELD_FUN_TABLE:
        m_pFunTable->setFocus();
        break;
    case CFunPrSettingModel::FIELD_NAME:
        fnTableFocus(m_pName);
        break;
    case CFunPrSettingModel::FIELD_PARA:
        fnTableFocus(m_pParaCount);
        break;
    case CFunPrSettingModel::FIELD_PR:
        fnTableFocus(m_pPrCount);
        break;
    case CFunPrSettingModel::FIELD_NONE:
        break;
    }
}

// --- parameter definition ------------------------------------------------------------------------

CDlgPrFunParaDef::CDlgPrFunParaDef(const QString& text, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("prFunParaDef"));
    setWindowTitle(fnUiString(61282, "PR Function Parameter Defination"));
    m_pText = fnTableEdit(this, "1580", text);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(fnUiString(61148, "Format: Para1,Para2,Para3"), this));
    layout->addWidget(m_pText);
    layout->addWidget(fnTableButtons(this));
}

// Returns the field's raw text; nothing in this dialog checks it against the format shown on its
// label.
QString CDlgPrFunParaDef::fnText() const {
    return m_pText->text();
}
