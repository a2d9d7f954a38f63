// One language at a time, in every window: the editor started as its main starts it, with a
// project, a ladder and an MSM program open, is switched to each language in turn through its
// Language menu; in each one every window, pane, menu, toolbar and the project and library
// panes' context menus are read, and every command of the frame's command table is run so that
// its dialog or message box is read too (a new command joins the walk by itself). A visible text
// that is not in the chosen language fails the walk. The download tool's windows are read in
// each of its languages. Each window is kept as a picture per language in
// <build>/test-artifacts/languages.

#include "foundation/tests/WaitFor.h"
#include "app/tests/FrameTestSupport.h"
#include "app/core/tests/LangScript.h"

#include "ui/DocTemplate.h"
#include "ui/FrameCommands.h"
#include "ui/core/LangMgr.h"
#include "editors/ladder/widget/DlgLdCmd.h"
#include "editors/ladder/widget/DockLadder.h"
#include "editors/ladder/widget/PouViewLD.h"
#include "editors/ladder/widget/LadderCallDialogs.h"
#include "editors/ladder/widget/LadderDialogs.h"
#include "editors/ladder/widget/LadderPouFrame.h"
#include "editors/text/frame/PouFrame.h"
#include "explorer/DockLib.h"
#include "explorer/DockProject.h"
#include "explorer/devviews/DevViews.h"
#include "explorer/library/DockAPI.h"
#include "explorer/library/DockAPICompare.h"
#include "monitor/widget/DockCpuReg.h"
#include "monitor/widget/DockMonitor.h"
#include "online/DlgIO_Test.h"
#include "taskmgr/CfgExchange.h"
#include "taskmgr/TaskMgr.h"
#include "toolkit/ToolkitUi.h"
#include "toolkit/VRKToolkitDlg.h"
#include "link/ComPortList.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDockWidget>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOption>
#include <QTabWidget>
#include <QTextDocumentFragment>
#include <QToolBar>
#include <QToolButton>

#include <map>

namespace {

using namespace LangScript;
using stNode = CProjectTreeModel::stNode;

const QString kLanguageShots = QStringLiteral(MOVIK_BINARY_DIR "/test-artifacts/languages");
const char* const kSuffix[] = {"en", "tc", "sc"};
// The room a title bar keeps beside its title: the window's icon and its close button.
constexpr int kTitleRoom = 110;

// The words that an interface translates: those of an English text whose Chinese texts, in both
// tables, do without them. Such a word left in a Chinese interface is an untranslated text.
const QSet<QString>& fnTranslatedWords() {
    static const QSet<QString> words = [] {
        QSet<QString> set;
        const stTable en = fnReadTable(fnTablePath(ENG));
        const stTable tc = fnReadTable(fnTablePath(CHT));
        const stTable sc = fnReadTable(fnTablePath(CHS));
        for (auto it = en.texts.cbegin(); it != en.texts.cend(); ++it)
            for (const QString& w : fnEnglishWords(it.value()))
                if (!tc.texts.value(it.key()).contains(w, Qt::CaseInsensitive) &&
                    !sc.texts.value(it.key()).contains(w, Qt::CaseInsensitive))
                    set.insert(w.toLower());
        // Words the Chinese tables themselves write (Motion, Auto, Ladder) are the interface's own.
        for (const stTable* t : {&tc, &sc})
            for (const QString& text : t->texts)
                for (const QString& w : fnEnglishWords(text))
                    set.remove(w.toLower());
        return set;
    }();
    return words;
}

// Texts of one interface language, with the place each was seen.
class CTextWalk {
public:
    CTextWalk(int lang, bool bWords) : m_nLang(lang), m_bWords(bWords) {}

    void fnCheck(const QString& where, QString text) {
        if (text.contains(u'<'))
            text = QTextDocumentFragment::fromHtml(text).toPlainText();
        text.remove(u'&');
        if (text.trimmed().isEmpty() || m_data.contains(text))
            return;
        // A folder's path is the machine's, not the interface's: its words are left out.
        static const QRegularExpression path(QStringLiteral("(?<!\\w)/\\w[^*]*"));
        text.replace(path, QStringLiteral("/"));
        QString fault = fnScriptFault(m_nLang, text);
        // A date with an English month ("Dec 14 2026") in a Chinese interface.
        static const QRegularExpression englishDate(QStringLiteral(
            "\\b(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)[a-z]* +\\d{1,2},? +\\d{4}\\b"));
        if (fault.isEmpty() && m_nLang != ENG && text.contains(englishDate))
            fault = QStringLiteral("English date");
        if (fault.isEmpty() && m_nLang != ENG && m_bWords)
            for (const QString& w : fnEnglishWords(text))
                if (fnTranslatedWords().contains(w.toLower())) {
                    fault = QStringLiteral("English word '%1'").arg(w);
                    break;
                }
        if (!fault.isEmpty())
            m_faults.insert(where + QStringLiteral(": \"") + text + QStringLiteral("\" (") + fault + u')');
    }

    void fnCheckActions(const QString& where, const QList<QAction*>& actions) {
        for (QAction* a : actions) {
            if (a->isSeparator())
                continue;
            fnCheck(where, a->text());
            if (a->toolTip() != a->text())
                fnCheck(where + QStringLiteral(" tip"), a->toolTip());
            if (QMenu* m = a->menu(); m && m != m_pMenuSeen) {
                m_pMenuSeen = m;
                fnCheckActions(where + u'/' + a->text(), m->actions());
            }
        }
    }

