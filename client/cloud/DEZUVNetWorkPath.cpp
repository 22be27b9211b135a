/*
 * Holds one process-wide path behind a mutex; readers get a copy, which later changes do not
 * affect.
 */
#include "client/cloud/DEZUVNetWorkPath.h"

#include <mutex>

namespace {
std::mutex g_mutex;
std::string g_workPath;
}  // namespace

std::string DEZUVNetWorkPath() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_workPath;
}

void DEZUVNetSetWorkPath(const std::string& path) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_workPath = path;
}
