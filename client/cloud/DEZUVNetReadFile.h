// DEZUVNetReadFile.h - the whole file an upload sends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// False (and *bytes empty) for a path that is empty, a file that cannot be
// opened or read to its end, or an empty file: an upload never sends a
// picture that is not there.
bool DEZUVNetReadFile(const std::string& path, std::vector<uint8_t>* bytes);
