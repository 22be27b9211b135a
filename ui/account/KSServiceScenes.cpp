/*
 * Tells the scene store how to make the service centre's screens and the message screens. Each is
 * filed under a storyboard name and an identifier, and screens then open one another by that pair,
 * as the bulletin list does for its detail page. Registration has to come before the first such
 * lookup.
 */
#include "ui/account/KSServiceScenes.h"

#include "platform/ui/Scenes.h"
#include "ui/account/KSMaintainReportEditController.h"
#include "ui/account/KSMaintainReportInfoController.h"
#include "ui/account/KSMaintainReportsController.h"
#include "ui/account/KSMessageDetailController.h"
#include "ui/account/KSMessageDetailNoPicViewController.h"
#include "ui/account/KSMessagesController.h"
#include "ui/account/KSRepairReportEditController.h"
#include "ui/account/KSRepairReportInfoController.h"
#include "ui/account/KSRepairReportsController.h"
#include "ui/account/KSServiceController.h"
#include "ui/account/KSServiceHotlineTelsController.h"
#include "ui/account/KSServiceMembersController.h"
#include "ui/account/KSServiceMsgDetailController.h"
#include "ui/account/KSServiceMsgsController.h"
#include "ui/account/KSSuccorReportEditController.h"
#include "ui/account/KSSuccorReportInfoController.h"
#include "ui/account/KSSuccorReportsController.h"

namespace {
// The type has to be named at the call, as nothing in the arguments reveals it. The stored maker
// builds a new screen each time with the default constructor, so a screen registered here needs
// one, and whatever it shows is set on it afterwards.
template <class T>
void add(const char* scene, const char* id) {
    ui::Scenes::shared().registerScene(scene, id, [] { return std::make_shared<T>(); });
}
}  // namespace

// Each identifier is the class's own name, kept as plain text: renaming a class does not change
// it, and the text must stay equal to what callers ask for.
void KSServiceScenes::registerAll() {
    add<KSServiceController>("mgr_service_center", "KSServiceController");
    add<KSServiceHotlineTelsController>("mgr_service_center", "KSServiceHotlineTelsController");
    add<KSServiceMembersController>("mgr_service_center", "KSServiceMembersController");
    add<KSMaintainReportsController>("mgr_service_center", "KSMaintainReportsController");
    add<KSRepairReportsController>("mgr_service_center", "KSRepairReportsController");
    add<KSSuccorReportsController>("mgr_service_center", "KSSuccorReportsController");
    add<KSMaintainReportEditController>("mgr_service_center", "KSMaintainReportEditController");
    add<KSRepairReportEditController>("mgr_service_center", "KSRepairReportEditController");
    add<KSSuccorReportEditController>("mgr_service_center", "KSSuccorReportEditController");
    add<KSMaintainReportInfoController>("mgr_service_center", "KSMaintainReportInfoController");
    add<KSRepairReportInfoController>("mgr_service_center", "KSRepairReportInfoController");
    add<KSSuccorReportInfoController>("mgr_service_center", "KSSuccorReportInfoController");
    add<KSServiceMsgsController>("mgr_service_center", "KSServiceMsgsController");
    add<KSServiceMsgDetailController>("mgr_service_center", "KSServiceMsgDetailController");
    // The messages belong to a second storyboard, so they have to be asked for under its name.
    add<KSMessagesController>("mgr_message", "KSMessagesController");
    add<KSMessageDetailController>("mgr_message", "KSMessageDetailController");
    add<KSMessageDetailNoPicViewController>("mgr_message", "KSMessageDetailNoPicViewController");
}
