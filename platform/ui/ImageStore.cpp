/*
 * Finds pictures by name. The name loses its ".png" ending, the cache is asked under that base
 * name, then the "@2x" file, then the plain file, and last a placeholder is drawn. Whatever comes
 * out is cached, the placeholder too, so a file added later is not noticed until clearCache() has
 * run.
 */
#include "platform/ui/ImageStore.h"

#include <sys/stat.h>

#include "platform/ui/CairoCanvas.h"
#include "platform/ui/Resources.h"
#include "systemlib/system/systemapi.h"

namespace ui {

namespace {
bool exists(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
// A name comes from our own code or the string table; keep it inside the folder.
bool safeName(const std::string& n) {
    return !n.empty() && n.find('/') == std::string::npos && n.find('\\') == std::string::npos && n != "." &&
           n != "..";
}
}  // namespace

ImageStore& ImageStore::shared() {
    static ImageStore s;
    return s;
}

std::string ImageStore::baseName(const std::string& name) {
    // "back.png" and "back" share one cache entry; a bare ".png" is left whole, so the base name
    // does not become empty here.
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0) return name.substr(0, name.size() - 4);
    return name;
}

bool ImageStore::has(const std::string& name) const {
    const std::string base = baseName(name);
    if (!safeName(base)) return false;
    return exists(Resources::path("images/" + base + "@2x.png")) || exists(Resources::path("images/" + base + ".png"));
}

Image ImageStore::image(const std::string& name) {
    const std::string base = baseName(name);
    if (auto it = m_cache.find(base); it != m_cache.end()) return it->second;
    Image img;
    if (safeName(base)) {
        // The scale goes with the file: 80 pixels at scale 2 fill the same 40 points as 40 pixels
        // at scale 1.
        img = Image::fromPNG(Resources::path("images/" + base + "@2x.png"), 2.0);
        if (img.isNull()) img = Image::fromPNG(Resources::path("images/" + base + ".png"), 1.0);
    }
    if (img.isNull()) {
        // insert() reports true only for a new name, which keeps the log to one line per name.
        if (m_missing.insert(base).second) SysLog("images: no picture named \"%s\"\n", base.c_str());
        img = placeholder(base);
    }
    m_cache[base] = img;
    return img;
}

void ImageStore::clearCache() {
    m_cache.clear();
    // Forgetting the missing names too lets a name that still has no picture be logged again.
    m_missing.clear();
}

Image ImageStore::placeholder(const std::string& name, Size size, double scale) {
    Image img = Image::create(size, scale);
    CairoCanvas c(img);
    c.setFillColor(Color::gray(0.75));
    c.fillRect(Rect(0, 0, size.width, size.height));
    c.setStrokeColor(Color::gray(0.45));
    c.setLineWidth(1);
    // A line of width 1 lies half on each side of its path, so the half-point inset keeps the
    // whole border inside the box.
    c.strokeRect(Rect(0.5, 0.5, size.width - 1, size.height - 1));
    TextStyle s;
    s.font = Font::system(7);
    s.color = Color::gray(0.2);
    s.alignment = TextAlignment::Center;
    s.lineBreak = LineBreak::WordWrap;
    c.drawText(name, Rect(1, 1, size.width - 2, size.height - 2), s);
    return img;
}

}  // namespace ui
