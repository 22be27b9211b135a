// The board and skin controllers: the monitor-item catalogue, meter creation,
// unit files of another kind, and boards and skins carried through data packs
// into a second core.
#include "DashboardTestKit.h"
#include "core/dashboard/CVIMeter.h"
#include "core/dashboard/CVISkinCtrl.h"
#include "core/dashboard/CVIUnit.h"
#include "core/dashboard/CVIUnitCtrl.h"
#include "core/dashboard/DataItemOps.h"
#include "core/dashboard/VIMeterRules.h"
#include "core/foundation/DataPack.h"

using namespace Obd2Core;
using namespace DashTest;

// Runs real board and skin controllers over temporary cores and checks what they answer, what they
// leave on disk and what survives a restart. The inherited controller starts uninitialised, so a
// test calls Init itself or lets StoreOneBoard do it. A unit then goes through creation, AddUnit
// and Release, and a later Init lists it again from the saved files. Between cores the path is
// PackUnit, a data pack, CreateUnitFromPack and AddUnit on the other side. Unit and meter pointers
// are reference counted, and the tests release what they obtain.
class VIUnitCtrl : public DashFixture {
protected:
    // The controller works on the core's toolbox, so it is closed before the fixture goes down.
    // This also runs after BeforeInit, where Init was never called, so Uninit has to accept a
    // controller that was not opened.
    void TearDown() override
    {
        m_ctrl.Uninit();
        DashFixture::TearDown();
    }
    // Creates and adds one board, releases the controller and answers the
    // board's file.
    std::string StoreOneBoard(bool init = true, _taguuid_t* uuidOut = nullptr)
    {
        // Pass false when the test has already called Init, as UnitFileOfAnotherKindMakesNoUnit
        // does.
        if (init) {
            EXPECT_EQ(m_ctrl.Init(&m_core->m_tb), 0);
        }
        IUnitBase* unit = nullptr;
        EXPECT_EQ(m_ctrl.CreateUnit(1, &unit), 0);
        // A gtest ASSERT cannot be used in a function that returns a value, so a failed creation
        // is recorded by the EXPECT above and ends here with an empty path.
        if (unit == nullptr) return {};
        EXPECT_EQ(m_ctrl.AddUnit(0, unit), 0);
        _taguuid_t uuid;
        unit->GetUuid(&uuid);
        if (uuidOut != nullptr) *uuidOut = uuid;
        IUnitProtocol* proto = dynamic_cast<IUnitProtocol*>(unit);
        // The file is named by the unit's uuid, inside a folder named by its local uuid. The path
        // is built while the unit is still held, because the next step gives up the reference.
        const std::string path =
            m_core->m_dir + "vi_units/" + UuidText(*proto->GetLocalUuid()) + "/" + UuidText(uuid) + ".db";
        unit->Release();
        // Closed before returning, so that callers can rewrite the file on disk and have the next
        // Init meet the changed bytes.
        m_ctrl.Uninit();
        return path;
    }
    CVIUnitCtrl m_ctrl;
};

// Splits the calls by their need for Init: the item count and the value range are answered without
// it, while item lookups, meter creation, enumeration texts and the unit count give -1.
TEST_F(VIUnitCtrl, BeforeInit)
{
    int count = 0;
    EXPECT_EQ(m_ctrl.GetMonitorItemCnt(&count), 0);
    EXPECT_EQ(count, 141);
    tagMonitorValue_t min = {}, max = {};
    EXPECT_EQ(m_ctrl.GetMonitorItemValueRange(256, &min, &max), 0);
    EXPECT_EQ(min.iValue, -180);
    tagMonitorItem_t item;
    // Index 0 is a valid position, so the -1 reports the missing Init; a bad index after Init
    // gives -4 instead.
    EXPECT_EQ(m_ctrl.GetMonitorItemByIdx(0, &item), -1);
    EXPECT_EQ(m_ctrl.GetMonitorItemById(1051, &item), -1);
    IVIMeter* meter = nullptr;
    EXPECT_EQ(m_ctrl.CreateMeter(1051, &meter, 0.0f), -1);
    tagMonitorItemValue_t values[17];
    EXPECT_EQ(m_ctrl.GetMonitorItemsInEnum(1, values), -1);
    EXPECT_EQ(m_ctrl.GetUnitCount(&count), -1);
}

