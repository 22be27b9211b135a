// The five container templates: growth by 4, clamped insert, the -4 / 10 /
// -17 results, replace and exchange, ownership and reference counts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/foundation/TEntityContainer.h"
#include "core/foundation/TObjectContainer.h"
#include "core/foundation/TStructContainer.h"

using namespace Obd2Core;

namespace {

// Matching looks at id alone, so two records with different values can share a key.
struct tagRec_t {
    int id;
    char name[6];
    double value;
};

struct CRecIdCompare {
    static bool IsMatch(const tagRec_t& item, int key) { return item.id == key; }
};

using RecList = TStructContainer<tagRec_t, int, CRecIdCompare>;
using CharList = TStructContainer<int, int, CIntCompare>;

tagRec_t Rec(int id)
{
    tagRec_t r;
    // The memset also clears name and any padding, so whole records can later be compared with
    // memcmp.
    std::memset(&r, 0, sizeof(r));
    r.id = id;
    r.value = id * 1.5;
    return r;
}

// Turns the int items into characters, so one string comparison checks both content and order.
std::string Order(const CharList& list)
{
    std::string s;
    for (int i = 0; i < list.GetCount(); ++i) {
        s += static_cast<char>(*list.GetItemPtrByIdx(i));
    }
    return s;
}

CharList Abcd()
{
    CharList list;
    for (char c : std::string("ABCD")) {
        // Index 100 is past the end on each pass and is clamped to the current count, which makes
        // this an append: A, B, C, D.
        list.InsertItem(100, c);
    }
    return list;
}

} // namespace

TEST(StructContainer, GrowsByFourSlots)
{
    CharList list;
    EXPECT_EQ(list.GetCapacity(), 0);
    EXPECT_EQ(list.GetItems(), nullptr);
    // Capacity after each insert: the fifth item finds 4 slots full and gets 8, the ninth gets 12.
    const int expected[] = {4, 4, 4, 4, 8, 8, 8, 8, 12};
    for (int i = 0; i < 9; ++i) {
        ASSERT_EQ(list.InsertItem(i, 'a' + i), 0);
        EXPECT_EQ(list.GetCapacity(), expected[i]) << "after " << i + 1 << " items";
    }
    // Eight items would fit in 8 slots, yet the 12 stay until Clear drops the array.
    list.RemoveItemByIdx(0);
    EXPECT_EQ(list.GetCapacity(), 12); // never shrinks
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetCapacity(), 0);
    EXPECT_EQ(list.GetItems(), nullptr);
}

TEST(StructContainer, InsertClampsTheIndex)
{
    CharList list;
    list.InsertItem(0, 'B');
    list.InsertItem(1, 'C');
    // Negative indices clamp to 0, so A goes in front of B. Further down, 100 clamps to the count
    // of 3, and index 2 puts x before C.
    list.InsertItem(-3, 'A');
    EXPECT_EQ(Order(list), "ABC");
    list.InsertItem(100, 'D');
    EXPECT_EQ(Order(list), "ABCD");
    list.InsertItem(2, 'x');
    EXPECT_EQ(Order(list), "ABxCD");
}

