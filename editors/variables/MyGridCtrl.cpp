#include "editors/variables/MyGridCtrl.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QSignalBlocker>

CMyGridCtrl::CMyGridCtrl(QWidget* parent) : QTableWidget(parent) {
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
}

bool CMyGridCtrl::fnSetItemTextEx(int row, int col, const QString& text) {
    if (row < 0 || col < 0)
        return false;
    if (row >= rowCount())
        setRowCount(row + 1);
    if (col >= columnCount())
        setColumnCount(col + 1);
    if (m_bVirtualMode)
        return false;
    // Written by the program, not typed: the owner hears of no edit.
    const QSignalBlocker quiet(this);
    QTableWidgetItem* cell = item(row, col);
    if (!cell) {
        cell = new QTableWidgetItem;
        setItem(row, col, cell);
    }
    cell->setText(text);
    viewport()->update(visualItemRect(cell));
    return true;
}

void CMyGridCtrl::fnScrollToCell(int row, int col) {
    // The position is the sum of the heights (widths) of the shown rows (columns) before the
    // cell, up to the scroll limit.
    QScrollBar* v = verticalScrollBar();
    int y = 0;
    for (int r = 0; r < row && r < rowCount() && y < v->maximum(); ++r)
        if (!isRowHidden(r))
            y += rowHeight(r);
    v->setValue(std::min(y, v->maximum()));
    QScrollBar* h = horizontalScrollBar();
    int x = 0;
    for (int c = 0; c < col && c < columnCount() && x < h->maximum(); ++c)
        if (!isColumnHidden(c))
            x += columnWidth(c);
    h->setValue(std::min(x, h->maximum()));
    viewport()->update();
}
