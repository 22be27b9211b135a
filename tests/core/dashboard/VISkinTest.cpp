// Skins: defaults, the record block with its picture table (sizes, offsets,
// de-duplication, uuid names, restoring), malformed blocks and the skin object.
#include <random>

#include "DashboardTestKit.h"
#include "core/dashboard/CVISkin.h"
#include "core/dashboard/TVISkinInfoBDBaseInfo.h"

using namespace Obd2Core;
using namespace DashTest;

namespace {

// Checks how a skin is packed into one block of bytes and restored from it, and the skin object
// that stores such data on disk. Writing collects the skin's parts and the contents of its picture
// files into a table at the end of the block. Reading checks a block and puts its pictures into a
// folder, and ToItem then fills a skin whose paths point there. The tests look into the raw bytes
// at fixed offsets, so a change of the layout breaks them.
std::vector<uint8_t> Build(const CVISkinInfo& info)
{
    TVISkinInfoBDBaseInfo<1> block;
    EXPECT_EQ(block.FromItem("", info), 0);
    block.BuildCompileInfo();
    // The buffer takes its length from Size after the block is compiled, and Write must return
    // that same length.
    std::vector<uint8_t> bytes(static_cast<size_t>(block.Size()), 0);
    EXPECT_EQ(block.Write("", bytes.data()), block.Size());
    return bytes;
}

int32_t I32(const std::vector<uint8_t>& b, size_t at) { return SysBufReadI32(b.data() + at, 0); }

} // namespace

class VISkin : public DashFixture {
protected:
    // Returns the full path, ready to be copied into a skin's path field; the pics folder is
    // created on first use.
    std::string Pic(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        const std::string path = m_root + "pics/" + name;
        WriteBytes(path, bytes);
        return path;
    }
    // The path ends in '/' because the restored file names are expected directly behind it.
    std::string Folder(const std::string& name)
    {
        const std::string f = m_root + name + "/";
        std::filesystem::create_directories(f);
        return f;
    }
};

TEST_F(VISkin, NewSkinDefaultsAndEmptyBlock)
{
    CVISkinInfo info;
    EXPECT_EQ(info.GetKind(), 1);
    EXPECT_EQ(info.m_stCir.minStartScaleAngle, 270);
    EXPECT_EQ(info.m_stCir.maxEndScaleAngle, -90);
    EXPECT_FLOAT_EQ(info.m_stCir.ratioCurValuePosY, 0.75f);
    EXPECT_EQ(info.m_stCir.pointer.kind, 0);
    EXPECT_FLOAT_EQ(info.m_stCir.pointer.self.radiusRatioPointerCircleJD, 0.04f);
    EXPECT_FLOAT_EQ(info.m_stCir.pointer.self.ratioPointerLineL, 0.32f);
    EXPECT_FLOAT_EQ(info.m_stHalfCir.ratioTitleSize, 0.08f);
    EXPECT_FLOAT_EQ(info.m_stDyna.ratioStrokeDynaValue, 0.0f);
    EXPECT_FLOAT_EQ(info.m_stText.ratioTitlePosYPos, 0.15f);

    std::vector<uint8_t> b = Build(info);
    ASSERT_EQ(b.size(), 540u);
    // The header is seven words: the background's picture reference, then the offsets of the
    // circle, half circle, dynamic, strip and text parts and of the picture table. The circle part
    // fills 28 to 176, which is 148 bytes. The table at 532 has only its 8-byte head, which makes
    // 540.
    const int32_t words[7] = {0, 28, 176, 320, 404, 488, 532};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(I32(b, 4 * i), words[i]) << i;
    }
    EXPECT_EQ(I32(b, 532), 0);
    EXPECT_EQ(I32(b, 536), 0);
    // The first word of a part is its picture reference, so the circle's start angle follows at 4.
    // The pointer kind is at 116 and the pointer's data at 120.
    EXPECT_EQ(I32(b, 28 + 4), 270);
    EXPECT_FLOAT_EQ(SysBufReadFloat(b.data() + 28 + 116 + 4, 0), 0.04f);

    // And back: the same parts.
    TVISkinInfoBDBaseInfo<1> reader;
    ASSERT_EQ(reader.Read(Folder("a").c_str(), b.data(), 540), 540);
    CVISkinInfo back;
    // Filling the target with junk first makes the comparison prove that ToItem sets every byte of
    // the circle part.
    std::memset(&back.m_stCir, 0x33, sizeof(back.m_stCir));
    reader.ToItem("", back);
    EXPECT_EQ(std::memcmp(&back.m_stCir, &info.m_stCir, sizeof(info.m_stCir)), 0);
    EXPECT_EQ(std::memcmp(&back.m_stHalfCir, &info.m_stHalfCir, sizeof(info.m_stHalfCir)), 0);
    EXPECT_EQ(std::memcmp(&back.m_stDyna, &info.m_stDyna, sizeof(info.m_stDyna)), 0);
    EXPECT_EQ(std::memcmp(&back.m_stStrip, &info.m_stStrip, sizeof(info.m_stStrip)), 0);
    EXPECT_EQ(std::memcmp(&back.m_stText, &info.m_stText, sizeof(info.m_stText)), 0);
}

