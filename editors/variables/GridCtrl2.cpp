#include "editors/variables/GridCtrl2.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontComboBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>

namespace {
constexpr int kKindRole = Qt::UserRole + 1;
constexpr int kReadOnlyRole = Qt::UserRole + 2;
constexpr int kOptionRole = Qt::UserRole + 3;
constexpr int kImageRole = Qt::UserRole + 4;
constexpr int kDrawerRole = Qt::UserRole + 5; // index + 1 into the grid's drawers
// The width of a cell's "..." button, over the right end of the cell.
constexpr int kButtonWidth = 20;

bool fnIsButtonKind(int kind) {
    return kind == CGridCtrl2::KIND_COLOUR || kind == CGridCtrl2::KIND_BUTTON ||
           kind == CGridCtrl2::KIND_OWNER_BUTTON;
}

// Tells when a list's drop-down shows and when it hides.
class CGridPopupWatch : public QObject {
public:
    CGridPopupWatch(QWidget* popup, std::function<void(bool)> fnShown)
        : QObject(popup), m_fnShown(std::move(fnShown)) {
        popup->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Show)
            m_fnShown(true);
        else if (e->type() == QEvent::Hide)
            m_fnShown(false);
        return false;
    }

private:
    std::function<void(bool)> m_fnShown;
};

// The spin of the number editor, over the right end of its edit: its upper half steps up, its
// lower half down. It never takes the focus, so the edit keeps it.
class CGridSpin : public QWidget {
public:
    CGridSpin(QLineEdit* edit, std::function<void(int)> fnStep) : QWidget(edit), m_fnStep(std::move(fnStep)) {
        setObjectName(QStringLiteral("998"));
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::ArrowCursor);
        edit->setTextMargins(0, 0, kButtonWidth, 0);
        edit->installEventFilter(this);
        _fnPlace();
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Resize)
            _fnPlace();
        return false;
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton)
            m_fnStep(e->position().y() < height() / 2.0 ? 1 : -1);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const int half = height() / 2;
        const QRect parts[2] = {QRect(0, 0, width(), half), QRect(0, half, width(), height() - half)};
        for (int i = 0; i < 2; ++i) {
            QStyleOption o;
            o.initFrom(this);
            o.rect = parts[i];
            style()->drawPrimitive(QStyle::PE_PanelButtonTool, &o, &p, this);
            o.rect = parts[i].adjusted(4, 1, -4, -1);
            style()->drawPrimitive(i == 0 ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown, &o,
                                   &p, this);
        }
    }

private:
    void _fnPlace() {
        const QWidget* edit = parentWidget();
        setGeometry(edit->width() - kButtonWidth, 0, kButtonWidth, edit->height());
    }
    std::function<void(int)> m_fnStep;
};
} // namespace

// The header: the sort column's section shows the sort mark.
class CGridCtrl2Header : public QHeaderView {
public:
    explicit CGridCtrl2Header(CGridCtrl2* grid) : QHeaderView(Qt::Horizontal, grid), m_pGrid(grid) {}

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        if (logicalIndex != m_pGrid->m_nSortColumn)
            return;
        const varedit::stGridSortMark mark = varedit::fnGridSortMark(rect, m_pGrid->m_bAscending);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setClipRect(rect);
        for (const varedit::stGridSortEdge& edge : mark.edges) {
            painter->setPen(QPen(palette().color(edge.bLight ? QPalette::Light : QPalette::Dark), 0));
            painter->drawLine(edge.line);
        }
        painter->restore();
    }

private:
    CGridCtrl2* m_pGrid;
};

