/*
 * Walks the archive with minizip's unzip calls, reading each entry in pieces of up to 4096 bytes,
 * and returns the names with their bytes.
 */
#include "ZipReader.h"

#include <minizip/unzip.h>

std::vector<std::pair<std::string, std::string>> ReadZip(const std::string& path)
{
    std::vector<std::pair<std::string, std::string>> out;
    unzFile z = unzOpen64(path.c_str());
    if (!z) return out;
    for (int r = unzGoToFirstFile(z); r == UNZ_OK; r = unzGoToNextFile(z)) {
        char name[512];
        unz_file_info64 info{};
        // An entry that cannot be described or opened ends the walk, and the entries read before
        // it are still returned.
        if (unzGetCurrentFileInfo64(z, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) break;
        if (unzOpenCurrentFile(z) != UNZ_OK) break;
        std::string data;
        char buf[4096];
        int n;
        while ((n = unzReadCurrentFile(z, buf, sizeof buf)) > 0) data.append(buf, static_cast<size_t>(n));
        unzCloseCurrentFile(z);
        out.emplace_back(name, data);
    }
    unzClose(z);
    return out;
}