    void fnCheckModel(const QString& where, QAbstractItemModel* m, const QModelIndex& parent, int depth) {
        if (!m || depth > 4)
            return;
        if (!parent.isValid())
            for (int c = 0; c < m->columnCount(); ++c)
                fnCheck(where + QStringLiteral(" header"), m->headerData(c, Qt::Horizontal).toString());
        const int rows = std::min(m->rowCount(parent), 200);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < m->columnCount(parent); ++c) {
                const QModelIndex i = m->index(r, c, parent);
                fnCheck(where, m->data(i).toString());
                if (c == 0)
                    fnCheckModel(where, m, i, depth + 1);
            }
    }

    // A text shown whole: an ampersand that marks no key is shown as a character, and a label,
    // a button or a title narrower than its text shows it cut.
    void fnCheckShown(const QString& where, const QString& text, bool bMnemonic, int width,
                      const QFont& font) {
        if (text.isEmpty() || text.contains(u'<'))
            return;
        static const QRegularExpression mark(QStringLiteral("&[^&\\s]"));
        if (!bMnemonic && text.contains(mark))
            m_faults.insert(where + QStringLiteral(": \"") + text + QStringLiteral("\" (shows the &)"));
        QString shown = text;
        if (bMnemonic)
            shown.remove(QRegularExpression(QStringLiteral("&(?=[^&])")));
        const QFontMetrics fm(font);
        int need = 0;
        for (const QString& line : shown.split(u'\n'))
            need = std::max(need, fm.horizontalAdvance(line));
        if (width < need)
            m_faults.insert(where + QStringLiteral(": \"") + shown +
                            QStringLiteral("\" (cut: %1 of %2 pixels)").arg(width).arg(need));
    }

