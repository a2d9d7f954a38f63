#pragma once

#include "editors/variables/core/GridCtrl2Rules.h"

#include <QComboBox>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QTableWidget>
#include <QTreeWidget>

#include <functional>
#include <optional>

class QLineEdit;

// The tree of a tree drop-down, in its pop-up: the item under the mouse follows it, a click on
// an item with children only expands it, a click on one without chooses it; Escape closes it.
class CEmbedTreeCtrl : public QTreeWidget {
    Q_OBJECT
public:
    explicit CEmbedTreeCtrl(QWidget* parent);

signals:
    void leafClicked(QTreeWidgetItem* item);
    void escapePressed();

protected:
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

// A drop-down whose list is a tree (CEmbedTreeCtrl) in a pop-up below it: as wide as the combo
// but at least 100 pixels, 150 pixels high, items 18 pixels high. It shows the chosen item's image
// and label; a click or a double click opens or closes the tree, and the tree closes when the combo
// moves. A leaf clicked in the tree closes it and is told by itemChosen. Each item carries its
// entry's item data in Qt::UserRole.
class CComboTree : public QComboBox {
    Q_OBJECT
public:
    explicit CComboTree(QWidget* parent = nullptr);

    // Builds the tree of a tree cell's option text in key order, each item with its image and its
    // selected image from the list; nothing is chosen.
    void fnLoad(const QString& option, const QList<QPixmap>& images);
    // Chooses the item whose label is the text (none when no label is).
    void fnSelectLabel(const QString& text);
    QTreeWidgetItem* fnGetChosen() const { return m_pChosen; }
    CEmbedTreeCtrl* fnGetTree() const { return m_pTree; }
    QWidget* fnGetPopup() const { return m_pPopup; }

    void showPopup() override;
    void hidePopup() override;

signals:
    void itemChosen(QTreeWidgetItem* item);

protected:
    void paintEvent(QPaintEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    QWidget* m_pPopup;
    CEmbedTreeCtrl* m_pTree;
    QList<varedit::stGridTreeEntry> m_entries;
    QList<QTreeWidgetItem*> m_items; // by entry
    QTreeWidgetItem* m_pChosen = nullptr;
};

// A table of typed cells (the property list grid): each cell has a kind that decides its
// in-place editor, a read-only flag and an option text. The owner hears of the user's actions
// through the signals, named after the notices they stand for, and hears its editors'
// notifications through the grid too. The kinds built here: 5 header-like, 6 text, 7/9 text with
// a "..." button, 8 number with a spin (and the Up and Down keys), 10 list, 11 colour, 12 image
// and text, 13 tree drop-down, 14 check box, 16 multi-line text, 17/18 a separate "..." button (18
// drawn by the owner), 19 IP address, 20 drawn by the owner, 21 font name, 22 editable list. Each
// kind's editor is made once and moved onto the cell it edits; each change made in it is its
// cell's at once, with its notice. The grid draws its header, its cells, its grid lines and its
// selected rows itself, in rows 20 pixels high; the sort column's header shows the sort mark. The
// wheel, the scroll bars, resizing the grid and starting to size or drag a header section hide the
// open editor. The rules of the texts, places, colours and notifications are in GridCtrl2Rules.
class CGridCtrl2 : public QTableWidget {
    Q_OBJECT
public:
    enum E_KIND {
        KIND_HEADER = varedit::GRID_KIND_HEADER,
        KIND_TEXT = varedit::GRID_KIND_TEXT,
        KIND_BUTTON_TEXT = varedit::GRID_KIND_BUTTON_TEXT,
        KIND_NUMBER = varedit::GRID_KIND_NUMBER,
        KIND_READONLY_BUTTON = varedit::GRID_KIND_READONLY_BUTTON,
        KIND_LIST = varedit::GRID_KIND_LIST,
        KIND_COLOUR = varedit::GRID_KIND_COLOUR,
        KIND_IMAGE = varedit::GRID_KIND_IMAGE,
        KIND_TREE = varedit::GRID_KIND_TREE,
        KIND_CHECK = varedit::GRID_KIND_CHECK,
        KIND_MULTILINE = varedit::GRID_KIND_MULTILINE,
        KIND_BUTTON = varedit::GRID_KIND_BUTTON,
        KIND_OWNER_BUTTON = varedit::GRID_KIND_OWNER_BUTTON,
        KIND_IP = varedit::GRID_KIND_IP,
        KIND_OWNER = varedit::GRID_KIND_OWNER,
        KIND_FONT = varedit::GRID_KIND_FONT,
        KIND_EDIT_LIST = varedit::GRID_KIND_EDIT_LIST,
    };
    struct stColumnInfo {
        int nKind = KIND_TEXT;
        QString strTitle;
        QString strOption;
        // The placing of the header's title and the cells' texts (varedit::GRID_DT_*); for image
        // cells the GRID_IMAGE_* bits place the image, for check boxes bit 0 centres the box and
        // bit 1 puts it on the right.
        quint32 nFormat = varedit::kGridDefaultFormat;
        QColor clrHeader{Qt::black}; // the header's title
        std::optional<QFont> font{}; // the cells' font; without one, the grid's
    };
    // An owner's drawing of a cell (kinds 18 and 20): when set, nothing else is drawn there.
    using FnDrawCell = std::function<void(QPainter& painter, const QRect& rect, int row, int col)>;

