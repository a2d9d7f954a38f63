#pragma once

#include "editors/variables/core/GridCtrl2Rules.h"

#include <QPixmap>
#include <QTableWidget>

#include <functional>

class QLineEdit;

// A table of typed cells (the property list grid): each cell has a kind that decides its
// in-place editor, a read-only flag and an option text. The owner hears of the user's actions
// through the signals, named after the notices they stand for, and hears its editors'
// notifications through the grid too. The kinds built here: 5 header-like, 6 text, 7/9 text with
// a "..." button, 8 number with a spin (and the Up and Down keys), 10 list, 11 colour, 12 image
// and text, 13 tree list, 14 check box, 16 multi-line text, 17/18 a separate "..." button (18
// drawn by the owner), 19 IP address, 20 drawn by the owner, 21 font name, 22 editable list. The
// sort column's header shows the sort mark. The rules of the texts, places and notifications are
// in GridCtrl2Rules.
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
        // Text format flags; for image cells the GRID_IMAGE_* bits place the image.
        quint32 nFormat = 0;
    };
    // An owner's drawing of a cell (kinds 18 and 20): when set, nothing else is drawn there.
    using FnDrawCell = std::function<void(QPainter& painter, const QRect& rect, int row, int col)>;

    explicit CGridCtrl2(QWidget* parent = nullptr);

    bool fnAddColumn();
    bool fnInsertColumn(int pos);
    bool fnDeleteColumn(int pos);
    bool fnDeleteLastColumn();
    bool fnSetColumnTitle(int pos, const QString& title, quint32 nFormat = 0);
    bool fnSetColumnInfo(int pos, const stColumnInfo& info);
    // A row whose cells take the kind and option text of their columns.
    bool fnAddRow();
    bool fnInsertRow(int row);
    bool fnDeleteRow(int row);
    bool fnDeleteLastRow();
    void fnDeleteAllRows();
    void fnClear();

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

    void fnMoveNext();
    void fnMovePrev();
    void fnMoveUp();
    void fnMoveDown();
    bool fnSelectRow(int row);
    // Returns whether sorting was on. Mode 0 reorders the rows; others only send the notices.
    bool fnEnableSort(bool bEnable, int nMode);
    int fnGetSortColumn() const { return m_nSortColumn; }
    bool fnIsSortAscending() const { return m_bAscending; }

    // The settings the number editor uses now (kept from the last valid option text).
    const varedit::stGridNumber& fnNumberSettings() const { return m_number; }

signals:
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
    // An editor's notification that the grid passes on as its own (the codes of
    // varedit::E_GRID_CODE); the editor is valid only during the call.
    void editorNotified(int code, QWidget* editor);
    // The number editor's spin moved: its position before the step, and the step (+1 or -1).
    void spinMoved(int pos, int delta);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    friend class CGridCtrl2Delegate;
    friend class CGridCtrl2Header;
    void _fnMakeCurrent(int row, int col);
    // Passes an editor's event on as its notification, when the grid passes its code.
    void _fnEditorEvent(QWidget* editor, int kind, varedit::E_GRID_EDITOR_EVENT event);
    // One step of the number editor's spin.
    void _fnSpin(QLineEdit* edit, int delta);
    void _fnSort(int col);
    bool _fnHandleKey(int key, Qt::KeyboardModifiers mods);
    QTableWidgetItem* _fnCell(int row, int col) const;
    QList<stColumnInfo> m_columns;
    QList<QPixmap> m_images;
    QList<FnDrawCell> m_drawers;
    varedit::stGridNumber m_number;
    int m_nSortColumn = -1;
    bool m_bAscending = true;
    int m_nSortMode = 0;
    int m_nPrevRow = -1;
    bool m_bLoading = false; // an editor is being loaded with its cell: its changes are no news
};