    void fnCheckFit(const QString& at, QWidget* w) {
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (l->wordWrap() || l->textFormat() == Qt::RichText || l->text().isEmpty())
                return;
            const int width =
                l->contentsRect().width() - 2 * std::max(0, l->margin()) - std::max(0, l->indent());
            fnCheckShown(at, l->text(), l->buddy() != nullptr, width, l->font());
        } else if (auto* b = qobject_cast<QPushButton*>(w)) {
            QStyleOptionButton opt;
            opt.initFrom(b);
            opt.text = b->text();
            opt.icon = b->icon();
            opt.iconSize = b->iconSize();
            int width = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b).width();
            if (!b->icon().isNull())
                width -= b->iconSize().width() + 4;
            fnCheckShown(at, b->text(), true, width, b->font());
        } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
            QStyleOptionButton opt;
            opt.initFrom(c);
            opt.text = c->text();
            fnCheckShown(at, c->text(), true,
                         c->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, c).width(), c->font());
        } else if (auto* r = qobject_cast<QRadioButton*>(w)) {
            QStyleOptionButton opt;
            opt.initFrom(r);
            opt.text = r->text();
            fnCheckShown(at, r->text(), true,
                         r->style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, r).width(),
                         r->font());
        } else if (auto* t = qobject_cast<QToolButton*>(w)) {
            if (t->toolButtonStyle() == Qt::ToolButtonTextOnly && !t->text().isEmpty() && !t->defaultAction())
                fnCheckShown(at, t->text(), true, t->width() - 6, t->font());
        } else if (auto* h = qobject_cast<QHeaderView*>(w)) {
            // A column's header is as wide as its name; a column that runs past the view's edge
            // shows the rest of it when scrolled.
            if (h->orientation() != Qt::Horizontal || !h->model())
                return;
            const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
            for (int i = 0; i < h->count(); ++i)
                if (!h->isSectionHidden(i) && h->sectionSize(i) > 0)
                    fnCheckShown(at + QStringLiteral(" column %1").arg(i),
                                 h->model()->headerData(i, Qt::Horizontal).toString(), false,
                                 h->sectionSize(i) - 2 * margin, h->font());
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            QStyleOptionGroupBox opt;
            opt.initFrom(g);
            opt.text = g->title();
            opt.subControls = QStyle::SC_GroupBoxLabel;
            const QRect label =
                g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
            fnCheckShown(at + QStringLiteral(" title"), g->title(), true,
                         std::min(label.width(), g->width() - 2 * label.left()), g->font());
        }
    }

    // A button that shows no word (an icon, an ellipsis) has a name a screen reader says and a
    // tip that says what it does.
    void fnCheckNamed(const QString& at, QWidget* w) {
        auto* b = qobject_cast<QAbstractButton*>(w);
        if (!b || b->objectName().startsWith(QLatin1String("qt_")))
            return;
        // Qt's own parts: a tab bar's scroll buttons, a toolbar's extension, a table's corner.
        if (qobject_cast<QTabBar*>(b->parentWidget()) || b->inherits("QToolBarExtension") ||
            b->inherits("QTableCornerButton"))
            return;
        QString text = b->text();
        QString tip = b->toolTip();
        QString name = b->accessibleName();
        if (auto* t = qobject_cast<QToolButton*>(b); t && t->defaultAction()) {
            text = t->defaultAction()->text();
            tip = t->defaultAction()->toolTip();
            name = name.isEmpty() ? tip : name;
        }
        text = text.remove(u'&').trimmed();
        static const QRegularExpression dots(QStringLiteral("^\\.+$"));
        const bool bNoWord = (text.isEmpty() && !b->icon().isNull()) || text.contains(dots);
        if (bNoWord && (tip.trimmed().isEmpty() || tip.trimmed() == text || name.trimmed().isEmpty() ||
                        name.trimmed() == text))
            m_faults.insert(at + QStringLiteral(": a button without a name or a tip"));
    }

    // A window's title with room beside it for the window's icon and its close button.
    void fnCheckTitle(const QString& where, QWidget* w) {
        if (w->windowTitle().isEmpty())
            return;
        QFont font = QApplication::font("QMdiSubWindowTitleBar");
        font.setBold(true);
        fnCheckShown(where + QStringLiteral(" title"), w->windowTitle(), false, w->width() - kTitleRoom,
                     font);
    }

    // Every text a window shows: its title, its widgets' texts and tips, its lists' rows and
    // headers, its menus and toolbars.
    void fnCheckWindow(const QString& where, QWidget* root) {
        fnCheck(where + QStringLiteral(" title"), root->windowTitle());
        if (root->isWindow() || qobject_cast<QMdiSubWindow*>(root))
            fnCheckTitle(where, root);
        // A window of its own has a title: the name a screen reader and the task list give it.
        if (root->isWindow() && !qobject_cast<QMenu*>(root) && root->windowTitle().trimmed().isEmpty())
            m_faults.insert(where + QStringLiteral(": a window without a title"));
        QList<QWidget*> widgets = root->findChildren<QWidget*>();
        widgets.prepend(root);
        for (QWidget* w : widgets) {
            if (w != root && !w->isVisibleTo(root) && !qobject_cast<QMenu*>(w))
                continue;
            // Qt's own parts (a sub-window's system menu, a tab's close button) speak Qt's
            // translation, not the program's tables.
            if (qobject_cast<QMdiSubWindow*>(w->parentWidget()) && qobject_cast<QMenu*>(w))
                continue;
            if (w->objectName() == QLatin1String("CloseButton"))
                continue;
            const QString at = where + u'/' +
                               (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                          : w->objectName());
            if (!w->toolTip().isEmpty())
                fnCheck(at + QStringLiteral(" tip"), w->toolTip());
            if (w->isVisible()) {
                fnCheckFit(at, w);
                fnCheckNamed(at, w);
            }
            if (auto* l = qobject_cast<QLabel*>(w))
                fnCheck(at, l->text());
            else if (auto* b = qobject_cast<QAbstractButton*>(w))
                fnCheck(at, b->text());
            else if (auto* g = qobject_cast<QGroupBox*>(w))
                fnCheck(at, g->title());
            else if (auto* d = qobject_cast<QDockWidget*>(w))
                fnCheck(at, d->windowTitle());
            else if (auto* c = qobject_cast<QComboBox*>(w)) {
                for (int i = 0; i < c->count(); ++i)
                    fnCheck(at, c->itemText(i));
            } else if (auto* t = qobject_cast<QTabBar*>(w)) {
                for (int i = 0; i < t->count(); ++i)
                    fnCheck(at, t->tabText(i));
            } else if (auto* e = qobject_cast<QLineEdit*>(w))
                fnCheck(at, e->placeholderText());
            else if (auto* v = qobject_cast<QAbstractItemView*>(w))
                fnCheckModel(at, v->model(), v->rootIndex(), 0);
            else if (auto* m = qobject_cast<QMenu*>(w)) {
                fnCheck(at, m->title());
                fnCheckActions(at, m->actions());
            } else if (auto* bar = qobject_cast<QToolBar*>(w)) {
                fnCheck(at, bar->windowTitle());
                fnCheckActions(at, bar->actions());
            } else if (auto* mb = qobject_cast<QMenuBar*>(w))
                fnCheckActions(at, mb->actions());
        }
    }

    // A window kept as a picture, then read.
    void fnShotAndCheck(const QString& name, QWidget* w) {
        QDir().mkpath(kLanguageShots);
        QString file = name;
        file.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")), QStringLiteral("_"));
        w->grab().save(kLanguageShots + u'/' + file + u'-' + QLatin1String(kSuffix[m_nLang]) +
                       QStringLiteral(".png"));
        fnCheckWindow(name, w);
    }

    // The user's own names (the project's, its devices' and POUs') and the libraries' own
    // contents (their APIs' names and comments), which stay as written.
    QSet<QString> m_data;
    QSet<QString> m_faults;

private:
    int m_nLang;
    bool m_bWords;
    QMenu* m_pMenuSeen = nullptr;
};

