/*
 * Builds a two-page dialog over the frame's toolbars: one page lists the frame's own bars that
 * hold buttons and the user's bars, with check boxes for visibility and name, New, Rename and
 * Delete controls; the other page picks a command by menu category and adds it to, removes it from
 * or reorders it on a user bar chosen in a combo box. Each action edits the frame's CUserToolbars,
 * calls fnApplyUserToolbars so the frame rebuilds, and then refills the affected lists through the
 * fnFill methods. m_bFilling is set while lists are rebuilt so that check states set by a refill
 * are not taken for user clicks. fnUpdateButtons runs after every selection or text change and
 * enables only the buttons whose inputs are present.
 */
#include "app/DlgCustomize.h"
#include "foundation/UiText.h"

#include "app/MainFrame.h"
#include "foundation/UiServices.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The object name lets the button be looked up by name, apart from its translated text.
QPushButton* fnButton(int textId, const char* text, const char* name, QWidget* parent) {
    auto* b = new QPushButton(fnUiString(textId, text), parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

QListWidget* fnList(const char* name, QWidget* parent) {
    auto* l = new QListWidget(parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

// Toolbar list entries carry the user bar's id, or the negative of a frame bar's index + 1.
int fnBarKey(const QListWidgetItem* item) {
    // A null item, as from an empty list, gives 0. For example, the frame bar at index 2 is stored
    // as -3, and fnOnToolbarChecked turns it back into -(-3) - 1 = 2.
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

} // namespace

CDlgCustomize::CDlgCustomize(CMainFrame* pFrame) : QDialog(pFrame), m_pFrame(pFrame) {
    setObjectName(QStringLiteral("customize"));
    setWindowTitle(fnUiString(61270, "Customize"));
    m_pTabs = new QTabWidget(this);
    m_pTabs->setObjectName(QStringLiteral("customizeTabs"));

    auto* barsPage = new QWidget(m_pTabs);
    m_pBars = fnList("toolbars", barsPage);
    m_pName = new QLineEdit(barsPage);
    m_pName->setObjectName(QStringLiteral("toolbarName"));
    m_pName->setMaxLength(CUserToolbars::kMaxNameLength);
    m_pNew = fnButton(62000, "&New", "newToolbar", barsPage);
    m_pRename = fnButton(62001, "&Rename", "renameToolbar", barsPage);
    m_pDelete = fnButton(62002, "&Delete", "deleteToolbar", barsPage);
    auto* barSide = new QVBoxLayout;
    barSide->addWidget(new QLabel(fnUiString(61271, "Toolbar name:"), barsPage));
    barSide->addWidget(m_pName);
    barSide->addWidget(m_pNew);
    barSide->addWidget(m_pRename);
    barSide->addWidget(m_pDelete);
    barSide->addStretch();
    auto* barsLayout = new QHBoxLayout(barsPage);
    barsLayout->addWidget(m_pBars, 1);
    barsLayout->addLayout(barSide);
    m_pTabs->addTab(barsPage, fnUiString(62003, "Toolbars"));

    auto* commandsPage = new QWidget(m_pTabs);
    m_pCategories = fnList("categories", commandsPage);
    m_pCommands = fnList("commands", commandsPage);
    m_pTarget = new QComboBox(commandsPage);
    m_pTarget->setObjectName(QStringLiteral("targetToolbar"));
    m_pAdd = fnButton(62004, "&Add >>", "addCommand", commandsPage);
    m_pBarCommands = fnList("toolbarCommands", commandsPage);
    m_pRemove = fnButton(62005, "Re&move", "removeCommand", commandsPage);
    m_pUp = fnButton(62006, "Move &Up", "moveUp", commandsPage);
    m_pDown = fnButton(62007, "Move Do&wn", "moveDown", commandsPage);
    auto* grid = new QGridLayout(commandsPage);
    grid->addWidget(new QLabel(fnUiString(61272, "Categories:"), commandsPage), 0, 0);
    grid->addWidget(new QLabel(fnUiString(61273, "Commands:"), commandsPage), 0, 1);
    grid->addWidget(new QLabel(fnUiString(61274, "Toolbar:"), commandsPage), 0, 3);
    grid->addWidget(m_pCategories, 1, 0, 2, 1);
    grid->addWidget(m_pCommands, 1, 1, 2, 1);
    grid->addWidget(m_pAdd, 1, 2, Qt::AlignTop);
    grid->addWidget(m_pTarget, 1, 3);
    grid->addWidget(m_pBarCommands, 2, 3);
    auto* order = new QHBoxLayout;
    order->addWidget(m_pRemove);
    order->addWidget(m_pUp);
    order->addWidget(m_pDown);
    grid->addLayout(order, 3, 3);
    m_pTabs->addTab(commandsPage, fnUiString(62008, "Commands"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("close"));
    // The Close button's rejected signal is routed to accept. Every change has already been
    // applied, so there is nothing to cancel.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pTabs);
    layout->addWidget(buttons);

    connect(m_pNew, &QPushButton::clicked, this, &CDlgCustomize::fnNewToolbar);
    connect(m_pRename, &QPushButton::clicked, this, &CDlgCustomize::fnRenameToolbar);
    connect(m_pDelete, &QPushButton::clicked, this, &CDlgCustomize::fnDeleteToolbar);
    connect(m_pAdd, &QPushButton::clicked, this, &CDlgCustomize::fnAddCommand);
    connect(m_pRemove, &QPushButton::clicked, this, &CDlgCustomize::fnRemoveCommand);
    connect(m_pUp, &QPushButton::clicked, this, [this] { fnMoveCommand(-1); });
    connect(m_pDown, &QPushButton::clicked, this, [this] { fnMoveCommand(1); });
    connect(m_pBars, &QListWidget::itemChanged, this, &CDlgCustomize::fnOnToolbarChecked);
    // Selecting a user bar copies its name into the edit so Rename starts from the current name.
    // Selecting a frame bar leaves the text as it is.
    connect(m_pBars, &QListWidget::currentRowChanged, this, [this] {
        if (const CUserToolbars::stBar* b = m_pFrame->fnUserToolbars().fnFind(fnSelectedBar()))
            m_pName->setText(b->strName);
        fnUpdateButtons();
    });
    connect(m_pName, &QLineEdit::textChanged, this, &CDlgCustomize::fnUpdateButtons);
    connect(m_pCategories, &QListWidget::currentRowChanged, this, &CDlgCustomize::fnFillCommands);
    connect(m_pCommands, &QListWidget::currentRowChanged, this, &CDlgCustomize::fnUpdateButtons);
    // Changing the target bar refills its command list and selects the first row.
    connect(m_pTarget, &QComboBox::currentIndexChanged, this, [this] { fnFillBarCommands(0); });
    connect(m_pBarCommands, &QListWidget::currentRowChanged, this, &CDlgCustomize::fnUpdateButtons);

    // The categories are the menus, in menu order.
    QStringList categories;
    // Categories are kept in order of first appearance, with duplicates skipped. For example, the
    // entries File, File, Edit, File give File, Edit.
    for (const CMainFrame::stCommandEntry& e : m_pFrame->fnCommandCatalogue())
        if (!categories.contains(e.strCategory))
            categories << e.strCategory;
    m_pCategories->addItems(categories);
    // The currentRowChanged connection is already in place, so selecting row 0 here runs
    // fnFillCommands for the first category.
    m_pCategories->setCurrentRow(0);
    fnFillToolbars(0);
    fnFillTargets(0);
    fnUpdateButtons();
}

// Rebuilds the bar list and selects the user bar whose id is selectId; 0 or an id that matches
// nothing selects row 0. m_bFilling stops the itemChanged signals raised by setCheckState from
// reaching fnOnToolbarChecked.
void CDlgCustomize::fnFillToolbars(int selectId) {
    m_bFilling = true;
    m_pBars->clear();
    auto add = [this](const QString& title, int key, bool bShown) {
        auto* item = new QListWidgetItem(title, m_pBars);
        item->setData(Qt::UserRole, key);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(bShown ? Qt::Checked : Qt::Unchecked);
        return item;
    };
    // The frame's own bars that hold buttons, then the user's.
    for (int i = 0; i < CMainFrame::TB_COUNT; ++i) {
        QToolBar* bar = m_pFrame->fnGetToolBar(i);
        // Bars without actions are skipped, so list rows do not line up with frame indexes; the
        // key carries the index instead.
        if (!bar->actions().isEmpty())
            add(bar->windowTitle(), -(i + 1), bar->isVisible());
    }
    for (const CUserToolbars::stBar& b : m_pFrame->fnUserToolbars().fnBars()) {
        QListWidgetItem* item = add(b.strName, b.nId, b.bVisible);
        if (b.nId == selectId)
            m_pBars->setCurrentItem(item);
    }
    // This is reached when no user bar matched selectId.
    if (!m_pBars->currentItem())
        m_pBars->setCurrentRow(0);
    m_bFilling = false;
}

// Lists the catalogue entries of the selected category, with each command id in UserRole for
// fnAddCommand to read. It returns with an empty list when no category is selected.
void CDlgCustomize::fnFillCommands() {
    m_pCommands->clear();
    const QListWidgetItem* category = m_pCategories->currentItem();
    if (!category)
        return;
    for (const CMainFrame::stCommandEntry& e : m_pFrame->fnCommandCatalogue()) {
        if (e.strCategory != category->text())
            continue;
        auto* item =
            new QListWidgetItem(e.pAction->icon(), e.pAction->text().remove(QLatin1Char('&')), m_pCommands);
        item->setData(Qt::UserRole, e.nId);
    }
    m_pCommands->setCurrentRow(0);
    fnUpdateButtons();
}

// Only user bars are offered as targets, each carrying its id as item data for fnTargetBar. If
// selectId matches none, the combo keeps the index it chose while items were added. The bar's
// commands are then reloaded starting at row 0.
void CDlgCustomize::fnFillTargets(int selectId) {
    m_bFilling = true;
    m_pTarget->clear();
    for (const CUserToolbars::stBar& b : m_pFrame->fnUserToolbars().fnBars()) {
        m_pTarget->addItem(b.strName, b.nId);
        if (b.nId == selectId)
            m_pTarget->setCurrentIndex(m_pTarget->count() - 1);
    }
    m_bFilling = false;
    fnFillBarCommands(0);
}

// Lists the target bar's commands in their stored order and selects selectRow, clamped to the last
// row. For example, 3 commands with selectRow 5 select row 2. With no commands the row becomes -1,
// so nothing is selected and Remove, Up and Down are disabled.
void CDlgCustomize::fnFillBarCommands(int selectRow) {
    m_pBarCommands->clear();
    if (const CUserToolbars::stBar* b = m_pFrame->fnUserToolbars().fnFind(fnTargetBar())) {
        for (int id : b->commands) {
            QAction* a = m_pFrame->fnFindCommand(id);
            auto* item = new QListWidgetItem(m_pBarCommands);
            if (a) {
                item->setIcon(a->icon());
                item->setText(a->text().remove(QLatin1Char('&')));
            } else {
                // A command id with no action in the frame is shown as its number.
                item->setText(QString::number(id));
            }
            item->setData(Qt::UserRole, id);
        }
        m_pBarCommands->setCurrentRow(std::min(selectRow, m_pBarCommands->count() - 1));
    }
    fnUpdateButtons();
}

int CDlgCustomize::fnSelectedBar() const {
    return fnBarKey(m_pBars->currentItem());
}

int CDlgCustomize::fnTargetBar() const {
    // An empty combo has no current data, which converts to 0, the value treated as no target.
    return m_pTarget->currentData().toInt();
}

// Examples: row 0 of 3 enables Remove and Down but not Up; row 2 of 3 enables Remove and Up but
// not Down.
void CDlgCustomize::fnUpdateButtons() {
    const bool bUserBar = CUserToolbars::stFnIsUserBar(fnSelectedBar());
    const bool bNamed = !m_pName->text().trimmed().isEmpty();
    // New needs only a non-blank name, while Rename and Delete apply only to a user bar.
    m_pNew->setEnabled(bNamed);
    m_pRename->setEnabled(bUserBar && bNamed);
    m_pDelete->setEnabled(bUserBar);
    m_pAdd->setEnabled(m_pCommands->currentItem() && fnTargetBar() != 0);
    const int row = m_pBarCommands->currentRow();
    m_pRemove->setEnabled(row >= 0);
    m_pUp->setEnabled(row > 0);
    m_pDown->setEnabled(row >= 0 && row + 1 < m_pBarCommands->count());
}

// fnCreate returns 0 and fills error on failure. On success the new bar is selected both in the
// list and as the command target.
void CDlgCustomize::fnNewToolbar() {
    QString error;
    const int id = m_pFrame->fnUserToolbars().fnCreate(m_pName->text(), error);
    if (!id) {
        fnGetUiServices()->fnMessageBox(error);
        return;
    }
    m_pFrame->fnApplyUserToolbars();
    fnFillToolbars(id);
    fnFillTargets(id);
}

void CDlgCustomize::fnRenameToolbar() {
    QString error;
    const int id = fnSelectedBar();
    if (!m_pFrame->fnUserToolbars().fnRename(id, m_pName->text(), error)) {
        fnGetUiServices()->fnMessageBox(error);
        return;
    }
    m_pFrame->fnApplyUserToolbars();
    // fnTargetBar is evaluated before fnFillTargets clears the combo, so the same target stays
    // chosen and now shows its new name.
    fnFillToolbars(id);
    fnFillTargets(fnTargetBar());
}

void CDlgCustomize::fnDeleteToolbar() {
    const int id = fnSelectedBar();
    const CUserToolbars::stBar* b = m_pFrame->fnUserToolbars().fnFind(id);
    // Returns without change when the selected key names no user bar or the user answers no.
    if (!b || !fnGetUiServices()->fnAskYesNo(fnUiString(61275, "Delete the toolbar \"%1\"?").arg(b->strName),
                                             false))
        return;
    m_pFrame->fnUserToolbars().fnRemove(id);
    m_pFrame->fnApplyUserToolbars();
    fnFillToolbars(0);
    // If the deleted bar was the target, its id no longer matches and the combo falls back to its
    // default choice.
    fnFillTargets(fnTargetBar());
}

void CDlgCustomize::fnOnToolbarChecked(QListWidgetItem* item) {
    // Check states set by fnFillToolbars are not user changes.
    if (m_bFilling)
        return;
    const int key = fnBarKey(item);
    const bool bShown = item->checkState() == Qt::Checked;
    // A user bar's visibility is stored and the frame rebuilds its bars; a frame bar, with a
    // negative key, is shown or hidden directly.
    if (CUserToolbars::stFnIsUserBar(key)) {
        m_pFrame->fnUserToolbars().fnSetVisible(key, bShown);
        m_pFrame->fnApplyUserToolbars();
    } else if (key < 0) {
        m_pFrame->fnGetToolBar(-key - 1)->setVisible(bShown);
    }
}

void CDlgCustomize::fnAddCommand() {
    const QListWidgetItem* item = m_pCommands->currentItem();
    const int bar = fnTargetBar();
    if (!item || !bar)
        return;
    const CUserToolbars::stBar* b = m_pFrame->fnUserToolbars().fnFind(bar);
    const int command = item->data(Qt::UserRole).toInt();
    // Duplicates are refused here, so a false result from fnAddCommand is reported as the
    // kMaxCommands limit.
    if (b && b->commands.contains(command)) {
        fnGetUiServices()->fnMessageBox(fnUiString(61276, "The toolbar already has this command."));
        return;
    }
    if (!m_pFrame->fnUserToolbars().fnAddCommand(bar, command)) {
        fnGetUiServices()->fnMessageBox(
            fnUiString(62014, "A toolbar holds at most %1 commands.").arg(CUserToolbars::kMaxCommands));
        return;
    }
    m_pFrame->fnApplyUserToolbars();
    // Selects the command just appended. For example, a bar that now holds 4 commands selects row
    // 3.
    fnFillBarCommands(static_cast<int>(m_pFrame->fnUserToolbars().fnFind(bar)->commands.size()) - 1);
}

void CDlgCustomize::fnRemoveCommand() {
    const QListWidgetItem* item = m_pBarCommands->currentItem();
    if (!item)
        return;
    // The row is kept so the next command slides into the selection. Removing the last of 3 at row
    // 2 clamps the selection to row 1.
    const int row = m_pBarCommands->currentRow();
    if (m_pFrame->fnUserToolbars().fnRemoveCommand(fnTargetBar(), item->data(Qt::UserRole).toInt()))
        m_pFrame->fnApplyUserToolbars();
    fnFillBarCommands(row);
}

// step -1 moves the command up and +1 moves it down, and the selection follows it, so row 2 moved
// up leaves row 1 selected. Nothing is refilled when the move is refused.
void CDlgCustomize::fnMoveCommand(int step) {
    const int row = m_pBarCommands->currentRow();
    if (m_pFrame->fnUserToolbars().fnMoveCommand(fnTargetBar(), row, step)) {
        m_pFrame->fnApplyUserToolbars();
        fnFillBarCommands(row + step);
    }
}
