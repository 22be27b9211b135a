#pragma once
// One demo account in memory and its file ACCOUNT/userinfo/mgr.db (no head):
// change time, account (192 bytes), profile (416), level, score, total drive
// distance, total drive time, vehicle count n, n vehicles (496 each). The
// password field of the account holds a salted hash (DemoNetPassword.h), never
// the password itself.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "online/core/net/OLCBNRecords.h"

class CDemoNetUserRecord {
public:
    CDemoNetUserRecord();

    // 1 when the file passed the safe-file check and parsed; else 0 and the record is empty.
    int Load(const char* path);
    // 1 when written and committed.
    int Save(const char* path) const;
    // The file's bytes; 1 when they form a whole record (vehicle count bounded by the data).
    int Parse(const uint8_t* data, size_t size);
    std::vector<uint8_t> Serialize() const;
    void Clear();

    // Index of the vehicle with that id, -1 when absent.
    int FindVehicle(const _taguuid_t* id) const;
    // Totals recomputed from the vehicles' dynamic parts.
    void RecomputeTotals();

    int32_t changeTime;
    tagOLCBNUserAccount_t account;
    tagOLCBNUserInfo_t info;
    int32_t level;
    int32_t score;
    int32_t driveDist;
    int32_t driveTime;
    std::vector<tagOLCBNVehicleInfo_t> vehicles;
};