TEST_F(VISkin, EqualPicturesAreStoredOnce)
{
    const std::string a = Pic("a.png", {1, 2, 3, 4, 5});
    const std::string copyOfA = Pic("other.png", {1, 2, 3, 4, 5});
    const std::string c = Pic("c.png", {9, 9, 9});
    CVISkinInfo info;
    SysStrCpy(info.m_szBkFilePath, 512, a.c_str());
    SysStrCpy(info.m_stCir.bkFilePath, 512, a.c_str());
    // Same bytes under another file name: pictures are matched by content, not by path.
    SysStrCpy(info.m_stHalfCir.bkFilePath, 512, copyOfA.c_str());
    SysStrCpy(info.m_stText.bkFilePath, 512, c.c_str());
    std::vector<uint8_t> b = Build(info);
    const int32_t table = I32(b, 24);
    EXPECT_EQ(I32(b, table), 2);               // two pictures
    // A record is a 20-byte head followed by the picture, so five bytes of data give 25.
    EXPECT_EQ(I32(b, table + 4), 25);          // largest record
    // References count from the start of the table. 8 is the first record, directly behind the
    // table's head, and 0 means no picture.
    EXPECT_EQ(I32(b, 0), 8);                   // background
    EXPECT_EQ(I32(b, 28), 8);                  // circle background
    // The inner read fetches the part's offset from the header, the outer one the reference at the
    // start of that part.
    EXPECT_EQ(I32(b, I32(b, 8)), 8);           // half circle: equal bytes
    EXPECT_EQ(I32(b, I32(b, 20)), 8 + 20 + 5); // text: the second picture
    EXPECT_EQ(I32(b, I32(b, 12)), 0);          // dynamic: none
    EXPECT_EQ(b.size(), 540u + 25u + 23u);
}

