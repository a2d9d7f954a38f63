// The toolbars a user makes: the command catalogue they draw from, their widgets, the profile
// that keeps them and the customising dialog.
#include "app/DlgCustomize.h"
#include "app/MainFrame.h"
#include "foundation/Profile.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace {

// The menu's commands in order, its submenus' after their entry; a menu that the program fills
// at run time (the recent files) is no source of commands.
void fnCollect(const QMenu* menu, const QString& category, QList<CMainFrame::stCommandEntry>& out) {
    for (QAction* a : menu->actions()) {
        if (a->isSeparator())
            continue;
        if (const QMenu* sub = a->menu()) {
            if (!sub->property("dynamicMenu").toBool())
                fnCollect(sub, category, out);
            continue;
        }
        bool ok = false;
        const int id = a->data().toInt(&ok);
        if (!ok || id <= 0)
            continue;
        const bool bSeen = std::any_of(out.cbegin(), out.cend(), [id](const auto& e) { return e.nId == id; });
        if (!bSeen)
            out.append({category, a, id});
    }
}

} // namespace

QList<CMainFrame::stCommandEntry> CMainFrame::fnCommandCatalogue() const {
    QList<stCommandEntry> out;
    for (QAction* top : menuBar()->actions())
        if (const QMenu* m = top->menu())
            fnCollect(m, m->title().remove(QLatin1Char('&')), out);
    return out;
}

QAction* CMainFrame::fnFindCommand(int id) const {
    if (QAction* a = m_actions.value(id))
        return a;
    for (const stCommandEntry& e : fnCommandCatalogue())
        if (e.nId == id)
            return e.pAction;
    return nullptr;
}

void CMainFrame::fnRestoreUserToolbars() {
    CProfile profile;
    const QList<stCommandEntry> catalogue = fnCommandCatalogue();
    m_userToolbars.fnLoad(profile, [&catalogue](int id) {
        return std::any_of(catalogue.cbegin(), catalogue.cend(),
                           [id](const stCommandEntry& e) { return e.nId == id; });
    });
    fnApplyUserToolbars();
}

void CMainFrame::fnApplyUserToolbars() {
    for (auto it = m_userBars.begin(); it != m_userBars.end();) {
        if (m_userToolbars.fnFind(it.key())) {
            ++it;
            continue;
        }
        removeToolBar(it.value());
        it.value()->deleteLater();
        it = m_userBars.erase(it);
    }
    for (const CUserToolbars::stBar& b : m_userToolbars.fnBars()) {
        QToolBar*& bar = m_userBars[b.nId];
        if (!bar) {
            bar = addToolBar(b.strName);
            bar->setObjectName(QStringLiteral("userToolbar%1").arg(b.nId));
            bar->setIconSize(QSize(16, 16));
            // Closing a bar from the context menu is remembered like a change in the dialog.
            const int id = b.nId;
            connect(bar->toggleViewAction(), &QAction::triggered, this, [this, id](bool bShown) {
                m_userToolbars.fnSetVisible(id, bShown);
                CProfile profile;
                m_userToolbars.fnSave(profile);
            });
        }
        bar->setWindowTitle(b.strName);
        bar->clear();
        for (int command : b.commands)
            if (QAction* a = fnFindCommand(command))
                bar->addAction(a);
        // Every bar of the user's own ends with the customise button.
        if (!b.commands.isEmpty())
            bar->addSeparator();
        bar->addAction(m_actions.value(ID_VIEW_CUSTOMIZE));
        bar->setVisible(!m_bFullScreen && b.bVisible);
    }
    CProfile profile;
    m_userToolbars.fnSave(profile);
}

void CMainFrame::fnRunCustomize() {
    CDlgCustomize dlg(this);
    dlg.exec();
}

QMenu* CMainFrame::createPopupMenu() {
    QMenu* menu = QMainWindow::createPopupMenu();
    if (!menu)
        menu = new QMenu(this);
    menu->addSeparator();
    menu->addAction(m_actions.value(ID_VIEW_CUSTOMIZE));
    return menu;
}