// The in-place editors, one kind each.
class CGridCtrl2Delegate : public QStyledItemDelegate {
public:
    explicit CGridCtrl2Delegate(CGridCtrl2* grid) : QStyledItemDelegate(grid), m_pGrid(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        const int kind = index.data(kKindRole).toInt();
        const QString option = index.data(kOptionRole).toString();
        QWidget* editor = nullptr;
        switch (kind) {
        case CGridCtrl2::KIND_LIST:
        case CGridCtrl2::KIND_EDIT_LIST: {
            auto* box = new QComboBox(parent);
            box->setEditable(kind == CGridCtrl2::KIND_EDIT_LIST);
            box->addItems(option.split(u'|', Qt::SkipEmptyParts));
            if (box->isEditable())
                connect(box->lineEdit(), &QLineEdit::textEdited, m_pGrid, [g = m_pGrid, box, kind] {
                    g->_fnEditorEvent(box, kind, varedit::GRID_EV_TYPED_IN_LIST);
                });
            editor = box;
            break;
        }
        case CGridCtrl2::KIND_TREE: {
            auto* box = new QComboBox(parent);
            for (const varedit::stGridTreeEntry& e : varedit::fnParseGridTree(option)) {
                int depth = 0;
                for (QString k = e.strKey; k.size() > 1; k.chop(1))
                    ++depth;
                box->addItem(QString(depth * 2, u' ') + e.strLabel, e.strLabel);
            }
            editor = box;
            break;
        }
        case CGridCtrl2::KIND_MULTILINE:
            editor = new QPlainTextEdit(parent);
            break;
        case CGridCtrl2::KIND_COLOUR:
        case CGridCtrl2::KIND_BUTTON:
        case CGridCtrl2::KIND_OWNER_BUTTON: {
            // Only a "..." button: the owner hears of its click and does what the cell needs.
            auto* button = new QToolButton(parent);
            button->setText(QStringLiteral("..."));
            button->setObjectName(
                QString::number(kind == CGridCtrl2::KIND_COLOUR ? kind : CGridCtrl2::KIND_BUTTON));
            connect(button, &QToolButton::clicked, m_pGrid, &CGridCtrl2::buttonClicked);
            connect(button, &QToolButton::clicked, m_pGrid, [g = m_pGrid, button, kind] {
                g->_fnEditorEvent(button, kind, varedit::GRID_EV_CLICKED);
            });
            button->installEventFilter(m_pGrid);
            return button;
        }
        case CGridCtrl2::KIND_IP: {
            auto* edit = new QLineEdit(parent);
            const QString number = QStringLiteral("(25[0-5]|2[0-4][0-9]|1?[0-9]?[0-9])");
            edit->setValidator(new QRegularExpressionValidator(
                QRegularExpression(number + QStringLiteral("(\\.") + number + QStringLiteral("){0,3}\\.?")),
                edit));
            QAction* more = edit->addAction(QIcon(), QLineEdit::TrailingPosition);
            more->setText(QStringLiteral("..."));
            more->setObjectName(QString::number(CGridCtrl2::KIND_BUTTON));
            connect(more, &QAction::triggered, m_pGrid, &CGridCtrl2::buttonClicked);
            // The button beside the address is a button of its own.
            connect(more, &QAction::triggered, m_pGrid, [g = m_pGrid, edit] {
                g->_fnEditorEvent(edit, CGridCtrl2::KIND_BUTTON, varedit::GRID_EV_CLICKED);
            });
            editor = edit;
            break;
        }
        case CGridCtrl2::KIND_FONT: {
            auto* fonts = new QFontComboBox(parent);
            fonts->setEditable(false); // a list of the faces, as a drop-down list
            fonts->view()->setMinimumWidth(150);
            fonts->setMaxVisibleItems(std::max(1, 250 / std::max(1, fonts->fontMetrics().height() + 4)));
            editor = fonts;
            break;
        }
        case CGridCtrl2::KIND_NUMBER: {
            m_pGrid->m_number.fnLoad(option);
            auto* edit = new QLineEdit(parent);
            new CGridSpin(edit, [g = m_pGrid, edit](int delta) { g->_fnSpin(edit, delta); });
            editor = edit;
            break;
        }
        case CGridCtrl2::KIND_TEXT:
        case CGridCtrl2::KIND_BUTTON_TEXT:
        case CGridCtrl2::KIND_READONLY_BUTTON: {
            auto* edit = new QLineEdit(parent);
            edit->setMaxLength(256);
            edit->setReadOnly(kind == CGridCtrl2::KIND_READONLY_BUTTON);
            if (kind != CGridCtrl2::KIND_TEXT) {
                QAction* more = edit->addAction(QIcon(), QLineEdit::TrailingPosition);
                more->setText(QStringLiteral("..."));
                more->setObjectName(QStringLiteral("999"));
                connect(more, &QAction::triggered, m_pGrid, &CGridCtrl2::buttonClicked);
                connect(more, &QAction::triggered, m_pGrid, [g = m_pGrid, edit, kind] {
                    g->_fnEditorEvent(edit, kind, varedit::GRID_EV_CLICKED);
                });
            }
            editor = edit;
            break;
        }
        default:
            return nullptr;
        }
        editor->setObjectName(QString::number(kind));
        editor->installEventFilter(m_pGrid);
        // What the editor's control tells of its changes; the grid passes on what it passes.
        const auto tell = [g = m_pGrid, editor, kind](varedit::E_GRID_EDITOR_EVENT event) {
            g->_fnEditorEvent(editor, kind, event);
        };
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            connect(box, &QComboBox::currentIndexChanged, m_pGrid,
                    [tell] { tell(varedit::GRID_EV_SELECTED); });
            new CGridPopupWatch(box->view()->parentWidget(), [tell](bool bShown) {
                tell(bShown ? varedit::GRID_EV_DROPPED_DOWN : varedit::GRID_EV_CLOSED_UP);
            });
        } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            connect(edit, &QLineEdit::textChanged, m_pGrid, [tell] { tell(varedit::GRID_EV_TEXT_CHANGED); });
        } else if (auto* multi = qobject_cast<QPlainTextEdit*>(editor)) {
            connect(multi, &QPlainTextEdit::textChanged, m_pGrid,
                    [tell] { tell(varedit::GRID_EV_TEXT_CHANGED); });
        }
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        // Loading the cell into its editor is no change of the user's.
        const QScopedValueRollback loading(m_pGrid->m_bLoading, true);
        const QString text = index.data(Qt::DisplayRole).toString();
        if (auto* fonts = qobject_cast<QFontComboBox*>(editor)) {
            fonts->setCurrentFont(QFont(text));
            // The face the list starts on (the nearest when the text names none) is no choice.
            fonts->setProperty("startFamily", fonts->currentFont().family());
        } else if (auto* box = qobject_cast<QComboBox*>(editor)) {
            const int at = box->findData(text) >= 0 ? box->findData(text) : box->findText(text);
            box->setCurrentIndex(at);
            if (box->isEditable())
                box->setEditText(text);
        } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            const bool number = index.data(kKindRole).toInt() == CGridCtrl2::KIND_NUMBER;
            edit->setText(number ? m_pGrid->m_number.fnNormalise(text) : text);
            edit->selectAll();
        } else if (auto* multi = qobject_cast<QPlainTextEdit*>(editor)) {
            multi->setPlainText(text);
        }
    }

    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        const int kind = index.data(kKindRole).toInt();
        QString text;
        if (kind == CGridCtrl2::KIND_IP) {
            // A new address writes the text and the option text; the same one, or an address
            // not finished, changes nothing.
            varedit::stGridIpChange change;
            const auto* edit = qobject_cast<QLineEdit*>(editor);
            if (!edit ||
                !varedit::fnGridIpCommit(index.data(Qt::DisplayRole).toString(), edit->text(), change))
                return;
            m_pGrid->fnSetCell(index.row(), index.column(), change.strText);
            m_pGrid->fnSetCellOption(index.row(), index.column(), change.strOption);
            emit m_pGrid->ipChanged(change.nOld, change.nNew);
            return;
        }
        if (fnIsButtonKind(kind))
            return;
        if (auto* fonts = qobject_cast<QFontComboBox*>(editor)) {
            text = fonts->currentFont().family();
            if (text == fonts->property("startFamily").toString())
                return;
        } else if (auto* box = qobject_cast<QComboBox*>(editor)) {
            if (kind == CGridCtrl2::KIND_TREE) {
                // Entries with children only open; the others are chosen.
                const QList<varedit::stGridTreeEntry> t =
                    varedit::fnParseGridTree(index.data(kOptionRole).toString());
                const int i = box->currentIndex();
                if (i < 0 || std::any_of(t.begin(), t.end(), [i](const auto& e) { return e.nParent == i; }))
                    return;
                text = box->currentData().toString();
            } else {
                text = box->currentText();
            }
        } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            text =
                kind == CGridCtrl2::KIND_NUMBER ? m_pGrid->m_number.fnNormalise(edit->text()) : edit->text();
        } else if (auto* multi = qobject_cast<QPlainTextEdit*>(editor)) {
            text = multi->toPlainText();
        }
        const QString old = index.data(Qt::DisplayRole).toString();
        if (old == text)
            return;
        m_pGrid->fnSetCell(index.row(), index.column(), text);
        if (kind == CGridCtrl2::KIND_LIST || kind == CGridCtrl2::KIND_EDIT_LIST ||
            kind == CGridCtrl2::KIND_FONT)
            emit m_pGrid->listChosen(old, text);
        else
            emit m_pGrid->cellTextChanged(index.row(), index.column(), old, text);
    }

    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override {
        if (!fnIsButtonKind(index.data(kKindRole).toInt()))
            return QStyledItemDelegate::updateEditorGeometry(editor, option, index);
        const QRect& r = option.rect;
        editor->setGeometry(r.right() - kButtonWidth + 1, r.top(), kButtonWidth, r.height());
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const int kind = index.data(kKindRole).toInt();
        const int drawer = index.data(kDrawerRole).toInt() - 1;
        if ((kind == CGridCtrl2::KIND_OWNER || kind == CGridCtrl2::KIND_OWNER_BUTTON) && drawer >= 0 &&
            drawer < m_pGrid->m_drawers.size() && m_pGrid->m_drawers[drawer]) {
            painter->save();
            m_pGrid->m_drawers[drawer](*painter, option.rect, index.row(), index.column());
            painter->restore();
            return;
        }
        if (kind != CGridCtrl2::KIND_COLOUR && kind != CGridCtrl2::KIND_IMAGE)
            return QStyledItemDelegate::paint(painter, option, index);
        // The background as every cell has it, then the swatch or the image, then the text.
        QStyleOptionViewItem o = option;
        initStyleOption(&o, index);
        o.text.clear();
        o.features &= ~QStyleOptionViewItem::HasDisplay;
        QStyle* style = o.widget ? o.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &o, painter, o.widget);
        const QString text = index.data(Qt::DisplayRole).toString();
        QRect textRect = option.rect.adjusted(2, 0, -2, 0);
        painter->save();
        if (kind == CGridCtrl2::KIND_COLOUR) {
            const varedit::stGridRgb c = varedit::fnGridColourOf(text);
            const QRect swatch(option.rect.left() + 2, option.rect.top() + (option.rect.height() - 16) / 2,
                               16, 16);
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(Qt::black);
            painter->setBrush(QColor(c.nRed, c.nGreen, c.nBlue));
            painter->drawRoundedRect(swatch.adjusted(0, 0, -1, -1), 3, 3);
            textRect.setLeft(swatch.right() + 4);
            painter->setPen(index.data(Qt::ForegroundRole).value<QBrush>().color());
            painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, varedit::fnGridColourLabel(text));
        } else {
            const int image = index.data(kImageRole).isValid() ? index.data(kImageRole).toInt() : -1;
            const bool bImage = image >= 0 && image < m_pGrid->m_images.size();
            const QSize size = bImage ? m_pGrid->m_images[image].size() : QSize();
            const quint32 format = m_pGrid->m_columns.value(index.column()).nFormat;
            const varedit::stGridImagePlace place = varedit::fnGridPlaceImage(option.rect, size, format);
            if (bImage)
                painter->drawPixmap(place.image, m_pGrid->m_images[image]);
            painter->setPen(index.data(Qt::ForegroundRole).value<QBrush>().color());
            painter->drawText(place.text.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
                              text.section(QRegularExpression(QStringLiteral("[\\r\\n]")), 0, 0));
        }
        painter->restore();
    }

    // The tooltip is the text of the cell under the mouse; a colour cell's is its "RGB(r, g, b)".
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        if (event->type() != QEvent::ToolTip || !index.isValid())
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        const QString text = index.data(Qt::DisplayRole).toString();
        const QString tip = index.data(kKindRole).toInt() == CGridCtrl2::KIND_COLOUR
                                ? varedit::fnGridColourLabel(text)
                                : text;
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(event->globalPos(), tip, view);
        return true;
    }

