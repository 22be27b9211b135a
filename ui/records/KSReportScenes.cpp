/*
 * Fills the shared scene registry with factories for the drive-record and the fuel report pages.
 * registerAll() passes the controller types to one template, which wraps each in a factory under
 * its storyboard and identifier; no controller is built until a factory is called.
 */
#include "ui/records/KSReportScenes.h"

#include "platform/ui/Scenes.h"
#include "ui/records/KSDRReportViewController.h"
#include "ui/records/KSFuelReportViewController.h"

namespace {
template <class T>
void add(const char* scene, const char* id) {
    // The factory captures nothing, so it can outlive this call, and each run of it makes a new
    // controller rather than sharing one.
    ui::Scenes::shared().registerScene(scene, id, [] { return std::make_shared<T>(); });
}
}  // namespace

void KSReportScenes::registerAll() {
    add<KSDRReportViewController>("mgr_dr", "KSDRReportViewController");
    add<KSDRReportDistanceTableViewController>("mgr_dr", "KSDRReportDistanceTableViewController");
    add<KSDRReportTimeTableViewController>("mgr_dr", "KSDRReportTimeTableViewController");
    add<KSDRReportTimeSegmentTableViewController>("mgr_dr", "KSDRReportTimeSegmentTableViewController");
    add<KSDRReportGasTableViewController>("mgr_dr", "KSDRReportGasTableViewController");
    add<KSDRReportGasSpendTableViewController>("mgr_dr", "KSDRReportGasSpendTableViewController");
    add<KSDRReportBehaveTableViewController>("mgr_dr", "KSDRReportBehaveTableViewController");
    add<KSFuelReportViewController>("mgr_fuel", "KSFuelReportViewController");
    add<KSFuelReportTableGasSpendViewController>("mgr_fuel", "KSFuelReportTableGasSpendViewController");
    add<KSFuelReportTableGasUseViewController>("mgr_fuel", "KSFuelReportTableGasUseViewController");
    add<KSFuelReportTableGasViewController>("mgr_fuel", "KSFuelReportTableGasViewController");
}