// Reads and closes each modal dialog, message box and pop-up menu that shows while it lives.
class CDialogReader : public QObject {
public:
    CDialogReader(CTextWalk& walk, const QString& cause) : m_walk(walk), m_strCause(cause) {
        connect(&m_timer, &QTimer::timeout, this, &CDialogReader::_fnTick);
        m_timer.start(5);
    }
    int m_nSeen = 0;

private:
    void _fnTick() {
        QWidget* w = QApplication::activePopupWidget();
        if (!w)
            w = QApplication::activeModalWidget();
        if (!w || w == m_pLast || !w->isVisible())
            return;
        m_pLast = w;
        ++m_nSeen;
        const QString name = m_strCause + u'-' + QString::number(m_nSeen);
        // Qt's own file dialog speaks Qt's translation of the language, not the program's tables.
        if (!qobject_cast<QFileDialog*>(w))
            m_walk.fnShotAndCheck(name, w);
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            // A question is answered no, so that nothing changes.
            if (QAbstractButton* no = box->button(QMessageBox::No))
                return QTest::mouseClick(no, Qt::LeftButton);
            if (QAbstractButton* cancel = box->button(QMessageBox::Cancel))
                return QTest::mouseClick(cancel, Qt::LeftButton);
        }
        if (auto* dlg = qobject_cast<QDialog*>(w))
            QTimer::singleShot(0, dlg, &QDialog::reject);
        else
            QTimer::singleShot(0, w, &QWidget::close);
    }
    CTextWalk& m_walk;
    QString m_strCause;
    QTimer m_timer;
    QPointer<QWidget> m_pLast;
};

// Commands the walk leaves out: they leave the program, start other programs or a browser, switch
// the language (the walk does that itself), or act on a drive (the walk has none).
bool fnWalkSkips(int id) {
    static const QSet<int> skipped = {
        ID_APP_EXIT,       ID_LANG_ENG,      ID_LANG_CHT,  ID_LANG_CHS,        ID_DOWNLOAD_TOOL,
        ID_PRODUCT_PAGE,   ID_SOFTWARE_PAGE, ID_ONLINE,    ID_RUN_STOP,        ID_LADDER_MONITOR,
        ID_DEBUG_MODE,     ID_SINGLE_STEP,   ID_STEP_OVER, ID_GOTO_BREAKPOINT, ID_CONTINUE_TASK,
        ID_COMPARE,        ID_BURN_Q7,       ID_DOWNLOAD,  ID_COMMISSIONING,   ID_FULL_SCREEN,
        ID_DEFAULT_LAYOUT,
    };
    return skipped.contains(id) || (id >= ID_LOOK_FIRST && id <= ID_LOOK_LAST);
}