private:
    CGridCtrl2* m_pGrid;
};

CGridCtrl2::CGridCtrl2(QWidget* parent) : QTableWidget(parent) {
    setHorizontalHeader(new CGridCtrl2Header(this));
    setItemDelegate(new CGridCtrl2Delegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFont(QFont(QStringLiteral("Arial"), 9));
    setStyleSheet(QStringLiteral("QTableView { gridline-color: rgb(224,224,224); }"));
    horizontalHeader()->setSectionsClickable(true);
    verticalHeader()->hide();
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int col) {
        if (m_nSortColumn < 0)
            return viewport()->update();
        if (col == m_nSortColumn)
            m_bAscending = !m_bAscending;
        else
            m_nSortColumn = col;
        _fnSort(col);
    });
    connect(this, &QTableWidget::cellClicked, this, [this](int row, int col) {
        _fnMakeCurrent(row, col);
        QTableWidgetItem* cell = _fnCell(row, col);
        if (cell && !fnIsReadOnly(row, col) && cell->data(kKindRole).toInt() == KIND_CHECK) {
            const int old = cell->data(kOptionRole).toString() == QLatin1String("1") ? 1 : 0;
            cell->setData(kOptionRole, old ? QString() : QStringLiteral("1"));
            cell->setCheckState(old ? Qt::Unchecked : Qt::Checked);
            emit checkToggled(old, 1 - old);
        }
        emit cellClickedNotice(row, col);
    });
    connect(this, &QTableWidget::cellDoubleClicked, this, &CGridCtrl2::cellDoubleClickedNotice);
}

