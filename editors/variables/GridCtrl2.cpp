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
#include <QScrollBar>
#include <QScopedValueRollback>
#include <QSet>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QStylePainter>
#include <QTextCursor>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int kKindRole = Qt::UserRole + 1;
constexpr int kReadOnlyRole = Qt::UserRole + 2;
constexpr int kOptionRole = Qt::UserRole + 3;
constexpr int kImageRole = Qt::UserRole + 4;
constexpr int kDrawerRole = Qt::UserRole + 5; // index + 1 into the grid's drawers
// The width of a cell's "..." button, over the right end of the cell.
constexpr int kButtonWidth = 20;
// The height of every row.
constexpr int kRowHeight = 20;
// An edit keeps this far inside its cell on every side.
constexpr int kEditorInset = 2;
// What an edit takes from the keyboard. A longer text of its cell loads whole (and is then the
// limit), so that opening and leaving the edit never cuts a cell.
constexpr int kEditLimit = 256;
const char* const kLimitProperty = "gridEditLimit";

QColor fnGridColour(const varedit::stGridRgb& c) {
    return QColor(c.nRed, c.nGreen, c.nBlue);
}

// The text a cell shows: up to its first line break.
QString fnFirstLine(const QString& text) {
    return text.section(QRegularExpression(QStringLiteral("[\\r\\n]")), 0, 0);
}

// The header's look, on a header cell or on a kind-5 cell: its background, its light line along
// the top and left, its dark line along the bottom and right.
void fnDrawHeaderCell(QPainter* painter, const QRect& rect) {
    painter->fillRect(rect, fnGridColour(varedit::kGridHeaderBack));
    painter->setPen(QPen(fnGridColour(varedit::kGridHeaderLight), 0));
    painter->drawLines(varedit::fnGridBevelLight(rect));
    painter->setPen(QPen(fnGridColour(varedit::kGridHeaderDark), 0));
    painter->drawLines(varedit::fnGridBevelDark(rect));
}

// The tree's pop-up window. A press outside it closes it; a press on its own combo closes it
// without reaching the combo, so that the press closes the tree rather than opening it again.
class CComboTreePopup : public QFrame {
public:
    explicit CComboTreePopup(QWidget* combo) : QFrame(combo, Qt::Popup), m_pCombo(combo) {
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(1);
        // The combo's font and colours reach the window.
        setAttribute(Qt::WA_WindowPropagation);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override {
        const QPoint at = m_pCombo->mapFromGlobal(e->globalPosition().toPoint());
        if (!rect().contains(e->position().toPoint()) && m_pCombo->rect().contains(at))
            setAttribute(Qt::WA_NoMouseReplay);
        QFrame::mousePressEvent(e);
    }

private:
    QWidget* m_pCombo;
};

// The tree's items are all one height.
class CComboTreeItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(varedit::kGridTreeItemHeight);
        return size;
    }
};

// How far the lists drop: the lists of entries and the font list.
constexpr int kListDrop = 150;
constexpr int kFontDrop = 250;

// A list drops at most nHeight pixels: as many of its rows as fit, under the drop's frame (set
// again whenever its entries change).
void fnLimitDrop(QComboBox* box, int nHeight) {
    const int row = std::max(1, box->view()->sizeHintForRow(0));
    box->setMaxVisibleItems(std::max(1, (nHeight - 2 * box->view()->frameWidth() - 4) / row));
}

// A list drops below the combo as a list, also where the style would show a menu of every entry.
void fnDropAsList(QComboBox* box) {
    box->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
}

// The editors, by their control ids; each kind that opens one opens the editor of its own id,
// kind 18 the button of kind 17.
constexpr int kEditorIds[] = {6, 7, 8, 9, 10, 11, 13, 16, 17, 19, 21, 22};
int fnEditorIdOf(int kind) {
    if (kind == CGridCtrl2::KIND_OWNER_BUTTON)
        return CGridCtrl2::KIND_BUTTON;
    return std::find(std::begin(kEditorIds), std::end(kEditorIds), kind) != std::end(kEditorIds) ? kind : -1;
}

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

CEmbedTreeCtrl::CEmbedTreeCtrl(QWidget* parent) : QTreeWidget(parent) {
    setObjectName(QStringLiteral("tree"));
    setHeaderHidden(true);
    setColumnCount(1);
    setUniformRowHeights(true);
    setItemDelegate(new CComboTreeItemDelegate(this));
    setExpandsOnDoubleClick(false);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (item->childCount() > 0)
            item->setExpanded(true);
        else
            emit leafClicked(item);
    });
}

void CEmbedTreeCtrl::mouseMoveEvent(QMouseEvent* e) {
    if (QTreeWidgetItem* under = itemAt(e->position().toPoint()); under && under != currentItem())
        setCurrentItem(under);
    QTreeWidget::mouseMoveEvent(e);
}

void CEmbedTreeCtrl::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        emit escapePressed();
        return;
    }
    QTreeWidget::keyPressEvent(e);
}