TEST_F(VIUnitCtrl, MonitorItems)
{
    ASSERT_EQ(m_ctrl.Init(&m_core->m_tb), 0);
    tagMonitorItem_t item;
    // Index and id are different things: position 124 holds item 4096. With 141 items the last
    // index is 140, so 141 is the first one refused.
    ASSERT_EQ(m_ctrl.GetMonitorItemByIdx(124, &item), 0);
    EXPECT_EQ(item.iItemId, 4096);
    EXPECT_EQ(m_ctrl.GetMonitorItemByIdx(141, &item), -4);
    EXPECT_EQ(m_ctrl.GetMonitorItemByIdx(-1, &item), -4);
    ASSERT_EQ(m_ctrl.GetMonitorItemByIdx(27, &item), 0);
    EXPECT_EQ(item.iItemId, 1051);
    EXPECT_EQ(item.iKind, 0);
    EXPECT_EQ(U16(item.szTitle), u"Engine speed");
    EXPECT_EQ(U16(item.szUnit), u"rpm");
    // An id that is not in the catalogue still returns 0. Callers have to look at iKind, which is
    // -1, and not at the return code.
    ASSERT_EQ(m_ctrl.GetMonitorItemById(7777, &item), 0);
    EXPECT_EQ(item.iKind, -1);
    EXPECT_EQ(item.szTitle[0], 0);
    EXPECT_EQ(item.szUnit[0], 0);

    // Position fix kind: two enumeration texts.
    tagMonitorItemValue_t values[17];
    ASSERT_EQ(m_ctrl.GetMonitorItemsInEnum(1, values), 0);
    EXPECT_EQ(values[0].stValue.iKind, 1);
    EXPECT_EQ(values[0].stValue.iValue, GetItemEnumIndex(1, 0));
    EXPECT_EQ(values[1].stValue.iValue, GetItemEnumIndex(1, 1));

    tagVIMeterBaseInfo_t base;
    GetMeterDefaultBaseInfo(1051, &base);
    tagMonitorValue_t v = {};
    v.iValue = 12345;
    tagMonitorItemValue_t out;
    // The base info goes in with the raw value; with this item's defaults 12345 becomes a text
    // with three digits after the point.
    ASSERT_EQ(m_ctrl.MonitorValueToItemValue(1051, &v, &base, &out), 0);
    EXPECT_EQ(U16(out.szText), u"12.345");

    IVIMeter* meter = nullptr;
    ASSERT_EQ(m_ctrl.CreateMeter(1051, &meter, 2.0f), 0);
    // A count of 1 means the only reference is the caller's, so the Release below is what lets the
    // meter go.
    EXPECT_EQ(meter->GetRefCount(), 1);
    tagVIMeterPosInfo_t pos;
    meter->GetPosInfo(&pos);
    EXPECT_FLOAT_EQ(pos.rightVertexRatio, 0.25f);
    char16_t title[64];
    meter->GetTitle(title);
    EXPECT_EQ(U16(title), u"Engine speed");
    meter->Release();
}

// Covers a foreign kind twice: asked for directly, and found in the file of a board that is
// already listed.
TEST_F(VIUnitCtrl, UnitFileOfAnotherKindMakesNoUnit)
{
    ASSERT_EQ(m_ctrl.Init(&m_core->m_tb), 0);
    IUnitBase* unit = nullptr;
    EXPECT_EQ(m_ctrl.CreateUnit(2, &unit), -1);
    EXPECT_EQ(unit, nullptr);
    const std::string path = StoreOneBoard(false);

    std::vector<uint8_t> bytes = ReadBytes(path);
    // The kind word takes bytes 8 to 11, so the file must reach past them before it is patched.
    ASSERT_GT(bytes.size(), 12u);
    SysBufWriteU32(0, 2, &bytes[8]); // kind word
    WriteBytes(path, bytes);
    // Committing renews the check value over the patched bytes, so the kind is what gets refused
    // and not a broken check. No good copy is written back to the .sto file here, unlike in the
    // next test.
    ASSERT_EQ(SysSafeFileCommit(path.c_str()), 1);

    ASSERT_EQ(m_ctrl.Init(&m_core->m_tb), 0);
    int count = 0;
    m_ctrl.GetUnitCount(&count);
    // The board still counts as listed although it cannot be fetched. Code that walks the list
    // must therefore check the result and the pointer of each GetUnitByIdx.
    EXPECT_EQ(count, 1);
    IUnitBase* got = nullptr;
    EXPECT_EQ(m_ctrl.GetUnitByIdx(0, &got), -17);
    EXPECT_EQ(got, nullptr);
}

