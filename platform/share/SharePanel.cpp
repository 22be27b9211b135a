#include "platform/share/SharePanel.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/ui/Application.h"

namespace ui {

std::string SharePanel::present(const std::string& outboxFolder, const std::string& serviceKey,
                                const std::string& text, const Image& picture,
                                const std::vector<std::string>& targets) {
    if (serviceKey.empty() || outboxFolder.empty()) return {};
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(outboxFolder, ec);
    if (!fs::is_directory(outboxFolder, ec)) return {};
    // The first free number, so that earlier shares stay.
    int n = 1;
    while (fs::exists(fs::path(outboxFolder) / ("share-" + std::to_string(n) + ".txt"), ec) && n < 1000000) ++n;
    const std::string base = (fs::path(outboxFolder) / ("share-" + std::to_string(n))).string();
    if (!picture.isNull() && !picture.writePNG(base + ".png")) return {};
    const std::string textPath = base + ".txt";
    {
        std::ofstream out(textPath, std::ios::binary | std::ios::trunc);
        if (!out) return {};
        out << text << "\n";
        for (const std::string& t : targets) out << t << "\n";
        if (!out.flush()) {
            fs::remove(textPath, ec);
            return {};
        }
    }
    if (Application* app = Application::current()) app->recorder().shares.push_back(text);
    return textPath;
}

}  // namespace ui