class LanguageWalk : public FrameTest {
protected:
    void TearDown() override {
        m_pPane = nullptr;
        FrameTest::TearDown();
    }
    void fnStartProduct() {
        m_app = std::make_unique<CMovikApp>();
        fnInstallTextPouEditors(m_app->fnGetDocTemplate(DOC_POU_IL), m_app->fnGetDocTemplate(DOC_POU_ST));
        fnInstallLadderPouEditor(m_app->fnGetDocTemplate(DOC_POU_LD));
        fnInstallLadderDialogs();
        fnInstallLadderCallDialogs();
        fnInstallDeviceViews(m_app->fnGetDocTemplate(DOC_DEVCMT), m_app->fnGetDocTemplate(DOC_DEVRAM));
        ASSERT_TRUE(m_app->InitInstance({}, {false, true}));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fnFrame()));
        m_pPane = fnInstallProjectPane(*m_app);
        fnInstallLadderAssistPane(&fnFrame());
        fnInstallDebugPanes(*m_app);
        fnInstallLibPane(*m_app);
        m_pApi = fnInstallApiPane(*m_app);
        fnInstallApiComparePane(*m_app);
        fnFrame().resize(1400, 900);
    }
    CTaskMgrBase* fnTaskMgr() { return dynamic_cast<CTaskMgrBase*>(fnDevice()->fnGetTaskMgr()); }
    CPOU_BASE* fnNewPou(stNode* pNode, int id, const QString& name) {
        CModalScript script;
        script.fnClickOk(QStringLiteral("1214"), name);
        m_pPane->fnOnCommand(id, pNode);
        EXPECT_EQ(script.fnPending(), 0);
        return fnTaskMgr()->fnFindPouByName(name);
    }
    void fnCommand(int id) {
        QAction* a = fnFrame().findChild<QAction*>(QStringLiteral("cmd%1").arg(id));
        ASSERT_NE(a, nullptr) << id;
        a->trigger();
        QApplication::processEvents();
    }

    // The whole walk in the active language.
    void fnWalk(CTextWalk& walk) {
        CMainFrame& frame = fnFrame();
        fnFrame().fnUpdateCommands();
        QApplication::processEvents();
        for (QDockWidget* d : frame.findChildren<QDockWidget*>())
            if (d->widget())
                walk.fnShotAndCheck(QStringLiteral("pane-") + d->objectName(), d);
        walk.fnShotAndCheck(QStringLiteral("main"), &frame);
        // The monitor pane at the width it opens with shows its columns up to the comment whole.
        if (auto* monitor = frame.findChild<CDockMonitor*>()) {
            const QHeaderView* h = monitor->fnGetGrid()->horizontalHeader();
            const int end = h->sectionViewportPosition(CDockMonitor::COL_COMMENT) +
                            h->sectionSize(CDockMonitor::COL_COMMENT);
            if (end > h->viewport()->width())
                walk.m_faults.insert(
                    QStringLiteral("pane-dockMonitor: \"%1\" (cut by the pane: %2 of %3 pixels)")
                        .arg(h->model()->headerData(CDockMonitor::COL_COMMENT, Qt::Horizontal).toString())
                        .arg(h->viewport()->width())
                        .arg(end));
        } else {
            ADD_FAILURE() << "no monitor pane";
        }
        for (QMdiSubWindow* sub : frame.fnGetMdiArea()->subWindowList()) {
            frame.fnGetMdiArea()->setActiveSubWindow(sub);
            QApplication::processEvents();
            walk.fnShotAndCheck(QStringLiteral("window-") + sub->widget()->metaObject()->className(), sub);
            // Each editor's context menus: the widgets with a menu of their own show it.
            for (QWidget* w : sub->findChildren<QWidget*>()) {
                if (!w->isVisible())
                    continue;
                if (w->contextMenuPolicy() == Qt::ActionsContextMenu) {
                    walk.fnCheckActions(QStringLiteral("menu-") + QLatin1String(w->metaObject()->className()),
                                        w->actions());
                    continue;
                }
                const bool bCustom = w->contextMenuPolicy() == Qt::CustomContextMenu;
                if (!bCustom && !w->inherits("CPouViewLD") && !w->inherits("ColorEditWnd"))
                    continue;
                CDialogReader reader(walk,
                                     QStringLiteral("menu-") + QLatin1String(w->metaObject()->className()));
                const QPoint at(std::min(20, w->width() / 2), std::min(20, w->height() / 2));
                if (bCustom) {
                    emit w->customContextMenuRequested(at);
                } else {
                    QContextMenuEvent ev(QContextMenuEvent::Mouse, at, w->mapToGlobal(at));
                    QApplication::sendEvent(w, &ev);
                }
                QApplication::processEvents();
            }
        }
        // The project pane's menu of every node, the library pane's of every node.
        std::function<void(stNode*)> treeMenus = [&](stNode* n) {
            if (n != m_pPane->fnGetModel().fnRoot()) {
                std::unique_ptr<QMenu> menu(m_pPane->fnMakeContextMenu(n, m_pPane));
                if (menu)
                    walk.fnCheckActions(QStringLiteral("project menu ") + n->caption, menu->actions());
            }
            for (const auto& c : n->children)
                treeMenus(c.get());
        };
        treeMenus(m_pPane->fnGetModel().fnRoot());
        fnRunTreeCommands(walk);
        // The device's memory partition sheet, opened from its node.
        std::function<stNode*(stNode*)> findCfg = [&](stNode* n) -> stNode* {
            if (n->info.kind == DEV_CFG)
                return n;
            for (const auto& c : n->children)
                if (stNode* f = findCfg(c.get()))
                    return f;
            return nullptr;
        };
        if (stNode* cfg = findCfg(m_pPane->fnGetModel().fnRoot())) {
            CDialogReader reader(walk, QStringLiteral("memory-partition"));
            m_pPane->fnOnDoubleClick(cfg);
            QCoreApplication::sendPostedEvents();
            EXPECT_TRUE(fnWaitUntil([] { return !QApplication::activeModalWidget(); }));
            EXPECT_EQ(reader.m_nSeen, 1) << "the memory partition sheet opens";
        } else {
            ADD_FAILURE() << "no memory partition node";
        }
        if (m_pApi) {
            std::function<void(stApiNode*)> apiMenus = [&](stApiNode* n) {
                if (n != m_pApi->fnGetModel().fnRoot()) {
                    std::unique_ptr<QMenu> menu(m_pApi->fnMakeContextMenu(n, m_pApi));
                    if (menu)
                        walk.fnCheckActions(QStringLiteral("library menu"), menu->actions());
                }
                for (const auto& c : n->children)
                    apiMenus(c.get());
            };
            apiMenus(m_pApi->fnGetModel().fnRoot());
        }
        // Every command of the frame's table that the walk may run: its dialog, its message.
        std::map<int, QAction*> commands;
        for (QAction* a : frame.findChildren<QAction*>())
            if (a->objectName().startsWith(QLatin1String("cmd")) && a->isEnabled())
                commands.emplace(a->objectName().mid(3).toInt(), a);
        // The application's About box (its File and Help menus otherwise open files and leave).
        if (QAction* about = frame.findChild<QAction*>(QStringLiteral("appAbout")))
            commands.emplace(ID_APP_ABOUT, about);
        for (const auto& [id, a] : commands) {
            if (fnWalkSkips(id))
                continue;
            const QWidgetList before = QApplication::topLevelWidgets();
            CDialogReader reader(walk, QStringLiteral("command-%1").arg(id));
            const bool bChecked = a->isChecked();
            a->trigger();
            // A command that opens its window through a queued call has it open once the queue ran.
            QCoreApplication::sendPostedEvents();
            EXPECT_TRUE(fnWaitUntil([] { return !QApplication::activeModalWidget(); })) << id;
            // A window that stays open without holding the program is read and closed.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && !before.contains(w) && !qobject_cast<QMenu*>(w)) {
                    walk.fnShotAndCheck(QStringLiteral("command-%1-window").arg(id), w);
                    w->close();
                }
            // A pane's switch goes back as it was.
            if (a->isCheckable() && a->isChecked() != bChecked)
                a->trigger();
            QApplication::processEvents();
        }
        // The commissioning panel as it opens without a drive (its command needs one): the
        // panel's own texts, its combos and the captions its model sets.
        {
            CDlgIO_Test panel(nullptr, nullptr, &frame);
            panel.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&panel));
            EXPECT_FALSE(panel.fnInitialise());
            walk.fnShotAndCheck(QStringLiteral("commissioning-panel"), &panel);
            panel.reject();
        }
        // The ladder's typed command entry, as a typed letter opens it.
        if (auto* view = frame.findChild<CPouViewLD*>()) {
            CDlgLdCmd entry(&view->fnModel(), view);
            entry.fnSetMode(CLadderCommandEntry::MODE_COMMAND);
            entry.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&entry));
            walk.fnShotAndCheck(QStringLiteral("ladder-command-entry"), &entry);
            entry.close();
        } else {
            ADD_FAILURE() << "no ladder window";
        }
    }

    // Every command of the project pane's menus runs on its node, so that its dialog, question or
    // message is read (and closed, a question answered no). A command may rebuild the tree: each
    // node is found again by its place before its command runs.
    void fnRunTreeCommands(CTextWalk& walk) {
        using C = CProjectTreeCommands;
        // Compiling is the frame's command; the others open a folder outside the program or
        // look for drives on the motion network.
        static const QSet<int> skipped = {C::ID_COMPILE_DEVICE, C::ID_COMPILE_POU,  C::ID_OPEN_PROJECT_FOLDER,
                                          C::ID_TWXNET_RESCAN,  C::ID_TWXNET_START, C::ID_TWXNET_RESAVE};
        std::vector<std::pair<std::vector<int>, int>> runs;
        std::function<void(stNode*, std::vector<int>)> collect = [&](stNode* n, std::vector<int> at) {
            if (n != m_pPane->fnGetModel().fnRoot()) {
                std::unique_ptr<QMenu> menu(m_pPane->fnMakeContextMenu(n, m_pPane));
                if (menu)
                    for (QAction* a : menu->findChildren<QAction*>()) {
                        bool bId = false;
                        const int id = a->objectName().toInt(&bId);
                        if (bId && a->isEnabled() && !skipped.contains(id))
                            runs.emplace_back(at, id);
                    }
            }
            for (size_t i = 0; i < n->children.size(); ++i) {
                std::vector<int> child = at;
                child.push_back(static_cast<int>(i));
                collect(n->children[i].get(), child);
            }
        };
        collect(m_pPane->fnGetModel().fnRoot(), {});
        for (const auto& [at, id] : runs) {
            stNode* n = m_pPane->fnGetModel().fnRoot();
            for (int i : at)
                n = n && i < static_cast<int>(n->children.size()) ? n->children[static_cast<size_t>(i)].get()
                                                                  : nullptr;
            if (!n)
                continue;
            const QWidgetList before = QApplication::topLevelWidgets();
            CDialogReader reader(walk, QStringLiteral("tree-command-%1").arg(id));
            m_pPane->fnOnCommand(id, n);
            QCoreApplication::sendPostedEvents();
            EXPECT_TRUE(fnWaitUntil([] { return !QApplication::activeModalWidget(); })) << id;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && !before.contains(w) && !qobject_cast<QMenu*>(w)) {
                    walk.fnShotAndCheck(QStringLiteral("tree-command-%1-window").arg(id), w);
                    w->close();
                }
            QApplication::processEvents();
        }
    }

    void fnWalkAllLanguages(bool bWords);

    // The project's and the device's nodes name them as the user did; the object classes, the
    // libraries' APIs and their comments are the library author's.
    void fnAddDataTexts(CTextWalk& walk) {
        std::function<void(stNode*)> names = [&](stNode* n) {
            if (n->info.kind == PRJ_ROOT || n->info.kind == DEV_ROOT)
                walk.m_data.insert(n->caption);
            for (const auto& c : n->children)
                names(c.get());
        };
        names(m_pPane->fnGetModel().fnRoot());
        if (!m_pApi)
            return;
        std::function<void(stApiNode*)> contents = [&](stApiNode* n) {
            for (const auto& c : n->children) {
                walk.m_data.insert(c->label);
                contents(c.get());
            }
        };
        contents(m_pApi->fnGetModel().fnLibrariesNode());
        contents(m_pApi->fnGetModel().fnObjectsNode());
    }

    CDockProject* m_pPane = nullptr;
    CDockAPI* m_pApi = nullptr;
};

} // namespace