    explicit CGridCtrl2(QWidget* parent = nullptr);

    // Makes every editor once, as a hidden child with its control id as its object name (6, 7, 8,
    // 9, 10, 11, 13, 16, 17, 19, 21, 22), with the grid's handling of its keys, its focus and its
    // changes. The grid calls it as its window comes into being, before it is first shown; only
    // when it succeeds do the cells open editors. An owner's grid may make them its own way,
    // calling this one first and then changing what fnGetEditor gives it.
    virtual bool fnCreateEditors();
    // Asked before a clicked cell becomes current (the cell's rectangle and the point clicked, in
    // the viewport's coordinates); refused, the cell neither becomes current nor opens its editor
    // nor toggles, yet the click is told.
    virtual bool fnCanSelectCell(int row, int col, const QRect& cell, const QPoint& point);
    // Called for a double click on a cell, before the notice.
    virtual void fnOnCellDblClk(int row, int col, const QRect& cell, const QPoint& point);
    // Draws the lines between the rows and between the columns shown from the column at the
    // screen place nFirstColumn on (the first one shown, at the viewport's left), after the
    // cells and before the selected rows' marks.
    virtual void fnDrawGridLines(QPainter& painter, int nFirstColumn);
    // Hides the editors, keeping what was typed, and handles the key as if typed into the grid.
    virtual void fnEndEdit(int key);
    // Hides the editors and removes every row and every column.
    virtual void fnClear();
    virtual void fnDeleteAllRows();
    // A row whose cells take the kind and option text of their columns.
    virtual bool fnAddRow();
    virtual bool fnDeleteRow(int row);
    virtual bool fnDeleteLastRow();
    virtual bool fnInsertRow(int row);
    // Columns are addressed by their place on the screen, which the user may have changed by
    // dragging a header section (when the owner lets the sections move).
    virtual bool fnAddColumn();
    virtual bool fnDeleteColumn(int pos);
    virtual bool fnDeleteLastColumn();
    virtual bool fnInsertColumn(int pos);
    virtual bool fnSetColumnTitle(int pos, const QString& title,
                                  quint32 nFormat = varedit::kGridDefaultFormat);
    virtual bool fnSetColumnInfo(int pos, const stColumnInfo& info);
    // A copy of the column's record; false (and nothing copied) for a column outside the table.
    bool fnGetColumnInfo(int pos, stColumnInfo& info) const;

    bool fnSetCell(int row, int col, const QString& text);
    QString fnGetCell(int row, int col) const;
    bool fnSetCellKind(int row, int col, int nKind);
    bool fnSetCellReadOnly(int row, int col, bool bReadOnly);
    bool fnSetCellOption(int row, int col, const QString& option);
    QString fnGetCellOption(int row, int col) const;
    bool fnIsReadOnly(int row, int col) const;
    // The image of an image cell: an index into the owner's image list (below 0: none).
    bool fnSetCellImage(int row, int col, int nImage);
    void fnSetImageList(const QList<QPixmap>& images) { m_images = images; }
    bool fnSetCellDrawer(int row, int col, FnDrawCell fnDraw);

    virtual void fnMoveNext();
    virtual void fnMovePrev();
    virtual void fnMoveUp();
    virtual void fnMoveDown();
    // Makes the row current, scrolls it into view and tells the owner.
    virtual bool fnSelectRow(int row);
    // Returns whether sorting was on. Mode 0 reorders the rows; others only send the notices.
    virtual bool fnEnableSort(bool bEnable, int nMode);
    int fnGetSortColumn() const { return m_nSortColumn; }
    bool fnIsSortAscending() const { return m_bAscending; }

