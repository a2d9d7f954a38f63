#pragma once

#include "editors/text/IntelliListModel.h"

#include <QFont>
#include <QIcon>
#include <QFrame>
#include <QStringList>

class ColorEditWnd;
class QListWidget;

// The completion list: a popup of 400 x 200 pixels that shows its model's items beside the caret
// without taking the focus from the editor. Accepting an item (double click, or Enter while the
// list itself has the focus) hides it and tells the editor's parent (CEN_LIST_ACCEPTED).
class CIntelliList : public QFrame {
    Q_OBJECT
public:
    static constexpr int kListId = 1021;

    explicit CIntelliList(ColorEditWnd* pOwnerEditor);
    CIntelliListModel& fnModel() { return m_model; }
    QListWidget* fnGetListWidget() const { return m_pList; }
    ColorEditWnd* m_pOwnerEditor;

    // The operations of the owner.
    void fnDeleteAllItems() { m_model.fnDeleteAllItems(); }
    void fnAddItem(const QString& text, int image) { m_model.fnAddItem(text, image); }
    int fnGetItemCount() const { return m_model.fnGetItemCount(); }
    void fnSelectByPrefix(const QString& prefix) { m_model.fnSelectByPrefix(prefix); }
    void fnSelectFirst() { m_model.fnSelectFirst(); }
    void fnSelectNext() { m_model.fnSelectNext(); }
    void fnSelectPrev() { m_model.fnSelectPrev(); }
    void fnPageUp() { m_model.fnPageUp(); }
    void fnPageDown() { m_model.fnPageDown(); }
    // A point of the editor's text area; the popup goes there, 400 x 200 pixels.
    void fnMoveTo(const QPoint& editorPoint);
    void fnShowNoActivate();
    void fnAccept();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void fnRefresh();
    CIntelliListModel m_model;
    QListWidget* m_pList;
    bool m_bRefreshing = false;
    int m_nShownTop = -1;
    QIcon m_icons[2];
    int m_nShownGeneration = -1;
};

// The signature of the call at the caret (name, arguments, the part the caret is in). It is
// kept current by the views and never shown.
class CIntelliTip : public QWidget {
    Q_OBJECT
public:
    explicit CIntelliTip(ColorEditWnd* pOwnerEditor);
    ColorEditWnd* m_pOwnerEditor;
    QFont m_font;
    QPoint m_ptScreen;
    int m_nHighlight = 0;
    QStringList m_arrArgs;
    QString m_strName;

    void fnSetContent(const QString& name, const QStringList& args);
    void fnSetHighlight(int index);
    QString fnGetName() const { return m_strName; }
    void fnLayout();
};
