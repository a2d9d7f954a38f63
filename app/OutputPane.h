#pragma once

#include "app/core/OutputHelpModel.h"
#include "app/core/OutputList.h"
#include "foundation/CommandIds.h"
#include "ui/FrameWindow.h"

#include <QDockWidget>
#include <QListView>
#include <QWidget>

#include <functional>

class CDeviceBase;
class QCheckBox;
class QTimer;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTextBrowser;

// The jumps of the build and search lists into the open project: the current device's code-line
// map and work POUs, the API library rule, and the POU window's go to line.
IOutputJumpHost* fnGetProjectJumpHost();

// A view of one output list: double click jumps to the line's place, Enter too where the list
// jumps on Enter; the context menu copies, clears or hides the pane.
class COutputListView : public QListView {
    Q_OBJECT
public:
    // Context menu commands: the standard copy and clear, and this one.
    static constexpr int ID_HIDE = 149;

    explicit COutputListView(COutputList* pList, QWidget* parent = nullptr);
    COutputList* fnGetList() const { return m_pList; }
    // The context menu's commands.
    void fnCopy();
    void fnClearLines() { m_pList->fnClearLines(); }
    void fnHidePane();
    // The jump of a double click (or Enter) on the selected line.
    void fnGotoSelLine();

signals:
    // A jump is about to leave the list (the pane's one-shot skip of the help tab).
    void jumpStarted();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    COutputList* m_pList;
};

// A help page of the output pane: a browser, its KEEP box, which freezes the page, and its home
// button. Its targets follow COutputHelpModel; the instruction-help page follows the editor
// through the output pane's caret probe (IOutputPane, ui/FrameWindow.h).
class COutputHelp : public QWidget {
    Q_OBJECT
public:
    explicit COutputHelp(QWidget* parent = nullptr);
    QTextBrowser* fnGetBrowser() const { return m_pBrowser; }
    bool fnIsKept() const;
    QCheckBox* fnGetKeepBox() const { return m_pKeep; }
    COutputHelpModel& fnModel() { return m_model; }

    void fnSetHomePage(int page, const QString& folder, const QString& home);
    void fnShowPage(const QString& topic, const QString& anchor);
    void fnShowLibraryHelp(const QString& libFolder, const QString& library, const QString& entry);
    // Starts (10) or parks (0) the following of the target.
    void fnSetFollowState(int state);
    // The target the browser shows (empty before the first navigation).
    const QString& fnShownTarget() const { return m_strShown; }

protected:
    // The KEEP box follows the language chosen while the pane is open.
    void changeEvent(QEvent* event) override;

private:
    void fnNavigate(const QString& target);
    void fnOnEditorTick();

    COutputHelpModel m_model;
    QTextBrowser* m_pBrowser;
    QCheckBox* m_pKeep;
    QPushButton* m_pHome;
    QTimer* m_pFollow;
    QTimer* m_pEditorTick;
    QString m_strShown;
};

// The search page: the search edit, the find-variable button and the list of found places.
class COutputSearch : public QWidget {
    Q_OBJECT
public:
    static constexpr int IDC_FIND_VARIABLE = 386;

    explicit COutputSearch(QWidget* parent = nullptr);
    QLineEdit* fnGetEdit() const { return m_pEdit; }
    COutputList* fnGetList() { return &m_list; }
    COutputListView* fnGetView() const { return m_pView; }
    // Puts the text into the edit and searches.
    void fnSearchText(const QString& text);
    // Lists every place of the edit's text in the current device.
    void fnSearch();
    // Selects the whole edit, scrolls its caret into view and focuses it.
    void fnFocusEdit();
    void fnRetranslate();
    // The find-variable button: the edit's name, trimmed, in the current device's global
    // variables window (nothing for an empty name or without a device).
    void fnFindVariable();
    // Opens the device's global variables window on a name; the program installs the editor's.
    using FindVariable = std::function<void(CDeviceBase& device, const QString& name)>;
    static void stFnSetFindVariable(FindVariable find);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    COutputList m_list;
    QLineEdit* m_pEdit;
    QPushButton* m_pButton;
    COutputListView* m_pView;
};

// The output pane at the bottom of the main frame: the build list, the instruction help, the
// search page, the parameter help and the news, one tab each.
class CDockOutput : public QDockWidget, public IOutputPane {
    Q_OBJECT
public:
    enum E_TAB { TAB_BUILD = 0, TAB_HELP = 1, TAB_SEARCH = 2, TAB_PARA_HELP = 3, TAB_NEWS = 4 };

    // The build list is the caller's (the frame's), so writers keep reaching it while the pane
    // is rebuilt or hidden.
    CDockOutput(COutputList* pBuildList, QWidget* parent = nullptr);

    QTabWidget* fnGetTabs() const { return m_pTabs; }
    COutputListView* fnGetBuildView() const { return m_pBuildView; }
    COutputSearch* fnGetSearch() const { return m_pSearch; }
    COutputHelp* fnGetHelpPage(int tab) const;

    // The instruction-help tab, unless a jump asked to skip this once or the parameter-help
    // page is kept.
    void fnShowOutputHelpTab() override;
    void fnShowOutputNewsTab();
    // IOutputPane: the build list, the search page and the instruction-help page.
    void fnShowBuildTab() override;
    void fnSearchText(const QString& text) override;
    void fnShowHelpPage(const QString& topic, const QString& anchor) override;
    void fnShowLibraryHelp(const QString& libFolder, const QString& library, const QString& entry) override;
    // The help pages' home pages: the device's command-help and parameter-help folders, the
    // news page "IE11.htm" beside the program.
    void fnSetHelpHomes(const QString& cmdFolder, const QString& paraFolder);
    // The search page in front with its edit focused.
    void fnShowSearchPage();
    void fnSetSkipHelpOnce() { m_bSkipHelpOnce = true; }
    void fnRetranslate();

private:
    COutputList* m_pBuildList;
    QTabWidget* m_pTabs;
    COutputListView* m_pBuildView;
    COutputHelp* m_pHelp;
    COutputSearch* m_pSearch;
    COutputHelp* m_pParaHelp;
    COutputHelp* m_pNews;
    bool m_bSkipHelpOnce = false;
};