    // The settings the number editor uses now (kept from the last valid option text).
    const varedit::stGridNumber& fnNumberSettings() const { return m_number; }

signals:
    // 1000: the current cell changed (another cell of the same row too). 1007: the key is
    // Qt::Key_Tab (Shift+Tab too), Key_Return (the keypad's Enter too) or Key_Escape.
    void cellBecameCurrent(int row, int previousRow);                               // 1000
    void buttonClicked();                                                           // 1001
    void editorFocusLost(QWidget* editor);                                          // 1002
    void cellTextChanged(int row, int col, const QString& old, const QString& now); // 1003
    void listChosen(const QString& old, const QString& now);                        // 1004
    void checkToggled(int old, int now);                                            // 1005
    void ipChanged(quint32 old, quint32 now);                                       // 1009
    void cellClickedNotice(int row, int col);                                       // 1006
    void editEnded(int key);                                                        // 1007
    void sortNotice(bool bAscending, int phase);                                    // 1010
    void cellDoubleClickedNotice(int row, int col);                                 // 1011
    // A leaf was chosen in a tree drop-down; its cell already shows the item's label. The item
    // (its data in Qt::UserRole) and the drop-down are valid only during the call.
    void treeItemChosen(QTreeWidgetItem* item, CComboTree* tree); // WM_USER + 200
    // An editor's notification that the grid passes on as its own (the codes of
    // varedit::E_GRID_CODE); the editor is valid only during the call.
    void editorNotified(int code, QWidget* editor);
    // The number editor's spin moved: its position before the step, and the step (+1 or -1).
    void spinMoved(int pos, int delta);
    // The row a click, a move up or down, or fnSelectRow made current (the list's item change).
    void rowChangedNotice(int row);

protected:
    // The editor a kind opens (kind 18 the button of kind 17); none before fnCreateEditors has
    // made it, nor for a kind that opens none.
    QWidget* fnGetEditor(int nKind) const;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    // The wheel and resizing hide the editors before the view moves.
    void wheelEvent(QWheelEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    // After the cells: the selected rows' marks.
    void paintEvent(QPaintEvent* e) override;

private:
    friend class CGridCtrl2Delegate;
    friend class CGridCtrl2Header;
    // One editor, by its control id (nullptr for an id no editor has).
    QWidget* _fnMakeEditor(int id);
    // A change the user made in the open editor goes to its cell, with its notice.
    void _fnCommitChange(QWidget* editor);
    void _fnMakeCurrent(int row, int col);
    // Records the cell as the current one, the one before as the previous; notice 1000 when they
    // differ.
    void _fnRecordCurrent(int row, int col);
    // A left click on a cell: the row selection, the owner's say, the cell made current, the
    // check box toggled, the notices.
    void _fnClick(int row, int col, const QPoint& at);
    // Closes the open editor, its text kept in its cell (as the view moves, or a key ends the edit).
    void _fnHideEditors();
    // The column index of a place on the screen; -1 outside the table.
    int _fnColumnAt(int pos) const;
    // The keys of an editor, before its own handling: false when the editor keeps the key.
    bool _fnEditorKey(QObject* editor, QKeyEvent* e);
    // Passes an editor's event on as its notification, when the grid passes its code.
    void _fnEditorEvent(QWidget* editor, int kind, varedit::E_GRID_EDITOR_EVENT event);
    // One step of the number editor's spin.
    void _fnSpin(QLineEdit* edit, int delta);
    void _fnSort(int col);
    // The font a column's cells are drawn in.
    QFont _fnCellFont(int col) const;
    bool _fnHandleKey(int key, Qt::KeyboardModifiers mods);
    QTableWidgetItem* _fnCell(int row, int col) const;
    QList<stColumnInfo> m_columns;
    QList<QPixmap> m_images;
    QList<FnDrawCell> m_drawers;
    varedit::stGridNumber m_number;
    int m_nSortColumn = -1;
    bool m_bAscending = true;
    int m_nSortMode = 0;
    // The cell last made current and the one before it.
    varedit::stGridCell m_cur{-1, -1};
    varedit::stGridCell m_prev{-1, -1};
    QPointer<QWidget> m_pEditor; // the editor opened last, on m_editorIndex
    QPersistentModelIndex m_editorIndex;
    bool m_bLoading = false;  // an editor is being loaded with its cell: its changes are no news
    bool m_bChanging = false; // the cell is taking a change of its open editor
    QHash<int, QPointer<QWidget>> m_editors; // by control id
    bool m_bEditorsTried = false;            // fnCreateEditors has been called
    bool m_bEditorsReady = false;            // and it succeeded
};
