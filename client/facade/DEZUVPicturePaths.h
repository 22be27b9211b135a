// DEZUVPicturePaths.h - the picture list of a notification or a bulletin
// record (count entries, each a 512-byte path buffer) as the value objects
// keep it: every path in record order, a picture not stored (or whose path is
// not UTF-8) keeping its place as an empty path. Never nil.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

std::shared_ptr<std::vector<std::string>> DEZUVPicturePathsFromRecord(const char* const* paths, int32_t count);