QTableWidgetItem* CGridCtrl2::_fnCell(int row, int col) const {
    return (row >= 0 && col >= 0 && row < rowCount() && col < columnCount()) ? item(row, col) : nullptr;
}

bool CGridCtrl2::fnAddColumn() {
    return fnInsertColumn(columnCount());
}

bool CGridCtrl2::fnInsertColumn(int pos) {
    if (pos < 0 || pos > columnCount())
        return false;
    insertColumn(pos);
    m_columns.insert(pos, stColumnInfo{});
    setColumnWidth(pos, 50);
    setHorizontalHeaderItem(pos, new QTableWidgetItem);
    for (int r = 0; r < rowCount(); ++r) {
        auto* cell = new QTableWidgetItem;
        cell->setData(kKindRole, KIND_TEXT);
        setItem(r, pos, cell);
    }
    return true;
}

bool CGridCtrl2::fnDeleteColumn(int pos) {
    if (pos < 0 || pos >= columnCount())
        return false;
    removeColumn(pos);
    m_columns.removeAt(pos);
    return true;
}

bool CGridCtrl2::fnDeleteLastColumn() {
    return fnDeleteColumn(columnCount() - 1);
}

bool CGridCtrl2::fnSetColumnTitle(int pos, const QString& title, quint32 nFormat) {
    if (pos < 0 || pos >= columnCount())
        return false;
    m_columns[pos].strTitle = title;
    m_columns[pos].nFormat = nFormat;
    horizontalHeaderItem(pos)->setText(title);
    for (int r = 0; r < rowCount(); ++r)
        fnSetCellKind(r, pos, m_columns[pos].nKind);
    return true;
}

