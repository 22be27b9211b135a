/*
 * Keeps one process-wide map from scene and identifier to a factory, and builds controllers from
 * it on request.
 */
#include "platform/ui/Scenes.h"

#include "systemlib/system/systemapi.h"

namespace ui {

Scenes& Scenes::shared() {
    static Scenes s;
    return s;
}

void Scenes::registerScene(const std::string& scene, const std::string& identifier, Factory factory) {
    // Registering a pair again replaces its factory.
    m_factories[{scene, identifier}] = std::move(factory);
}

bool Scenes::has(const std::string& scene, const std::string& identifier) const {
    return m_factories.count({scene, identifier}) != 0;
}

std::vector<std::pair<std::string, std::string>> Scenes::registered() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [key, factory] : m_factories)
        if (factory) out.push_back(key);
    return out;
}

std::shared_ptr<ViewController> Scenes::instantiate(const std::string& scene, const std::string& identifier) const {
    auto it = m_factories.find({scene, identifier});
    // An empty factory counts as unknown, since calling an empty std::function throws.
    if (it == m_factories.end() || !it->second) {
        SysLog("scenes: no \"%s\" in \"%s\"\n", identifier.c_str(), scene.c_str());
        return nullptr;
    }
    auto vc = it->second();
    // A factory may return null, which is passed on without a log line.
    if (vc) vc->setSceneIdentifier(identifier);
    return vc;
}

}  // namespace ui
