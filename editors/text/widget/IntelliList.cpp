/*
 * The completion popup copies its model's items, selection and top row into a list widget each
 * time the model reports a change, and reports an accepted item to the editor's parent. The
 * signature tip keeps a call's name and arguments and sizes itself to their text.
 */
#include "editors/text/widget/IntelliList.h"

#include "editors/text/widget/ColorEditWnd.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QListWidget>
#include <QStyle>
#include <QVBoxLayout>

CIntelliList::CIntelliList(ColorEditWnd* pOwnerEditor)
    : QFrame(pOwnerEditor, Qt::ToolTip | Qt::FramelessWindowHint), m_pOwnerEditor(pOwnerEditor),
      m_pList(new QListWidget(this)) {
    setObjectName(QStringLiteral("319"));
    // The popup is shown without being activated and its list takes no focus, so keys keep going
    // to the editor.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFrameShape(QFrame::Box);
    m_pList->setObjectName(QString::number(kListId));
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->setUniformItemSizes(true);
    m_pList->setFocusPolicy(Qt::NoFocus);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(m_pList);
    // The two item images.
    m_icons[0] = style()->standardIcon(QStyle::SP_FileIcon);
    m_icons[1] = style()->standardIcon(QStyle::SP_DirIcon);
    m_model.m_fnChanged = [this] { fnRefresh(); };
    connect(m_pList, &QListWidget::currentRowChanged, this, [this](int row) {
        // The guard stops the list's own row changes during fnRefresh from being fed back into the
        // model; row -1, which a cleared list reports, is ignored too.
        if (!m_bRefreshing && row >= 0)
            m_model.fnSelect(row);
    });
    connect(m_pList, &QListWidget::itemDoubleClicked, this, [this] { fnAccept(); });
    resize(400, 200);
}

void CIntelliList::fnRefresh() {
    m_bRefreshing = true;
    const int inserted = m_model.fnGetLastInserted();
    if (m_nShownGeneration != m_model.fnGetGeneration()) {
        // Only one inserted row is applied when the model grew by one item in exactly one
        // generation. For example, 5 shown rows, 6 items and generation 3 after 2 add the single
        // new row. Any other change rebuilds the whole list.
        const bool bOneWord = inserted >= 0 && m_pList->count() + 1 == m_model.fnGetItemCount() &&
                              m_nShownGeneration + 1 == m_model.fnGetGeneration();
        m_nShownGeneration = m_model.fnGetGeneration();
        if (bOneWord) {
            // One word added (the owner fills the list one word at a time): one row.
            const auto& item = m_model.fnGetItem(inserted);
            // Image 1 gets the folder icon; every other value gets the file icon.
            m_pList->insertItem(inserted,
                                new QListWidgetItem(m_icons[item.nImage == 1 ? 1 : 0], item.strText));
        } else {
            m_pList->clear();
            for (int i = 0; i < m_model.fnGetItemCount(); ++i) {
                const auto& item = m_model.fnGetItem(i);
                m_pList->addItem(new QListWidgetItem(m_icons[item.nImage == 1 ? 1 : 0], item.strText));
            }
        }
    }
    // The selection and the top row are given to the list only when they changed: each of them
    // lays the whole list out again.
    const int sel = m_model.fnGetSelected();
    if (m_pList->currentRow() != sel)
        m_pList->setCurrentRow(sel);
    // A selected row can remain after the current row is set to -1, so it is cleared explicitly.
    if (sel < 0 && !m_pList->selectedItems().isEmpty())
        m_pList->clearSelection();
    const int top = m_model.fnGetTopIndex();
    // Scrolling happens when the top index moved, or on any change that did not insert a row. A
    // top index at or past the row count is skipped.
    if (top < m_pList->count() && (top != m_nShownTop || inserted < 0)) {
        m_pList->scrollToItem(m_pList->item(top), QAbstractItemView::PositionAtTop);
        m_nShownTop = top;
    }
    m_bRefreshing = false;
}

void CIntelliList::fnMoveTo(const QPoint& editorPoint) {
    // The popup is a separate tool window, so the point is mapped from the editor's viewport to
    // screen coordinates.
    const QPoint global = m_pOwnerEditor->viewport()->mapToGlobal(editorPoint);
    setGeometry(global.x(), global.y(), 400, 200);
    update();
}

void CIntelliList::fnShowNoActivate() {
    if (!isVisible())
        show();
}

void CIntelliList::fnAccept() {
    hide();
    // The popup is hidden before the parent is notified.
    m_pOwnerEditor->fnModel().fnNotifyParent(CEN_LIST_ACCEPTED, kListId, 0);
}

void CIntelliList::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        fnAccept();
        return;
    }
    QFrame::keyPressEvent(e);
}

CIntelliTip::CIntelliTip(ColorEditWnd* pOwnerEditor)
    : QWidget(pOwnerEditor, Qt::ToolTip | Qt::FramelessWindowHint), m_pOwnerEditor(pOwnerEditor) {
    setObjectName(QStringLiteral("320"));
    m_font.setFamilies(
        {QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    m_font.setPixelSize(15);
    hide();
}

void CIntelliTip::fnSetContent(const QString& name, const QStringList& args) {
    m_strName = name;
    m_arrArgs = args;
    fnLayout();
}

void CIntelliTip::fnSetHighlight(int index) {
    m_nHighlight = index;
    update();
}

void CIntelliTip::fnLayout() {
    const QString text =
        m_strName + QLatin1Char('(') + m_arrArgs.join(QStringLiteral(", ")) + QLatin1Char(')');
    const QFontMetrics fm(m_font);
    // The tip is placed at m_ptScreen. Its width is the advance of text such as "f(a, b)" plus 10
    // pixels, and its height is the font height plus 2.
    setGeometry(m_ptScreen.x(), m_ptScreen.y(), fm.horizontalAdvance(text) + 10, fm.height() + 2);
    update();
}