TEST(StructContainer, ReplaceAndExchangeTable)
{
    // "replace" moves the item at a to position b and shifts those between: taking A out of ABCD
    // leaves BCD, and putting it back at 2 gives BCAD. "exchange" swaps just the two, so 0,3 gives
    // DBCA. Equal valid indices return 10, and an index below 0 or equal to the count returns -4;
    // both leave the order alone.
    struct Case {
        const char* op;
        int a, b, result;
        const char* after;
    } cases[] = {
        {"replace", 0, 2, 0, "BCAD"},   {"replace", 3, 0, 0, "DABC"}, {"replace", 1, 3, 0, "ACDB"},
        {"replace", 2, 2, 10, "ABCD"},  {"replace", 0, 4, -4, "ABCD"}, {"replace", -1, 0, -4, "ABCD"},
        {"exchange", 0, 3, 0, "DBCA"},  {"exchange", 1, 1, 10, "ABCD"}, {"exchange", 1, 4, -4, "ABCD"},
        {"exchange", -1, 2, -4, "ABCD"},
    };
    for (const Case& c : cases) {
        // A fresh list per row keeps one row's moves out of the next.
        CharList list = Abcd();
        int r = std::string(c.op) == "replace" ? list.ReplaceItemByIdx(c.a, c.b) : list.ExchangeItemByIdx(c.a, c.b);
        EXPECT_EQ(r, c.result) << c.op << " " << c.a << "," << c.b;
        EXPECT_EQ(Order(list), c.after) << c.op << " " << c.a << "," << c.b;
    }
    CharList two;
    two.InsertItem(0, 'A');
    two.InsertItem(1, 'B');
    EXPECT_EQ(two.ExchangeItemByIdx(1, 1), 10);
    EXPECT_EQ(two.ExchangeItemByIdx(1, 2), -4);
}

TEST(StructContainer, KeysFindTheFirstMatchAndMissingKeysFail)
{
    RecList list;
    list.InsertItem(0, Rec(5));
    list.InsertItem(1, Rec(7));
    tagRec_t dup = Rec(5);
    // The value tells the two records with id 5 apart: the first holds 7.5, this one 99.0.
    dup.value = 99.0;
    list.InsertItem(2, dup);

    EXPECT_EQ(list.FindIdxByKey(5), 0);
    EXPECT_EQ(list.FindIdxByKey(8), -1);
    tagRec_t out = Rec(0);
    EXPECT_EQ(list.GetItemByKey(7, out), 0);
    EXPECT_EQ(out.id, 7);
    EXPECT_EQ(out.value, 10.5);
    tagRec_t untouched = Rec(42);
    // On a missing key the output record must keep its old content, hence the preset id 42.
    EXPECT_EQ(list.GetItemByKey(8, untouched), -17);
    EXPECT_EQ(untouched.id, 42);

    // A missing key is an error here, while the object and entity containers return 0 for it.
    EXPECT_EQ(list.RemoveItemByKey(8), -4);
    EXPECT_EQ(list.RemoveItemByIdx(3), -4);
    EXPECT_EQ(list.RemoveItemByIdx(-1), -4);
    EXPECT_EQ(list.RemoveItemByKey(5), 0); // the first of the two
    ASSERT_EQ(list.GetCount(), 2);
    // The list was [5, 7, 5]; with the first 5 gone, the duplicate has moved down to index 1.
    EXPECT_EQ(list.GetItemPtrByIdx(1)->value, 99.0);
    // The freed last slot is zeroed.
    tagRec_t zero;
    std::memset(&zero, 0, sizeof(zero));
    // Reads the raw array beyond the count. Index 2 is still allocated, because capacity stays at
    // 4 after the removal.
    EXPECT_EQ(std::memcmp(&list.GetItems()[2], &zero, sizeof(zero)), 0);
    // The accessor is bounded by the count, not by the capacity, so the freed slot cannot be
    // reached through it.
    EXPECT_EQ(list.GetItemPtrByIdx(2), nullptr);
}

TEST(StructContainer, AssignmentCopiesTheItems)
{
    CharList a = Abcd();
    CharList b;
    // Assignment must replace this item, not append to it.
    b.InsertItem(0, 'z');
    b = a;
    EXPECT_EQ(Order(b), "ABCD");
    // Changing the source afterwards shows that b has its own array.
    a.RemoveItemByIdx(0);
    EXPECT_EQ(Order(b), "ABCD");
    EXPECT_EQ(Order(a), "BCD");
    TStructNoKeyContainer<int> nokey;
    nokey.InsertItem(0, 3);
    EXPECT_EQ(nokey.FindIdxByKey(3), -1); // no key search
}