void LanguageWalk::fnWalkAllLanguages(bool bWords) {
    ASSERT_FALSE(fnHanForms().traditionalOnly.isEmpty());
    // The editor starts in Simplified Chinese: the windows built at start have their texts and
    // their columns' widths from another language when the walk turns to English.
    CLangMgr::stFnGetInstance().fnSetLang(CHS);
    fnStartProduct();
    fnNewProject();
    CProjectTreeModel& tree = m_pPane->fnGetModel();
    ASSERT_NE(tree.m_hTask[1], nullptr);
    // A ladder and an MSM program open, and the global variables.
    CPOU_BASE* ladder =
        fnNewPou(tree.m_hTask[1], CProjectTreeCommands::ID_NEW_LD, QStringLiteral("Conveyor"));
    CPOU_BASE* msm = fnNewPou(tree.m_hTask[1], CProjectTreeCommands::ID_NEW_MSM, QStringLiteral("Motion"));
    ASSERT_NE(ladder, nullptr);
    ASSERT_NE(msm, nullptr);
    // The device's tables open as its nodes open them: the global symbols, the comment table,
    // the fixed address table.
    std::vector<stNode*> tables;
    std::function<void(stNode*)> findTables = [&](stNode* n) {
        if (n->info.kind == DEV_VAR || n->info.kind == DEV_CMT || n->info.kind == DEV_SESSION)
            tables.push_back(n);
        for (const auto& c : n->children)
            findTables(c.get());
    };
    findTables(tree.fnRoot());
    ASSERT_EQ(tables.size(), 3u);
    for (stNode* n : tables)
        m_pPane->fnOnDoubleClick(n);
    for (QDockWidget* d : fnFrame().findChildren<QDockWidget*>())
        d->show();

    const int langCommand[] = {ID_LANG_ENG, ID_LANG_CHT, ID_LANG_CHS};
    for (int lang : {ENG, CHT, CHS}) {
        // The language switches while the windows stay open: each open window follows.
        fnCommand(langCommand[lang]);
        ASSERT_EQ(CLangMgr::stFnGetInstance().fnGetLang(), lang);
        CTextWalk walk(lang, bWords);
        walk.m_data = {QStringLiteral("Conveyor"), QStringLiteral("Motion"), fnDevice()->fnGetName()};
        fnAddDataTexts(walk);
        fnWalk(walk);
        QStringList faults(walk.m_faults.cbegin(), walk.m_faults.cend());
        faults.sort();
        EXPECT_TRUE(faults.isEmpty())
            << kTableNames[lang] << ": " << faults.size() << " texts not in the language\n"
            << faults.join(u'\n').toStdString();
    }
}

