/*
 * Lists the MDI area's subwindows by title, each item holding a guarded pointer to its window, and
 * lets the user activate the current one or close every selected one. The list is filled once, at
 * construction, and is not refreshed afterwards, so the guarded pointers are what notice a window
 * that has gone meanwhile.
 */
#include "app/DlgWindowManager.h"
#include "foundation/UiText.h"
#include "foundation/UiServices.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

// QVariant can carry a QPointer in an item's UserRole data only once the type is declared as a
// metatype.
Q_DECLARE_METATYPE(QPointer<QMdiSubWindow>)

CDlgWindowManager::CDlgWindowManager(QMdiArea* pArea, QWidget* pParent) : QDialog(pParent), m_pArea(pArea) {
    setObjectName(QStringLiteral("windowManager"));
    setWindowTitle(fnUiString(61277, "Windows"));
    m_pList = new QListWidget(this);
    m_pList->setObjectName(QStringLiteral("windows"));
    // Several items can be chosen for closing at once; activating uses only the current item.
    m_pList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* activate = new QPushButton(fnUiString(61278, "Activate"), this);
    activate->setObjectName(QStringLiteral("activate"));
    auto* close = new QPushButton(fnUiString(61279, "Close window(s)"), this);
    close->setObjectName(QStringLiteral("closeWindows"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(activate, &QPushButton::clicked, this, &CDlgWindowManager::fnActivate);
    connect(close, &QPushButton::clicked, this, &CDlgWindowManager::fnCloseChosen);
    connect(m_pList, &QListWidget::itemDoubleClicked, this, &CDlgWindowManager::fnActivate);
    auto* side = new QVBoxLayout;
    side->addWidget(activate);
    side->addWidget(close);
    side->addStretch();
    side->addWidget(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_pList, 1);
    layout->addLayout(side);
    fnFill();
}

void CDlgWindowManager::fnFill() {
    m_pList->clear();
    if (!m_pArea)
        return;
    for (QMdiSubWindow* w : m_pArea->subWindowList()) {
        auto* item = new QListWidgetItem(w->windowTitle(), m_pList);
        // The guarded pointer turns null when its window is destroyed, so a stale item is detected
        // instead of dangling.
        item->setData(Qt::UserRole, QVariant::fromValue(QPointer<QMdiSubWindow>(w)));
        if (w == m_pArea->activeSubWindow())
            m_pList->setCurrentItem(item);
    }
}

void CDlgWindowManager::fnActivate() {
    QListWidgetItem* item = m_pList->currentItem();
    if (!item || !m_pArea)
        return;
    // A window already destroyed leaves nothing to activate, yet the dialog still accepts and
    // closes.
    if (auto w = item->data(Qt::UserRole).value<QPointer<QMdiSubWindow>>())
        m_pArea->setActiveSubWindow(w);
    accept();
}

void CDlgWindowManager::fnCloseChosen() {
    // A window that refuses to close stays in the list.
    for (QListWidgetItem* item : m_pList->selectedItems()) {
        auto w = item->data(Qt::UserRole).value<QPointer<QMdiSubWindow>>();
        // An item whose window is already destroyed is dropped, just as one whose window closed.
        if (!w || w->close())
            delete item;
    }
}