CComboTree::CComboTree(QWidget* parent) : QComboBox(parent) {
    m_pPopup = new CComboTreePopup(this);
    m_pPopup->setObjectName(QStringLiteral("popup"));
    m_pTree = new CEmbedTreeCtrl(m_pPopup);
    auto* layout = new QVBoxLayout(m_pPopup);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(m_pTree);
    connect(m_pTree, &CEmbedTreeCtrl::escapePressed, this, &CComboTree::hidePopup);
    connect(m_pTree, &CEmbedTreeCtrl::leafClicked, this, [this](QTreeWidgetItem* item) {
        m_pChosen = item;
        hidePopup();
        update();
        emit itemChosen(item);
    });
}

void CComboTree::fnLoad(const QString& option, const QList<QPixmap>& images) {
    m_pTree->clear();
    m_items.clear();
    m_pChosen = nullptr;
    m_entries = varedit::fnParseGridTree(option);
    m_pTree->setIconSize(images.isEmpty() ? QSize(16, 16) : images.first().size());
    const auto image = [&images](int n) { return n >= 0 && n < images.size() ? images[n] : QPixmap(); };
    for (const varedit::stGridTreeEntry& e : m_entries) {
        auto* item = e.nParent >= 0 ? new QTreeWidgetItem(m_items[e.nParent]) : new QTreeWidgetItem(m_pTree);
        item->setText(0, e.strLabel);
        item->setData(0, Qt::UserRole, e.nData);
        QIcon icon;
        if (const QPixmap normal = image(e.nImage); !normal.isNull())
            icon.addPixmap(normal, QIcon::Normal);
        if (const QPixmap selected = image(e.nSelImage); !selected.isNull())
            icon.addPixmap(selected, QIcon::Selected);
        item->setIcon(0, icon);
        m_items.append(item);
    }
    update();
}

void CComboTree::fnSelectLabel(const QString& text) {
    const int at = varedit::fnGridTreeFind(m_entries, text);
    m_pChosen = at >= 0 ? m_items[at] : nullptr;
    m_pTree->setCurrentItem(m_pChosen);
    update();
}

void CComboTree::showPopup() {
    const QRect combo(mapToGlobal(QPoint(0, 0)), size());
    m_pPopup->setGeometry(varedit::fnGridTreePopupRect(combo));
    m_pPopup->setAttribute(Qt::WA_NoMouseReplay, false);
    m_pTree->setCurrentItem(m_pChosen);
    m_pPopup->show();
    if (m_pChosen)
        m_pTree->scrollToItem(m_pChosen); // opens the branches above it
    m_pTree->setFocus(Qt::PopupFocusReason);
}

void CComboTree::hidePopup() {
    m_pPopup->hide();
}

void CComboTree::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox o;
    initStyleOption(&o);
    o.currentText = m_pChosen ? m_pChosen->text(0) : QString();
    o.currentIcon = m_pChosen ? m_pChosen->icon(0) : QIcon();
    o.iconSize = m_pTree->iconSize();
    painter.drawComplexControl(QStyle::CC_ComboBox, o);
    painter.drawControl(QStyle::CE_ComboBoxLabel, o);
}

void CComboTree::moveEvent(QMoveEvent* e) {
    hidePopup();
    QComboBox::moveEvent(e);
}

void CComboTree::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return QComboBox::mousePressEvent(e);
    if (m_pPopup->isVisible())
        hidePopup();
    else
        showPopup();
    e->accept();
}

void CComboTree::mouseReleaseEvent(QMouseEvent* e) {
    e->accept();
}

void CComboTree::mouseDoubleClickEvent(QMouseEvent* e) {
    mousePressEvent(e);
}

// The header, drawn as the grid's own: the header cell's look, the title in the column's header
// colour placed by the column format, and the sort column's sort mark.
class CGridCtrl2Header : public QHeaderView {
public:
    explicit CGridCtrl2Header(CGridCtrl2* grid) : QHeaderView(Qt::Horizontal, grid), m_pGrid(grid) {}

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setClipRect(rect);
        fnDrawHeaderCell(painter, rect);
        const CGridCtrl2::stColumnInfo info = m_pGrid->m_columns.value(logicalIndex);
        const varedit::stGridTextPlace title =
            varedit::fnGridPlaceText(rect, info.nFormat, varedit::kGridTitleInset);
        painter->setPen(info.clrHeader);
        painter->setFont(m_pGrid->font());
        painter->drawText(title.rect, title.nAlign,
                          fnFirstLine(model()->headerData(logicalIndex, Qt::Horizontal).toString()));
        if (logicalIndex == m_pGrid->m_nSortColumn) {
            const varedit::stGridSortMark mark = varedit::fnGridSortMark(rect, m_pGrid->m_bAscending);
            for (const varedit::stGridSortEdge& edge : mark.edges) {
                painter->setPen(QPen(palette().color(edge.bLight ? QPalette::Light : QPalette::Dark), 0));
                painter->drawLine(edge.line);
            }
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

    // The editor of the cell's kind, made once by fnCreateEditors, loaded with what the cell's
    // option text gives it (a list's entries, a tree, a number's settings) before its text.
    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex& index) const override {
        const int kind = index.data(kKindRole).toInt();
        QWidget* editor = m_pGrid->m_bEditorsReady ? m_pGrid->fnGetEditor(kind) : nullptr;
        if (!editor)
            return nullptr;
        const QScopedValueRollback loading(m_pGrid->m_bLoading, true);
        const QString option = index.data(kOptionRole).toString();
        if (auto* tree = qobject_cast<CComboTree*>(editor)) {
            tree->fnLoad(option, m_pGrid->m_images);
        } else if (auto* box = qobject_cast<QComboBox*>(editor); box && !qobject_cast<QFontComboBox*>(box)) {
            box->clear();
            box->addItems(option.split(u'|', Qt::SkipEmptyParts));
            fnLimitDrop(box, kListDrop);
        } else if (kind == CGridCtrl2::KIND_NUMBER) {
            m_pGrid->m_number.fnLoad(option);
        }
        m_pGrid->m_pEditor = editor;
        m_pGrid->m_editorIndex = index;
        return editor;
    }