bool CGridCtrl2::fnSetColumnInfo(int pos, const stColumnInfo& info) {
    if (pos < 0 || pos >= columnCount())
        return false;
    m_columns[pos] = info;
    horizontalHeaderItem(pos)->setText(info.strTitle);
    for (int r = 0; r < rowCount(); ++r) {
        fnSetCellKind(r, pos, info.nKind);
        fnSetCellOption(r, pos, info.strOption);
    }
    return true;
}

bool CGridCtrl2::fnAddRow() {
    return fnInsertRow(rowCount());
}

bool CGridCtrl2::fnInsertRow(int row) {
    if (row < 0 || row > rowCount())
        return false;
    insertRow(row);
    for (int c = 0; c < columnCount(); ++c) {
        auto* cell = new QTableWidgetItem;
        setItem(row, c, cell);
        fnSetCellKind(row, c, m_columns[c].nKind);
        fnSetCellOption(row, c, m_columns[c].strOption);
    }
    return true;
}

bool CGridCtrl2::fnDeleteRow(int row) {
    if (row < 0 || row >= rowCount())
        return false;
    if (currentRow() == row && state() == QAbstractItemView::EditingState)
        closePersistentEditor(currentItem());
    removeRow(row);
    return true;
}

bool CGridCtrl2::fnDeleteLastRow() {
    return fnDeleteRow(rowCount() - 1);
}
void CGridCtrl2::fnDeleteAllRows() {
    setRowCount(0);
}

