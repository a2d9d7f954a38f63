/*
 * Checks a list of element pointers: lookups and boundary indexes, inserts and moves relative to a
 * reference element, index and position forms, list-to-list inserts, and ownership. Items count
 * their live instances, so each test can check through Item::live whether a list deleted its
 * elements. Elements for non-owning lists come from the fixture's pool, which TearDown deletes.
 * fnNames turns the list's iteration order into one string, so each order check is a single
 * comparison.
 */
#include "foundation/GenericList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Counts its live instances so that ownership can be observed.
struct Item {
    // Constructions minus destructions; SetUp resets it to 0 before each test.
    static int live;
    std::string name;
    explicit Item(std::string n) : name(std::move(n)) { ++live; }
    ~Item() { --live; }
};
int Item::live = 0;

std::string fnNames(const CGenericList<Item>& list) {
    std::string s;
    for (Item* p : list)
        s += p->name;
    return s;
}

class GenericListTest : public ::testing::Test {
protected:
    void SetUp() override { Item::live = 0; }
    // Live reaching 0 after the pool is deleted shows that no list deleted a pooled element and
    // that each element a list owned was deleted.
    void TearDown() override {
        for (Item* p : pool)
            delete p;
        EXPECT_EQ(Item::live, 0);
    }
    Item* fnMake(const char* n) {
        pool.push_back(new Item(n));
        return pool.back();
    }
    std::vector<Item*> pool; // elements of non-owning lists
};
} // namespace

TEST_F(GenericListTest, BoundaryIndexesAndNullLookups) {
    CGenericList<Item> list;
    Item* a = fnMake("A");
    Item* b = fnMake("B");
    EXPECT_EQ(list.fnGetHead(), nullptr);
    EXPECT_EQ(list.fnRemoveHead(), nullptr);
    EXPECT_EQ(list.fnRemoveTail(), nullptr);
    list.fnAddTail(a);
    list.fnAddTail(b);
    // A null or foreign element gives -1, and indexes outside 0..count-1 give null.
    EXPECT_EQ(list.fnIndexOf(nullptr), -1);
    EXPECT_EQ(list.fnIndexOf(fnMake("X")), -1);
    EXPECT_EQ(list.fnIndexOf(b), 1);
    EXPECT_EQ(list.fnGetAt(-1), nullptr);
    EXPECT_EQ(list.fnGetAt(2), nullptr);
    EXPECT_EQ(list.fnGetAt(1), b);
    EXPECT_EQ(list.fnGetItem(0), a);
    EXPECT_EQ(list.fnGetNext(a), b);
    EXPECT_EQ(list.fnGetNext(b), nullptr);
    EXPECT_EQ(list.fnGetPrev(a), nullptr);
    EXPECT_EQ(list.fnGetPrev(b), a);
}

TEST_F(GenericListTest, AddRefusesNullAndDuplicates) {
    CGenericList<Item> list;
    Item* a = fnMake("A");
    Item* b = fnMake("B");
    // Index 1 in an empty list still succeeds and appends A; B at index 0 then gives BA.
    EXPECT_EQ(list.fnAdd(a, 1), S_OK);
    EXPECT_EQ(list.fnAdd(b, 0), S_OK);
    // A duplicate or a null element is refused and leaves the list unchanged.
    EXPECT_EQ(list.fnAdd(a, 1), E_FAIL);
    EXPECT_EQ(list.fnAdd(nullptr, 1), E_FAIL);
    EXPECT_EQ(fnNames(list), "BA");
    EXPECT_EQ(list.fnRemove(fnMake("X")), E_FAIL);
    EXPECT_EQ(list.fnRemove(a), S_OK);
    EXPECT_EQ(fnNames(list), "B");
}

TEST_F(GenericListTest, ElementInserts) {
    struct Case {
        const char* what;
        int ref; // index into {A, B, C} of the list, -1 null, 9 absent element
        bool after;
        const char* expect;
    };
    const Case cases[] = {
        {"before present", 1, false, "AXBC"}, {"before null", -1, false, "XABC"},
        {"before absent", 9, false, "XABC"},  {"after present", 1, true, "ABXC"},
        {"after null", -1, true, "XABC"},     {"after absent", 9, true, "ABCX"},
    };
    for (const Case& c : cases) {
        CGenericList<Item> list;
        Item* abc[] = {fnMake("A"), fnMake("B"), fnMake("C")};
        for (Item* p : abc)
            list.fnAddTail(p);
        // Z is a fresh element never added, standing for an absent reference.
        Item* ref = c.ref < 0 ? nullptr : c.ref == 9 ? fnMake("Z") : abc[c.ref];
        Item* x = fnMake("X");
        // Before a null or absent reference X goes to the head, after a null reference also to the
        // head, after an absent one to the tail.
        EXPECT_EQ(c.after ? list.fnInsertAfter(ref, x) : list.fnInsertBefore(ref, x), S_OK) << c.what;
        EXPECT_EQ(fnNames(list), c.expect) << c.what;
        // Inserting the same X again is refused as a duplicate wherever the reference points, and
        // a null element is always refused.
        EXPECT_EQ(c.after ? list.fnInsertAfter(ref, x) : list.fnInsertBefore(ref, x), E_FAIL) << c.what;
        EXPECT_EQ(list.fnInsertBefore(ref, nullptr), E_FAIL) << c.what;
    }
}