    // A closed editor stays, hidden, for the next cell of its kind.
    void destroyEditor(QWidget*, const QModelIndex&) const override {}

    // Tab, Enter, Escape and the number's Up and Down are the grid's before the editor's own
    // handling (which would move by the view's rules, or drop what was typed on Escape).
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::KeyPress && m_pGrid->_fnEditorKey(watched, static_cast<QKeyEvent*>(e)))
            return true;
        return QStyledItemDelegate::eventFilter(watched, e);
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        // The cell took the editor's own change: the editor stays as the user left it.
        if (m_pGrid->m_bChanging)
            return;
        // Loading the cell into its editor is no change of the user's.
        const QScopedValueRollback loading(m_pGrid->m_bLoading, true);
        const QString text = index.data(Qt::DisplayRole).toString();
        if (auto* tree = qobject_cast<CComboTree*>(editor)) {
            // The cell's text changes to the chosen item's label: that item stays chosen.
            if (!tree->fnGetChosen() || tree->fnGetChosen()->text(0) != text)
                tree->fnSelectLabel(text);
        } else if (auto* fonts = qobject_cast<QFontComboBox*>(editor)) {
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
            const QString load = number ? m_pGrid->m_number.fnNormalise(text) : text;
            edit->setMaxLength(std::max(kEditLimit, static_cast<int>(load.size())));
            edit->setText(load);
            edit->selectAll();
        } else if (auto* multi = qobject_cast<QPlainTextEdit*>(editor)) {
            multi->setProperty(kLimitProperty, std::max(kEditLimit, static_cast<int>(text.size())));
            multi->setPlainText(text);
            multi->selectAll();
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
        // A tree's choice has written its cell already.
        if (fnIsButtonKind(kind) || kind == CGridCtrl2::KIND_TREE)
            return;
        // A change the user makes goes to the cell as it is; leaving the editor writes what it
        // holds then: the number clamped, the face only when it is no longer the one the list
        // started on.
        const bool bChange = m_pGrid->m_bChanging;
        if (auto* fonts = qobject_cast<QFontComboBox*>(editor)) {
            text = fonts->currentFont().family();
            if (!bChange && text == fonts->property("startFamily").toString())
                return;
        } else if (auto* box = qobject_cast<QComboBox*>(editor)) {
            text = box->currentText();
        } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            text = kind == CGridCtrl2::KIND_NUMBER && !bChange ? m_pGrid->m_number.fnNormalise(edit->text())
                                                               : edit->text();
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
        const QRect& r = option.rect;
        if (qobject_cast<QLineEdit*>(editor) || qobject_cast<QPlainTextEdit*>(editor))
            return editor->setGeometry(r.adjusted(kEditorInset, kEditorInset, -kEditorInset, -kEditorInset));
        if (!fnIsButtonKind(index.data(kKindRole).toInt()))
            return QStyledItemDelegate::updateEditorGeometry(editor, option, index);
        editor->setGeometry(r.right() - kButtonWidth + 1, r.top(), kButtonWidth, r.height());
    }

    // Every cell is drawn here, in its column's font: its background (the read-only button cells'
    // grey, a kind-5 cell as a header cell, else the cell's own colour when it has one), then by
    // kind the owner's drawing, the swatch, the image, the check box, and the text up to its first
    // line break placed by the column format. A selected row's marks come after the cells.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const int kind = index.data(kKindRole).toInt();
        const int drawer = index.data(kDrawerRole).toInt() - 1;
        const QRect& r = option.rect;
        if ((kind == CGridCtrl2::KIND_OWNER || kind == CGridCtrl2::KIND_OWNER_BUTTON) && drawer >= 0 &&
            drawer < m_pGrid->m_drawers.size() && m_pGrid->m_drawers[drawer]) {
            painter->save();
            m_pGrid->m_drawers[drawer](*painter, r, index.row(), index.column());
            painter->restore();
            return;
        }
        painter->save();
        if (kind == CGridCtrl2::KIND_READONLY_BUTTON)
            painter->fillRect(r, fnGridColour(varedit::kGridButtonBack));
        else if (kind == CGridCtrl2::KIND_HEADER)
            fnDrawHeaderCell(painter, r);
        else if (const QVariant back = index.data(Qt::BackgroundRole); back.canConvert<QBrush>())
            painter->fillRect(r, back.value<QBrush>());
        const QVariant ink = index.data(Qt::ForegroundRole);
        painter->setPen(ink.canConvert<QBrush>() ? ink.value<QBrush>().color() : QColor(Qt::black));
        painter->setFont(m_pGrid->_fnCellFont(index.column()));
        const QString text = index.data(Qt::DisplayRole).toString();
        const quint32 format = m_pGrid->m_columns.value(index.column()).nFormat;
        if (kind == CGridCtrl2::KIND_COLOUR) {
            const varedit::stGridRgb c = varedit::fnGridColourOf(text);
            const QRect swatch(r.left() + 2, r.top() + (r.height() - 16) / 2, 16, 16);
            const QPen pen = painter->pen();
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(Qt::black);
            painter->setBrush(QColor(c.nRed, c.nGreen, c.nBlue));
            painter->drawRoundedRect(swatch.adjusted(0, 0, -1, -1), 3, 3);
            painter->setRenderHint(QPainter::Antialiasing, false);
            painter->setPen(pen);
            painter->drawText(r.adjusted(swatch.right() + 4 - r.left(), 0, -2, 0),
                              Qt::AlignLeft | Qt::AlignVCenter, varedit::fnGridColourLabel(text));
        } else if (kind == CGridCtrl2::KIND_IMAGE) {
            const int image = index.data(kImageRole).isValid() ? index.data(kImageRole).toInt() : -1;
            const bool bImage = image >= 0 && image < m_pGrid->m_images.size();
            const QSize size = bImage ? m_pGrid->m_images[image].size() : QSize();
            const varedit::stGridImagePlace place = varedit::fnGridPlaceImage(r, size, format);
            if (bImage)
                painter->drawPixmap(place.image, m_pGrid->m_images[image]);
            painter->drawText(place.text.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
                              fnFirstLine(text));
        } else if (kind == CGridCtrl2::KIND_CHECK) {
            const varedit::stGridCheckPlace check = varedit::fnGridPlaceCheck(r, format);
            painter->drawText(check.text, Qt::AlignLeft | Qt::AlignVCenter, fnFirstLine(text));
            painter->setPen(QPen(fnGridColour(varedit::kGridSelectFrame), 0));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(check.box.adjusted(0, 0, -1, -1));
            if (varedit::fnGridIsChecked(index.data(kOptionRole).toString()))
                painter->drawLines(check.tick);
        } else {
            const QRect inside = r.adjusted(varedit::kGridCellInset, varedit::kGridCellInset,
                                            -varedit::kGridCellInset, -varedit::kGridCellInset);
            const varedit::stGridTextPlace place = varedit::fnGridPlaceText(inside, format, 0);
            painter->drawText(place.rect, place.nAlign, fnFirstLine(text));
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
        if (tip.isEmpty()) {
            QToolTip::hideText();
            return true;
        }
        // The tip's window is at most kGridTipMaxWidth wide: its text keeps clear of the label's
        // margins on both sides, its indent and a pixel of slack.
        const int margins = 2 * (1 + view->style()->pixelMetric(QStyle::PM_ToolTipLabelFrameWidth)) + 4;
        const QFontMetrics metrics(QToolTip::font());
        QToolTip::showText(event->globalPos(),
                           varedit::fnGridWrapText(tip, varedit::kGridTipMaxWidth - margins,
                                                   [&metrics](const QString& line) {
                                                       return metrics.boundingRect(line).width();
                                                   }),
                           view);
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
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    font.setStyleHint(QFont::SansSerif);
    font.setWeight(QFont::Normal);
    setFont(font);
    // Rows are as high as the 20-pixel images of the grid's own small image list, whatever the
    // platform's default.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    // The view draws no selection and no grid lines of its own (it keeps the pixel between the
    // cells where they go): the grid marks its selected rows and draws its lines itself.
    setStyleSheet(QStringLiteral("QTableView { selection-background-color: transparent; }"));
    setGridStyle(Qt::NoPen);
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
    // The user moving either scroll bar hides the editors (the view's own scrolling to a cell
    // does not), and so does starting to drag or to size a header item.
    for (QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()})
        connect(bar, &QAbstractSlider::actionTriggered, this, [this] { _fnHideEditors(); });
    connect(horizontalHeader(), &QHeaderView::sectionPressed, this, [this] { _fnHideEditors(); });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { _fnHideEditors(); });
}

