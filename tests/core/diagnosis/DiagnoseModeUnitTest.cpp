// The diagnosis mode unit: its lists, what each setter does to the version,
// the file and the listener, and its stored forms.
#include "DiagnosisTestKit.h"
#include "core/diagnosis/CDiagnoseModeUnit.h"

using namespace Obd2Core;
using namespace DiagTest;

namespace {

// Holds one initialised unit in use, with a counting listener. The helpers read the unit back
// through its public getters, its file and its sync buffer, so tests can compare all three views.
class ModeUnit : public DiagFixture {
protected:
    void SetUp() override
    {
        DiagFixture::SetUp();
        m_unit = New();
        ASSERT_EQ(m_unit->InitUnit(), 0);
        m_unit->UseUnit();
        // Attached last, so initialisation is not counted and m_listen.count starts at 0 in each
        // test.
        m_unit->SetUnitListen(&m_listen);
    }
    void TearDown() override
    {
        // Gives up the reference that came with New. Units a test creates itself must be released
        // by that test.
        m_unit->Release();
        DiagFixture::TearDown();
    }
    CDiagnoseModeUnit* New() { return new CDiagnoseModeUnit(m_kindFolder.c_str(), &m_cfg); }
    uint32_t Version(IUnitBase* unit = nullptr)
    {
        uint32_t v = 0;
        (unit != nullptr ? unit : m_unit)->GetVersion(&v);
        return v;
    }
    // The path is the kind's folder, then a folder named after the local uuid, then the unit's own
    // uuid with ".db".
    std::string FilePath(CDiagnoseModeUnit* unit)
    {
        _taguuid_t uuid;
        unit->GetUuid(&uuid);
        return m_kindFolder + UuidText(*unit->GetLocalUuid()) + "/" + UuidText(uuid) + ".db";
    }
    std::vector<int32_t> Items(IDiagnoseModeUnit* unit)
    {
        int32_t n = 0;
        unit->GetItemCnt(&n);
        std::vector<int32_t> out;
        for (int32_t i = 0; i < n; ++i) {
            int32_t id = 0;
            unit->GetItemByIdx(i, &id);
            out.push_back(id);
        }
        return out;
    }
    // An item that is not listed leaves the count at 0, so the result is empty, just as for a
    // listed item without sub-items.
    std::vector<int32_t> Subs(IDiagnoseModeUnit* unit, int32_t item)
    {
        int32_t n = 0;
        unit->GetSubItemCnt(item, &n);
        std::vector<int32_t> out;
        for (int32_t i = 0; i < n; ++i) {
            int32_t id = 0;
            unit->GetSubItem(item, i, &id);
            out.push_back(id);
        }
        return out;
    }
    // The buffer keeps the size that CalcSyncPackDataSize announced, even if packing needs fewer
    // bytes. It starts zeroed, and a size of zero or less gives an empty buffer.
    std::vector<uint8_t> Sync(CDiagnoseModeUnit* unit)
    {
        const int size = unit->CalcSyncPackDataSize();
        std::vector<uint8_t> buf(static_cast<size_t>(size > 0 ? size : 0));
        int len = size;
        EXPECT_EQ(unit->PackSyncData(buf.data(), len), 0);
        return buf;
    }

    CDiagnoseModeUnit* m_unit = nullptr;
    CCountListen m_listen;
};

} // namespace

TEST_F(ModeUnit, NewUnitIsManualAndEmpty)
{
    int32_t cond = 0, count = -1, item = -1;
    // Starts at a value other than the expected one, as do count and item, so a getter that left
    // its output untouched would fail the test.
    uint32_t param = 7;
    EXPECT_EQ(m_unit->GetStartCond(&cond), 0);
    EXPECT_EQ(cond, Manual);
    EXPECT_EQ(m_unit->GetStartParam(&param), 0);
    EXPECT_EQ(param, 0u);
    EXPECT_EQ(m_unit->GetItemCnt(&count), 0);
    EXPECT_EQ(count, 0);
    // An index past the end is not an error: the call returns 0 and writes 0 as the item.
    EXPECT_EQ(m_unit->GetItemByIdx(0, &item), 0);
    EXPECT_EQ(item, 0);
    int kind = 0;
    m_unit->GetKind(&kind);
    EXPECT_EQ(kind, 1);
}