TEST_F(VISkin, PicturePointerAndUuidNames)
{
    // A file name of 32 hex digits is kept as the picture's uuid, so the picture gets the same
    // name back. Other names are replaced by a uuid.
    const std::string hex = "0123456789ABCDEF0123456789ABCDEF";
    const std::string named = Pic(hex + ".png", {7, 7});
    const std::string plain = Pic("needle.png", {8, 8, 8});
    CVISkinInfo info;
    info.m_stCir.pointer.kind = 1;
    std::memset(&info.m_stCir.pointer.pic, 0, sizeof(info.m_stCir.pointer.pic));
    SysStrCpy(info.m_stCir.pointer.pic.picFilePath, 512, plain.c_str());
    info.m_stCir.pointer.pic.centerX = 11;
    info.m_stCir.pointer.pic.widthRatio = 0.5f;
    SysStrCpy(info.m_stDyna.bkFilePath, 512, named.c_str());
    std::vector<uint8_t> b = Build(info);
    // The picture pointer takes 20 bytes where the default pointer takes 28, so the half circle
    // starts at 168 instead of 176.
    EXPECT_EQ(I32(b, 8), 168); // a 140-byte circle part
    EXPECT_EQ(I32(b, 28 + 116), 1);
    EXPECT_EQ(I32(b, 28 + 120), 8);

    const std::string folder = Folder("restore");
    TVISkinInfoBDBaseInfo<1> reader;
    ASSERT_EQ(reader.Read(folder.c_str(), b.data(), static_cast<int>(b.size())), static_cast<int>(b.size()));
    CVISkinInfo back;
    reader.ToItem(folder.c_str(), back);
    EXPECT_EQ(std::string(back.m_stDyna.bkFilePath), folder + hex + ".png");
    const std::string needle = back.m_stCir.pointer.pic.picFilePath;
    // 36 characters are the 32 digits of the uuid and ".png".
    ASSERT_EQ(needle.size(), folder.size() + 36);
    EXPECT_EQ(needle.substr(0, folder.size()), folder);
    EXPECT_EQ(needle.substr(needle.size() - 4), ".png");
    EXPECT_NE(needle, folder + hex + ".png");
    EXPECT_EQ(ReadBytes(needle), (std::vector<uint8_t>{8, 8, 8}));
    EXPECT_EQ(back.m_stCir.pointer.pic.centerX, 11);
    EXPECT_FLOAT_EQ(back.m_stCir.pointer.pic.widthRatio, 0.5f);

    // A second load leaves a restored file of the right length alone.
    WriteBytes(folder + hex + ".png", {5, 5});
    TVISkinInfoBDBaseInfo<1> again;
    ASSERT_GT(again.Read(folder.c_str(), b.data(), static_cast<int>(b.size())), 0);
    EXPECT_EQ(ReadBytes(folder + hex + ".png"), (std::vector<uint8_t>{5, 5}));
    // A file of another length is rewritten.
    WriteBytes(folder + hex + ".png", {5});
    TVISkinInfoBDBaseInfo<1> third;
    ASSERT_GT(third.Read(folder.c_str(), b.data(), static_cast<int>(b.size())), 0);
    EXPECT_EQ(ReadBytes(folder + hex + ".png"), (std::vector<uint8_t>{7, 7}));
}

TEST_F(VISkin, UnmatchedReferencesAndOtherPointerKinds)
{
    const std::string a = Pic("a.png", {1, 2, 3});
    CVISkinInfo info;
    SysStrCpy(info.m_stText.bkFilePath, 512, a.c_str());
    info.m_stHalfCir.pointer.kind = 7;
    std::vector<uint8_t> b = Build(info);
    // For a kind other than 0 and 1 only the kind itself is stored: 112 bytes before it and 4 for
    // it, with no pointer data.
    EXPECT_EQ(I32(b, 12) - I32(b, 8), 116);
    // The only record starts at 8. The block is still accepted, and the reference that matches no
    // record becomes an empty path.
    SysBufWriteI32(0, 9, &b[static_cast<size_t>(I32(b, 20))]); // no record starts at 9
    TVISkinInfoBDBaseInfo<1> reader;
    ASSERT_GT(reader.Read(Folder("x").c_str(), b.data(), static_cast<int>(b.size())), 0);
    CVISkinInfo back;
    reader.ToItem("", back);
    EXPECT_EQ(back.m_stText.bkFilePath[0], 0);
    EXPECT_EQ(back.m_stHalfCir.pointer.kind, 7);
    // Nothing was stored for this pointer, so it comes back as zero and not as the default of
    // 0.04.
    EXPECT_FLOAT_EQ(back.m_stHalfCir.pointer.self.radiusRatioPointerCircleJD, 0.0f);
}

TEST_F(VISkin, UnreadablePictureIsLeftOut)
{
    CVISkinInfo info;
    const std::string gone = m_root + "pics/gone.png";
    SysStrCpy(info.m_szBkFilePath, 512, gone.c_str());
    // Building still succeeds: the skin is stored as if it had no background, with reference 0 and
    // the bare 540 bytes.
    std::vector<uint8_t> b = Build(info);
    EXPECT_EQ(b.size(), 540u);
    EXPECT_EQ(I32(b, 0), 0);
}

