/*
 * Moves a whole report image between memory and a file; the reader runs the safe-file check before
 * opening, while the writer leaves the commit to its caller.
 */
#include "core/diagnosis/ReportFileBytes.h"

#include "systemlib/system/systemapi.h"

namespace Obd2Core {

int WriteReportFileBytes(const char* path, const std::vector<uint8_t>& bytes)
{
    FILE* file = SysFOpen(path, "w+b");
    if (file == nullptr) return -1;
    const int32_t n = static_cast<int32_t>(bytes.size());
    int ok = SysFWrite(bytes.data(), n, file) == n;
    // Buffered bytes may reach the disk only at the close, so its failure counts as a failed
    // write.
    if (SysFClose(file) != 0) ok = 0;
    return ok ? 0 : -1;
}

int ReadReportFileBytes(const char* path, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    if (path == nullptr || path[0] == 0 || SysSafeFileCheck(path, 1) != 1) return -1;
    FILE* file = SysFOpen(path, "rb");
    if (file == nullptr) return -9;
    int r = -1;
    if (SysFSeek(file, 0, 2) == 0) {
        const int32_t size = SysFTell(file);
        // An empty file keeps r at -1 and bytes empty.
        if (size > 0 && SysFSeek(file, 0, 0) == 0) {
            bytes.resize(static_cast<size_t>(size));
            if (SysFRead(bytes.data(), size, file) == size) {
                r = 0;
            } else {
                bytes.clear();
            }
        }
    }
    SysFClose(file);
    return r;
}

} // namespace Obd2Core