bool CGridCtrl2::event(QEvent* e) {
    // The editors are made as the window comes into being (before it is first shown), when an
    // owner's grid is whole and its own fnCreateEditors is the one called.
    if (e->type() == QEvent::Polish && !m_bEditorsTried) {
        m_bEditorsTried = true;
        m_bEditorsReady = fnCreateEditors();
    }
    return QTableWidget::event(e);
}

bool CGridCtrl2::fnCreateEditors() {
    if (!m_editors.isEmpty())
        return true;
    for (int id : kEditorIds) {
        QWidget* editor = _fnMakeEditor(id);
        if (!editor)
            return false;
        m_editors.insert(id, editor);
    }
    return true;
}

QWidget* CGridCtrl2::fnGetEditor(int nKind) const {
    return m_editors.value(fnEditorIdOf(nKind));
}

QWidget* CGridCtrl2::_fnMakeEditor(int id) {
    QWidget* parent = viewport();
    QWidget* editor = nullptr;
    switch (id) {
    case KIND_LIST:
    case KIND_EDIT_LIST: {
        auto* box = new QComboBox(parent);
        box->setEditable(id == KIND_EDIT_LIST);
        fnDropAsList(box);
        if (box->isEditable()) {
            connect(box->lineEdit(), &QLineEdit::textEdited, this,
                    [this, box] { _fnEditorEvent(box, KIND_EDIT_LIST, varedit::GRID_EV_TYPED_IN_LIST); });
            // Its edit field's text is the cell's, typed or chosen.
            connect(box, &QComboBox::editTextChanged, this, [this, box] { _fnCommitChange(box); });
        } else {
            connect(box, &QComboBox::currentIndexChanged, this, [this, box] { _fnCommitChange(box); });
        }
        editor = box;
        break;
    }
    case KIND_TREE: {
        auto* tree = new CComboTree(parent);
        // A leaf chosen sets the cell's text to its label, then tells the owner.
        connect(tree, &CComboTree::itemChosen, this, [this, tree](QTreeWidgetItem* item) {
            if (m_pEditor == tree && m_editorIndex.isValid())
                fnSetCell(m_editorIndex.row(), m_editorIndex.column(), item->text(0));
            emit treeItemChosen(item, tree);
        });
        editor = tree;
        break;
    }
    case KIND_MULTILINE: {
        // One line of the row shows; the rest scrolls with the caret, without scroll bars.
        auto* multi = new QPlainTextEdit(parent);
        multi->setFrameShape(QFrame::NoFrame);
        multi->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        multi->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        multi->document()->setDocumentMargin(1);
        // A typed or pasted text that goes over the limit loses its end, before the caret.
        connect(multi, &QPlainTextEdit::textChanged, multi, [multi] {
            const QVariant limit = multi->property(kLimitProperty);
            const int over = static_cast<int>(multi->toPlainText().size()) - limit.toInt();
            if (!limit.isValid() || over <= 0)
                return;
            QTextCursor cursor = multi->textCursor();
            cursor.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor, over);
            cursor.removeSelectedText();
        });
        editor = multi;
        break;
    }
    case KIND_COLOUR:
    case KIND_BUTTON: {
        // Only a "..." button: the owner hears of its click and does what the cell needs.
        auto* button = new QToolButton(parent);
        button->setText(QStringLiteral("..."));
        button->setObjectName(QString::number(id));
        connect(button, &QToolButton::clicked, this, &CGridCtrl2::buttonClicked);
        connect(button, &QToolButton::clicked, this,
                [this, button, id] { _fnEditorEvent(button, id, varedit::GRID_EV_CLICKED); });
        button->installEventFilter(this);
        button->hide();
        return button;
    }
    case KIND_IP: {
        auto* edit = new QLineEdit(parent);
        const QString number = QStringLiteral("(25[0-5]|2[0-4][0-9]|1?[0-9]?[0-9])");
        edit->setValidator(new QRegularExpressionValidator(
            QRegularExpression(number + QStringLiteral("(\\.") + number + QStringLiteral("){0,3}\\.?")),
            edit));
        QAction* more = edit->addAction(QIcon(), QLineEdit::TrailingPosition);
        more->setText(QStringLiteral("..."));
        more->setObjectName(QString::number(KIND_BUTTON));
        connect(more, &QAction::triggered, this, &CGridCtrl2::buttonClicked);
        // The button beside the address is a button of its own.
        connect(more, &QAction::triggered, this,
                [this, edit] { _fnEditorEvent(edit, KIND_BUTTON, varedit::GRID_EV_CLICKED); });
        editor = edit;
        break;
    }
    case KIND_FONT: {
        auto* fonts = new QFontComboBox(parent);
        fonts->setEditable(false); // a list of the faces, as a drop-down list
        fonts->view()->setMinimumWidth(150);
        fnDropAsList(fonts);
        fnLimitDrop(fonts, kFontDrop);
        // (Its current font follows its selection: the font, not the index, is the choice.)
        connect(fonts, &QFontComboBox::currentFontChanged, this, [this, fonts] { _fnCommitChange(fonts); });
        editor = fonts;
        break;
    }
    case KIND_NUMBER: {
        auto* edit = new QLineEdit(parent);
        edit->setMaxLength(kEditLimit);
        new CGridSpin(edit, [this, edit](int delta) { _fnSpin(edit, delta); });
        editor = edit;
        break;
    }
    case KIND_TEXT:
    case KIND_BUTTON_TEXT:
    case KIND_READONLY_BUTTON: {
        auto* edit = new QLineEdit(parent);
        edit->setMaxLength(kEditLimit);
        edit->setReadOnly(id == KIND_READONLY_BUTTON);
        if (edit->isReadOnly()) {
            // Grey as its cell; being read-only it shows no caret.
            const varedit::stGridRgb& grey = varedit::kGridButtonBack;
            edit->setStyleSheet(QStringLiteral("QLineEdit { background-color: rgb(%1,%2,%3); }")
                                    .arg(grey.nRed)
                                    .arg(grey.nGreen)
                                    .arg(grey.nBlue));
        }
        if (id != KIND_TEXT) {
            QAction* more = edit->addAction(QIcon(), QLineEdit::TrailingPosition);
            more->setText(QStringLiteral("..."));
            more->setObjectName(QStringLiteral("999"));
            connect(more, &QAction::triggered, this, &CGridCtrl2::buttonClicked);
            connect(more, &QAction::triggered, this,
                    [this, edit, id] { _fnEditorEvent(edit, id, varedit::GRID_EV_CLICKED); });
        }
        editor = edit;
        break;
    }
    default:
        return nullptr;
    }
    editor->setObjectName(QString::number(id));
    editor->installEventFilter(this);
    // What the editor's control tells of its changes; the grid passes on what it passes.
    const auto tell = [this, editor, id](varedit::E_GRID_EDITOR_EVENT event) {
        _fnEditorEvent(editor, id, event);
    };
    if (auto* tree = qobject_cast<CComboTree*>(editor)) {
        new CGridPopupWatch(tree->fnGetPopup(), [tell](bool bShown) {
            tell(bShown ? varedit::GRID_EV_DROPPED_DOWN : varedit::GRID_EV_CLOSED_UP);
        });
    } else if (auto* box = qobject_cast<QComboBox*>(editor)) {
        connect(box, &QComboBox::currentIndexChanged, this, [tell] { tell(varedit::GRID_EV_SELECTED); });
        new CGridPopupWatch(box->view()->parentWidget(), [tell](bool bShown) {
            tell(bShown ? varedit::GRID_EV_DROPPED_DOWN : varedit::GRID_EV_CLOSED_UP);
        });
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        connect(edit, &QLineEdit::textChanged, this, [tell] { tell(varedit::GRID_EV_TEXT_CHANGED); });
        // Each change of an edit is its cell's (an IP address's once it is a whole other address).
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { _fnCommitChange(edit); });
    } else if (auto* multi = qobject_cast<QPlainTextEdit*>(editor)) {
        connect(multi, &QPlainTextEdit::textChanged, this, [tell] { tell(varedit::GRID_EV_TEXT_CHANGED); });
        connect(multi, &QPlainTextEdit::textChanged, this, [this, multi] { _fnCommitChange(multi); });
    }
    // The edits sit inside their cells, where a frame would leave no room for the text.
    if (auto* edit = qobject_cast<QLineEdit*>(editor))
        edit->setFrame(false);
    editor->hide();
    return editor;
}

