// DEZUVNetReadFile.h - the whole file an upload sends: a picture, a tour,
// a diagnosis report or a unit. Every upload reads its file here, by one
// rule.
#pragma once

#include <cstdint>
#include <vector>

// The whole file at path into *bytes. False (and *bytes empty) for no path,
// a path of SYS_MAX_PATH bytes or more, a file that cannot be opened or read
// to its end, or an empty file: an upload never sends a file that is not
// there, nor empty content that would replace what the service holds.
bool DEZUVNetReadFile(const char* path, std::vector<uint8_t>* bytes);
