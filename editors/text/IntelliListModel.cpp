#include "editors/text/IntelliListModel.h"

#include <algorithm>
#include <iterator>

void CIntelliListModel::fnDeleteAllItems() {
    m_items.clear();
    m_nSelected = -1;
    m_nTop = 0;
    ++m_nGeneration;
    fnChanged();
}

void CIntelliListModel::fnAddItem(const QString& text, int image) {
    // After the items that compare equal, as a sorted list control inserts.
    const auto it =
        std::upper_bound(m_items.begin(), m_items.end(), text, [](const QString& t, const stItem& item) {
            return QString::compare(t, item.strText, Qt::CaseInsensitive) < 0;
        });
    const int at = static_cast<int>(it - m_items.begin());
    m_items.insert(it, stItem{text, image});
    if (m_nSelected >= at)
        ++m_nSelected;
    ++m_nGeneration;
    fnChanged(at);
}

void CIntelliListModel::fnAddItems(std::vector<stItem> items) {
    if (items.empty())
        return;
    const auto less = [](const stItem& a, const stItem& b) {
        return QString::compare(a.strText, b.strText, Qt::CaseInsensitive) < 0;
    };
    // Sorted by their case-folded texts (folded once, not in every comparison), equal ones in
    // the order given; then merged after the equal items already there, as single adds place them.
    {
        std::vector<std::pair<QString, size_t>> keys;
        keys.reserve(items.size());
        for (size_t i = 0; i < items.size(); ++i)
            keys.emplace_back(items[i].strText.toCaseFolded(), i);
        std::stable_sort(keys.begin(), keys.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<stItem> sorted;
        sorted.reserve(items.size());
        for (const auto& k : keys)
            sorted.push_back(std::move(items[k.second]));
        items = std::move(sorted);
    }
    // The selected item moves down by the new items that sort before it (equal ones go after).
    if (m_nSelected >= 0) {
        const stItem& sel = m_items[static_cast<size_t>(m_nSelected)];
        m_nSelected +=
            static_cast<int>(std::lower_bound(items.begin(), items.end(), sel, less) - items.begin());
    }
    if (m_items.empty()) {
        m_items = std::move(items);
        ++m_nGeneration;
        fnChanged();
        return;
    }
    std::vector<stItem> merged;
    merged.reserve(m_items.size() + items.size());
    std::merge(std::make_move_iterator(m_items.begin()), std::make_move_iterator(m_items.end()),
               std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()),
               std::back_inserter(merged), less);
    m_items = std::move(merged);
    ++m_nGeneration;
    fnChanged();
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
    // The items are compared upper-cased, so a prefix that is not upper case matches nothing.
    if (!prefix.isEmpty() && prefix == prefix.toUpper()) {
        for (int i = 0; i < fnGetItemCount(); ++i) {
            if (m_items[static_cast<size_t>(i)].strText.startsWith(prefix, Qt::CaseInsensitive)) {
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