TEST_F(VISkin, MalformedBlocksAreRefusedWithoutFiles)
{
    const std::string a = Pic("a.png", {1, 2, 3, 4});
    CVISkinInfo info;
    SysStrCpy(info.m_szBkFilePath, 512, a.c_str());
    info.m_stCir.pointer.kind = 1;
    std::memset(&info.m_stCir.pointer.pic, 0, sizeof(info.m_stCir.pointer.pic));
    const std::vector<uint8_t> good = Build(info);
    const std::string folder = Folder("bad");
    // The picture's data ends the block, so even a cut of one byte has to be noticed.
    for (size_t len = 0; len < good.size(); ++len) {
        TVISkinInfoBDBaseInfo<1> reader;
        EXPECT_EQ(reader.Read(folder.c_str(), good.data(), static_cast<int>(len)), -1) << len;
    }
    const size_t table = static_cast<size_t>(I32(good, 24));
    struct Patch {
        size_t at;
        uint32_t value;
    } patches[] = {{4, 0xFFFFFFF0u}, {8, static_cast<uint32_t>(good.size())}, {12, 0x7FFFFFFFu},
                   {24, 0xFFFFFFFFu}, {table, 0xFFFFFFFFu}, {table + 8, 0xFFFFFFF0u}, {table + 8, 5}};
    // The patches hit part offsets, the table's offset, the record count and a picture's length. A
    // length of 0xFFFFFFF0 plus the 20-byte head would wrap to 4 in 32 bits, and a length of 5
    // asks for one byte more than the four that are left.
    for (const Patch& p : patches) {
        std::vector<uint8_t> bad = good;
        SysBufWriteU32(0, p.value, &bad[p.at]);
        TVISkinInfoBDBaseInfo<1> reader;
        EXPECT_EQ(reader.Read(folder.c_str(), bad.data(), static_cast<int>(bad.size())), -1) << p.at;
    }
    // This has to come before the random rounds, since a block that is still readable after random
    // damage may write files here.
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    // The fixed seed gives the same damage on each run, so a failure can be repeated.
    std::mt19937 rng(4);
    for (int round = 0; round < 2000; ++round) {
        std::vector<uint8_t> bad = good;
        for (int k = 0; k < 4; ++k) {
            bad[rng() % bad.size()] = static_cast<uint8_t>(rng());
        }
        TVISkinInfoBDBaseInfo<1> reader;
        // No result is expected, as some damage leaves a valid block. Reading and converting only
        // have to finish, and ToItem is called only after a successful read.
        if (reader.Read(folder.c_str(), bad.data(), static_cast<int>(bad.size())) > 0) {
            CVISkinInfo out;
            reader.ToItem("", out);
        }
    }
}

TEST_F(VISkin, PictureTableHoldsAtMostTheEightPicturesASkinNames)
{
    // A skin whose eight picture paths all name different pictures.
    CVISkinInfo info;
    char* paths[] = {info.m_szBkFilePath,           info.m_stCir.bkFilePath,   info.m_stCir.pointer.pic.picFilePath,
                     info.m_stHalfCir.bkFilePath,   info.m_stDyna.bkFilePath,  info.m_stStrip.bkFilePath,
                     info.m_stText.bkFilePath,      info.m_stHalfCir.pointer.pic.picFilePath};
    // The pointer pictures count only with kind 1; otherwise the table would hold six.
    info.m_stCir.pointer.kind = 1;
    info.m_stHalfCir.pointer.kind = 1;
    for (int i = 0; i < 8; ++i) {
        // The first byte differs for each file, because equal contents would be stored once and
        // lower the count.
        SysStrCpy(paths[i], 512, Pic("p" + std::to_string(i) + ".png", {static_cast<uint8_t>(i), 1}).c_str());
    }
    const std::vector<uint8_t> good = Build(info);
    const size_t table = static_cast<size_t>(I32(good, 24));
    ASSERT_EQ(I32(good, table), 8);
    const std::string folder = Folder("eight");
    TVISkinInfoBDBaseInfo<1> reader;
    ASSERT_EQ(reader.Read(folder.c_str(), good.data(), static_cast<int>(good.size())), static_cast<int>(good.size()));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 8);

    // A table of empty records, each with a uuid of its own, would leave one
    // file per record: 20,000 of them fit in 400 KB. Refused, nothing written.
    for (uint32_t count : {9u, 20000u}) {
        // Keeps the valid parts and the table's 8-byte head but drops its records, so that only
        // the new table can be the reason for a refusal.
        std::vector<uint8_t> bad(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(table) + 8);
        SysBufWriteU32(0, count, &bad[table]);
        SysBufWriteU32(0, 20, &bad[table + 4]);
        for (uint32_t i = 0; i < count; ++i) {
            uint8_t record[20] = {};
            // The uuid follows the length word, which stays 0 for an empty picture. Counting from
            // 1 makes each uuid different.
            SysBufWriteU32(0, i + 1, record + 4);
            bad.insert(bad.end(), record, record + 20);
        }
        const std::string empty = Folder("many" + std::to_string(count));
        TVISkinInfoBDBaseInfo<1> many;
        EXPECT_EQ(many.Read(empty.c_str(), bad.data(), static_cast<int>(bad.size())), -1) << count;
        EXPECT_TRUE(std::filesystem::is_empty(empty)) << count;
    }
}

