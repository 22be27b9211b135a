#pragma once
// The damage a safe file meets on a phone, for the tests of its readers:
// bytes 4-15 flipped (the first byte and the size stay, so the stored check
// value still matches), the same in both copies, or a folder where the file
// goes (with or without its ".sto" backup).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kvtest {

enum class Damage { HeadFlip, BothCopies, Folder, FolderNoBackup };

inline const char* DamageName(Damage d)
{
    switch (d) {
    case Damage::HeadFlip: return "bytes 4-15 flipped";
    case Damage::BothCopies: return "both copies flipped";
    case Damage::Folder: return "a folder in its place";
    case Damage::FolderNoBackup: return "a folder in its place, no backup";
    }
    return "?";
}

inline const std::vector<Damage>& AllDamage()
{
    static const std::vector<Damage> all = {Damage::HeadFlip, Damage::BothCopies, Damage::Folder,
                                            Damage::FolderNoBackup};
    return all;
}

// Flips bytes [from, to) of a file in place; false when the file is shorter.
inline bool FlipBytes(const std::string& path, int from = 4, int to = 16)
{
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    if (!f) return false;
    std::vector<char> b(static_cast<size_t>(to - from));
    f.seekg(from);
    if (!f.read(b.data(), static_cast<std::streamsize>(b.size()))) return false;
    for (char& c : b) c = static_cast<char>(~c);
    f.seekp(from);
    f.write(b.data(), static_cast<std::streamsize>(b.size()));
    return static_cast<bool>(f);
}

inline void DamageFile(const std::string& path, Damage d)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    switch (d) {
    case Damage::HeadFlip:
        FlipBytes(path);
        break;
    case Damage::BothCopies:
        FlipBytes(path);
        FlipBytes(path + ".sto");
        break;
    case Damage::FolderNoBackup:
        fs::remove(path + ".sto", ec);
        [[fallthrough]];
    case Damage::Folder:
        fs::remove(path, ec);
        fs::create_directories(path, ec);
        std::ofstream(path + "/inside") << "x";
        break;
    }
}

}  // namespace kvtest
