/*
 * Ties scene identifiers to factories, so that other code can open the board screens by name
 * without including their classes. Pages with a default constructor go through the add template;
 * the two meter detail scenes need their own factories because they pass a table to the
 * constructor.
 */
#include "ui/instruments/KSVIScenes.h"

#include "platform/ui/Scenes.h"
#include "ui/instruments/KSVIGraphicTypeSelViewController.h"
#include "ui/instruments/KSVIMeterBoardEditViewController.h"
#include "ui/instruments/KSVIMeterDetailEnumTableViewController.h"
#include "ui/instruments/KSVIMeterDetailNumTableViewController.h"
#include "ui/instruments/KSVIMeterDetailViewController.h"
#include "ui/instruments/KSVIMonitorItemSelViewController.h"
#include "ui/instruments/KSVIUnitDetailViewController.h"
#include "ui/instruments/KSVIUnitSelViewController.h"
#include "ui/instruments/KSVIUnitsViewController.h"

namespace {
template <class T>
void add(const char* id) {
    // The identifier is a plain string that the compiler does not check against T, so renaming a
    // class leaves it unchanged. Each run of the factory makes a new page.
    ui::Scenes::shared().registerScene("mgr_vi", id, [] { return std::make_shared<T>(); });
}
}  // namespace

void KSVIScenes::registerAll() {
    add<KSVIMeterBoardEditViewController>("KSVIMeterBoardEditViewController");
    add<KSVIUnitsViewController>("KSVIUnitsViewController");
    add<KSVIUnitSelViewController>("KSVIUnitSelViewController");
    add<KSVIUnitDetailViewController>("KSVIUnitDetailViewController");
    add<KSVIGraphicTypeSelViewController>("KSVIGraphicTypeSelViewController");
    add<KSVIMonitorItemSelViewController>("KSVIMonitorItemSelViewController");
    // Both meter detail scenes use the same outer page class and differ only in the table
    // controller handed to it, here the number one.
    ui::Scenes::shared().registerScene("mgr_vi", "KSVIMeterDetailNumViewController", [] {
        return std::make_shared<KSVIMeterDetailViewController>(std::make_shared<KSVIMeterDetailNumTableViewController>());
    });
    ui::Scenes::shared().registerScene("mgr_vi", "KSVIMeterDetailEnumViewController", [] {
        return std::make_shared<KSVIMeterDetailViewController>(
            std::make_shared<KSVIMeterDetailEnumTableViewController>());
    });
}