void CGridCtrl2::_fnCommitChange(QWidget* editor) {
    // Loading an editor is no change; nor is anything in an editor no cell has open.
    if (m_bLoading || editor != m_pEditor || indexWidget(m_editorIndex) != editor)
        return;
    const QScopedValueRollback changing(m_bChanging, true);
    commitData(editor);
}

bool CGridCtrl2::fnCanSelectCell(int, int, const QRect&, const QPoint&) {
    return true;
}

void CGridCtrl2::fnOnCellDblClk(int, int, const QRect&, const QPoint&) {}

void CGridCtrl2::mousePressEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    const QModelIndex index = indexAt(at);
    if (e->button() != Qt::LeftButton || !index.isValid())
        return QTableWidget::mousePressEvent(e);
    _fnClick(index.row(), index.column(), at);
}

void CGridCtrl2::mouseMoveEvent(QMouseEvent* e) {
    // Only clicks set the selection and the current cell: dragging over the rows does neither.
    if (e->buttons() & Qt::LeftButton)
        return e->accept();
    QTableWidget::mouseMoveEvent(e);
}

void CGridCtrl2::mouseDoubleClickEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    const QModelIndex index = indexAt(at);
    if (e->button() != Qt::LeftButton || !index.isValid())
        return QTableWidget::mouseDoubleClickEvent(e);
    fnOnCellDblClk(index.row(), index.column(), visualRect(index), at);
    emit cellDoubleClickedNotice(index.row(), index.column());
}

