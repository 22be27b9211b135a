/*
 * Fills the scene registry with a factory for each tour screen, so that other code can create a
 * screen by storyboard and name without including its class.
 */
#include "ui/records/KSTourScenes.h"

#include "platform/ui/Scenes.h"
#include "ui/records/KSDRTourDetailDescTableViewController.h"
#include "ui/records/KSDRTourDetailMapViewController.h"
#include "ui/records/KSDRTourDetailStatItemSelViewController.h"
#include "ui/records/KSDRTourDetailStatViewController.h"
#include "ui/records/KSDRTourDetailViewController.h"
#include "ui/records/KSDRToursSearchViewController.h"

namespace {
// T needs a default constructor, as the factory passes no arguments; whatever a screen works on
// has to be set after it is made. Each run of the factory makes a new controller, so no state
// carries over.
template <class T>
void add(const char* id) {
    ui::Scenes::shared().registerScene("mgr_dr", id, [] { return std::make_shared<T>(); });
}
}  // namespace

void KSTourScenes::registerAll() {
    add<KSDRToursSearchViewController>("KSDRToursSearchViewController");
    add<KSDRTourDetailViewController>("KSDRTourDetailViewController");
    add<KSDRTourDetailDescTableViewController>("KSDRTourDetailDescTableViewController");
    add<KSDRTourDetailStatViewController>("KSDRTourDetailStatViewController");
    add<KSDRTourDetailStatItemSelViewController>("KSDRTourDetailStatItemSelViewController");
    add<KSDRTourDetailMapViewController>("KSDRTourDetailMapViewController");
}