TEST_F(GenericListTest, ListInsertsKeepOrderNextToReference) {
    struct Case {
        const char* what;
        int ref; // -1 null, 9 absent
        bool after;
        const char* expect;
    };
    // Source order is kept next to a present reference and at the head for after-null; after an
    // absent reference, or before a null or absent one, the source lands at the head in reverse
    // order.
    const Case cases[] = {
        {"after present", 0, true, "XABCY"}, {"after null", -1, true, "ABCXY"},
        {"after absent", 9, true, "XYCBA"},  {"before present", 1, false, "XABCY"},
        {"before null", -1, false, "CBAXY"}, {"before absent", 9, false, "CBAXY"},
    };
    for (const Case& c : cases) {
        CGenericList<Item> list;
        Item* x = fnMake("X");
        Item* y = fnMake("Y");
        list.fnAddTail(x);
        list.fnAddTail(y);
        CGenericList<Item> src;
        for (const char* n : {"A", "B", "C"})
            src.fnAddTail(fnMake(n));
        Item* ref = c.ref == -1 ? nullptr : c.ref == 9 ? fnMake("Z") : list.fnGetAt(c.ref);
        EXPECT_EQ(c.after ? list.fnInsertListAfter(ref, &src) : list.fnInsertListBefore(ref, &src), S_OK)
            << c.what;
        EXPECT_EQ(fnNames(list), c.expect) << c.what;
    }
    CGenericList<Item> list;
    EXPECT_EQ(list.fnInsertListBefore(nullptr, nullptr), E_FAIL);
    EXPECT_EQ(list.fnInsertListAfter(nullptr, nullptr), E_FAIL);
    CGenericList<Item> empty;
    EXPECT_EQ(list.fnInsertListAfter(nullptr, &empty), S_OK);
}

TEST_F(GenericListTest, ListInsertStopsAtFirstFailure) {
    CGenericList<Item> list;
    Item* a = fnMake("A");
    list.fnAddTail(a);
    CGenericList<Item> src;
    Item* b = fnMake("B");
    src.fnAddTail(b);
    src.fnAddTail(a); // already present: refused
    src.fnAddTail(fnMake("C"));
    // B goes in before A, then A is refused as a duplicate and C is never tried; B is not taken
    // back out.
    EXPECT_EQ(list.fnInsertListBefore(a, &src), E_FAIL);
    EXPECT_EQ(fnNames(list), "BA");
}

TEST_F(GenericListTest, Moves) {
    CGenericList<Item> list;
    Item* abcd[] = {fnMake("A"), fnMake("B"), fnMake("C"), fnMake("D")};
    for (Item* p : abcd)
        list.fnAddTail(p);
    // The first argument is the reference, the second the element moved: D goes before A.
    EXPECT_EQ(list.fnMoveBefore(abcd[0], abcd[3]), S_OK);
    EXPECT_EQ(fnNames(list), "DABC");
    EXPECT_EQ(list.fnMoveAfter(abcd[2], abcd[3]), S_OK);
    EXPECT_EQ(fnNames(list), "ABCD");
    // Moving an element next to itself: before goes to the head, after to the tail.
    EXPECT_EQ(list.fnMoveBefore(abcd[2], abcd[2]), S_OK);
    EXPECT_EQ(fnNames(list), "CABD");
    EXPECT_EQ(list.fnMoveAfter(abcd[0], abcd[0]), S_OK);
    EXPECT_EQ(fnNames(list), "CBDA");
    // A null reference is absent for fnMoveAfter, the head for fnMoveBefore.
    EXPECT_EQ(list.fnMoveAfter(nullptr, abcd[0]), E_FAIL);
    EXPECT_EQ(list.fnMoveBefore(nullptr, abcd[0]), S_OK);
    EXPECT_EQ(fnNames(list), "ACBD");
    // An absent reference or an absent element is refused, and the list is left unchanged.
    EXPECT_EQ(list.fnMoveBefore(fnMake("Z"), abcd[0]), E_FAIL);
    EXPECT_EQ(list.fnMoveBefore(abcd[1], fnMake("Z")), E_FAIL);
    EXPECT_EQ(fnNames(list), "ACBD");
}

