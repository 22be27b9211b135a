// One unit of the test kind: life cycle, edits, sharing, copies, sync form, pictures.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/core/foundation/UnitTestKind.h"

namespace UnitsTest {
namespace {

// Counts change notifications. The object lives on the test's stack, so a test that sets it on a
// unit takes it off again before the unit is released.
class CCountingListen : public IUnitListen {
public:
    void OnUnitChanged(const _taguuid_t&) override { ++calls; }
    int calls = 0;
};

class UnitTest : public UnitsFixture {
protected:
    std::string Kind() const { return m_dir + "test_units/"; }

    // A new, used unit with a file.
    CTestUnit* NewUsedUnit()
    {
        CTestUnit* unit = new CTestUnit(Kind().c_str(), nullptr);
        // EXPECT is used since the ASSERT macros return without a value and cannot stand in a
        // function that returns one. The caller owns the unit and ends it with Release.
        EXPECT_EQ(unit->InitUnit(), 0);
        EXPECT_EQ(unit->UseUnit(), 0);
        return unit;
    }

    // The folder is named after the local uuid, while the .db file inside is named after the uuid.
    // Two units with the same uuid can thus live side by side.
    std::string Folder(CTestUnit* unit) { return Kind() + UuidText(*unit->GetLocalUuid()) + "/"; }