TEST_F(VISkin, SkinObjectEditsAndReload)
{
    const std::string kind = m_core->m_dir + "vi_skins/";
    CVISkin* skin = new CVISkin(kind.c_str(), &m_core->m_cfg);
    tabVISkinText_t text;
    // Before InitUnit the skin has no data to read or change, so both calls fail.
    EXPECT_EQ(skin->GetText(&text), -1);
    EXPECT_EQ(skin->SetBkFilePath("x"), -1);
    ASSERT_EQ(skin->InitUnit(), 0);
    skin->UseUnit();
    CCountListen listen;
    skin->SetUnitListen(&listen);
    uint32_t v0 = 0;
    skin->GetVersion(&v0);

    tabVISkinCir_t cir;
    ASSERT_EQ(skin->GetCir(&cir), 0);
    // Setting an unchanged part succeeds without raising the version or reporting.
    EXPECT_EQ(skin->SetCir(&cir), 0);
    uint32_t v = 0;
    skin->GetVersion(&v);
    EXPECT_EQ(v, v0);
    EXPECT_EQ(listen.count, 0);

    const std::string needle = Pic("needle.png", {1, 1, 2, 3, 5, 8});
    cir.clrTitle = 0x00FF00;
    cir.pointer.kind = 1;
    std::memset(&cir.pointer.pic, 0, sizeof(cir.pointer.pic));
    SysStrCpy(cir.pointer.pic.picFilePath, 512, needle.c_str());
    EXPECT_EQ(skin->SetCir(&cir), 0);
    skin->GetVersion(&v);
    EXPECT_EQ(v, v0 + 1);
    EXPECT_EQ(listen.count, 1);

    // 600 characters do not fit the 512-byte field. The path is emptied and not cut, since a cut
    // path would name another file; the call still succeeds and reports.
    std::string tooLong(600, 'p');
    EXPECT_EQ(skin->SetBkFilePath(tooLong.c_str()), 0);
    char bk[512];
    skin->GetBkFilePath(bk);
    EXPECT_EQ(bk[0], 0);
    EXPECT_EQ(listen.count, 2);

    _taguuid_t uuid;
    skin->GetUuid(&uuid);
    const _taguuid_t local = *skin->GetLocalUuid();
    const std::string folder = kind + UuidText(local) + "/";
    // No save is called here, so the edits themselves must have put the file on disk. The local
    // uuid names the folder and the other uuid the file.
    EXPECT_TRUE(Exists(folder + UuidText(uuid) + ".db"));

    // A second object must get the edits from disk, as it is given only the folder and the two
    // uuids.
    CVISkin* again = new CVISkin(kind.c_str(), &m_core->m_cfg);
    ASSERT_EQ(again->InitLocalUnit(local, uuid), 0);
    tabVISkinCir_t loaded;
    ASSERT_EQ(again->GetCir(&loaded), 0);
    EXPECT_EQ(loaded.clrTitle, 0x00FF00);
    EXPECT_EQ(loaded.pointer.kind, 1);
    const std::string path = loaded.pointer.pic.picFilePath;
    // The loaded pointer uses the copy in the skin's own folder, not the picture that was first
    // set.
    EXPECT_EQ(path.substr(0, folder.size()), folder);
    EXPECT_EQ(ReadBytes(path), (std::vector<uint8_t>{1, 1, 2, 3, 5, 8}));
    again->Release();
    skin->Release();
}
