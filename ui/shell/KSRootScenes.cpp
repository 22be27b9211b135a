/*
 * Supplies the main scene's makers and assembles the tab controller from the feature pages
 * registered in that scene. registerAll hands over lambdas only; making contentController asks for
 * KSMgrController, whose maker runs makeTabs, which in turn instantiates each available page of
 * tabPageIds. The feature pages must therefore be registered before the tab controller is made,
 * but may come after registerAll.
 */
#include "ui/shell/KSRootScenes.h"

#include <map>

#include "platform/ui/ImageStore.h"
#include "platform/ui/Scenes.h"
#include "systemlib/system/systemapi.h"
#include "ui/shell/KSMgrController.h"
#include "ui/shell/KSRootContentController.h"
#include "ui/shell/KSRootController.h"
#include "ui/shell/KSRootMenuController.h"
#include "ui/shell/KSRootMeunTableController.h"
#include "ui/shell/StaticTools.h"

namespace {

// A page's identifier in the main scene (its class name).
std::string sceneName(const char* id) { return id; }

// The picture of a tab page's item ("<name>" and, chosen, "<name>_on").
std::string tabIcon(const std::string& id) {
    static const std::map<std::string, std::string> icons = {
        {"KSMgrVIController", "tab_gauges"},     {"KSMgrDiagController", "tab_diagnosis"},
        {"KSMgrWarnController", "tab_warnings"}, {"KSMgrDRController", "tab_drive"},
        {"KSMgrFuelController", "tab_fuel"}};
    auto it = icons.find(id);
    // An unknown id gives an empty name, which makeTabs turns into empty images without a lookup.
    return it == icons.end() ? std::string() : it->second;
}


std::shared_ptr<KSMgrController> makeTabs() {
    auto tabs = KSMgrController::create();
    std::vector<std::shared_ptr<ui::ViewController>> pages;
    std::vector<ui::TabController::Tab> items;
    for (const std::string& id : KSRootScenes::tabPageIds()) {
        // Skipping the id here leaves out both the page and its item, so the two lists keep
        // matching indexes: with the second id missing, the third page and its tab both sit at
        // index 1.
        if (!ui::Scenes::shared().has("Main", id)) {
            SysLog("main scene: no tab page \"%s\"\n", id.c_str());
            continue;
        }
        pages.push_back(ui::Scenes::shared().instantiate("Main", id));
        const std::string icon = tabIcon(id);
        auto& images = ui::ImageStore::shared();
        items.push_back({StaticTools::getUILocalString(id + "_tab"), icon.empty() ? ui::Image() : images.image(icon),
                         icon.empty() ? ui::Image() : images.image(icon + "_on")});
    }
    tabs->setPages(pages, items);
    // With no page registered there is no index 0 to select.
    if (!pages.empty()) tabs->select(0);
    return tabs;
}

}  // namespace

const std::vector<std::string>& KSRootScenes::tabPageIds() {
    static const std::vector<std::string> ids = {sceneName("KSMgrVIController"), sceneName("KSMgrDiagController"),
                                                 sceneName("KSMgrWarnController"), sceneName("KSMgrDRController"),
                                                 sceneName("KSMgrFuelController")};
    return ids;
}

// Applies the same test as makeTabs, at the time of the call: an id drops out of the list once its
// page is registered.
std::vector<std::string> KSRootScenes::missingTabPages() {
    std::vector<std::string> out;
    for (const std::string& id : tabPageIds())
        if (!ui::Scenes::shared().has("Main", id)) out.push_back(id);
    return out;
}

void KSRootScenes::registerAll() {
    auto& scenes = ui::Scenes::shared();
    scenes.registerScene("Main", "KSRootController", [] { return KSRootController::create(); });
    scenes.registerScene("Main", "contentController", [] {
        // The tab controller is looked up when this lambda runs, so its own registration may come
        // further down.
        return std::make_shared<KSRootContentController>(ui::Scenes::shared().instantiate("Main", "KSMgrController"));
    });
    scenes.registerScene("Main", "menuController", [] { return std::make_shared<KSRootMenuController>(); });
    scenes.registerScene("Main", "KSRootMeunTableController", [] { return std::make_shared<KSRootMeunTableController>(); });
    scenes.registerScene("Main", "KSMgrController", [] { return makeTabs(); });
}
