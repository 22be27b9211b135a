/*
 * Registers the trace unit screens as factories under one storyboard, after the diagnosis screens
 * they build on.
 */
#include "ui/diagnosis/KSDiagTraceScenes.h"

#include "platform/ui/Scenes.h"
#include "ui/diagnosis/KSDiagScenes.h"
#include "ui/diagnosis/KSDiagTraceUnitCurReportViewController.h"
#include "ui/diagnosis/KSDiagTraceUnitDetailViewController.h"
#include "ui/diagnosis/KSDiagTraceUnitEditCheckItemSelViewController.h"
#include "ui/diagnosis/KSDiagTraceUnitEditCondSetViewController.h"
#include "ui/diagnosis/KSDiagTraceUnitEditRootCondViewController.h"
#include "ui/diagnosis/KSDiagTraceUnitEditViewController.h"
#include "ui/diagnosis/KSDiagTraceUnitReportSamplesViewController.h"
#include "ui/diagnosis/KSDiagTraceUnitReportViewController.h"
#include "ui/diagnosis/KSDiagTraceUnitViewController.h"

namespace {
// The storyboard is fixed here, so a screen is told apart by its id alone. T needs a default
// constructor.
template <class T>
void add(const char* id) {
    ui::Scenes::shared().registerScene("mgr_diag", id, [] { return std::make_shared<T>(); });
}
}  // namespace

void KSDiagTraceScenes::registerAll() {
    // Callers of this method get the other diagnosis screens with it and need no call of their
    // own.
    KSDiagScenes::registerAll();
    // The ids must match the strings given to instantiate elsewhere: the running check, for
    // example, opens its report by "KSDiagTraceUnitReportViewController". A mismatch shows up at
    // run time, not when compiling.
    add<KSDiagTraceUnitEditRootCondViewController>("KSDiagTraceUnitEditRootCondViewController");
    add<KSDiagTraceUnitEditCondSetViewController>("KSDiagTraceUnitEditCondSetViewController");
    add<KSDiagTraceUnitEditCheckItemSelViewController>("KSDiagTraceUnitEditCheckItemSelViewController");
    add<KSDiagTraceUnitEditViewController>("KSDiagTraceUnitEditViewController");
    add<KSDiagTraceUnitDetailViewController>("KSDiagTraceUnitDetailViewController");
    add<KSDiagTraceUnitViewController>("KSDiagTraceUnitViewController");
    add<KSDiagTraceUnitCurReportViewController>("KSDiagTraceUnitCurReportViewController");
    add<KSDiagTraceUnitReportViewController>("KSDiagTraceUnitReportViewController");
    add<KSDiagTraceUnitReportSamplesViewController>("KSDiagTraceUnitReportSamplesViewController");
}