void CGridCtrl2::_fnClick(int row, int col, const QPoint& at) {
    // The row selection first: a read-only cell's row alone, no row for any other cell.
    const QModelIndex index = model()->index(row, col);
    if (fnIsReadOnly(row, col))
        selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    else
        selectionModel()->clearSelection();
    if (fnCanSelectCell(row, col, visualRect(index), at)) {
        _fnMakeCurrent(row, col);
        // (Looked up again: the owner's hook may have changed the table.)
        QTableWidgetItem* cell = _fnCell(row, col);
        if (cell && !fnIsReadOnly(row, col) && cell->data(kKindRole).toInt() == KIND_CHECK) {
            const int old = varedit::fnGridIsChecked(cell->data(kOptionRole).toString()) ? 1 : 0;
            cell->setData(kOptionRole, old ? QString() : QStringLiteral("1"));
            emit checkToggled(old, 1 - old);
        }
    }
    emit cellClickedNotice(row, col);
    emit rowChangedNotice(row);
}

void CGridCtrl2::_fnHideEditors() {
    // (Only while the view still holds it: losing the focus closes an editor too.)
    QWidget* editor = m_pEditor;
    if (!editor || indexWidget(m_editorIndex) != editor)
        return;
    // The text stays in its cell, as when the editor loses the focus.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void CGridCtrl2::fnEndEdit(int key) {
    _fnHideEditors();
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
    keyPressEvent(&e);
}

