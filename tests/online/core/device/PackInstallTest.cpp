// Installing the data pack at the online logic's start: first start, same pack
// again, another version, damaged copies, chunk-sized entries, the staging
// folder, refused heads and a language without catalogue.

#include <gtest/gtest.h>

#include <cstring>

#include "online/core/device/COLWorkerInitPackData.h"
#include "tests/online/core/device/PackTestKit.h"

namespace PackTest {
namespace {

using Obd2Core::tagDataPack_t;

// Each test ships a pack, runs a COLWorkerInitPackData on it and compares the resulting folder
// with the pack's contents. RunOnce makes a new worker for each start, so one start affects the
// next only through the disk: the extracted files and the installed copy ol_pack_data.db with its
// .crc and .sto companions. Several tests edit or delete files between two starts and tell from
// what survives whether the folder was kept or reinstalled. The getters on m_worker describe the
// latest start only.
class PackInstallTest : public PackFixture {
protected:
    // Simulates one start of the program. The previous worker is destroyed first, so paths and
    // catalogue pointers taken from it must not be used after this call.
    int RunOnce(int language = 0)
    {
        delete m_worker;
        m_worker = new COLWorkerInitPackData(m_src.c_str(), language);
        return m_worker->Run();
    }
    void TearDown() override
    {
        // The worker goes before the base fixture is torn down, while everything the fixture set
        // up is still in place.
        delete m_worker;
        PackFixture::TearDown();
    }

