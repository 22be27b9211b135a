#pragma once
// Body of the default-user pack; reading it with a destination folder extracts the
// files. The program only reads this record.

#include <cstdint>
#include <cstdio>

namespace Obd2Core {

class CDefUserInfo;

class CDefUserInfoBDBaseInfo {
public:
    static constexpr int NAME_SIZE = 256;
    static constexpr int ENTRY_HEAD_SIZE = 4 + NAME_SIZE;

    // Extracts the entries of a body of len bytes in memory into base (the destination
    // folder) and appends them to the item. 0, or -1 as described at CDefUserInfo.
    static int Read(const char* base, const uint8_t* buf, int len, CDefUserInfo& item);
    // The same from an open file positioned at the body, with len bytes left in it;
    // entries are read one by one.
    static int Read(const char* base, FILE* f, int len, CDefUserInfo& item);

    // Builds the destination path of an entry: -1 when the name is not terminated,
    // empty, absolute, has a ".." part, or base and name do not fit in 511 bytes.
    static int MakeEntryPath(const char* base, const char name[NAME_SIZE], char path[512]);

private:
    static int WriteEntry(const char* path, const uint8_t* data, uint32_t size, CDefUserInfo& item);
};

} // namespace Obd2Core