// A unit file whose head words were flipped (bytes 4-15: the second version
// word, the kind, the start of the uuid) under a check value that still
// holds: the unit's read refuses it, the good backup beside it is read and
// restored, and the board is listed and shown as it was saved.
TEST_F(VIUnitCtrl, ADamagedHeadIsReadFromItsBackup)
{
    _taguuid_t uuid;
    const std::string path = StoreOneBoard(true, &uuid);

    const std::vector<uint8_t> good = ReadBytes(path);
    ASSERT_GT(good.size(), 16u);
    // Saving left a backup identical to the main file, which is why the good bytes can stand for
    // both below.
    ASSERT_EQ(ReadBytes(path + ".sto"), good);
    std::vector<uint8_t> bytes = good;
    // An exclusive or with 0xFF changes each byte whatever it held, so no byte of the range can
    // stay right by chance.
    for (size_t i = 4; i < 16; ++i) bytes[i] ^= 0xFF;
    WriteBytes(path, bytes);
    // The check value is made over the damaged bytes; the backup stays good.
    ASSERT_EQ(SysSafeFileCommit(path.c_str()), 1);
    // Written after the commit, so the backup holds the good bytes whatever the commit did to it.
    WriteBytes(path + ".sto", good);

    ASSERT_EQ(m_ctrl.Init(&m_core->m_tb), 0);
    int count = 0;
    m_ctrl.GetUnitCount(&count);
    ASSERT_EQ(count, 1);
    IUnitBase* got = nullptr;
    ASSERT_EQ(m_ctrl.GetUnitByIdx(0, &got), 0);
    ASSERT_NE(got, nullptr);
    _taguuid_t gotUuid;
    got->GetUuid(&gotUuid);
    // The damage reached into the stored uuid, so a matching uuid shows that the head came from
    // the backup.
    EXPECT_EQ(std::memcmp(&gotUuid, &uuid, sizeof(uuid)), 0);
    got->Release();
    EXPECT_EQ(ReadBytes(path), good) << "the backup is restored over the damaged file";
}

namespace {

// Turns a board's meters into plain records in board order, so two boards can be compared with
// memcmp. The vector is cleared first and can be reused, as the reload check does with b.
void MeterRecords(IVIUnit* unit, std::vector<tagVIUnitMeterInfo_t>& out)
{
    out.clear();
    int count = 0;
    unit->GetMeterCount(&count);
    for (int i = 0; i < count; ++i) {
        IVIMeter* m = nullptr;
        unit->GetMeterByIdx(i, &m);
        tagVIUnitMeterInfo_t r;
        // GetMeterInfo is called on the concrete class, so this cast relies on the board's meters
        // being CVIMeter objects.
        static_cast<CVIMeter*>(m)->GetMeterInfo(&r);
        out.push_back(r);
        m->Release();
    }
}

} // namespace