TEST(StructContainer, UuidKeys)
{
    TStructContainer<_taguuid_t, _taguuid_t, CUuidCompare> list;
    _taguuid_t a{}, b{};
    a.Data1 = 1;
    b.Data1 = 1;
    // a and b differ only in the last byte of Data4, so a comparison that stopped early would
    // return index 0.
    b.Data4[7] = 9;
    list.InsertItem(0, a);
    list.InsertItem(1, b);
    EXPECT_EQ(list.FindIdxByKey(b), 1);
    // The stored item keeps 9 because the list holds a copy; the changed key therefore matches
    // nothing.
    b.Data4[7] = 8;
    EXPECT_EQ(list.FindIdxByKey(b), -1);
}

namespace {

// Serves as both the item type and the matcher. The destructor counts through a pointer, so the
// counter must outlive the objects.
struct CObj {
    explicit CObj(int i, int* deaths) : id(i), m_pDeaths(deaths) {}
    virtual ~CObj() { ++*m_pDeaths; }
    int id;
    int* m_pDeaths;
    static bool IsMatch(CObj* item, int key) { return item->id == key; }
};

} // namespace

TEST(ObjectContainer, OwnsItsObjectsUnlessToldToKeep)
{
    int deaths = 0;
    {
        TObjectContainer<CObj, int, CObj> list;
        for (int i = 0; i < 5; ++i) {
            list.InsertItem(i, new CObj(i, &deaths));
        }
        EXPECT_EQ(list.GetCapacity(), 8);

        EXPECT_EQ(list.RemoveItemByKey(9, 0), 0); // missing key: nothing done
        EXPECT_EQ(list.GetCount(), 5);
        EXPECT_EQ(list.RemoveItemByIdx(5, 0), -4);

        // The pointer is fetched before removal, since the slot is the only other way to reach the
        // object. Flag 1 hands the object back to the caller, who must delete it.
        CObj* kept = list.GetItemPtrByIdx(0);
        EXPECT_EQ(list.RemoveItemByIdx(0, 1), 0);
        EXPECT_EQ(deaths, 0);
        delete kept;
        EXPECT_EQ(deaths, 1);

        // Flag 0 deletes the object along with its slot, leaving ids [1, 3, 4].
        EXPECT_EQ(list.RemoveItemByKey(2, 0), 0);
        EXPECT_EQ(deaths, 2);

        CObj* found = nullptr;
        EXPECT_EQ(list.GetItemByKey(3, found), 0);
        EXPECT_EQ(found->id, 3);
        EXPECT_EQ(list.GetItemByKey(2, found), -17);

        // [1, 3, 4] -> replace (0, 2) -> [3, 4, 1]; nobody is deleted.
        EXPECT_EQ(list.ReplaceItemByIdx(0, 2), 0);
        EXPECT_EQ(list.GetItemPtrByIdx(2)->id, 1);
        // Swapping the ends of [3, 4, 1] gives [1, 4, 3].
        EXPECT_EQ(list.ExchangeItemByIdx(0, 2), 0);
        EXPECT_EQ(list.GetItemPtrByIdx(0)->id, 1);
        EXPECT_EQ(deaths, 2);
        // the destructor deletes the remaining three
    }
    // One deleted by hand, one by key and three by the destructor make five.
    EXPECT_EQ(deaths, 5);
}

TEST(ObjectContainer, ClearKeepLeavesTheObjectsAlive)
{
    int deaths = 0;
    CObj* a = new CObj(1, &deaths);
    CObj* b = new CObj(2, &deaths);
    TObjectNoKeyContainer<CObj> list;
    list.InsertItem(0, a);
    list.InsertItem(1, b);
    // Flag 1 empties the list without deleting, so the same two pointers can be inserted again.
    // Clear(0) then deletes them.
    list.Clear(1);
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetItems(), nullptr);
    list.InsertItem(0, a);
    list.InsertItem(0, b);
    list.Clear(0);
    EXPECT_EQ(deaths, 2);
}