TEST_F(LanguageWalk, EveryWindowOfTheEditorShowsOneLanguage) {
    // English shows no Chinese character, each Chinese interface no form of the other script.
    fnWalkAllLanguages(false);
}

// A Chinese interface leaves no English word that the tables translate elsewhere, in the panes
// built at start as in the windows opened later.
TEST_F(LanguageWalk, ChineseInterfacesLeaveNoEnglishWordTheTablesTranslate) {
    fnWalkAllLanguages(true);
}

// Started in English with the device's tables and every pane open, then switched to each Chinese
// interface: the names a screen reader reads follow the switch as the tabs do: the editor
// windows' titles, the toolbars' names, the panes' float and close buttons (Qt's own texts).
TEST_F(LanguageWalk, ASwitchOfLanguageRenewsTheNamesAScreenReaderReads) {
    fnStartProduct();
    fnCommand(ID_LANG_ENG);
    fnNewProject();
    std::vector<stNode*> tables;
    std::function<void(stNode*)> findTables = [&](stNode* n) {
        if (n->info.kind == DEV_VAR || n->info.kind == DEV_CMT || n->info.kind == DEV_SESSION)
            tables.push_back(n);
        for (const auto& c : n->children)
            findTables(c.get());
    };
    findTables(m_pPane->fnGetModel().fnRoot());
    ASSERT_EQ(tables.size(), 3u);
    for (stNode* n : tables)
        m_pPane->fnOnDoubleClick(n);
    for (QDockWidget* d : fnFrame().findChildren<QDockWidget*>())
        d->show();
    QApplication::processEvents();
    // A screen reader has read every toolbar, hidden ones too, and its buttons in English: the
    // names it reads are those it keeps asking for.
    auto spoken = [](QObject* o) {
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(o);
        return i ? i->text(QAccessible::Name) : QString();
    };
    for (QToolBar* bar : fnFrame().findChildren<QToolBar*>()) {
        EXPECT_EQ(spoken(bar), bar->windowTitle()) << bar->objectName().toStdString();
        for (QAbstractButton* b : bar->findChildren<QAbstractButton*>())
            spoken(b);
    }
    const int langCommand[] = {ID_LANG_ENG, ID_LANG_CHT, ID_LANG_CHS};
    for (int lang : {CHT, CHS}) {
        fnCommand(langCommand[lang]);
        QApplication::processEvents();
        CTextWalk walk(lang, true);
        // Each toolbar and each of its buttons is read in the new language, as a fresh start in
        // it reads them; so are the tab bars' scroll buttons (Qt's own texts).
        for (QToolBar* bar : fnFrame().findChildren<QToolBar*>()) {
            const QString at = QStringLiteral("toolbar ") + bar->objectName();
            walk.fnCheck(at + QStringLiteral(" spoken"), spoken(bar));
            EXPECT_EQ(spoken(bar).toStdString(), bar->windowTitle().toStdString()) << at.toStdString();
            for (QAbstractButton* b : bar->findChildren<QAbstractButton*>())
                walk.fnCheck(at + u'/' + b->text() + QStringLiteral(" spoken"), spoken(b));
        }
        for (QTabBar* tabs : fnFrame().findChildren<QTabBar*>())
            for (QAbstractButton* b : tabs->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly)) {
                const QString at = QStringLiteral("tab bar ") + tabs->objectName() + u'/' + b->objectName();
                const char* name = b->objectName() == QLatin1String("ScrollLeftButton")    ? "Scroll Left"
                                   : b->objectName() == QLatin1String("ScrollRightButton") ? "Scroll Right"
                                                                                           : nullptr;
                if (!name)
                    continue;
                const std::string expected = QCoreApplication::translate("QTabBar", name).toStdString();
                EXPECT_EQ(b->accessibleName().toStdString(), expected) << at.toStdString();
                EXPECT_EQ(spoken(b).toStdString(), expected) << at.toStdString();
            }
        for (QMdiSubWindow* sub : fnFrame().fnGetMdiArea()->subWindowList()) {
            walk.fnCheck(QStringLiteral("window title"), sub->windowTitle());
            walk.fnCheck(QStringLiteral("window's view title"), sub->widget()->windowTitle());
        }
        for (QToolBar* bar : fnFrame().findChildren<QToolBar*>()) {
            walk.fnCheck(QStringLiteral("toolbar ") + bar->objectName(), bar->windowTitle());
            walk.fnCheck(QStringLiteral("toolbar switch ") + bar->objectName(),
                         bar->toggleViewAction()->text());
        }
        for (QDockWidget* d : fnFrame().findChildren<QDockWidget*>())
            for (QAbstractButton* b : d->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly)) {
                const QString at = d->objectName() + u'/' + b->objectName();
                walk.fnCheck(at + QStringLiteral(" tip"), b->toolTip());
                walk.fnCheck(at + QStringLiteral(" name"), b->accessibleName());
            }
        QStringList faults(walk.m_faults.cbegin(), walk.m_faults.cend());
        faults.sort();
        EXPECT_TRUE(faults.isEmpty()) << kTableNames[lang] << ":\n" << faults.join(u'\n').toStdString();
    }
}