// The first core holds the originals and the second receives the copies. Each kind is packed,
// imported, compared, listed and then loaded again after a restart of the receiving controller.
TEST_F(VIUnitCtrl, BoardAndSkinTravelThroughDataPacks)
{
    // Declared before the local controllers, so it is destroyed after them. Its own folder keeps
    // its files apart from the first core's.
    CTestCore second(m_root + "core2/");
    CVISkinCtrl skins1;
    CVISkinCtrl skins2;
    CVIUnitCtrl boards2;
    ASSERT_EQ(m_ctrl.Init(&m_core->m_tb), 0);
    ASSERT_EQ(skins1.Init(&m_core->m_tb), 0);
    ASSERT_EQ(boards2.Init(&second.m_tb), 0);
    ASSERT_EQ(skins2.Init(&second.m_tb), 0);

    // A board with two meters, one of them edited.
    IUnitBase* base = nullptr;
    ASSERT_EQ(m_ctrl.CreateUnit(1, &base), 0);
    IVIUnit* board = dynamic_cast<IVIUnit*>(base);
    ASSERT_NE(board, nullptr);
    board->SetTitle(u"My board");
    tagVIDashBoard_t ext = {400, 600};
    board->SetExtInfo(&ext);
    for (int item : {1051, 1037}) {
        IVIMeter* m = nullptr;
        ASSERT_EQ(m_ctrl.CreateMeter(item, &m, 0.0f), 0);
        // The board keeps a reference of its own: the meter is still handed out by index after the
        // Release that follows.
        board->InsertMeter(99, m);
        m->Release();
    }
    IVIMeter* first = nullptr;
    board->GetMeterByIdx(0, &first);
    tagVIMeterBaseInfo_t bi;
    first->GetBaseInfo(&bi);
    // Title and decimals are changed away from the item's defaults, so a copy rebuilt from the
    // item id alone would not match. Reading the base info first keeps its other fields as they
    // were.
    SysWcsCpy(bi.title, 64, u"RPM!");
    bi.holdDecimalBitCnt = 1;
    first->SetBaseInfo(&bi);
    first->Release();
    ASSERT_EQ(m_ctrl.AddUnit(0, base), 0);

    tagDataPack_t pack;
    std::memset(&pack, 0, sizeof(pack));
    ASSERT_EQ(m_ctrl.PackUnit(&pack, base), 0);
    IUnitBase* copyBase = nullptr;
    ASSERT_EQ(boards2.CreateUnitFromPack(&pack, &copyBase), 0);
    // The pack is freed before the copy is examined, so the copy cannot depend on the pack's
    // memory.
    FreeDataPack(&pack);
    IVIUnit* copy = dynamic_cast<IVIUnit*>(copyBase);
    ASSERT_NE(copy, nullptr);
    char16_t title[64];
    copy->GetTitle(title);
    EXPECT_EQ(U16(title), u"My board");
    tagVIDashBoard_t ext2 = {};
    copy->GetExtInfo(&ext2);
    EXPECT_EQ(ext2.dialWidth, 400);
    EXPECT_EQ(ext2.dialHeight, 600);
    std::vector<tagVIUnitMeterInfo_t> a, b;
    MeterRecords(board, a);
    MeterRecords(copy, b);
    ASSERT_EQ(a.size(), 2u);
    ASSERT_EQ(b.size(), 2u);
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(std::memcmp(&a[i], &b[i], sizeof(a[i])), 0) << i;
    }
    // Listed in the second core, it survives a restart there.
    ASSERT_EQ(boards2.AddUnit(0, copyBase), 0);
    // The uuid is kept because the pointer is given up before the restart; it is the only way back
    // to the board afterwards.
    _taguuid_t copyUuid;
    copyBase->GetUuid(&copyUuid);
    copyBase->Release();
    boards2.Uninit();
    ASSERT_EQ(boards2.Init(&second.m_tb), 0);
    IUnitBase* reloaded = nullptr;
    ASSERT_EQ(boards2.GetUnitByUuid(copyUuid, &reloaded), 0);
    MeterRecords(dynamic_cast<IVIUnit*>(reloaded), b);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(std::memcmp(&a[0], &b[0], sizeof(a[0])), 0);
    reloaded->Release();
    base->Release();

    // A skin with a background and a picture pointer sharing one picture.
    const std::string picPath = m_root + "pics/needle.png";
    // Seven bytes are enough, since the picture is only compared byte for byte with its restored
    // copy.
    WriteBytes(picPath, {0x89, 'P', 'N', 'G', 1, 2, 3});
    IUnitBase* skinBase = nullptr;
    ASSERT_EQ(skins1.CreateUnit(1, &skinBase), 0);
    IVISkin* skin = dynamic_cast<IVISkin*>(skinBase);
    ASSERT_NE(skin, nullptr);
    tabVISkinCir_t cir;
    skin->GetCir(&cir);
    cir.pointer.kind = 1;
    // Clears what the default skin had here, so that the picture part holds just the path and
    // centre set below.
    std::memset(&cir.pointer.pic, 0, sizeof(cir.pointer.pic));
    SysStrCpy(cir.pointer.pic.picFilePath, 512, picPath.c_str());
    cir.pointer.pic.centerY = 42;
    cir.clrAvgValueArc = 0x123456;
    skin->SetCir(&cir);
    skin->SetBkFilePath(picPath.c_str());
    ASSERT_EQ(skins1.AddUnit(0, skinBase), 0);

    std::memset(&pack, 0, sizeof(pack));
    ASSERT_EQ(skins1.PackUnit(&pack, skinBase), 0);
    IUnitBase* skinCopyBase = nullptr;
    ASSERT_EQ(skins2.CreateUnitFromPack(&pack, &skinCopyBase), 0);
    FreeDataPack(&pack);
    IVISkin* skinCopy = dynamic_cast<IVISkin*>(skinCopyBase);
    ASSERT_NE(skinCopy, nullptr);
    tabVISkinCir_t cir2;
    skinCopy->GetCir(&cir2);
    char bk2[512];
    skinCopy->GetBkFilePath(bk2);
    const std::string restored = cir2.pointer.pic.picFilePath;
    EXPECT_EQ(std::string(bk2), restored); // one picture, one file
    const std::string folder2 =
        second.m_dir + "vi_skins/" + UuidText(*dynamic_cast<IUnitProtocol*>(skinCopyBase)->GetLocalUuid()) + "/";
    // The path must lead into the second core's own skin folder; one still pointing at the first
    // core's picture would fail here.
    EXPECT_EQ(restored.substr(0, folder2.size()), folder2);
    EXPECT_EQ(ReadBytes(restored), ReadBytes(picPath));
    // Apart from the picture path the parts are equal.
    std::memset(cir.pointer.pic.picFilePath, 0, 512);
    std::memset(cir2.pointer.pic.picFilePath, 0, 512);
    EXPECT_EQ(std::memcmp(&cir, &cir2, sizeof(cir)), 0);
    tabVISkinDyna_t d1, d2;
    skin->GetDyna(&d1);
    skinCopy->GetDyna(&d2);
    EXPECT_EQ(std::memcmp(&d1, &d2, sizeof(d1)), 0);

    // Listed and reloaded in the second core, the picture stays in its folder.
    ASSERT_EQ(skins2.AddUnit(0, skinCopyBase), 0);
    _taguuid_t skinUuid;
    skinCopyBase->GetUuid(&skinUuid);
    skinCopyBase->Release();
    skins2.Uninit();
    ASSERT_EQ(skins2.Init(&second.m_tb), 0);
    IUnitBase* skinReloaded = nullptr;
    ASSERT_EQ(skins2.GetUnitByUuid(skinUuid, &skinReloaded), 0);
    dynamic_cast<IVISkin*>(skinReloaded)->GetCir(&cir2);
    // The path in cir2 was zeroed for the comparison above, so a match can only come from the
    // reloaded skin.
    EXPECT_EQ(std::string(cir2.pointer.pic.picFilePath), restored);
    EXPECT_EQ(cir2.clrAvgValueArc, 0x123456);
    skinReloaded->Release();
    skinBase->Release();

    // TearDown closes only the fixture's controller, so the local ones are closed here while both
    // cores still exist.
    skins2.Uninit();
    boards2.Uninit();
    skins1.Uninit();
}

