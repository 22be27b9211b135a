/*
 * Copies a record's picture paths into a new shared list, keeping positions so that index i is
 * still picture i.
 */
#include "client/facade/DEZUVPicturePaths.h"

#include "client/facade/DEZUVConvert.h"

namespace {
constexpr size_t kPicturePathBytes = 512;
}  // namespace

std::shared_ptr<std::vector<std::string>> DEZUVPicturePathsFromRecord(const char* const* paths, int32_t count) {
  auto list = std::make_shared<std::vector<std::string>>();
  // Negative counts must leave here, since the cast below would make them huge.
  if (paths == nullptr || count <= 0) return list;
  list->reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    const DEZUVText path = paths[i] != nullptr ? DEZUVPathFromBytes(paths[i], kPicturePathBytes) : DEZUVText();
    list->push_back(path.value_or(std::string()));
  }
  return list;
}
