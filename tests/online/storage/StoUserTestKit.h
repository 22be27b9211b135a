// Records and helpers of the user-storage tests.
#pragma once

#include <cstring>
#include <string>
#include <sys/stat.h>

#include "StoTestKit.h"
#include "online/core/net/OLCBNRecords.h"

namespace StoTest {

// Prepares zero-filled records for the user-storage tests and offers helpers to watch or block the
// files written from them. SetName clears the whole field and copies at most units - 1 characters,
// so a field of 64 holds 63 and stays terminated. BlockFile and UnblockFile belong together: the
// path stays a folder until the second one removes it.
inline void SetName(char16_t* field, int units, const char* ascii)
{
    std::memset(field, 0, sizeof(char16_t) * static_cast<size_t>(units));
    for (int i = 0; ascii[i] != 0 && i < units - 1; ++i) {
        field[i] = static_cast<char16_t>(static_cast<unsigned char>(ascii[i]));
    }
}

inline tagOLCBNVehicleInfo_t Vehicle(uint32_t n, const char* pic = "")
{
    tagOLCBNVehicleInfo_t v;
    std::memset(&v, 0, sizeof(v));
    v.base.vehicleId = Id(n);
    v.base.vehicleType = static_cast<int32_t>(n);
    SetName(v.base.portraitName, 64, pic);
    return v;
}

inline long MTimeNs(const std::string& path)
{
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        return -1;
    }
    return st.st_mtim.tv_sec * 1000000000L + st.st_mtim.tv_nsec;
}

// Makes a write of path fail (even for root): a folder where the file goes.
inline void BlockFile(const std::string& path)
{
    // A plain file at this path would make mkdir fail.
    std::remove(path.c_str());
    std::string cmd = "mkdir -p '" + path + "/x'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
}

inline void UnblockFile(const std::string& path)
{
    std::string cmd = "rm -rf '" + path + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
}

} // namespace StoTest
