#include "app/Retranslate.h"

#include "ui/core/LangMgr.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidget>

namespace {

// String ids run from 1 to 65535.
constexpr int kLastStringId = 0xFFFF;

class CRetranslator {
public:
    CRetranslator(const QHash<QString, int>& shown, const CLangMgr& mgr) : m_shown(shown), m_mgr(mgr) {}

    // The text in the new language: a whole string of the tables, or one whose part before a
    // tab (a menu's key) or before a closing colon is one.
    QString fnRenew(const QString& text) const {
        if (text.isEmpty())
            return text;
        if (const QString s = fnWhole(text); !s.isNull())
            return s;
        const int tab = text.indexOf(u'\t');
        if (tab > 0)
            if (const QString s = fnWhole(text.left(tab)); !s.isNull())
                return s + text.mid(tab);
        if (text.endsWith(u':'))
            if (const QString s = fnWhole(text.chopped(1)); !s.isNull())
                return s + u':';
        return text;
    }

    void fnRenewObject(QObject* o) const {
        if (auto* a = qobject_cast<QAction*>(o)) {
            // A tip of its own is renewed; the tip Qt makes of the text follows the text.
            QString automatic = QString(a->text()).remove(u'&');
            if (automatic.endsWith(QLatin1String("...")))
                automatic.chop(3);
            const bool bOwnTip = a->toolTip() != automatic.trimmed();
            a->setText(fnRenew(a->text()));
            if (bOwnTip)
                a->setToolTip(fnRenew(a->toolTip()));
            return;
        }
        auto* w = qobject_cast<QWidget*>(o);
        if (!w)
            return;
        // A tab's close button keeps the tip Qt gave it when it was made: it is given Qt's text
        // of the language now chosen.
        if (w->inherits("CloseButton") && qobject_cast<QTabBar*>(w->parentWidget())) {
            w->setToolTip(QCoreApplication::translate("CloseButton", "Close Tab"));
            return;
        }
        // A tab bar's scroll buttons keep the names Qt gave them when the bar was made: they are
        // given Qt's texts of the language now chosen.
        if (qobject_cast<QTabBar*>(w->parentWidget())) {
            const struct {
                const char* object;
                const char* name;
            } kScrollButtons[] = {{"ScrollLeftButton", "Scroll Left"}, {"ScrollRightButton", "Scroll Right"}};
            for (const auto& b : kScrollButtons)
                if (w->objectName() == QLatin1String(b.object)) {
                    w->setAccessibleName(QCoreApplication::translate("QTabBar", b.name));
                    return;
                }
        }
        // A pane's float and close buttons keep the names Qt gave them when the pane was made: they
        // are given Qt's texts of the language now chosen, as their tips too.
        if (qobject_cast<QDockWidget*>(w->parentWidget())) {
            const struct {
                const char* object;
                const char* name;
                const char* description;
            } kDockButtons[] = {
                {"qt_dockwidget_floatbutton", "Float", "Undocks and re-attaches the dock widget"},
                {"qt_dockwidget_closebutton", "Close", "Closes the dock widget"},
            };
            for (const auto& b : kDockButtons)
                if (w->objectName() == QLatin1String(b.object)) {
                    const QString name = QCoreApplication::translate("QDockWidget", b.name);
                    w->setAccessibleName(name);
                    w->setAccessibleDescription(QCoreApplication::translate("QDockWidget", b.description));
                    w->setToolTip(name);
                    return;
                }
        }
        // Every title: a window's, a pane's, a toolbar's, an editor window's in the frame (which a
        // screen reader reads even where a tab shows it).
        if (!w->windowTitle().isEmpty())
            w->setWindowTitle(fnRenew(w->windowTitle()));
        // A screen reader names a toolbar by the title it had when the reader first asked for it:
        // a renamed bar's old name is dropped, so that the next question takes the new title.
        if (auto* bar = qobject_cast<QToolBar*>(w))
            if (QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(bar);
                spoken && spoken->text(QAccessible::Name) != bar->windowTitle())
                QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(spoken));
        if (!w->toolTip().isEmpty())
            w->setToolTip(fnRenew(w->toolTip()));
        if (!w->accessibleName().isEmpty())
            w->setAccessibleName(fnRenew(w->accessibleName()));
        if (auto* l = qobject_cast<QLabel*>(w))
            l->setText(fnRenew(l->text()));
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            b->setText(fnRenew(b->text()));
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            g->setTitle(fnRenew(g->title()));
        else if (auto* m = qobject_cast<QMenu*>(w))
            m->setTitle(fnRenew(m->title()));
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setPlaceholderText(fnRenew(e->placeholderText()));
        else if (auto* c = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < c->count(); ++i)
                c->setItemText(i, fnRenew(c->itemText(i)));
        } else if (auto* t = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < t->count(); ++i)
                t->setTabText(i, fnRenew(t->tabText(i)));
        } else if (auto* tw = qobject_cast<QTableWidget*>(w)) {
            // The headers only: the cells hold the user's own names and values.
            for (int c = 0; c < tw->columnCount(); ++c)
                if (QTableWidgetItem* h = tw->horizontalHeaderItem(c))
                    h->setText(fnRenew(h->text()));
        } else if (auto* tr = qobject_cast<QTreeWidget*>(w)) {
            if (QTreeWidgetItem* h = tr->headerItem())
                for (int c = 0; c < h->columnCount(); ++c)
                    h->setText(c, fnRenew(h->text(c)));
        } else if (auto* v = qobject_cast<QAbstractItemView*>(w)) {
            if (auto* m = qobject_cast<QStandardItemModel*>(v->model()))
                for (int c = 0; c < m->columnCount(); ++c)
                    m->setHeaderData(c, Qt::Horizontal, fnRenew(m->headerData(c, Qt::Horizontal).toString()));
        }
    }

private:
    QString fnWhole(const QString& text) const {
        const auto it = m_shown.constFind(text);
        if (it == m_shown.cend())
            return QString();
        const QString s = m_mgr.fnLoadString(it.value());
        return s.isEmpty() ? QString() : s;
    }
    const QHash<QString, int>& m_shown;
    const CLangMgr& m_mgr;
};

} // namespace

QHash<QString, int> fnShownTextIds(const CLangMgr& mgr) {
    QHash<QString, int> ids;
    for (int id = 1; id <= kLastStringId; ++id) {
        const QString s = mgr.fnLoadString(id);
        if (!s.isEmpty() && !ids.contains(s))
            ids.insert(s, id);
    }
    return ids;
}

void fnRetranslateOpenWindows(const QHash<QString, int>& shown, const CLangMgr& mgr) {
    const CRetranslator renew(shown, mgr);
    for (QWidget* top : QApplication::topLevelWidgets()) {
        renew.fnRenewObject(top);
        for (QObject* o : top->findChildren<QObject*>())
            renew.fnRenewObject(o);
    }
    // A column sized to its header's name in the language left is widened to the new name where
    // that is longer (a user's wider column stays as it is).
    for (QWidget* top : QApplication::topLevelWidgets())
        for (QHeaderView* h : top->findChildren<QHeaderView*>()) {
            if (h->orientation() != Qt::Horizontal || !h->model())
                continue;
            for (int i = 0; i < h->count(); ++i)
                if (!h->isSectionHidden(i) && h->sectionResizeMode(i) == QHeaderView::Interactive &&
                    h->sectionSize(i) < h->sectionSizeHint(i))
                    h->resizeSection(i, h->sectionSizeHint(i));
        }
}
