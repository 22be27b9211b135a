/*
 * Gives a test its own folder under /tmp and moves whole files between disk and byte vectors. A
 * test asks File for a path, hands it to the code under test, then inspects or alters the stored
 * bytes with ReadBytes, LeU32, PutLeU32 and WriteBytes. The folder lasts as long as the
 * CFoundationTestDir object.
 */
#pragma once
// A fresh temporary folder per test, removed afterwards; plus small file helpers.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

class CFoundationTestDir {
public:
    CFoundationTestDir()
    {
        char templ[] = "/tmp/kv_found_XXXXXX";
        char* made = mkdtemp(templ);
        EXPECT_NE(made, nullptr);
        m_path = std::string(made != nullptr ? made : "/tmp") + "/";
    }
    ~CFoundationTestDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + name; }

private:
    std::string m_path;
};

// A file that cannot be opened gives an empty vector, so check the size before indexing into the
// result.
inline std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline bool Exists(const std::string& path) { return std::filesystem::exists(path); }

inline uint32_t LeU32(const std::vector<uint8_t>& b, size_t at)
{
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
           static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// Overwrites four bytes in place without growing the vector: at + 4 must not exceed its size.
inline void PutLeU32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) {
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    }
}
