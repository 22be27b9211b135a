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
template <class T>
void add(const char* scene, const char* id) {
    ui::Scenes::shared().registerScene(scene, id, [] { return std::make_shared<T>(); });
}
}  // namespace

void KSServiceScenes::registerAll() {
    const char* sc = "mgr_service_center";
    add<KSServiceController>(sc, "KSServiceController");
    add<KSServiceHotlineTelsController>(sc, "KSServiceHotlineTelsController");
    add<KSServiceMembersController>(sc, "KSServiceMembersController");
    add<KSMaintainReportsController>(sc, "KSMaintainReportsController");
    add<KSRepairReportsController>(sc, "KSRepairReportsController");
    add<KSSuccorReportsController>(sc, "KSSuccorReportsController");
    add<KSMaintainReportEditController>(sc, "KSMaintainReportEditController");
    add<KSRepairReportEditController>(sc, "KSRepairReportEditController");
    add<KSSuccorReportEditController>(sc, "KSSuccorReportEditController");
    add<KSMaintainReportInfoController>(sc, "KSMaintainReportInfoController");
    add<KSRepairReportInfoController>(sc, "KSRepairReportInfoController");
    add<KSSuccorReportInfoController>(sc, "KSSuccorReportInfoController");
    add<KSServiceMsgsController>(sc, "KSServiceMsgsController");
    add<KSServiceMsgDetailController>(sc, "KSServiceMsgDetailController");
    const char* msg = "mgr_message";
    add<KSMessagesController>(msg, "KSMessagesController");
    add<KSMessageDetailController>(msg, "KSMessageDetailController");
    add<KSMessageDetailNoPicViewController>(msg, "KSMessageDetailNoPicViewController");
}
