/*
 * Finds the resource folder, taking the first of the set folder, the environment and the build's
 * default, and joins relative paths to it.
 */
#include "platform/ui/Resources.h"

#include <cstdlib>
#include <mutex>

namespace ui {

namespace {
std::mutex g_mutex;
std::string g_folder;
}  // namespace

std::string Resources::folder() {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_folder.empty()) return g_folder;
    // A variable that is set but empty is passed over.
    if (const char* env = std::getenv("KV_UI_RESOURCES"); env && *env) return env;
#ifdef KV_UI_RESOURCES_DIR
    return KV_UI_RESOURCES_DIR;
#else
    return "ui_resources";
#endif
}

void Resources::setFolder(const std::string& path) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_folder = path;
}

std::string Resources::path(const std::string& relative) { return folder() + "/" + relative; }

}  // namespace ui