namespace {

// The count starts at 1 for the creator, and the last Release deletes the object, so instances
// must come from new.
class CTestEntity : public IEntity {
public:
    CTestEntity(uint32_t id, int* deaths) : m_pDeaths(deaths) { m_uuid.Data1 = id; }
    virtual ~CTestEntity() { ++*m_pDeaths; }
    int Release() override
    {
        // The count is copied first because m_nRef may not be read after delete this.
        int n = --m_nRef;
        if (n == 0) {
            delete this;
        }
        return n;
    }
    int AddRef() override { return ++m_nRef; }
    int GetRefCount() override { return m_nRef; }
    int GetUuid(_taguuid_t* uuid) override
    {
        *uuid = m_uuid;
        return 0;
    }

private:
    int m_nRef = 1;
    _taguuid_t m_uuid{};
    int* m_pDeaths;
};

// Fields other than Data1 stay zero, as in CTestEntity, so Id(2) equals the uuid of the entity
// created with 2.
_taguuid_t Id(uint32_t n)
{
    _taguuid_t u{};
    u.Data1 = n;
    return u;
}

} // namespace

TEST(EntityContainer, HoldsOneReferencePerSlot)
{
    int deaths = 0;
    CTestEntity* a = new CTestEntity(1, &deaths);
    CTestEntity* b = new CTestEntity(2, &deaths);
    CTestEntity* c = new CTestEntity(3, &deaths);
    {
        TEntityContainer<CTestEntity, _taguuid_t, CEntityUuidCompare> list;
        list.InsertItem(0, a);
        list.InsertItem(1, b);
        list.InsertItem(2, c);
        EXPECT_EQ(a->GetRefCount(), 2);

        EXPECT_EQ(list.FindIdxByKey(Id(2)), 1);
        EXPECT_EQ(list.FindIdxByKey(Id(9)), -1);

        CTestEntity* got = nullptr;
        EXPECT_EQ(list.GetItemByKey(Id(2), got), 0);
        EXPECT_EQ(got, b);
        // A lookup by key adds a reference for the caller: creator, slot and got make 3. The
        // caller must release it.
        EXPECT_EQ(b->GetRefCount(), 3);
        got->Release();
        EXPECT_EQ(list.GetItemByKey(Id(9), got), -17);

        // Moves keep the counts unchanged: [a, b, c] becomes [b, c, a], and the exchange then
        // gives [c, b, a].
        EXPECT_EQ(list.ReplaceItemByIdx(0, 2), 0);
        EXPECT_EQ(list.GetItemPtrByIdx(2), a);
        EXPECT_EQ(a->GetRefCount(), 2);
        EXPECT_EQ(list.ExchangeItemByIdx(0, 1), 0);
        EXPECT_EQ(list.GetItemPtrByIdx(0), c);
        EXPECT_EQ(c->GetRefCount(), 2);

        EXPECT_EQ(list.RemoveItemByKey(Id(9)), 0);
        EXPECT_EQ(list.RemoveItemByIdx(3), -4);
        EXPECT_EQ(list.RemoveItemByIdx(2), 0); // a
        EXPECT_EQ(a->GetRefCount(), 1);
        a->Release(); // the creator's reference: a is gone
        EXPECT_EQ(deaths, 1);

        // Drops the creator's reference from 2 to 1, so the removal by key below releases the last
        // one and deletes b.
        b->Release(); // only the container holds b now
        EXPECT_EQ(deaths, 1);
        EXPECT_EQ(list.RemoveItemByKey(Id(2)), 0);
        EXPECT_EQ(deaths, 2);
    }
    // The container's destructor released c's slot; the creator still holds one.
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(c->GetRefCount(), 1);
    c->Release();
    EXPECT_EQ(deaths, 3);
}