void CGridCtrl2::fnClear() {
    setRowCount(0);
    setColumnCount(0);
    m_columns.clear();
    m_drawers.clear();
}

bool CGridCtrl2::fnSetCell(int row, int col, const QString& text) {
    QTableWidgetItem* cell = _fnCell(row, col);
    if (!cell)
        return false;
    cell->setText(text);
    return true;
}

QString CGridCtrl2::fnGetCell(int row, int col) const {
    const QTableWidgetItem* cell = _fnCell(row, col);
    return cell ? cell->text() : QString();
}

bool CGridCtrl2::fnSetCellKind(int row, int col, int nKind) {
    QTableWidgetItem* cell = _fnCell(row, col);
    if (!cell)
        return false;
    cell->setData(kKindRole, nKind);
    if (nKind == KIND_HEADER)
        cell->setBackground(QColor(230, 232, 234));
    else if (nKind == KIND_READONLY_BUTTON)
        cell->setBackground(QColor(212, 208, 200));
    if (nKind == KIND_CHECK)
        cell->setCheckState(cell->data(kOptionRole).toString() == QLatin1String("1") ? Qt::Checked
                                                                                     : Qt::Unchecked);
    return true;
}

bool CGridCtrl2::fnSetCellReadOnly(int row, int col, bool bReadOnly) {
    QTableWidgetItem* cell = _fnCell(row, col);
    if (!cell)
        return false;
    cell->setData(kReadOnlyRole, bReadOnly);
    return true;
}

bool CGridCtrl2::fnSetCellOption(int row, int col, const QString& option) {
    QTableWidgetItem* cell = _fnCell(row, col);
    if (!cell)
        return false;
    cell->setData(kOptionRole, option);
    if (cell->data(kKindRole).toInt() == KIND_CHECK)
        cell->setCheckState(option == QLatin1String("1") ? Qt::Checked : Qt::Unchecked);
    return true;
}