    std::vector<uint8_t> Pack(CTestUnit* unit)
    {
        std::vector<uint8_t> buf(unit->CalcSyncPackDataSize());
        // PackSyncData takes the size by reference: it goes in as the room in the buffer and comes
        // back as the bytes used.
        int size = static_cast<int>(buf.size());
        EXPECT_EQ(unit->PackSyncData(buf.data(), size), 0);
        return buf;
    }
};

TEST_F(UnitTest, ATemporaryUnitReleasedUnusedLeavesNoFolder)
{
    CTestUnit* unit = new CTestUnit(Kind().c_str(), nullptr);
    ASSERT_EQ(unit->InitUnit(), 0);
    EXPECT_EQ(unit->IsUsed(), 0);
    uint32_t version = 0;
    unit->GetVersion(&version);
    EXPECT_EQ(version, 1u);
    ASSERT_EQ(unit->SetTitle(u"draft"), 0);  // an edit writes the file into the new folder
    const std::string folder = Folder(unit);
    _taguuid_t uuid;
    unit->GetUuid(&uuid);
    EXPECT_TRUE(Exists(folder + UuidText(uuid) + ".db"));
    // InitUnit alone does not make a unit used, so Release removes the folder together with the
    // file the edit wrote. After UseUnit, as for the second unit, the folder stays.
    EXPECT_EQ(unit->Release(), 0);
    EXPECT_FALSE(Exists(folder));

    CTestUnit* kept = NewUsedUnit();
    const std::string keptFolder = Folder(kept);
    kept->Release();
    EXPECT_TRUE(Exists(keptFolder));
}

TEST_F(UnitTest, EditsBumpTheVersionAndTellTheListenerOnlyWhenSomethingChanged)
{
    CTestUnit* unit = NewUsedUnit();
    CCountingListen listen;
    unit->SetUnitListen(&listen);
    ASSERT_EQ(unit->SetTitle(u"Board"), 0);
    EXPECT_EQ(listen.calls, 1);
    uint32_t version = 0;
    unit->GetVersion(&version);
    EXPECT_EQ(version, 2u);
    // Setting the same title succeeds but is no change: the version stays 2 and the listener hears
    // nothing.
    EXPECT_EQ(unit->SetTitle(u"Board"), 0);
    EXPECT_EQ(listen.calls, 1);
    unit->GetVersion(&version);
    EXPECT_EQ(version, 2u);

    // Texts are cut to 63 and 511 characters.
    std::u16string longTitle(70, u't');
    unit->SetTitle(longTitle.c_str());
    // Room for 63 characters and the terminator; the buffer for the description is sized the same
    // way, 511 and one.
    char16_t title[64];
    unit->GetTitle(title);
    EXPECT_EQ(std::u16string(title), std::u16string(63, u't'));
    std::u16string longDesc(600, u'd');
    unit->SetDesc(longDesc.c_str());
    char16_t desc[512];
    unit->GetDesc(desc);
    EXPECT_EQ(std::u16string(desc), std::u16string(511, u'd'));
    EXPECT_EQ(unit->SetVehicleType(7), 0);
    // Four real changes: the title "Board", the long title, the description and the vehicle type.
    // The repeated "Board" does not count.
    EXPECT_EQ(listen.calls, 4);
    unit->ClearUnitListen();
    unit->Release();
}

TEST_F(UnitTest, SharingMovesTheAttributeAsAllowed)
{
    // Sharing moves attribute 1 to 2 and 4 to 5, and unsharing moves them back. Result 9 means
    // nothing was changed: the attribute already fits the request, or it is 3, an unedited copy,
    // which cannot be shared.
    struct Case {
        uint32_t from;
        int shared;
        int result;
        uint32_t to;
    } cases[] = {
        {1, 1, 0, 2}, {3, 1, 9, 3}, {4, 1, 0, 5}, {2, 0, 0, 1}, {5, 0, 0, 4}, {2, 1, 9, 2}, {1, 0, 9, 1},
    };
    CTestUnit* unit = NewUsedUnit();
    for (const Case& c : cases) {
        // Names the row in a failure message: 31 stands for attribute 3 with shared 1.
        SCOPED_TRACE(c.from * 10 + c.shared);
        // Drive the attribute through the sync form, which carries it in.
        std::vector<uint8_t> data = Pack(unit);
        // The unit is fed its own packed data, so its content stays the same and the attribute is
        // what the row sets.
        ASSERT_EQ(unit->UpdateUnit(data.data(), static_cast<int>(data.size()), static_cast<UnitAttrEnum>(c.from)), 0);
        uint32_t before = 0;
        unit->GetVersion(&before);
        EXPECT_EQ(unit->SetShared(c.shared), c.result);
        uint32_t attr = 0;
        unit->GetAttr(&attr);
        EXPECT_EQ(attr, c.to);
        uint32_t after = 0;
        unit->GetVersion(&after);
        // The version goes up by one on a real change and stays on result 9.
        EXPECT_EQ(after, before + (c.result == 0 ? 1u : 0u));
        int shared = -1;
        unit->IsShared(&shared);
        EXPECT_EQ(shared, (c.to == 2 || c.to == 5) ? 1 : 0);
    }
    unit->Release();
}

TEST_F(UnitTest, ACopyTakesItsParentAndIsMarkedModifiedOnEdit)
{
    CTestUnit* source = NewUsedUnit();
    source->SetTitle(u"source");
    source->SetValue(33);
    // A version other than 1 on the source shows that the copy records it as the parent version
    // and starts its own count at 1.
    source->SetVersion(7);
    CTestUnit* copy = new CTestUnit(Kind().c_str(), nullptr);
    ASSERT_EQ(copy->InitOtherUnit(source), 0);

    _taguuid_t srcUuid, copyUuid, parent;
    source->GetUuid(&srcUuid);
    copy->GetUuid(&copyUuid);
    copy->GetParentUuid(&parent);
    EXPECT_TRUE(SameUuid(parent, srcUuid));
    EXPECT_FALSE(SameUuid(copyUuid, srcUuid));
    EXPECT_FALSE(SameUuid(*copy->GetLocalUuid(), *source->GetLocalUuid()));
    uint32_t v = 0;
    copy->GetVersion(&v);
    EXPECT_EQ(v, 1u);
    copy->GetParentVersion(&v);
    EXPECT_EQ(v, 7u);
    copy->GetAttr(&v);
    // 3 is a copy without edits; the first change turns it into 4.
    EXPECT_EQ(v, 3u);
    copy->GetValue(&v);
    EXPECT_EQ(v, 33u);
    // A copy counts as used at once, without a call to UseUnit, and already has its file.
    EXPECT_EQ(copy->IsUsed(), 1);
    EXPECT_TRUE(Exists(Folder(copy) + UuidText(copyUuid) + ".db"));

    // SetVersion on an unchanged copy marks it modified without adding one.
    EXPECT_EQ(copy->SetVersion(9), 0);
    copy->GetAttr(&v);
    EXPECT_EQ(v, 4u);
    copy->GetVersion(&v);
    EXPECT_EQ(v, 9u);

    // A unit can be initialised once; a second attempt gives -1 even with its own uuids.
    EXPECT_EQ(copy->InitLocalUnit(*copy->GetLocalUuid(), copyUuid), -1);
    copy->Release();
    source->Release();
}

TEST_F(UnitTest, AListedUnitLoadsFromItsFile)
{
    CTestUnit* unit = NewUsedUnit();
    unit->SetTitle(u"saved");
    unit->SetValue(5);
    _taguuid_t uuid;
    unit->GetUuid(&uuid);
    // Copied by value, because the pointer comes from the unit that is released on the next line.
    const _taguuid_t local = *unit->GetLocalUuid();
    unit->Release();

    CTestUnit* loaded = new CTestUnit(Kind().c_str(), nullptr);
    // Both uuids are needed: the local one finds the folder, the other the file in it.
    ASSERT_EQ(loaded->InitLocalUnit(local, uuid), 0);
    char16_t title[64];
    loaded->GetTitle(title);
    EXPECT_EQ(U16(title), u"saved");
    uint32_t value = 0;
    loaded->GetValue(&value);
    EXPECT_EQ(value, 5u);
    EXPECT_EQ(loaded->IsUsed(), 1);
    EXPECT_EQ(loaded->InitLocalUnit(local, uuid), -1);
    loaded->Release();

    CTestUnit* missing = new CTestUnit(Kind().c_str(), nullptr);
    EXPECT_NE(missing->InitLocalUnit(MakeUuid(1), MakeUuid(2)), 0);
    // After a failed load the unit stays uninitialised: getters give -1 and the pack size is 0. It
    // still has to be released.
    EXPECT_EQ(missing->GetUuid(&uuid), -1);
    EXPECT_EQ(missing->CalcSyncPackDataSize(), 0);
    missing->Release();
}

TEST_F(UnitTest, TheSyncFormRoundTripsAndRefusesAShortBuffer)
{
    CTestUnit* unit = NewUsedUnit();
    unit->SetTitle(u"synced");
    unit->SetDesc(u"description");
    unit->SetValue(0xABCD);
    const int size = unit->CalcSyncPackDataSize();
    ASSERT_GT(size, 0);
    // Counted from the int the unit gives, never from a negative one.
    const size_t bytes = size > 0 ? static_cast<size_t>(size) : 0;
    std::vector<uint8_t> buf(bytes);
    int shortSize = size - 1;
    // One byte too few is refused and the size is left as it was. With ten bytes to spare the call
    // succeeds and sets the size back to what was used.
    EXPECT_EQ(unit->PackSyncData(buf.data(), shortSize), -1);
    EXPECT_EQ(shortSize, size - 1);
    int fullSize = size + 10;
    buf.resize(bytes + 10);
    ASSERT_EQ(unit->PackSyncData(buf.data(), fullSize), 0);
    EXPECT_EQ(fullSize, size);
    EXPECT_EQ(CTestUnitCtrlInfo::GetUnitKindFromData(buf.data(), size), 1);

    CTestUnit* other = new CTestUnit(Kind().c_str(), nullptr);
    ASSERT_EQ(other->InitSyncUnit(buf.data(), size, UNIT_ATTR_NONE), 0);
    // A unit made from sync data keeps the sender's uuid but gets its own local uuid, and it stays
    // unused until UseUnit is called.
    EXPECT_EQ(other->IsUsed(), 0);
    _taguuid_t a, b;
    unit->GetUuid(&a);
    other->GetUuid(&b);
    EXPECT_TRUE(SameUuid(a, b));
    EXPECT_FALSE(SameUuid(*unit->GetLocalUuid(), *other->GetLocalUuid()));
    uint32_t value = 0;
    other->GetValue(&value);
    EXPECT_EQ(value, 0xABCDu);
    char16_t desc[512];
    other->GetDesc(desc);
    EXPECT_EQ(U16(desc), u"description");
    other->Release();

    CTestUnit* bad = new CTestUnit(Kind().c_str(), nullptr);
    // 20 bytes are not enough for a whole unit, so the init fails and leaves the unit
    // uninitialised.
    EXPECT_NE(bad->InitSyncUnit(buf.data(), 20, UNIT_ATTR_OWN), 0);
    EXPECT_EQ(bad->IsInited(), 0);
    bad->Release();
    unit->Release();
}

// Unreadable cloud data must not wipe the unit: it keeps its content, the error is
// returned, and the next edit saves the old content plus the edit.
TEST_F(UnitTest, UpdatingFromUnreadableDataKeepsTheUnit)
{
    CTestUnit* unit = NewUsedUnit();
    unit->SetTitle(u"precious");
    unit->SetValue(77);
    std::vector<uint8_t> data = Pack(unit);
    data.resize(30);
    CCountingListen listen;
    unit->SetUnitListen(&listen);
    EXPECT_NE(unit->UpdateUnit(data.data(), static_cast<int>(data.size()), UNIT_ATTR_OWN), 0);
    // Thirty zero bytes with a 2 in front: the version is checked before the missing content can
    // matter, so the result is -20 and not a general read error.
    std::vector<uint8_t> newer(data.size());
    newer[0] = 2;  // a version the program does not know
    EXPECT_EQ(unit->UpdateUnit(newer.data(), static_cast<int>(newer.size()), UNIT_ATTR_OWN), -20);
    EXPECT_EQ(listen.calls, 0);
    EXPECT_EQ(unit->updatedHooks, 0);
    char16_t title[64];
    unit->GetTitle(title);
    EXPECT_EQ(U16(title), u"precious");

    // This edit saves the unit. Had the failed updates left half-read data in memory, it would now
    // reach the file and the reload below would show it.
    unit->SetDesc(u"edited");
    _taguuid_t uuid;
    unit->GetUuid(&uuid);
    const _taguuid_t local = *unit->GetLocalUuid();
    unit->ClearUnitListen();
    unit->Release();
    CTestUnit* loaded = new CTestUnit(Kind().c_str(), nullptr);
    ASSERT_EQ(loaded->InitLocalUnit(local, uuid), 0);
    loaded->GetTitle(title);
    EXPECT_EQ(U16(title), u"precious");
    uint32_t value = 0;
    loaded->GetValue(&value);
    EXPECT_EQ(value, 77u);
    loaded->Release();
}

TEST_F(UnitTest, UpdatingFromGoodDataTakesItAndKeepsTheFolder)
{
    CTestUnit* unit = NewUsedUnit();
    CTestUnit* other = NewUsedUnit();
    other->SetValue(12);
    other->SetTitle(u"from cloud");
    std::vector<uint8_t> data = Pack(other);
    const _taguuid_t local = *unit->GetLocalUuid();
    ASSERT_EQ(unit->UpdateUnit(data.data(), static_cast<int>(data.size()), UNIT_ATTR_COPY), 0);
    // The content now comes from the other unit, but the local uuid stays, so the unit keeps its
    // folder.
    EXPECT_TRUE(SameUuid(*unit->GetLocalUuid(), local));
    EXPECT_EQ(unit->updatedHooks, 1);
    uint32_t value = 0;
    unit->GetValue(&value);
    EXPECT_EQ(value, 12u);
    unit->GetAttr(&value);
    // UNIT_ATTR_COPY is stored as 3; the attribute comes from the argument of UpdateUnit.
    EXPECT_EQ(value, 3u);
    other->Release();
    unit->Release();
}

TEST_F(UnitTest, TheSamplePictureIsCopiedBeforeTheOldOneGoes)
{
    CTestUnit* unit = NewUsedUnit();
    const std::string folder = Folder(unit);
    // The two pictures differ in length and content, so the bytes read later tell which one is in
    // the folder.
    WriteBytes(m_dir + "one.png", {1, 1, 1});
    WriteBytes(m_dir + "two.png", {2, 2});

    ASSERT_EQ(unit->SetSamplePic(u"a.png", (m_dir + "one.png").c_str()), 0);
    char path[512];
    unit->GetSamplePicFilePath(path);
    EXPECT_EQ(std::string(path), folder + "a.png");
    EXPECT_EQ(ReadBytes(folder + "a.png"), (std::vector<uint8_t>{1, 1, 1}));

    // Names that are not plain file names are refused and change nothing.
    // So are names that would not convert whole ("a\U0001F600.png" would be
    // "a.png", this unit's picture) or whose GBK bytes hold a separator (U+4E57).
    for (const char16_t* name : {u"../x.png", u"sub/x.png", u"x\\y.png", u"..", u"", u"a\U0001F600.png",
                                 u"\u4E57.png"}) {
        // A refused name gives -4, a failed copy further down gives -1.
        EXPECT_EQ(unit->SetSamplePic(name, (m_dir + "two.png").c_str()), -4);
    }
    // "../x.png" seen from the unit's folder would have landed here, in the folder of the kind.
    EXPECT_FALSE(Exists(Kind() + "x.png"));

    // A copy that fails keeps the current picture.
    EXPECT_EQ(unit->SetSamplePic(u"b.png", (m_dir + "missing.png").c_str()), -1);
    unit->GetSamplePicFilePath(path);
    EXPECT_EQ(std::string(path), folder + "a.png");
    EXPECT_TRUE(Exists(folder + "a.png"));

    // Setting the picture from its own path keeps the file.
    ASSERT_EQ(unit->SetSamplePic(u"a.png", (folder + "a.png").c_str()), 0);
    EXPECT_EQ(ReadBytes(folder + "a.png"), (std::vector<uint8_t>{1, 1, 1}));

    ASSERT_EQ(unit->SetSamplePic(u"b.png", (m_dir + "two.png").c_str()), 0);
    // The new picture has another name, so the old file has to be deleted separately or it would
    // stay in the folder.
    EXPECT_FALSE(Exists(folder + "a.png"));
    EXPECT_EQ(ReadBytes(folder + "b.png"), (std::vector<uint8_t>{2, 2}));
    char16_t name[128];
    unit->GetSamplePicName(name);
    EXPECT_EQ(U16(name), u"b.png");

    // A copy takes the picture into its own folder.
    CTestUnit* copy = new CTestUnit(Kind().c_str(), nullptr);
    ASSERT_EQ(copy->InitOtherUnit(unit), 0);
    copy->GetSamplePicFilePath(path);
    EXPECT_EQ(std::string(path), Folder(copy) + "b.png");
    EXPECT_EQ(ReadBytes(path), (std::vector<uint8_t>{2, 2}));
    copy->Release();

    ASSERT_EQ(unit->SetSamplePic(u"", ""), 0);
    // The unit has no picture any more: its file is deleted and the path comes back empty.
    EXPECT_FALSE(Exists(folder + "b.png"));
    unit->GetSamplePicFilePath(path);
    EXPECT_EQ(path[0], 0);
    unit->Release();
}

TEST_F(UnitTest, ANonForcedSaveWaitsThirtySeconds)
{
    CTestUnit* unit = NewUsedUnit();
    _taguuid_t uuid;
    unit->GetUuid(&uuid);
    const std::string file = Folder(unit) + UuidText(uuid) + ".db";
    std::vector<uint8_t> before = ReadBytes(file);
    ASSERT_FALSE(before.empty());
    // SetShared saves lazily.
    std::vector<uint8_t> data = Pack(unit);
    // The wait has to be exceeded, not just reached: at 30000 ms the change stays in memory, and
    // one millisecond more lets the next change write the file.
    SysTestClockAdvance(30000);
    EXPECT_EQ(unit->SetShared(1), 0);
    EXPECT_EQ(ReadBytes(file), before);
    SysTestClockAdvance(1);
    EXPECT_EQ(unit->SetShared(0), 0);
    // Sharing is off again, but both calls raised the version, so the saved file still differs
    // from the first one.
    EXPECT_NE(ReadBytes(file), before);
    unit->Release();
}

} // namespace
} // namespace UnitsTest
