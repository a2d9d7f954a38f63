#pragma once

#include "explorer/library/core/ApiLibCommands.h"
#include "explorer/library/core/ApiTreeModel.h"

#include <QDialog>
#include <QTreeWidget>
#include <QWidget>

#include <functional>

class IAppHost;
class QLineEdit;
class QMenu;
class QRadioButton;

// The tree of the API library pane: never edits a name in place, drags only the nodes the pane
// lets go, hands drops inside the tree to the pane's move and passes the Delete key on.
class CAPI_ViewTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit CAPI_ViewTree(QWidget* parent = nullptr);
    static stApiNode* stFnNodeOf(const QTreeWidgetItem* item);

signals:
    void deleteKeyPressed();
    void nodeDropped(stApiNode* pDragged, stApiNode* pTarget);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void startDrag(Qt::DropActions actions) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // The tree's own data, with the data the POU editors read for API, class and function nodes.
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;

private:
    stApiNode* m_pDragged = nullptr;
};

// The API library pane: object classes, the libraries of the model's folder and the two check
// groups of the project's own library APIs. A thin layer over the tree model and its commands
// (explorer/library/core); it is also the commands' window side.
class CDockAPI : public QWidget, public IApiLibUi {
    Q_OBJECT
public:
    explicit CDockAPI(IAppHost& app, QWidget* parent = nullptr);
    ~CDockAPI() override;

    // What other parts of the program call; each does nothing while no pane exists.
    static void stFnBuildTree(const CDevInfo* pInfo);
    static void stFnRefreshCheckGroups();
    static bool stFnGetSelectedHelpItem(bool& bObject, QString& first, QString& second);
    // Offers an API call to the active POU editor: an MSM view opens its call dialog for it.
    static void stFnInsertApiIntoViews(const QString& library, CPOU_BASE* pApi);
    static CDockAPI* stFnInstance();

    CApiTreeModel& fnGetModel() { return m_model; }
    CApiLibCommands& fnGetCommands() { return m_cmd; }
    CAPI_ViewTree* fnGetTree() const { return m_pTree; }
    // Refills the view from the model.
    void fnSync();
    void fnSelectNode(stApiNode* pNode);
    QTreeWidgetItem* fnItemOf(const stApiNode* pNode) const;
    // The context menu of a node, as the pane shows it (null for none).
    QMenu* fnMakeContextMenu(stApiNode* pNode, QWidget* parent);
    // The pictures of the tree's image list.
    static QIcon stFnImage(int image);

    // IApiLibUi.
    int fnAsk(const QString& text, bool bWithCancel) override;
    bool fnNameDialog(int dialog, const QString& name, const QString& text2, bool bText2Enabled,
                      const Validator& validator) override;
    void fnShowDone(const QString& text) override;
    bool fnChooseFolder(QString& folder) override;
    bool fnChooseFile(QString& path) override;
    void fnOpenInShell(const QString& path) override;
    void fnShowHelp(bool bObject, const QString& first, const QString& second) override;
    bool fnLibPathDialog(const CDevInfo* pInfo) override;
    void fnRepaintPouViews() override;
    void fnInsertApiIntoViews(const QString& library, CPOU_BASE* pApi) override;

    // How folders and pages are opened (the desktop's handler; tests put their own).
    std::function<void(const QString&)> m_fnOpenPath;

protected:
    void changeEvent(QEvent* event) override;

private:
    void _fnFillItem(QTreeWidgetItem* item, stApiNode* pNode);
    void _fnOnItemExpanded(QTreeWidgetItem* item, bool bExpanded);

    IAppHost& m_app;
    CApiTreeModel m_model;
    CApiLibCommands m_cmd{m_model, *this};
    CAPI_ViewTree* m_pTree = nullptr;
    bool m_bSyncing = false;
};

// A dialog of the pane with a name (or password) field and a second field; OK runs the given
// check and stays open, with the name selected, while it says no.
class CDlgApiName : public QDialog {
    Q_OBJECT
public:
    CDlgApiName(int dialog, const QString& name, const QString& text2, bool bText2Enabled,
                IApiLibUi::Validator validator, QWidget* parent = nullptr);
    void accept() override;
    QLineEdit* fnNameEdit() const { return m_pName; }
    QLineEdit* fnText2Edit() const { return m_pText2; }

private:
    IApiLibUi::Validator m_validator;
    QLineEdit* m_pName;
    QLineEdit* m_pText2;
};

// The library path of a model: the program's folder or one the user chooses.
class CDlgSetLibPath : public QDialog {
    Q_OBJECT
public:
    CDlgSetLibPath(const CDevInfo* pInfo, QWidget* parent = nullptr);
    void accept() override;

private:
    QRadioButton* m_pDefault;
    QRadioButton* m_pUser;
    QLineEdit* m_pPath;
};

// Puts the API library pane into the main frame's library dock and hooks it to the device and
// the project load.
CDockAPI* fnInstallApiPane(IAppHost& app);