// Builds import data by hand around one genuine record. The block is a 12-byte start whose last
// word is the row count, then all the offsets, then all the sizes, then the records.
TEST_F(VIUnitCtrl, SharedBoardWhoseMetersShareOneRecordIsRefused)
{
    CTestCore second(m_root + "core2/");
    CVIUnitCtrl boards2;
    ASSERT_EQ(m_ctrl.Init(&m_core->m_tb), 0);
    ASSERT_EQ(boards2.Init(&second.m_tb), 0);
    IUnitBase* base = nullptr;
    ASSERT_EQ(m_ctrl.CreateUnit(1, &base), 0);
    IVIUnit* board = dynamic_cast<IVIUnit*>(base);
    IVIMeter* m = nullptr;
    ASSERT_EQ(m_ctrl.CreateMeter(1051, &m, 0.0f), 0);
    board->InsertMeter(0, m);
    m->Release();
    tagDataPack_t pack;
    std::memset(&pack, 0, sizeof(pack));
    // The board was never added to the controller; packing needs only the unit itself.
    ASSERT_EQ(m_ctrl.PackUnit(&pack, base), 0);
    base->Release();
    uint8_t* data = nullptr;
    int size = 0;
    ASSERT_EQ(UnpackDataPack(&pack, &data, &size), 0);
    // Unpacking hands over an array that the caller must delete, so the bytes are copied into a
    // vector first.
    const std::vector<uint8_t> genuine(data, data + size);
    delete[] data;

    // The genuine board of one meter imports.
    IUnitBase* copy = nullptr;
    ASSERT_EQ(boards2.CreateUnitFromPack(&pack, &copy), 0);
    FreeDataPack(&pack);
    int count = 0;
    dynamic_cast<IVIUnit*>(copy)->GetMeterCount(&count);
    EXPECT_EQ(count, 1);
    copy->Release();

    // The same record behind a table of 30,000 rows that all name it: the
    // sync head stays (its last two words are the block's size and offset),
    // the block is replaced.
    VIUnitSyncHead head;
    ASSERT_GT(head.Read("", genuine.data(), static_cast<int>(genuine.size())), 0);
    const uint32_t at = head.GetBaseInfoOffset();
    // The block runs to the end of the data, so it can be swapped by cutting at this offset and
    // appending another.
    ASSERT_EQ(at + head.GetBaseInfoSize(), genuine.size());
    ASSERT_EQ(SysBufReadU32(genuine.data() + at - 8, 0), head.GetBaseInfoSize());
    ASSERT_EQ(SysBufReadU32(genuine.data() + at + 8, 0), 1u); // one meter
    const uint32_t n = 30000;
    std::vector<uint8_t> aliased(genuine.begin(), genuine.begin() + at);
    // With one row the record starts 12 + 4 + 4 = 20 bytes into the block.
    const std::vector<uint8_t> entry(genuine.begin() + at + 20, genuine.end());
    std::vector<uint8_t> block(12 + 8 * n, 0);
    SysBufWriteI32(0, 480, &block[0]);
    SysBufWriteI32(0, 320, &block[4]);
    SysBufWriteU32(0, n, &block[8]);
    for (uint32_t i = 0; i < n; ++i) {
        // Offsets count from the start of the block. For 30,000 rows the table ends at 12 +
        // 240,000 = 240,012, and each row names that same place.
        SysBufWriteU32(0, 12 + 8 * n, &block[12 + 4 * i]);
        SysBufWriteU32(0, static_cast<uint32_t>(entry.size()), &block[12 + 4 * n + 4 * i]);
    }
    block.insert(block.end(), entry.begin(), entry.end());
    // The head's size word is brought in line with the new block, so the two agree and the shared
    // record is what remains to be refused.
    SysBufWriteU32(0, static_cast<uint32_t>(block.size()), &aliased[at - 8]);
    aliased.insert(aliased.end(), block.begin(), block.end());
    std::memset(&pack, 0, sizeof(pack));
    ASSERT_EQ(PackDataPack(aliased.data(), static_cast<int>(aliased.size()), &pack), 0);
    EXPECT_LT(pack.mem.size, 4096); // a small pack: the rows compress well
    // The pointer still holds the released first copy, so it is reset before the null check below.
    copy = nullptr;
    EXPECT_EQ(boards2.CreateUnitFromPack(&pack, &copy), -1);
    EXPECT_EQ(copy, nullptr);
    FreeDataPack(&pack);

    // The same block with the rows naming copies of the record of their own
    // (three of them) is a board: only the aliasing was refused.
    std::vector<uint8_t> spread(genuine.begin(), genuine.begin() + at);
    std::vector<uint8_t> three(12 + 8 * 3, 0);
    SysBufWriteI32(0, 480, &three[0]);
    SysBufWriteI32(0, 320, &three[4]);
    SysBufWriteU32(0, 3, &three[8]);
    for (uint32_t i = 0; i < 3; ++i) {
        // Three rows end the table at 12 + 24 = 36, so the records start at 36, 36 + size and 36 +
        // 2 * size. The sizes begin at 12 + 3 * 4 = 24.
        SysBufWriteU32(0, 36 + i * static_cast<uint32_t>(entry.size()), &three[12 + 4 * i]);
        SysBufWriteU32(0, static_cast<uint32_t>(entry.size()), &three[24 + 4 * i]);
    }
    for (int i = 0; i < 3; ++i) {
        three.insert(three.end(), entry.begin(), entry.end());
        // The record was just appended, so it starts its own length before the end; the three
        // receive 100, 101 and 102.
        SysBufWriteU32(0, 100 + i, &three[three.size() - entry.size() + 8]); // a uuid of its own
    }
    SysBufWriteU32(0, static_cast<uint32_t>(three.size()), &spread[at - 8]);
    spread.insert(spread.end(), three.begin(), three.end());
    std::memset(&pack, 0, sizeof(pack));
    ASSERT_EQ(PackDataPack(spread.data(), static_cast<int>(spread.size()), &pack), 0);
    ASSERT_EQ(boards2.CreateUnitFromPack(&pack, &copy), 0);
    FreeDataPack(&pack);
    dynamic_cast<IVIUnit*>(copy)->GetMeterCount(&count);
    EXPECT_EQ(count, 3);
    copy->Release();
    boards2.Uninit();
}