TEST_F(ModeUnit, StartConditionAndParameter)
{
    const uint32_t v0 = Version();
    // The file already exists at this point, so the later comparisons can tell a rewrite from no
    // write.
    const std::vector<uint8_t> file0 = ReadBytes(FilePath(m_unit));
    ASSERT_FALSE(file0.empty());
    // A new unit is already Manual, so this is the no-change case: version, file and listener
    // count all stay as they were.
    EXPECT_EQ(m_unit->SetStartCond(Manual), 0);
    EXPECT_EQ(Version(), v0) << "the same condition changes nothing";
    EXPECT_EQ(ReadBytes(FilePath(m_unit)), file0);
    EXPECT_EQ(m_listen.count, 0);

    EXPECT_EQ(m_unit->SetStartCond(ConnectLoop), 0);
    EXPECT_EQ(Version(), v0 + 1);
    EXPECT_EQ(m_listen.count, 1);
    EXPECT_NE(ReadBytes(FilePath(m_unit)), file0) << "written before the call returns";

    EXPECT_EQ(m_unit->SetStartParam(60000), 0);
    EXPECT_EQ(Version(), v0 + 2);
    EXPECT_EQ(m_listen.count, 1) << "the parameter is not announced";
    // Repeating the value leaves the version at v0 + 2, so the parameter setter also skips equal
    // values.
    EXPECT_EQ(m_unit->SetStartParam(60000), 0);
    EXPECT_EQ(Version(), v0 + 2);
    EXPECT_EQ(m_unit->SetStartCond(42), 0) << "the value is stored unchecked";
    int32_t cond = 0;
    m_unit->GetStartCond(&cond);
    EXPECT_EQ(cond, 42);
}

