/*
 * Connects the application's parts before the delegate starts: it loads the strings, lets the
 * screen folders register their scenes, and hands the side menu two factories for pages it opens.
 * The factories run later, when the menu asks for a page, and build it from the scenes registered
 * here. The termination closures are handed over as data for the delegate to run, so nothing is
 * released by this code itself.
 */
#include "ui/app/KSAppScenes.h"

#include "platform/ui/Resources.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/Strings.h"
#include "ui/account/KSAccountScenes.h"
#include "ui/account/KSServiceController.h"
#include "ui/account/KSVehicleSelViewController.h"
#include "ui/diagnosis/KSDiagTabScenes.h"
#include "ui/diagnosis/KSDiagTraceScenes.h"
#include "ui/diagnosis/KSUnitStoreScenes.h"
#include "ui/diagnosis/KSWarnScenes.h"
#include "ui/instruments/KSInstrumentScenes.h"
#include "ui/instruments/KSVIScenes.h"
#include "ui/records/KSOtherDeviceTourSyncViewController.h"
#include "ui/records/KSDRTourDetailMapViewController.h"
#include "ui/records/KSRecordsTabScenes.h"
#include "ui/records/KSReportScenes.h"
#include "ui/records/KSTourScenes.h"
#include "ui/shell/AppDelegate.h"
#include "ui/shell/KSOtherMapController.h"
#include "ui/shell/KSOtherScenes.h"
#include "ui/shell/KSRootMeunTableController.h"
#include "ui/shell/KSRootScenes.h"

void KSAppScenes::registerAll() {
    // Comes before the registrations, so that one which looks up a text finds the table loaded.
    ui::Strings::shared().load(ui::Resources::path("strings.txt"));
    KSRootScenes::registerAll();
    KSOtherScenes::registerAll();
    KSAccountScenes::registerAll();
    KSDiagTraceScenes::registerAll();
    KSDiagTabScenes::registerAll();
    KSWarnScenes::registerAll();
    KSUnitStoreScenes::registerAll();
    KSVIScenes::registerAll();
    KSInstrumentScenes::registerAll();
    KSReportScenes::registerAll();
    KSRecordsTabScenes::registerAll();
    KSTourScenes::registerAll();
    KSOtherDeviceTourSyncViewController::registerScene();

    // The accessor returns a reference to the menu's stored factory, so this assignment replaces
    // whatever was set before.
    KSRootMeunTableController::vehiclePickerFactory() = [](ui::Action back) -> std::shared_ptr<ui::ViewController> {
        auto picker = ui::Scenes::shared().instantiateAs<KSVehicleSelViewController>("mgr_vehicle",
                                                                                      "KSVehicleSelViewController");
        // A scene that cannot be instantiated as this class gives null, which is passed on, so the
        // caller must be ready for it.
        if (picker) picker->setBackTarget(std::move(back));
        return picker;
    };
    KSRootMeunTableController::servicePageFactory() = [](const _DEZUVUuid_t& vehicle) -> std::shared_ptr<ui::ViewController> {
        auto page = ui::Scenes::shared().instantiateAs<KSServiceController>("mgr_service_center", "KSServiceController");
        // Set before the page is handed out, so the vehicle is known by the time the caller shows
        // it.
        if (page) page->vehicleUuid = vehicle;
        return page;
    };
}

std::vector<std::function<void()>> KSAppScenes::terminationReleases() {
    return {[] { KSOtherMapController::destory(); }, [] { KSDRTourDetailMapViewController::destory(); }};
}

void KSAppScenes::wire(AppDelegate& delegate) {
    registerAll();
    delegate.terminationReleases = terminationReleases();
}
