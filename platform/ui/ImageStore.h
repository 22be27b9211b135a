#pragma once

#include <map>
#include <set>
#include <string>

#include "platform/ui/Image.h"

namespace ui {

// Pictures by name from the resources ("images/<name>@2x.png", then
// "images/<name>.png"). A name without a picture answers a grey box that
// shows the name, and is logged once.
class ImageStore {
public:
    static ImageStore& shared();

    Image image(const std::string& name);
    // True when a picture file exists for the name.
    bool has(const std::string& name) const;
    // Pictures made at run time (skin pictures from the data pack) under a name.
    void add(const std::string& name, const Image& image) { m_cache[name] = image; }
    void clearCache();
    static Image placeholder(const std::string& name, Size size = {40, 40}, double scale = 2);

private:
    static std::string baseName(const std::string& name);
    std::map<std::string, Image> m_cache;
    std::set<std::string> m_missing;
};

}  // namespace ui