// A machine with one serial port, a drive's adapter.
class CAdapterPort : public IComPortSource {
public:
    QList<stSystemPort> fnListPorts() override {
        return {{QStringLiteral("/dev/ttyUSB0"), QString(), QStringLiteral("Silicon Labs CP2102")}};
    }
};

TEST(LanguageWalkTool, EveryWindowOfTheDownloadToolShowsOneLanguage) {
    fnTestApp();
    // As the tool starts: its windows fit their titles, the machine's ports are listed.
    fnFitToolkitWindowsToTitles();
    CAdapterPort port;
    fnSetComPortSource(&port);
    // On a desktop whose title bars write larger than the windows do, a window as wide as its
    // contents shows its title cut.
    const QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    QFont largeTitles = titleFont;
    largeTitles.setPointSizeF(titleFont.pointSizeF() * 1.5);
    QApplication::setFont(largeTitles, "QMdiSubWindowTitleBar");
    for (int lang : {ENG, CHT, CHS}) {
        ASSERT_TRUE(fnSetToolkitLanguage(lang, QStringLiteral(MOVIK_BINARY_DIR "/app/data/Lang")));
        CTextWalk walk(lang, true);
        // The port's name is the system's.
        walk.m_data.insert(QStringLiteral("Silicon Labs CP2102"));
        {
            CCfgExchange cfg;
            CVRKToolkitDlg dlg(nullptr, &cfg);
            dlg.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
            auto* ports = dlg.findChild<QComboBox*>(QString::number(IDC_TK_PORT));
            ASSERT_NE(ports, nullptr);
            EXPECT_EQ(ports->count(), 1);
            // A port's item keeps its English form in every language.
            walk.m_data.insert(ports->itemText(0));
            walk.fnShotAndCheck(QStringLiteral("VRKToolkit"), &dlg);
            // The About box, as F1 opens it.
            CDialogReader reader(walk, QStringLiteral("VRKToolkit-about"));
            auto* about = dlg.findChild<QAction*>(QStringLiteral("about"));
            ASSERT_NE(about, nullptr);
            about->trigger();
            EXPECT_EQ(reader.m_nSeen, 1);
            // The parts of an image are named as the editor's own image dialog names them.
            const stTable table = fnReadTable(fnTablePath(lang));
            for (const auto& [box, id] : {std::pair{IDC_TK_DH, 61178}, std::pair{IDC_TK_MH, 61179}}) {
                auto* b = dlg.findChild<QCheckBox*>(QString::number(box));
                ASSERT_NE(b, nullptr) << box;
                EXPECT_EQ(b->text(), table.texts.value(id)) << kTableNames[lang];
            }
        }
        {
            CDlgConfirm confirm;
            confirm.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&confirm));
            walk.fnShotAndCheck(QStringLiteral("VRKToolkit-confirm"), &confirm);
        }
        {
            CCfgExchange cfg;
            CVRKToolkitDlg dlg(nullptr, &cfg);
            CDlgToolkitUpload upload(dlg);
            upload.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&upload));
            walk.fnShotAndCheck(QStringLiteral("VRKToolkit-upload"), &upload);
        }
        QStringList faults(walk.m_faults.cbegin(), walk.m_faults.cend());
        faults.sort();
        EXPECT_TRUE(faults.isEmpty()) << kTableNames[lang] << ": " << faults.join(u'\n').toStdString();
    }
    fnSetToolkitLanguage(ENG);
    fnSetComPortSource(nullptr);
    QApplication::setFont(titleFont, "QMdiSubWindowTitleBar");
}