QString CGridCtrl2::fnGetCellOption(int row, int col) const {
    const QTableWidgetItem* cell = _fnCell(row, col);
    return cell ? cell->data(kOptionRole).toString() : QString();
}

bool CGridCtrl2::fnSetCellImage(int row, int col, int nImage) {
    QTableWidgetItem* cell = _fnCell(row, col);
    if (!cell)
        return false;
    cell->setData(kImageRole, nImage);
    return true;
}

bool CGridCtrl2::fnSetCellDrawer(int row, int col, FnDrawCell fnDraw) {
    QTableWidgetItem* cell = _fnCell(row, col);
    if (!cell)
        return false;
    const int at = cell->data(kDrawerRole).toInt() - 1;
    if (at >= 0 && at < m_drawers.size()) {
        m_drawers[at] = std::move(fnDraw);
    } else {
        m_drawers.append(std::move(fnDraw));
        cell->setData(kDrawerRole, static_cast<int>(m_drawers.size()));
    }
    viewport()->update(visualItemRect(cell));
    return true;
}

bool CGridCtrl2::fnIsReadOnly(int row, int col) const {
    const QTableWidgetItem* cell = _fnCell(row, col);
    return !cell || cell->data(kReadOnlyRole).toBool();
}

void CGridCtrl2::_fnMakeCurrent(int row, int col) {
    QTableWidgetItem* cell = _fnCell(row, col);
    if (!cell)
        return;
    if (state() == QAbstractItemView::EditingState)
        setFocus();
    setCurrentCell(row, col,
                   cell->data(kKindRole).toInt() == KIND_HEADER
                       ? QItemSelectionModel::NoUpdate
                       : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollToItem(cell);
    if (m_nPrevRow != row)
        emit cellBecameCurrent(row, m_nPrevRow);
    m_nPrevRow = row;
    if (!fnIsReadOnly(row, col))
        editItem(cell);
}

bool CGridCtrl2::_fnHandleKey(int key, Qt::KeyboardModifiers mods) {
    const auto readOnly = [this](int r, int c) { return fnIsReadOnly(r, c); };
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        setFocus(); // commits the open editor
        const varedit::stGridCell from{currentRow(), currentColumn()};
        const bool back = key == Qt::Key_Backtab || (key == Qt::Key_Tab && (mods & Qt::ShiftModifier));
        const varedit::stGridCell to = back ? varedit::fnGridPrev(from, rowCount(), columnCount(), readOnly)
                                            : varedit::fnGridNext(from, rowCount(), columnCount(), readOnly);
        emit editEnded(key);
        _fnMakeCurrent(to.nRow, to.nCol);
        return true;
    }
    case Qt::Key_Escape:
        setFocus();
        emit editEnded(key);
        return true;
    default:
        return false;
    }
}

void CGridCtrl2::_fnEditorEvent(QWidget* editor, int kind, varedit::E_GRID_EDITOR_EVENT event) {
    if (m_bLoading)
        return;
    const int code = varedit::fnGridPassedCode(kind, event);
    if (code >= 0)
        emit editorNotified(code, editor);
}

void CGridCtrl2::_fnSpin(QLineEdit* edit, int delta) {
    const int pos = m_number.fnSpinPos(edit->text());
    edit->setText(m_number.fnStep(edit->text(), delta));
    emit spinMoved(pos, delta);
}

