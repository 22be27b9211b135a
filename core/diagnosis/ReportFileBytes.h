#pragma once
// The file side of the unit reports: a report is one byte image, written and
// read whole. Both report kinds keep their files under the safe-file scheme
// (a backup of the last good save), which the callers commit or check.

#include <cstdint>
#include <vector>

namespace Obd2Core {

// Writes the bytes to path, replacing the file. 0, or -1 when the file cannot
// be opened, written in full or closed.
int WriteReportFileBytes(const char* path, const std::vector<uint8_t>& bytes);

// Reads the whole report file at path after its safe-file check (which may
// restore the backup). 0 with bytes filled; -1 no valid file, an empty one or
// a short read; -9 the file cannot be opened.
int ReadReportFileBytes(const char* path, std::vector<uint8_t>& bytes);

} // namespace Obd2Core
