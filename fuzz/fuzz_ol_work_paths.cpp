// Names from outside (an account name typed by the user, a picture name sent
// by the cloud) become folder and file names below the work folder. Whatever
// the name, a built path stays inside its folder: it begins with the folder,
// and no component of what follows is "..", also after the platform layer
// turns '\' into '/' when it opens the file. A refused name leaves the buffer
// empty.
//
// Input: first byte selects the builder (even: account name as UTF-16, odd:
// picture name as narrow text); the rest is the name.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "online/core/OLWorkPaths.h"

namespace {

const char kWork[] = "/fuzz/work/";

void CheckInside(const char* path, const std::string& folder)
{
    std::string p(path);
    if (p.compare(0, folder.size(), folder) != 0) {
        std::abort();
    }
    std::string rest = p.substr(folder.size());
    for (char& c : rest) {
        if (c == '\\') {
            c = '/';
        }
    }
    size_t start = 0;
    while (start <= rest.size()) {
        size_t end = rest.find('/', start);
        if (end == std::string::npos) {
            end = rest.size();
        }
        if (rest.compare(start, end - start, "..") == 0 && end - start == 2) {
            std::abort();
        }
        start = end + 1;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = (OLSetWorkPath(kWork) == 0);
    if (!ready || size < 1) {
        return 0;
    }
    char out[SYS_MAX_PATH];
    if ((data[0] & 1) == 0) {
        std::vector<char16_t> name((size - 1) / 2 + 1, 0);
        std::memcpy(name.data(), data + 1, ((size - 1) / 2) * 2);
        int ret = OLGetCoreAccountPath(name.data(), out);
        if (ret == 0) {
            CheckInside(out, std::string(kWork) + "core/");
            if (out[std::strlen(out) - 1] != '/') {
                std::abort();
            }
        } else if (out[0] != '\0') {
            std::abort();
        }
    } else {
        std::string name(reinterpret_cast<const char*>(data + 1), size - 1);
        int ret = OLNetGetUserPicFile(name.c_str(), out);
        if (ret == 0) {
            CheckInside(out, std::string(kWork) + "logic_net/user/pic/");
        } else if (out[0] != '\0') {
            std::abort();
        }
    }
    return 0;
}