bool CGridCtrl2::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::FocusOut) {
        // An editor lost the focus, unless to its own drop-down or to a part of itself.
        auto* editor = qobject_cast<QWidget*>(watched);
        const int kind = editor ? editor->objectName().toInt() : 0;
        const auto ownPart = [editor](const QObject* o) {
            for (; o; o = o->parent())
                if (o == editor)
                    return true;
            return false;
        };
        if (editor && varedit::fnGridEditorOf(kind) != varedit::GRID_EDITOR_NONE &&
            static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason &&
            !ownPart(QApplication::focusWidget()) && !ownPart(QApplication::activePopupWidget())) {
            emit editorFocusLost(editor);
            _fnEditorEvent(editor, kind, varedit::GRID_EV_FOCUS_LOST);
        }
    }
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Enter stays in a multi-line cell.
        if (qobject_cast<QPlainTextEdit*>(watched) &&
            (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter))
            return false;
        if (auto* edit = qobject_cast<QLineEdit*>(watched);
            edit && edit->objectName() == QString::number(KIND_NUMBER) &&
            (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down)) {
            _fnSpin(edit, k->key() == Qt::Key_Up ? 1 : -1);
            return true;
        }
        if (_fnHandleKey(k->key(), k->modifiers()))
            return true;
    }
    return QTableWidget::eventFilter(watched, e);
}

void CGridCtrl2::keyPressEvent(QKeyEvent* e) {
    if (_fnHandleKey(e->key(), e->modifiers()))
        return;
    if (e->key() == Qt::Key_Up)
        return fnMoveUp();
    if (e->key() == Qt::Key_Down)
        return fnMoveDown();
    QTableWidget::keyPressEvent(e);
}

void CGridCtrl2::fnMoveNext() {
    const auto to = varedit::fnGridNext({currentRow(), currentColumn()}, rowCount(), columnCount(),
                                        [this](int r, int c) { return fnIsReadOnly(r, c); });
    _fnMakeCurrent(to.nRow, to.nCol);
}

void CGridCtrl2::fnMovePrev() {
    const auto to = varedit::fnGridPrev({currentRow(), currentColumn()}, rowCount(), columnCount(),
                                        [this](int r, int c) { return fnIsReadOnly(r, c); });
    _fnMakeCurrent(to.nRow, to.nCol);
}

void CGridCtrl2::fnMoveUp() {
    if (rowCount() > 0)
        _fnMakeCurrent(currentRow() <= 0 ? rowCount() - 1 : currentRow() - 1, std::max(0, currentColumn()));
}

void CGridCtrl2::fnMoveDown() {
    if (rowCount() > 0)
        _fnMakeCurrent(currentRow() >= rowCount() - 1 ? 0 : currentRow() + 1, std::max(0, currentColumn()));
}

bool CGridCtrl2::fnSelectRow(int row) {
    if (row < 0 || row >= rowCount())
        return false;
    setCurrentCell(row, std::max(0, currentColumn()),
                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollToItem(item(row, std::max(0, currentColumn())));
    if (m_nPrevRow != row)
        emit cellBecameCurrent(row, m_nPrevRow);
    m_nPrevRow = row;
    return true;
}

bool CGridCtrl2::fnEnableSort(bool bEnable, int nMode) {
    const bool bWasOn = m_nSortColumn >= 0;
    m_nSortMode = nMode;
    if (!bEnable)
        m_nSortColumn = -1;
    else if (!bWasOn)
        m_nSortColumn = 0;
    horizontalHeader()->viewport()->update();
    return bWasOn;
}

void CGridCtrl2::_fnSort(int col) {
    emit sortNotice(m_bAscending, 1);
    if (m_nSortMode == 0) {
        // Whole rows move: take them out, order them, put them back.
        QList<QList<QTableWidgetItem*>> rows;
        for (int r = 0; r < rowCount(); ++r) {
            QList<QTableWidgetItem*> cells;
            for (int c = 0; c < columnCount(); ++c)
                cells.append(takeItem(r, c));
            rows.append(cells);
        }
        std::sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) {
            const int cmp = varedit::fnGridCompareTexts(a[col] ? a[col]->text() : QString(),
                                                        b[col] ? b[col]->text() : QString());
            return m_bAscending ? cmp < 0 : cmp > 0;
        });
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < columnCount(); ++c)
                setItem(r, c, rows[r][c]);
    }
    viewport()->update();
    horizontalHeader()->viewport()->update();
    emit sortNotice(m_bAscending, 2);
}