// Unlike the start condition, the list setters do not compare with what is held. Calls that change
// nothing still raise the version and reach the listener, so both counters follow the number of
// calls.
TEST_F(ModeUnit, ListSettersAlwaysRaiseTheVersionAndTell)
{
    const int32_t ids[] = {1, 3};
    uint32_t v = Version();
    m_unit->SetItems(2, ids);
    EXPECT_EQ(Version(), ++v);
    EXPECT_EQ(m_unit->AddItem(3), 0);
    EXPECT_EQ(Items(m_unit), (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(Version(), ++v) << "even when the item was there";
    m_unit->AddItem(5);
    EXPECT_EQ(Items(m_unit), (std::vector<int32_t>{1, 3, 5}));
    EXPECT_TRUE(Subs(m_unit, 5).empty());
    EXPECT_EQ(Version(), ++v);
    m_unit->RemoveItem(6);
    EXPECT_EQ(Items(m_unit), (std::vector<int32_t>{1, 3, 5}));
    EXPECT_EQ(Version(), ++v);
    EXPECT_EQ(m_listen.count, 4);

    m_unit->AddSubItem(1, 1025);
    m_unit->AddSubItem(1, 1043);
    m_unit->AddSubItem(1, 1025); // already held
    // Item 2 is not in the list, so nothing is stored for it, yet the call counts as an edit.
    m_unit->AddSubItem(2, 1051); // item not listed
    EXPECT_EQ(Subs(m_unit, 1), (std::vector<int32_t>{1025, 1043}));
    EXPECT_TRUE(Subs(m_unit, 2).empty());
    m_unit->RemoveSubItem(1, 1025);
    EXPECT_EQ(Subs(m_unit, 1), (std::vector<int32_t>{1043}));
    const int32_t subs[] = {4096, 4097, 1024};
    m_unit->SetSubItems(3, 3, subs);
    EXPECT_EQ(Subs(m_unit, 3), (std::vector<int32_t>{4096, 4097, 1024}));
    // Removing an item drops its sub-items with it: the read of item 3 below gives 0 where 4096
    // stood before.
    m_unit->RemoveItem(3);
    EXPECT_EQ(Items(m_unit), (std::vector<int32_t>{1, 5}));
    int32_t sub = -1;
    m_unit->GetSubItem(3, 0, &sub);
    EXPECT_EQ(sub, 0);
    m_unit->GetSubItem(1, 1, &sub);
    EXPECT_EQ(sub, 0) << "index out of range";
    // Seven edits since v was last raised: four AddSubItem calls, one RemoveSubItem, one
    // SetSubItems and one RemoveItem. With the four told earlier, the listener stands at 11.
    EXPECT_EQ(Version(), v + 7);
    EXPECT_EQ(m_listen.count, 11);

    m_unit->SetSubItems(1, -3, subs);
    EXPECT_TRUE(Subs(m_unit, 1).empty()) << "a negative count empties the list";
    // A null array is accepted with a count of 0, since there is nothing to read from it.
    m_unit->SetItems(0, nullptr);
    EXPECT_TRUE(Items(m_unit).empty());
    m_unit->SetItems(-1, ids);
    EXPECT_TRUE(Items(m_unit).empty());
}

TEST_F(ModeUnit, BaseInfoLayoutAndSizes)
{
    m_unit->SetStartCond(ConnectLoop);
    m_unit->SetStartParam(60000);
    const int32_t ids[] = {1, 3};
    m_unit->SetItems(2, ids);
    const int32_t subs[] = {1025, 1043};
    m_unit->SetSubItems(1, 2, subs);
    m_unit->SetTitle(u"Check");
    // Nine 32-bit words: condition 3, parameter 60000, item count 2, items 1 and 3, then one
    // sub-item count per item (2 and 0), then the sub-items. The counts stand together ahead of
    // the ids, so a reader knows every length before the first sub-item.
    const std::vector<uint8_t> expected = Words({3, 60000, 2, 1, 3, 2, 0, 1025, 1043});
    ASSERT_EQ(expected.size(), 36u);

    const std::vector<uint8_t> sync = Sync(m_unit);
    // The title "Check" takes 5 characters of 2 bytes, so the total is 196 + 10 + 36 = 242 bytes.
    ASSERT_EQ(sync.size(), 196u + 2 * 5 + 36);
    // The base info is the last part of the buffer, so it can be compared from the end whatever
    // the title's length.
    EXPECT_EQ(std::vector<uint8_t>(sync.end() - 36, sync.end()), expected);
    EXPECT_EQ(GetU32(sync, 8), 1u) << "kind word";

    const std::vector<uint8_t> file = ReadBytes(FilePath(m_unit));
    ASSERT_GT(file.size(), 36u);
    // The file ends in the same 36 bytes as the sync buffer, so a change to this layout affects
    // both stored forms.
    EXPECT_EQ(std::vector<uint8_t>(file.end() - 36, file.end()), expected);
    EXPECT_EQ(GetU32(file, 8), 1u);
    EXPECT_TRUE(Exists(FilePath(m_unit) + ".crc"));
}

TEST_F(ModeUnit, RoundTripsThroughFileAndSyncBuffer)
{
    m_unit->SetStartCond(ConnectStartedTime);
    m_unit->SetStartParam(1234);
    // Deliberately unsorted, so the comparison below also shows that the order of the items
    // survives. Item 7 has no sub-items, which puts a zero count ahead of the filled ones.
    const int32_t ids[] = {7, 1, 2};
    m_unit->SetItems(3, ids);
    const int32_t subs[] = {1, 256, 1025, 4097};
    m_unit->SetSubItems(1, 4, subs);
    m_unit->AddSubItem(2, 1100);

    CDiagnoseModeUnit* loaded = New();
    _taguuid_t uuid;
    m_unit->GetUuid(&uuid);
    // The local uuid and the unit's uuid together name the file, so this unit reads what m_unit
    // has just written.
    ASSERT_EQ(loaded->InitLocalUnit(*m_unit->GetLocalUuid(), uuid), 0);
    CDiagnoseModeUnit* synced = New();
    const std::vector<uint8_t> sync = Sync(m_unit);
    ASSERT_EQ(synced->InitSyncUnit(sync.data(), static_cast<int>(sync.size()), UNIT_ATTR_NONE), 0);
    for (CDiagnoseModeUnit* u : {loaded, synced}) {
        int32_t cond = 0;
        uint32_t param = 0;
        u->GetStartCond(&cond);
        u->GetStartParam(&param);
        EXPECT_EQ(cond, ConnectStartedTime);
        EXPECT_EQ(param, 1234u);
        EXPECT_EQ(Items(u), Items(m_unit));
        EXPECT_EQ(Subs(u, 1), (std::vector<int32_t>{1, 256, 1025, 4097}));
        EXPECT_EQ(Subs(u, 2), (std::vector<int32_t>{1100}));
        // Loading is not an edit: both units take over the stored version instead of raising it.
        EXPECT_EQ(Version(u), Version());
    }
    loaded->Release();
    synced->Release();
}

TEST_F(ModeUnit, CopyOwnsItsListsAndMarksItsFirstChange)
{
    const int32_t ids[] = {1};
    m_unit->SetItems(1, ids);
    m_unit->AddSubItem(1, 1051);
    CDiagnoseModeUnit* copy = New();
    ASSERT_EQ(copy->InitOtherUnit(m_unit), 0);
    uint32_t attr = 0;
    copy->GetAttr(&attr);
    EXPECT_EQ(attr, static_cast<uint32_t>(UNIT_ATTR_COPY));
    // The original is changed after copying, in both directions, and the copy still holds only
    // 1051. Shared lists would show 1052 here.
    m_unit->AddSubItem(1, 1052);
    m_unit->RemoveSubItem(1, 1051);
    EXPECT_EQ(Subs(copy, 1), (std::vector<int32_t>{1051})) << "the copy keeps its own lists";
    // The first edit of a copy turns its attribute from UNIT_ATTR_COPY into
    // UNIT_ATTR_COPY_MODIFIED, and the original's list below stays at 1052.
    copy->AddSubItem(1, 1053);
    copy->GetAttr(&attr);
    EXPECT_EQ(attr, static_cast<uint32_t>(UNIT_ATTR_COPY_MODIFIED));
    EXPECT_EQ(Subs(m_unit, 1), (std::vector<int32_t>{1052}));
    copy->Release();
}