    // Owned by the fixture and null until the first RunOnce, so a test has to call that before it
    // uses a getter.
    COLWorkerInitPackData* m_worker = nullptr;
};

TEST_F(PackInstallTest, FirstStartExtractsEveryFileAndCommitsTheInstalledCopy)
{
    const kv_pack::CLogicPackWriter pack = SmallPack(3);
    Ship(pack);
    ASSERT_EQ(RunOnce(), 0);

    // Maps each path relative to the pack folder to the file's bytes. Reading it with at() makes a
    // missing file fail the test by exception instead of comparing as empty.
    const auto tree = Tree(m_pack);
    EXPECT_EQ(tree.at("config/core.ini"), Bytes("[LanguageFile]\r\nString_CN=strings.ini\r\n"));
    EXPECT_EQ(tree.at("config/strings.ini"), Bytes("[VIRel]\r\n"));
    EXPECT_EQ(tree.at("config/more.ini"), Bytes("more"));
    EXPECT_EQ(tree.at("def_user.db"), Bytes("default user v3"));
    EXPECT_EQ(tree.at("vehicle_type.db"), SmallCatalogue());
    EXPECT_EQ(tree.at("units/board2.pack"), Bytes("board two"));
    EXPECT_EQ(tree.at("vehicle_type/brand18.png"), Pattern(40, 1));
    EXPECT_EQ(tree.at("vehicle_type/sub/group3.png"), Pattern(25, 2));
    EXPECT_EQ(tree.at("ol_pack_data.db"), pack.Build());
    EXPECT_TRUE(tree.count("ol_pack_data.db.crc") == 1 && tree.count("ol_pack_data.db.sto") == 1);
    // The .sto file is a second full copy of the pack; the test with the damaged copy depends on
    // it for the restore.
    EXPECT_EQ(tree.at("ol_pack_data.db.sto"), pack.Build());

    EXPECT_EQ(std::string(m_worker->GetConfigFile()), m_pack + "config/core.ini");
    EXPECT_EQ(std::string(m_worker->GetDefUserFile()), m_pack + "def_user.db");
    EXPECT_EQ(std::string(m_worker->GetVehicleTypeFile()), m_pack + "vehicle_type.db");
    EXPECT_EQ(m_worker->GetPackDataInfo().GetVersion(), 3u);
    EXPECT_EQ(m_worker->GetPackDataInfo().GetListCount(COLPackDataInfo::LIST_1), 2);
    ASSERT_NE(m_worker->GetVTInfoMgr(), nullptr);
    EXPECT_EQ(m_worker->GetVTInfoMgr()->GetLanguageKind(), 0);
    EXPECT_EQ(m_worker->GetVTInfoMgr()->GetBrandCnt(), 2);

    // Once run, the worker only answers.
    EXPECT_EQ(m_worker->Run(), 10);
    EXPECT_TRUE(m_worker->IsDone());
}

TEST_F(PackInstallTest, UnitPackGettersDescribeTheExtractedFilesAsFilePacks)
{
    Ship(SmallPack(1));
    ASSERT_EQ(RunOnce(), 0);
    static_assert(sizeof(tagDataPack_t) == 520, "a data pack descriptor is 520 bytes");
    EXPECT_EQ(m_worker->GetSkinPackCnt(), 1);
    EXPECT_EQ(m_worker->GetVIUnitPackCnt(), 2);
    EXPECT_EQ(m_worker->GetDiagUnitPackCnt(), 0);
    EXPECT_EQ(m_worker->GetWarnUnitPackCnt(), 0);

    tagDataPack_t pack;
    std::memset(&pack, 0xAB, sizeof(pack));
    ASSERT_EQ(m_worker->GetVIUnitPackAt(1, &pack), 0);
    EXPECT_EQ(pack.isFile, 1);
    const std::string path = m_pack + "units/board2.pack";
    EXPECT_EQ(std::string(pack.path), path);
    // Zeroed first: nothing of the caller's bytes is left behind the path.
    for (size_t i = path.size(); i < sizeof(pack.path); ++i) {
        ASSERT_EQ(pack.path[i], 0) << i;
    }
    std::memset(&pack, 0, sizeof(pack));
    ASSERT_EQ(m_worker->GetSkinPackAt(0, &pack), 0);
    EXPECT_EQ(std::string(pack.path), m_pack + "units/skin1.pack");

    struct Case {
        int (COLWorkerInitPackData::*get)(int, tagDataPack_t*) const;
        int index;
    };
    // The VI list holds two packs and the skin list one, so indexes 2 and 1 lie just past their
    // ends; the diag and warn lists are empty and refuse even 0.
    const Case refused[] = {
        {&COLWorkerInitPackData::GetVIUnitPackAt, 2},   {&COLWorkerInitPackData::GetVIUnitPackAt, -1},
        {&COLWorkerInitPackData::GetSkinPackAt, 1},     {&COLWorkerInitPackData::GetDiagUnitPackAt, 0},
        {&COLWorkerInitPackData::GetWarnUnitPackAt, 0},
    };
    for (const Case& c : refused) {
        EXPECT_EQ((m_worker->*c.get)(c.index, &pack), -4) << c.index;
    }
    // Index 0 is valid here, so the -4 can come only from the null record.
    EXPECT_EQ(m_worker->GetVIUnitPackAt(0, nullptr), -4);
}

TEST_F(PackInstallTest, SamePackAgainRewritesNothingAndBringsBackDeletedFiles)
{
    Ship(SmallPack(2));
    ASSERT_EQ(RunOnce(), 0);
    // Write times are kept because a file rewritten with the same bytes would pass a comparison of
    // contents.
    const auto copyTime = fs::last_write_time(m_pack + "ol_pack_data.db");
    const auto picTime = fs::last_write_time(m_pack + "vehicle_type/brand18.png");
    // An extracted file changed on disk is kept (never compared); a deleted
    // one comes back.
    kv_pack::WriteWholeFile(m_pack + "config/core.ini", Bytes("edited"));
    fs::remove(m_pack + "units/board1.pack");
    fs::remove(m_pack + "vehicle_type/sub/group3.png");

    ASSERT_EQ(RunOnce(), 0);
    const auto tree = Tree(m_pack);
    EXPECT_EQ(tree.at("config/core.ini"), Bytes("edited"));
    EXPECT_EQ(tree.at("units/board1.pack"), Bytes("board one"));
    EXPECT_EQ(tree.at("vehicle_type/sub/group3.png"), Pattern(25, 2));
    EXPECT_EQ(fs::last_write_time(m_pack + "ol_pack_data.db"), copyTime);
    EXPECT_EQ(fs::last_write_time(m_pack + "vehicle_type/brand18.png"), picTime);
    ASSERT_NE(m_worker->GetVTInfoMgr(), nullptr);
    // This worker is new and extracted only the deleted files, yet it must know the whole pack:
    // counts and paths cover files that were already there as well.
    EXPECT_EQ(m_worker->GetVIUnitPackCnt(), 2);
    EXPECT_EQ(std::string(m_worker->GetConfigFile()), m_pack + "config/core.ini");
}

TEST_F(PackInstallTest, AnyOtherVersionReinstallsTheWholeFolder)
{
    // After the first install the sequence goes down from 5 to 4 and then up to 9, so a test for
    // "newer" would fail the second round: any difference in version has to reinstall.
    for (uint32_t version : {5u, 4u, 9u}) {
        SCOPED_TRACE(version);
        Ship(SmallPack(version));
        kv_pack::WriteWholeFile(m_pack + "stray.txt", Bytes("left by someone"));
        kv_pack::WriteWholeFile(m_pack + "config/core.ini", Bytes("edited"));
        ASSERT_EQ(RunOnce(), 0);
        const auto tree = Tree(m_pack);
        // The stray file belongs to no pack. Its absence shows that the folder was emptied first,
        // not just written over.
        EXPECT_EQ(tree.count("stray.txt"), 0u);
        EXPECT_EQ(tree.at("config/core.ini"), Bytes("[LanguageFile]\r\nString_CN=strings.ini\r\n"));
        EXPECT_EQ(tree.at("def_user.db"), Bytes("default user v" + std::to_string(version)));
        EXPECT_EQ(tree.at("ol_pack_data.db"), SmallPack(version).Build());
    }
}

TEST_F(PackInstallTest, DamagedInstalledCopyIsRestoredFromItsBackupOrReinstalled)
{
    Ship(SmallPack(2));
    ASSERT_EQ(RunOnce(), 0);
    const std::string copy = m_pack + "ol_pack_data.db";

    // A damaged copy with its backup: restored, so the same pack stays installed.
    // The platform's checksum sees the first byte and the size.
    std::vector<uint8_t> bytes = ReadAll(copy);
    // Flipping all bits of the first byte guarantees a different value while the size stays the
    // same.
    bytes[0] ^= 0xFF;
    kv_pack::WriteWholeFile(copy, bytes);
    // The edited file is the marker: it survives if the pack still counts as installed and is
    // replaced by a reinstall.
    kv_pack::WriteWholeFile(m_pack + "config/core.ini", Bytes("edited"));
    ASSERT_EQ(RunOnce(), 0);
    EXPECT_EQ(ReadAll(copy), SmallPack(2).Build());
    EXPECT_EQ(ReadAll(m_pack + "config/core.ini"), Bytes("edited"));

    // Without a usable copy or backup: reinstalled.
    fs::remove(copy + ".sto");
    // The vector still holds the damaged bytes from above. With the .sto file gone there is
    // nothing to restore from, so the edited marker has to disappear this time.
    kv_pack::WriteWholeFile(copy, bytes);
    ASSERT_EQ(RunOnce(), 0);
    EXPECT_EQ(ReadAll(copy), SmallPack(2).Build());
    EXPECT_EQ(ReadAll(m_pack + "config/core.ini"), Bytes("[LanguageFile]\r\nString_CN=strings.ini\r\n"));
}

TEST_F(PackInstallTest, EntriesOfWholeCopyBuffersExtractWholeAndTheNextEntryReadsFromTheRightPlace)
{
    kv_pack::CLogicPackWriter pack = SmallPack(1);
    // 131072 and 262144 are one and two times the same block, and 131073 is one byte more. A read
    // too many or too few at the end of an exact multiple would shift the entry behind it, and the
    // different pattern seeds make such a shift visible.
    pack.AddListEntry(kv_pack::CLogicPackWriter::LIST_2, {"big/one.bin", Pattern(131072, 3)});
    pack.AddListEntry(kv_pack::CLogicPackWriter::LIST_2, {"big/two.bin", Pattern(262144, 4)});
    pack.AddListEntry(kv_pack::CLogicPackWriter::LIST_2, {"big/after.bin", Pattern(131073, 5)});
    pack.AddListEntry(kv_pack::CLogicPackWriter::LIST_WARN, {"units/warn.pack", Bytes("warn")});
    Ship(pack);
    ASSERT_EQ(RunOnce(), 0);
    EXPECT_EQ(ReadAll(m_pack + "big/one.bin"), Pattern(131072, 3));
    EXPECT_EQ(ReadAll(m_pack + "big/two.bin"), Pattern(262144, 4));
    EXPECT_EQ(ReadAll(m_pack + "big/after.bin"), Pattern(131073, 5));
    EXPECT_EQ(ReadAll(m_pack + "units/warn.pack"), Bytes("warn"));

    // Again, with the big files present: they are skipped by seeking, and the
    // deleted ones after them come back from the right place.
    fs::remove(m_pack + "big/after.bin");
    fs::remove(m_pack + "units/warn.pack");
    ASSERT_EQ(RunOnce(), 0);
    EXPECT_EQ(ReadAll(m_pack + "big/after.bin"), Pattern(131073, 5));
    EXPECT_EQ(ReadAll(m_pack + "units/warn.pack"), Bytes("warn"));
    EXPECT_EQ(m_worker->GetWarnUnitPackCnt(), 1);
}

TEST_F(PackInstallTest, StagingFolderIsEmptiedAtEveryStartAndNothingAboveIt)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> shipped;  // empty: no shipped pack
        int result;
    };
    std::vector<uint8_t> head2 = SmallPack(1).Build();
    head2[0] = 2;
    std::vector<uint8_t> truncated = SmallPack(1).Build();
    // Only the end is cut; the length in the head still announces the full body, so the reader
    // runs short.
    truncated.resize(truncated.size() - 3);
    const Case cases[] = {
        {"good pack", SmallPack(1).Build(), 0},
        {"no shipped pack", {}, -9},
        {"head version 2", head2, -20},
        {"truncated pack", truncated, -20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case must begin as a first start. Otherwise the pack installed by "good pack" and
        // its shipped file would still be there for "no shipped pack", which expects -9.
        fs::remove_all(m_pack);
        fs::remove(m_src);
        if (!c.shipped.empty()) {
            Ship(c.shipped);
        }
        kv_pack::WriteWholeFile(m_work + "logic_net/vi/unit_download/a.unit", Bytes("stale"));
        kv_pack::WriteWholeFile(m_work + "logic_net/devicesoftware.db", Bytes("stale"));
        kv_pack::WriteWholeFile(m_work + "keep.txt", Bytes("beside the staging folder"));
        EXPECT_EQ(RunOnce(), c.result);
        // This is checked for the failing cases too, so the emptying must not depend on a readable
        // pack. The folder itself has to remain, only without files.
        EXPECT_TRUE(Tree(m_work + "logic_net/").empty());
        EXPECT_TRUE(Exists(m_work + "logic_net/"));
        EXPECT_TRUE(Exists(m_work + "keep.txt"));
    }
}

TEST_F(PackInstallTest, HeadOfVersionTwoExtractsNothingAndMayBeRetried)
{
    std::vector<uint8_t> bytes = SmallPack(1).Build();
    bytes[0] = 2;
    Ship(bytes);
    EXPECT_EQ(RunOnce(), -20);
    EXPECT_TRUE(Tree(m_pack).empty());
    EXPECT_EQ(m_worker->GetVTInfoMgr(), nullptr);
    EXPECT_EQ(m_worker->GetVIUnitPackCnt(), 0);
    // Not being done is what allows another Run on this object. A failure after the extraction has
    // begun leaves the worker done instead, as the test with the cut catalogue shows.
    EXPECT_FALSE(m_worker->IsDone());
    // The version read failed before anything was tried: the same worker runs
    // again once the pack is readable.
    Ship(SmallPack(1));
    // Run is called directly because RunOnce would replace the worker, and the retry of the same
    // object is the point here.
    EXPECT_EQ(m_worker->Run(), 0);
    EXPECT_TRUE(m_worker->IsDone());
}

TEST_F(PackInstallTest, FailedReinstallWritesNoInstalledCopySoTheNextStartTriesAgain)
{
    // A pack whose catalogue is cut short: the files are extracted, the
    // catalogue is refused, and no installed copy claims the pack.
    std::vector<uint8_t> catalogue = SmallCatalogue();
    catalogue.resize(catalogue.size() - 10);
    // The pack is built around the shortened catalogue, so its own sizes agree. The -20 therefore
    // comes from the catalogue and not from the pack reader.
    Ship(SmallPack(6, catalogue));
    EXPECT_EQ(RunOnce(), -20);
    EXPECT_TRUE(Exists(m_pack + "units/board1.pack"));
    EXPECT_FALSE(Exists(m_pack + "ol_pack_data.db"));
    EXPECT_EQ(m_worker->GetVTInfoMgr(), nullptr);
    EXPECT_TRUE(m_worker->IsDone());

    // Both packs carry version 6, so the version alone gives no reason to reinstall. The edit
    // disappears because the failed start left no installed copy to match against.
    kv_pack::WriteWholeFile(m_pack + "config/core.ini", Bytes("edited"));
    Ship(SmallPack(6));
    ASSERT_EQ(RunOnce(), 0);
    EXPECT_EQ(ReadAll(m_pack + "config/core.ini"), Bytes("[LanguageFile]\r\nString_CN=strings.ini\r\n"));
    EXPECT_TRUE(Exists(m_pack + "ol_pack_data.db"));
}

TEST_F(PackInstallTest, LanguageWithoutCatalogueGivesResultZeroAndNoCatalogue)
{
    Ship(SmallPack(1));
    EXPECT_EQ(RunOnce(7), 0);
    EXPECT_EQ(m_worker->GetVTInfoMgr(), nullptr);
    // A missing language is no failure: the installed copy is written, unlike after a catalogue
    // that is cut short.
    EXPECT_TRUE(Exists(m_pack + "ol_pack_data.db"));
    EXPECT_EQ(m_worker->GetVIUnitPackCnt(), 2);

    // The other language of the catalogue is kept for its own worker.
    EXPECT_EQ(RunOnce(1), 0);
    ASSERT_NE(m_worker->GetVTInfoMgr(), nullptr);
    // Language 1 has one brand where language 0 has two, so the count also proves which catalogue
    // was loaded.
    EXPECT_EQ(m_worker->GetVTInfoMgr()->GetBrandCnt(), 1);
}

TEST_F(PackInstallTest, WithoutWorkPathNothingIsDeletedOrWritten)
{
    Ship(SmallPack(1));
    // One stale file lies in the staging folder and one in the pack folder, the two places a
    // normal start clears.
    kv_pack::WriteWholeFile(m_work + "logic_net/a.txt", Bytes("stale"));
    kv_pack::WriteWholeFile(m_work + "pack/b.txt", Bytes("kept"));
    OLSetWorkPath("");
    // The snapshot covers names and contents below the whole root, so the comparison after the run
    // catches created files as well as deleted or changed ones.
    const auto before = Tree(m_root);
    EXPECT_EQ(RunOnce(), -1);
    EXPECT_EQ(Tree(m_root), before);
    EXPECT_EQ(m_worker->GetVTInfoMgr(), nullptr);
}

} // namespace
} // namespace PackTest
