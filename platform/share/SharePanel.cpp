/*
 * Offers a list of share targets in a sheet and writes the chosen share to a numbered text file,
 * with the picture beside it under the same number. The sheet's handler turns the button index
 * back into a target, has the share kept and shows an alert with the outcome. Keeping works
 * without the sheet too, and notes the text in the application's recorder when there is an
 * application.
 */
#include "platform/share/SharePanel.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/ui/Application.h"

namespace ui {

std::string SharePanel::targetName(const std::string& target) {
    static const struct {
        const char* id;
        const char* name;
    } kNames[] = {{"sina", "Sina Weibo"},
                  {"wxsession", "WeChat"},
                  {"wxtimeline", "WeChat Moments"},
                  {"wxfavorite", "WeChat Favourites"},
                  {"qq", "QQ"}};
    for (const auto& n : kNames)
        if (target == n.id) return n.name;
    // Ids are compared exactly, case included, and one not in the table serves as its own label.
    return target;
}

std::shared_ptr<ActionSheet> SharePanel::present(const std::string& outboxFolder, const std::string& serviceKey,
                                                 const std::string& text, const Image& picture,
                                                 const std::vector<std::string>& targets) {
    if (!Application::current()) return nullptr;
    std::vector<std::string> buttons;
    for (const std::string& t : targets) buttons.push_back(targetName(t));
    buttons.push_back("Cancel");
    auto sheet = std::make_shared<ActionSheet>("Share to", buttons);
    // The handler runs after this function has returned, so it holds its own copies of everything
    // it needs.
    sheet->setHandler([outboxFolder, serviceKey, text, picture, targets](int index) {
        // Buttons follow the order of the targets with Cancel last: for two targets, 0 and 1 are
        // shares and 2 is Cancel.
        if (index < 0 || static_cast<size_t>(index) >= targets.size()) return;  // Cancel
        const std::string target = targets[static_cast<size_t>(index)];
        const std::string path = keep(outboxFolder, serviceKey, text, picture, {target});
        auto said = path.empty() ? std::make_shared<AlertView>("Not shared", "It could not be kept in the outbox.",
                                                               std::vector<std::string>{"OK"})
                                 : std::make_shared<AlertView>("Shared to " + targetName(target), "Kept in " + path,
                                                               std::vector<std::string>{"OK"});
        said->show();
    });
    sheet->show();
    return sheet;
}

std::string SharePanel::keep(const std::string& outboxFolder, const std::string& serviceKey,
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
    // The picture goes first because the text file is what marks a number as taken: if the picture
    // fails, the number stays free. A null picture is no failure; the share is then text alone.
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
    // Recorded only once the text file is written, so a failed share leaves no trace in the
    // recorder.
    if (Application* app = Application::current()) app->recorder().shares.push_back(text);
    return textPath;
}

}  // namespace ui
