/*
 * Tests the completion list model on its own. Items stay sorted without regard to case, a prefix
 * selects the first match, and the selection moves by step and by page within the list's bounds.
 * The change callback counts changes to the items. The generation number changes with the items
 * but not with the selection.
 */
#include "editors/text/IntelliListModel.h"

#include <QStringList>

#include <gtest/gtest.h>

TEST(IntelliListModelTest, ItemsStaySortedAndAPrefixSelectsTheFirstMatch) {
    CIntelliListModel list;
    int changes = 0;
    // The callback fires once per single add, so four adds count four changes.
    list.m_fnChanged = [&] { ++changes; };
    for (const char* t : {"MOV", "LDI", "LD", "add"})
        list.fnAddItem(t, 0);
    ASSERT_EQ(list.fnGetItemCount(), 4);
    EXPECT_EQ(list.fnGetItem(0).strText, "add");
    EXPECT_EQ(list.fnGetItem(1).strText, "LD");
    EXPECT_EQ(list.fnGetItem(3).strText, "MOV");
    EXPECT_EQ(changes, 4);
    // "L" selects "LD" at index 1 and also makes it the top row. The choice is set to that item's
    // text.
    list.fnSelectByPrefix("L");
    EXPECT_EQ(list.fnGetSelected(), 1);
    EXPECT_EQ(list.fnGetTopIndex(), 1);
    EXPECT_EQ(list.m_strChoice, "LD");
    // The owner upper-cases the prefix; a lower-case one matches nothing.
    list.fnSelectByPrefix("ld");
    EXPECT_EQ(list.fnGetSelected(), -1);
    EXPECT_EQ(list.m_strChoice, "");
    list.fnSelectByPrefix("");
    EXPECT_EQ(list.fnGetSelected(), -1);
}

TEST(IntelliListModelTest, AChoiceKeepsTheItemsOwnCase) {
    CIntelliListModel list;
    list.fnAddItem("Counter", 1);
    list.fnAddItem("Count2", 1);
    // "COUNTE" matches "Counter", so the item is compared in upper case, yet the choice keeps the
    // item's own spelling.
    list.fnSelectByPrefix("COUNTE");
    EXPECT_EQ(list.m_strChoice, "Counter");
    // "Count2" sorts before "Counter", so selecting the first item and then the next lands on
    // "Counter".
    list.fnSelectFirst();
    list.fnSelectNext();
    EXPECT_EQ(list.m_strChoice, "Counter");
}

TEST(IntelliListModelTest, PagingAndStepping) {
    CIntelliListModel list;
    for (int i = 0; i < 12; ++i)
        list.fnAddItem(QStringLiteral("ITEM%1").arg(i, 2, 10, QLatin1Char('0')), 0);
    // Stepping and paging are clamped to the first and last index. Page down from no selection
    // gives 9, page down from 4 stops at 11, and page up from 4 stops at 0.
    list.fnSelectPrev(); // nothing selected: nothing happens
    EXPECT_EQ(list.fnGetSelected(), -1);
    list.fnPageDown();
    EXPECT_EQ(list.fnGetSelected(), 9);
    list.fnSelect(4);
    list.fnPageDown();
    EXPECT_EQ(list.fnGetSelected(), 11);
    list.fnSelect(4);
    list.fnPageUp();
    EXPECT_EQ(list.fnGetSelected(), 0);
    list.fnSelectPrev();
    EXPECT_EQ(list.fnGetSelected(), 0);
    list.fnSelect(11);
    list.fnSelectNext();
    EXPECT_EQ(list.fnGetSelected(), 11);
    EXPECT_EQ(list.m_strChoice, "ITEM11");
    // After clearing, there is no item to step to, so the selection stays -1.
    list.fnDeleteAllItems();
    EXPECT_EQ(list.fnGetItemCount(), 0);
    list.fnSelectNext();
    EXPECT_EQ(list.fnGetSelected(), -1);
}

TEST(IntelliListModelTest, ManyItemsAtOnceKeepTheOrderAndTheSelection) {
    CIntelliListModel m;
    int changes = 0;
    m.m_fnChanged = [&] { ++changes; };
    m.fnAddItem(QStringLiteral("LD"), 0);
    m.fnAddItem(QStringLiteral("OUT"), 0);
    m.fnSelectByPrefix(QStringLiteral("OU"));
    const int generation = m.fnGetGeneration();
    changes = 0;
    // A batch add fires the callback once. The selection stays on "OUT", whose index moves from 1
    // to 4 as the new items sort in around it.
    m.fnAddItems({{QStringLiteral("mov"), 1},
                  {QStringLiteral("AND"), 0},
                  {QStringLiteral("ld"), 1},
                  {QStringLiteral("Z"), 0}});
    EXPECT_EQ(changes, 1);
    EXPECT_NE(m.fnGetGeneration(), generation);
    QStringList texts;
    for (int i = 0; i < m.fnGetItemCount(); ++i)
        texts << m.fnGetItem(i).strText;
    // Equal texts (without regard to case) follow the ones already there, as single adds place them.
    EXPECT_EQ(texts, QStringList({"AND", "LD", "ld", "mov", "OUT", "Z"}));
    EXPECT_EQ(m.fnGetItem(m.fnGetSelected()).strText, "OUT");
    // Moving the selection does not count as a change of the items.
    const int after = m.fnGetGeneration();
    m.fnSelectNext();
    EXPECT_EQ(m.fnGetGeneration(), after);
}
