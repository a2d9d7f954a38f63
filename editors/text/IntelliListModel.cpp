#include "editors/text/IntelliListModel.h"

#include <algorithm>

void CIntelliListModel::fnDeleteAllItems() {
    m_items.clear();
    m_nSelected = -1;
    m_nTop = 0;
    fnChanged();
}

void CIntelliListModel::fnAddItem(const QString& text, int image) {
    // After the items that compare equal, as a sorted list control inserts.
    const auto it = std::upper_bound(m_items.begin(), m_items.end(), text, [](const QString& t, const stItem& item) {
        return QString::compare(t, item.strText, Qt::CaseInsensitive) < 0;
    });
    const int at = static_cast<int>(it - m_items.begin());
    m_items.insert(it, stItem{text, image});
    if (m_nSelected >= at)
        ++m_nSelected;
    fnChanged(at);
}

void CIntelliListModel::fnSelect(int i) {
    if (i < 0 || i >= fnGetItemCount())
        return;
    m_nSelected = i;
    m_strChoice = m_items[static_cast<size_t>(i)].strText;
    // Scrolled into view (ten rows are visible).
    if (i < m_nTop)
        m_nTop = i;
    else if (i >= m_nTop + kPage)
        m_nTop = i - kPage + 1;
    fnChanged();
}

void CIntelliListModel::fnSelectByPrefix(const QString& prefix) {
    if (!prefix.isEmpty()) {
        for (int i = 0; i < fnGetItemCount(); ++i) {
            if (m_items[static_cast<size_t>(i)].strText.toUpper().startsWith(prefix)) {
                fnSelect(i);
                m_nTop = i;
                fnChanged();
                return;
            }
        }
    }
    m_nSelected = -1;
    m_strChoice.clear();
    fnChanged();
}

void CIntelliListModel::fnSelectFirst() {
    fnSelect(0);
}

void CIntelliListModel::fnSelectNext() {
    if (m_nSelected < 0)
        fnSelect(0);
    else if (m_nSelected + 1 < fnGetItemCount())
        fnSelect(m_nSelected + 1);
}

void CIntelliListModel::fnSelectPrev() {
    if (m_nSelected > 0)
        fnSelect(m_nSelected - 1);
    else if (m_nSelected == 0)
        fnSelect(0);
}

void CIntelliListModel::fnPageUp() {
    fnSelect(m_nSelected < kPage ? 0 : m_nSelected - kPage);
}

void CIntelliListModel::fnPageDown() {
    const int target = m_nSelected < 0 ? kPage - 1 : m_nSelected + kPage;
    fnSelect(std::min(target, fnGetItemCount() - 1));
}
