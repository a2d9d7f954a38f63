#pragma once

#include <QTableWidget>

// The base of the program's grids: a table that grows when a text is written beyond its last
// row or column, and scrolls a given cell to its top-left corner. Rows and columns are counted
// from the first data row and column (the headers are not cells here).
class CMyGridCtrl : public QTableWidget {
    Q_OBJECT
public:
    explicit CMyGridCtrl(QWidget* parent = nullptr);

    // Grows the grid to reach the cell, then writes its text without any notification of an
    // edit. False in virtual mode (the counts still grow) or when the cell cannot be made.
    virtual bool fnSetItemTextEx(int row, int col, const QString& text);
    // Scrolls so that the row and the column are the first ones shown (as far as the scroll
    // range allows).
    void fnScrollToCell(int row, int col);

    // A grid whose cells live with its owner: texts are not stored in the grid.
    void fnSetVirtualMode(bool b) { m_bVirtualMode = b; }
    bool fnIsVirtualMode() const { return m_bVirtualMode; }

private:
    bool m_bVirtualMode = false;
};