void CGridCtrl2::wheelEvent(QWheelEvent* e) {
    _fnHideEditors();
    QTableWidget::wheelEvent(e);
}

void CGridCtrl2::resizeEvent(QResizeEvent* e) {
    _fnHideEditors();
    QTableWidget::resizeEvent(e);
}

int CGridCtrl2::_fnColumnAt(int pos) const {
    return pos >= 0 && pos < columnCount() ? horizontalHeader()->logicalIndex(pos) : -1;
}

QTableWidgetItem* CGridCtrl2::_fnCell(int row, int col) const {
    return (row >= 0 && col >= 0 && row < rowCount() && col < columnCount()) ? item(row, col) : nullptr;
}

bool CGridCtrl2::fnAddColumn() {
    return fnInsertColumn(columnCount());
}

bool CGridCtrl2::fnInsertColumn(int place) {
    if (place < 0 || place > columnCount())
        return false;
    const int pos = place == columnCount() ? place : _fnColumnAt(place);
    insertColumn(pos);
    m_columns.insert(pos, stColumnInfo{});
    setColumnWidth(pos, 50);
    setHorizontalHeaderItem(pos, new QTableWidgetItem);
    for (int r = 0; r < rowCount(); ++r) {
        auto* cell = new QTableWidgetItem;
        cell->setData(kKindRole, KIND_TEXT);
        setItem(r, pos, cell);
    }
    // A new column takes the place asked for on the screen, whatever order the user left.
    horizontalHeader()->moveSection(horizontalHeader()->visualIndex(pos), place);
    return true;
}

bool CGridCtrl2::fnDeleteColumn(int place) {
    const int pos = _fnColumnAt(place);
    if (pos < 0)
        return false;
    removeColumn(pos);
    m_columns.removeAt(pos);
    return true;
}

bool CGridCtrl2::fnDeleteLastColumn() {
    return fnDeleteColumn(columnCount() - 1);
}

bool CGridCtrl2::fnSetColumnTitle(int place, const QString& title, quint32 nFormat) {
    const int pos = _fnColumnAt(place);
    if (pos < 0)
        return false;
    m_columns[pos].strTitle = title;
    m_columns[pos].nFormat = nFormat;
    horizontalHeaderItem(pos)->setText(title);
    horizontalHeader()->viewport()->update();
    for (int r = 0; r < rowCount(); ++r)
        fnSetCellKind(r, pos, m_columns[pos].nKind);
    return true;
}

bool CGridCtrl2::fnSetColumnInfo(int place, const stColumnInfo& info) {
    const int pos = _fnColumnAt(place);
    if (pos < 0)
        return false;
    m_columns[pos] = info;
    horizontalHeaderItem(pos)->setText(info.strTitle);
    for (int r = 0; r < rowCount(); ++r) {
        fnSetCellKind(r, pos, info.nKind);
        fnSetCellOption(r, pos, info.strOption);
    }
    // The header's colour and the cells' font show at once.
    horizontalHeader()->viewport()->update();
    viewport()->update();
    return true;
}

bool CGridCtrl2::fnGetColumnInfo(int place, stColumnInfo& info) const {
    const int pos = _fnColumnAt(place);
    if (pos < 0 || pos >= m_columns.size())
        return false;
    info = m_columns[pos];
    return true;
}

QFont CGridCtrl2::_fnCellFont(int col) const {
    const std::optional<QFont>& own = m_columns.value(col).font;
    return own ? *own : font();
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
    if (currentRow() == row)
        _fnHideEditors();
    removeRow(row);
    return true;
}

bool CGridCtrl2::fnDeleteLastRow() {
    return fnDeleteRow(rowCount() - 1);
}
void CGridCtrl2::fnDeleteAllRows() {
    _fnHideEditors();
    setRowCount(0);
}

void CGridCtrl2::fnClear() {
    _fnHideEditors();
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
    _fnHideEditors();
    setCurrentCell(row, col,
                   cell->data(kKindRole).toInt() == KIND_HEADER
                       ? QItemSelectionModel::NoUpdate
                       : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollToItem(cell);
    _fnRecordCurrent(row, col);
    // (A grid not shown yet makes its editors now.)
    ensurePolished();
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
        _fnHideEditors();
        setFocus();
        const varedit::stGridCell from{currentRow(), currentColumn()};
        const bool back = key == Qt::Key_Backtab || (key == Qt::Key_Tab && (mods & Qt::ShiftModifier));
        const varedit::stGridCell to = back ? varedit::fnGridPrev(from, rowCount(), columnCount(), readOnly)
                                            : varedit::fnGridNext(from, rowCount(), columnCount(), readOnly);
        // Shift+Tab is told as Tab, the keypad's Enter as Return: the key, not the way it was typed.
        emit editEnded(key == Qt::Key_Backtab ? Qt::Key_Tab : key == Qt::Key_Enter ? Qt::Key_Return : key);
        _fnMakeCurrent(to.nRow, to.nCol);
        return true;
    }
    case Qt::Key_Escape:
        _fnHideEditors();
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
    return QTableWidget::eventFilter(watched, e);
}

