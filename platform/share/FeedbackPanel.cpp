#include "platform/share/FeedbackPanel.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace ui {

std::string FeedbackPanel::present(const std::string& outboxFolder, const std::string& appKey,
                                   const std::vector<std::string>& fields) {
    if (appKey.empty() || outboxFolder.empty()) return {};
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(outboxFolder, ec);
    if (!fs::is_directory(outboxFolder, ec)) return {};
    // The first free number, so that earlier forms stay.
    int n = 1;
    while (fs::exists(fs::path(outboxFolder) / ("feedback-" + std::to_string(n) + ".txt"), ec) && n < 1000000) ++n;
    const std::string path = (fs::path(outboxFolder) / ("feedback-" + std::to_string(n) + ".txt")).string();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return {};
    out << "Feedback\n";
    for (const std::string& f : fields) out << f << ": \n";
    if (!out.flush()) {
        out.close();
        fs::remove(path, ec);
        return {};
    }
    return path;
}

}  // namespace ui
