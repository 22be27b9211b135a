// Shared pieces of the account-storage tests: a fresh work folder registered
// as the online logic's work path, the settable clock, ids and file helpers.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "online/core/OLWorkPaths.h"
#include "systemlib/system/systemapi.h"

namespace StoTest {

inline _taguuid_t Id(uint32_t n)
{
    _taguuid_t id;
    std::memset(&id, 0, sizeof(id));
    id.Data1 = n;
    id.Data4[7] = static_cast<uint8_t>(n);
    return id;
}

inline std::string IdText(const _taguuid_t& id)
{
    char buf[33];
    SysUuidToStr(&id, buf);
    return buf;
}

inline long FileSize(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

inline bool Exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

inline std::string ReadFile(const std::string& p)
{
    std::string out;
    FILE* f = std::fopen(p.c_str(), "rb");
    if (f == nullptr) {
        return out;
    }
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0) {
        out.append(buf, n);
    }
    std::fclose(f);
    return out;
}

inline void WriteFile(const std::string& p, const std::string& bytes)
{
    FILE* f = SysFOpen(p.c_str(), "wb");
    ASSERT_NE(f, nullptr) << p;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// Number of entries in a folder (files and sub-folders).
inline int CountEntries(const std::string& dir)
{
    int n = 0;
    _tagSysFindData_t data;
    sysHandle h = SysFindFirst(dir.c_str(), &data);
    if (h == nullptr) {
        return 0;
    }
    do {
        if (std::strcmp(data.name, ".") != 0 && std::strcmp(data.name, "..") != 0) {
            ++n;
        }
    } while (SysFindNext(h, &data) == 0);
    SysFindClose(h);
    return n;
}

// A UTF-16 text from ASCII.
inline std::u16string U(const char* s)
{
    std::u16string out;
    for (; *s != 0; ++s) {
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(*s)));
    }
    return out;
}

// A work folder of its own, registered with OLSetWorkPath, and the fake clock.
class StoFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/kv_sto_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        work = std::string(tmpl) + "/";
        ASSERT_EQ(OLSetWorkPath(work.c_str()), 0);
        SysTestClockInstall(1000, 1700000000);
    }
    void TearDown() override
    {
        SysTestClockRemove();
        OLSetWorkPath("");
        SysDeleteDirTree(work.c_str());
        SysDeleteDir(work.c_str());
    }

    // An account folder below the work folder, as the manager builds it.
    std::string UserPath(const char* name = "alice") const { return work + "logic_sto/" + name + "/"; }

    // A source file with the given content in the download staging folder.
    std::string Source(const std::string& name, const std::string& content)
    {
        std::string p = work + "logic_net/" + name;
        WriteFile(p, content);
        return p;
    }

    std::string work;
};

} // namespace StoTest
