// The vehicle's "setting.db": defaults, the file layout, refused and damaged
// files, and the deferred save.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "VehicleTestSupport.h"
#include "core/link/CVehicleSetting.h"

using namespace vehicle_test;
using Obd2Core::CVehicleSetting;
using Obd2Core::tagVehicleSetting_t;

namespace {

// A missing file gives an empty vector, so the tests that look at byte 16 rely on the file having
// been written.
std::vector<uint8_t> ReadAll(const std::filesystem::path& p)
{
    std::ifstream f(p, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

void WriteAll(const std::filesystem::path& p, const std::vector<uint8_t>& bytes)
{
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

tagVehicleSetting_t Setting(int grade, float litres, float price)
{
    tagVehicleSetting_t s;
    // The tests compare settings with memcmp, so every byte is given a known value before the
    // fields are set.
    std::memset(&s, 0, sizeof(s));
    s.nFuelGrade = grade;
    s.fDisplacement = litres;
    s.fFuelPrice = price;
    return s;
}

// The tests keep their CVehicleSetting as a local, so it is destroyed before TearDown removes the
// clock that its deferred save is timed by.
class VehicleSetting : public ::testing::Test {
protected:
    void SetUp() override { SysTestClockInstall(1000000, 1700000000); }
    void TearDown() override { SysTestClockRemove(); }
    std::string Path() const { return (dir.path / "setting.db").string(); }
    CTempDir dir;
};

TEST_F(VehicleSetting, MissingFileGivesDefaultsAndTheFileHasItsLayout)
{
    {
        // This object's scope ends before the file is examined, so the second object further down
        // can have its values only from disk.
        CVehicleSetting setting(Path().c_str());
        tagVehicleSetting_t s;
        setting.Get(&s);
        EXPECT_EQ(93, s.nFuelGrade);
        EXPECT_FLOAT_EQ(1.4f, s.fDisplacement);
        EXPECT_FLOAT_EQ(8.0f, s.fFuelPrice);
        // All three values differ from the defaults, so a default left in any field would show in
        // the file.
        const tagVehicleSetting_t mine = Setting(97, 2.0f, 7.5f);
        setting.Set(&mine);
    }
    const std::vector<uint8_t> bytes = ReadAll(dir.path / "setting.db");
    // A 16-byte head and three 4-byte fields.
    ASSERT_EQ(28u, bytes.size());
    uint32_t words[4];
    std::memcpy(words, bytes.data(), 16);
    EXPECT_EQ(1u, words[0]);
    EXPECT_EQ(1u, words[1]);
    // The setting starts at byte 16 and is 12 bytes long: grade at 16, displacement at 20, price
    // at 24.
    EXPECT_EQ(16u, words[2]);
    EXPECT_EQ(12u, words[3]);
    int32_t grade;
    float litres, price;
    std::memcpy(&grade, bytes.data() + 16, 4);
    std::memcpy(&litres, bytes.data() + 20, 4);
    std::memcpy(&price, bytes.data() + 24, 4);
    EXPECT_EQ(97, grade);
    EXPECT_FLOAT_EQ(2.0f, litres);
    EXPECT_FLOAT_EQ(7.5f, price);
    EXPECT_TRUE(std::filesystem::exists(Path() + ".crc"));
    EXPECT_TRUE(std::filesystem::exists(Path() + ".sto"));

    CVehicleSetting again(Path().c_str());
    tagVehicleSetting_t s;
    again.Get(&s);
    EXPECT_EQ(0, std::memcmp(&s, &bytes[16], 12));
}

TEST_F(VehicleSetting, RefusedOrDamagedFilesGiveTheDefaults)
{
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> spoil;
        // The backup is removed for either value. What differs is the checksum file: true leaves
        // the old one beside the changed file, false deletes it too.
        bool dropBackup;
    };
    // The first byte is 1 when written, so it becomes 1 ^ 0x41 = 64 in the first case and 2 in the
    // second. Cutting the 28 bytes to 20 keeps the grade but loses the other two fields.
    const std::vector<Case> cases = {
        // (the platform's checksum covers the first byte and the size only)
        {"first byte garbled", [](std::vector<uint8_t>& b) { b[0] ^= 0x41; }, true},
        {"version 2", [](std::vector<uint8_t>& b) { b[0] = 2; }, false},
        {"truncated", [](std::vector<uint8_t>& b) { b.resize(20); }, true},
    };
    for (const Case& c : cases) {
        {
            CVehicleSetting setting(Path().c_str());
            // Differs from the defaults in every field, so a spoiled file that was accepted after
            // all would show up in the comparison, for instance as grade 90 instead of 93.
            const tagVehicleSetting_t mine = Setting(90, 3.0f, 9.0f);
            setting.Set(&mine);
        }
        std::vector<uint8_t> bytes = ReadAll(Path());
        c.spoil(bytes);
        WriteAll(Path(), bytes);
        if (c.dropBackup) std::filesystem::remove(Path() + ".sto");
        if (!c.dropBackup) {
            // A refused version is refused also when the checksum agrees.
            std::filesystem::remove(Path() + ".crc");
            std::filesystem::remove(Path() + ".sto");
        }
        CVehicleSetting setting(Path().c_str());
        tagVehicleSetting_t s;
        setting.Get(&s);
        tagVehicleSetting_t defaults;
        CVehicleSetting::GetDefaults(&defaults);
        EXPECT_EQ(0, std::memcmp(&s, &defaults, sizeof(s))) << c.what;
    }
}

TEST_F(VehicleSetting, SecondChangeWithin30000MsWaitsForAForcedSave)
{
    CVehicleSetting setting(Path().c_str());
    const tagVehicleSetting_t first = Setting(95, 1.6f, 8.5f);
    setting.Set(&first);
    // Byte 16 is the low byte of the grade, which is the whole value for grades this small. The
    // first change of a fresh object is written at once.
    EXPECT_EQ(95, ReadAll(Path())[16]);
    // Exactly 30,000 ms is still too early: the interval has to be exceeded, not just reached.
    SysTestClockAdvance(30000);
    const tagVehicleSetting_t second = Setting(98, 1.6f, 8.5f);
    setting.Set(&second);
    EXPECT_EQ(95, ReadAll(Path())[16]) << "not yet written";
    // A forced save ignores the interval and writes the change that was held back.
    setting.Save(1);
    EXPECT_EQ(98, ReadAll(Path())[16]);

    // 30,001 ms after the last write a change is written at once.
    SysTestClockAdvance(30001);
    // Counted from the first write, the writes so far came at 0 and 30,000 ms, and this change
    // comes at 60,001.
    const tagVehicleSetting_t third = Setting(91, 1.6f, 8.5f);
    setting.Set(&third);
    EXPECT_EQ(91, ReadAll(Path())[16]);
}

TEST_F(VehicleSetting, UnchangedSettingWritesNothingAndResetRestoresDefaults)
{
    CVehicleSetting setting(Path().c_str());
    const tagVehicleSetting_t mine = Setting(92, 1.8f, 6.0f);
    setting.Set(&mine);
    std::filesystem::remove(Path());
    // Goes past the 30,000 ms wait, so the missing file below can only mean that an equal setting
    // is not a change.
    SysTestClockAdvance(40000);
    setting.Set(&mine);
    EXPECT_FALSE(std::filesystem::exists(Path()));

    // Starts from zeros, so the match with the defaults shows that Reset filled the output.
    tagVehicleSetting_t out = Setting(0, 0, 0);
    setting.Reset(&out);
    tagVehicleSetting_t defaults;
    CVehicleSetting::GetDefaults(&defaults);
    EXPECT_EQ(0, std::memcmp(&out, &defaults, sizeof(out)));
    // The file was still absent before Reset, so Reset wrote it without a separate Save.
    EXPECT_EQ(93, ReadAll(Path())[16]);
}

} // namespace
