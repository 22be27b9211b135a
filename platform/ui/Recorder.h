#pragma once

#include <string>
#include <vector>

namespace ui {

// What the application showed or sent out of the process, as the hosts keep
// it: the test host for assertions, the window host for its log.
struct Recorder {
    struct Alert {
        std::string title;
        std::string message;
        std::vector<std::string> buttons;
    };
    std::vector<Alert> alerts;
    std::vector<std::string> pushes;   // scene identifiers (or "") of pushed controllers
    std::vector<std::vector<std::string>> menus;
    std::vector<std::string> spoken;
    std::vector<std::string> sounds;
    std::vector<std::string> urls;
    std::vector<std::string> shares;
    void clear() { *this = Recorder{}; }
};

}  // namespace ui
