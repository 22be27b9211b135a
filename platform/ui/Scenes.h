#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/ViewController.h"

namespace ui {

// Our stand-in for storyboards: (scene, identifier) to a factory that builds
// the controller with its outlets, prototype cells, static tables and
// embedded children. Screen modules register their scenes at start-up.
class Scenes {
public:
    using Factory = std::function<std::shared_ptr<ViewController>()>;

    static Scenes& shared();

    void registerScene(const std::string& scene, const std::string& identifier, Factory factory);
    bool has(const std::string& scene, const std::string& identifier) const;
    // Every (scene, identifier) registered, in order.
    std::vector<std::pair<std::string, std::string>> registered() const;
    // A new controller, its scene identifier set; nullptr (and a log line) when unknown.
    std::shared_ptr<ViewController> instantiate(const std::string& scene, const std::string& identifier) const;
    template <class T>
    std::shared_ptr<T> instantiateAs(const std::string& scene, const std::string& identifier) const {
        return std::dynamic_pointer_cast<T>(instantiate(scene, identifier));
    }
    void clear() { m_factories.clear(); }

private:
    std::map<std::pair<std::string, std::string>, Factory> m_factories;
};

}  // namespace ui
