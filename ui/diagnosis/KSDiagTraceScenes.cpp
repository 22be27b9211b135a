#include "ui/diagnosis/KSDiagTraceScenes.h"

#include "platform/ui/Scenes.h"
#include "ui/diagnosis/KSDiagTraceUnitEditCheckItemSelViewController.h"
#include "ui/diagnosis/KSDiagTraceUnitEditCondSetViewController.h"
#include "ui/diagnosis/KSDiagTraceUnitEditRootCondViewController.h"

namespace {
template <class T>
void add(const char* id) {
    ui::Scenes::shared().registerScene("mgr_diag", id, [] { return std::make_shared<T>(); });
}
}  // namespace

void KSDiagTraceScenes::registerAll() {
    add<KSDiagTraceUnitEditRootCondViewController>("KSDiagTraceUnitEditRootCondViewController");
    add<KSDiagTraceUnitEditCondSetViewController>("KSDiagTraceUnitEditCondSetViewController");
    add<KSDiagTraceUnitEditCheckItemSelViewController>("KSDiagTraceUnitEditCheckItemSelViewController");
}
