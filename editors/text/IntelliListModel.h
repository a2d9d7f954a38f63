#pragma once

#include <QString>

#include <functional>
#include <vector>

// The items of a completion list and the one selected: kept sorted without regard to case,
// selected by the owner as the user types, and read back as the choice when one is accepted.
class CIntelliListModel {
public:
    struct stItem {
        QString strText;
        int nImage = 0; // 0 or 1
    };
    static constexpr int kPage = 10;

    // Where the owner opened the list (its own bookkeeping).
    int m_nStartCol = 0;
    int m_nStartLine = 0;
    // What the owner inserts when the choice is accepted.
    QString m_strChoice;

    void fnDeleteAllItems();
    void fnAddItem(const QString& text, int image);
    // Adds many items at once (one sort, one change).
    void fnAddItems(std::vector<stItem> items);
    int fnGetItemCount() const { return static_cast<int>(m_items.size()); }
    const stItem& fnGetItem(int i) const { return m_items[static_cast<size_t>(i)]; }
    int fnGetSelected() const { return m_nSelected; }
    // Changes with every change of the items (not of the selection).
    int fnGetGeneration() const { return m_nGeneration; }
    // The first visible item (a prefix match scrolls its item to the top).
    int fnGetTopIndex() const { return m_nTop; }
    void fnSetTopIndex(int i) { m_nTop = i; }

    // Selects the first item whose upper-cased text begins with the prefix (which the owner
    // passes upper-cased) and makes it the top row; the choice is the item's text as it stands.
    // An empty prefix or none found: nothing selected, an empty choice.
    void fnSelectByPrefix(const QString& prefix);
    void fnSelectFirst();
    void fnSelectNext();
    void fnSelectPrev();
    void fnPageUp();
    void fnPageDown();
    // Item i becomes the selected one (arrow keys, a click); the choice is its text.
    void fnSelect(int i);

    // Told when the items, the selection or the top row changed.
    std::function<void()> m_fnChanged;
    // The index the last change inserted an item at (a view adds that one row), -1 when the
    // last change was another one.
    int fnGetLastInserted() const { return m_nLastInserted; }

private:
    void fnChanged(int inserted = -1) {
        m_nLastInserted = inserted;
        if (m_fnChanged)
            m_fnChanged();
        m_nLastInserted = -1;
    }
    std::vector<stItem> m_items;
    int m_nSelected = -1;
    int m_nTop = 0;
    int m_nLastInserted = -1;
    int m_nGeneration = 0;
};
