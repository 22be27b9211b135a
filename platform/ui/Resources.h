#pragma once

#include <string>

namespace ui {

// The folder that tools/ui_assets fills: fonts/, images/, sounds/, pages/ and
// the string table. The build's folder unless KV_UI_RESOURCES or setFolder says otherwise.
class Resources {
public:
    static std::string folder();
    static void setFolder(const std::string& path);
    static std::string path(const std::string& relative);
};

}  // namespace ui