void CGridCtrl2::_fnRecordCurrent(int row, int col) {
    m_prev = m_cur;
    m_cur = {row, col};
    if (m_cur == m_prev)
        return;
    // The previous row loses its current mark.
    if (m_prev.nRow >= 0 && m_prev.nRow < rowCount())
        viewport()->update(
            QRect(0, rowViewportPosition(m_prev.nRow), viewport()->width(), rowHeight(m_prev.nRow)));
    emit cellBecameCurrent(row, m_prev.nRow);
}

bool CGridCtrl2::_fnEditorKey(QObject* editor, QKeyEvent* k) {
    // Enter stays in a multi-line cell.
    if (qobject_cast<QPlainTextEdit*>(editor) && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter))
        return false;
    if (auto* edit = qobject_cast<QLineEdit*>(editor); edit &&
                                                       edit->objectName() == QString::number(KIND_NUMBER) &&
                                                       (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down)) {
        _fnSpin(edit, k->key() == Qt::Key_Up ? 1 : -1);
        return true;
    }
    return _fnHandleKey(k->key(), k->modifiers());
}

void CGridCtrl2::fnDrawGridLines(QPainter& painter, int nFirstColumn) {
    const QHeaderView* header = horizontalHeader();
    if (nFirstColumn < 0 || nFirstColumn >= header->count() || rowCount() <= 0)
        return;
    // Along the bottom of every row shown and the right of every column shown, in the pixel the
    // view leaves there, as far as the table reaches.
    const int right = header->length() - header->offset() - 1;
    const int bottom = rowViewportPosition(rowCount() - 1) + rowHeight(rowCount() - 1) - 1;
    const int left = header->sectionViewportPosition(header->logicalIndex(nFirstColumn));
    const int top = std::max(0, rowViewportPosition(0));
    const int firstRow = std::max(0, rowAt(0));
    const int lastRow =
        rowAt(viewport()->height() - 1) >= 0 ? rowAt(viewport()->height() - 1) : rowCount() - 1;
    painter.setPen(QPen(fnGridColour(varedit::kGridLines), 0));
    for (int r = firstRow; r <= lastRow; ++r) {
        if (isRowHidden(r))
            continue;
        const int y = rowViewportPosition(r) + rowHeight(r) - 1;
        painter.drawLine(left, y, right, y);
    }
    for (int pos = nFirstColumn; pos < header->count(); ++pos) {
        const int col = header->logicalIndex(pos);
        if (header->isSectionHidden(col))
            continue;
        const int x = header->sectionViewportPosition(col) + header->sectionSize(col) - 1;
        if (x >= viewport()->width())
            break;
        painter.drawLine(x, top, x, bottom);
    }
}

void CGridCtrl2::paintEvent(QPaintEvent* e) {
    QTableWidget::paintEvent(e);
    QPainter painter(viewport());
    painter.setClipRegion(e->region());
    painter.save();
    fnDrawGridLines(painter, columnCount() > 0 ? horizontalHeader()->visualIndexAt(0) : -1);
    painter.restore();
    // Below the last row the grid is white, whatever the list's background.
    const int below = rowCount() > 0 ? rowViewportPosition(rowCount() - 1) + rowHeight(rowCount() - 1) : 0;
    if (const QRect blank = QRect(0, below, viewport()->width(), viewport()->height()).intersected(e->rect());
        !blank.isEmpty())
        painter.fillRect(blank, Qt::white);
    QSet<int> rows;
    for (const QModelIndex& at : selectionModel()->selectedIndexes())
        rows.insert(at.row());
    if (rows.isEmpty())
        return;
    // A selected row is filled inside its frame as a blend over what the cells drew (the fill's
    // colour on a white cell, the text still showing), then framed.
    const int width = horizontalHeader()->length();
    for (int row : rows) {
        const varedit::stGridSelectionMark mark = varedit::fnGridSelectionMark(
            QRect(-horizontalOffset(), rowViewportPosition(row), width, rowHeight(row)));
        if (!mark.frame.intersects(e->rect()))
            continue;
        painter.setCompositionMode(QPainter::CompositionMode_Multiply);
        painter.fillRect(mark.fill, fnGridColour(varedit::kGridSelectFill));
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setPen(QPen(fnGridColour(varedit::kGridSelectFrame), 0));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(mark.frame.adjusted(0, 0, -1, -1));
    }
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
    if (rowCount() <= 0)
        return;
    const int row = currentRow() <= 0 ? rowCount() - 1 : currentRow() - 1;
    _fnMakeCurrent(row, std::max(0, currentColumn()));
    emit rowChangedNotice(row);
}

void CGridCtrl2::fnMoveDown() {
    if (rowCount() <= 0)
        return;
    const int row = currentRow() >= rowCount() - 1 ? 0 : currentRow() + 1;
    _fnMakeCurrent(row, std::max(0, currentColumn()));
    emit rowChangedNotice(row);
}

bool CGridCtrl2::fnSelectRow(int row) {
    if (row < 0 || row >= rowCount())
        return false;
    const int col = std::max(0, currentColumn());
    setCurrentCell(row, col, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollToItem(item(row, col));
    _fnRecordCurrent(row, col);
    emit rowChangedNotice(row);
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