TEST_F(GenericListTest, MoveListAtIndexEqualsMoveListAtElement) {
    // The source holds D then A, which are already in the list, so the moves relocate them.
    auto build = [this](CGenericList<Item>& list, CGenericList<Item>& src) {
        Item* abcd[] = {fnMake("A"), fnMake("B"), fnMake("C"), fnMake("D")};
        for (Item* p : abcd)
            list.fnAddTail(p);
        src.fnAddTail(abcd[3]);
        src.fnAddTail(abcd[0]);
    };
    CGenericList<Item> l1, s1, l2, s2;
    build(l1, s1);
    build(l2, s2);
    // Index 2 of ABCD is C; D and A move before it in source order, giving BDAC, the same as
    // moving after index 1 (B).
    EXPECT_EQ(l1.fnMoveListBeforeAt(2, &s1), S_OK);
    EXPECT_EQ(l2.fnMoveListBefore(l2.fnGetAt(2), &s2), S_OK);
    EXPECT_EQ(fnNames(l1), fnNames(l2));
    EXPECT_EQ(fnNames(l1), "BDAC");
    CGenericList<Item> l3, s3;
    build(l3, s3);
    EXPECT_EQ(l3.fnMoveListAfterAt(1, &s3), S_OK);
    EXPECT_EQ(fnNames(l3), "BDAC");
    // A null source list is refused.
    EXPECT_EQ(l3.fnMoveListAfter(nullptr, nullptr), E_FAIL);
}

TEST_F(GenericListTest, Ownership) {
    {
        // A list built with true deletes its elements when it is destroyed.
        CGenericList<Item> owning(true);
        owning.fnAddTail(new Item("A"));
        owning.fnAddTail(new Item("B"));
        EXPECT_EQ(Item::live, 2);
    }
    EXPECT_EQ(Item::live, 0);
    {
        CGenericList<Item> plain;
        plain.fnAddTail(fnMake("A"));
    }
    // The non-owning list left A alive.
    EXPECT_EQ(Item::live, 1); // still in the pool
    CGenericList<Item> list;
    list.fnDeleteAll(); // empty: nothing to do
    Item* x = new Item("X");
    list.fnAddTail(x);
    // fnDelete removes and deletes x even from a non-owning list; a foreign element is refused,
    // leaving the pooled A and Y alive.
    EXPECT_EQ(list.fnDelete(x), S_OK);
    EXPECT_EQ(list.fnDelete(fnMake("Y")), E_FAIL);
    EXPECT_EQ(Item::live, 2);
}

TEST_F(GenericListTest, CopyToDeletesTargetsOldElementsAndShares) {
    CGenericList<Item> src;
    src.fnAddTail(fnMake("A"));
    src.fnAddTail(fnMake("B"));
    CGenericList<Item> target;
    target.fnAddTail(new Item("OLD"));
    EXPECT_EQ(src.fnCopyTo(nullptr), E_FAIL);
    // The target's OLD is deleted although the target does not own it; afterwards the target holds
    // the same pointers as the source.
    EXPECT_EQ(src.fnCopyTo(&target), S_OK);
    EXPECT_EQ(fnNames(target), "AB");
    EXPECT_EQ(target.fnGetAt(0), src.fnGetAt(0));
    EXPECT_EQ(Item::live, 2); // OLD is gone, A and B are shared
}

TEST_F(GenericListTest, PositionOperations) {
    CGenericList<Item> list;
    Item* a = fnMake("A");
    auto pa = list.fnAddTail(a);
    // A null position puts the element at the head for before and at the tail for after.
    list.fnInsertBeforePos(nullptr, fnMake("H"));
    list.fnInsertAfterPos(nullptr, fnMake("T"));
    list.fnInsertAfterPos(pa, fnMake("b"));
    list.fnInsertBeforePos(pa, fnMake("a"));
    EXPECT_EQ(fnNames(list), "HaAbT");
    list.fnRemoveAt(pa);
    EXPECT_EQ(fnNames(list), "HabT");
    CGenericList<Item> other;
    other.fnAddTail(fnMake("1"));
    other.fnAddTail(fnMake("2"));
    // Both calls keep the source order, and the source still holds 1 and 2 for the second call.
    list.fnAddHeadList(&other);
    list.fnAddTailList(&other);
    EXPECT_EQ(fnNames(list), "12HabT12");
    EXPECT_EQ(list.fnRemoveHead()->name, "1");
    EXPECT_EQ(list.fnRemoveTail()->name, "2");
    // Eight elements minus the two removed.
    EXPECT_EQ(list.fnGetCount(), 6);
}
