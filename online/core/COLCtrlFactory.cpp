/*
 * Binds the creation points of the controller to the concrete classes that other folders build, so
 * the controller itself handles interfaces only. A part comes from a Create method as its
 * interface and, where a Delete or Release method exists, goes back through it, because the cast
 * there must name the class that Create made. Callers reach these methods through
 * OLGetCtrlFactory, which prefers a registered factory over the built-in one. A part must
 * therefore return to the factory that made it.
 */
#include "online/core/COLCtrlFactory.h"

#include <atomic>

#include "core/dashboard/Obd2CoreCtrl.h"
#include "core/diagnosis/IDiagnoseUnitCtrl.h"
#include "core/diagnosis/IWarningUnitCtrl.h"
#include "online/core/COLMgr.h"
#include "online/core/IOLDataChunnelLog.h"
#include "online/core/IOLDeviceFileOpt.h"
#include "online/core/IOLDeviceSelfChecker.h"
#include "online/core/IOLDeviceSoftwareDownload.h"
#include "online/core/IOLDeviceSoftwareUpdate.h"
#include "online/core/IOLDeviceSoftwareVersionSearch.h"
#include "online/core/IOLInitPackData.h"
#include "online/core/IOLSessionWorker.h"
#include "online/core/demo/CDemoNetMgr.h"
#include "online/core/device/COLChunnelVSBT40.h"
#include "online/core/device/COLDeviceWorkerCtrlHost.h"
#include "online/core/device/COLInitPackDataAdapter.h"
#include "online/core/device/COLWorkerDataChunnelLogMgr.h"
#include "online/core/device/COLWorkerDeviceFileOpt.h"
#include "online/core/device/COLWorkerDeviceSelfChecker.h"
#include "online/core/device/COLWorkerDeviceSoftwareDownload.h"
#include "online/core/device/COLWorkerDeviceSoftwareUpdate.h"
#include "online/core/device/COLWorkerDeviceSoftwareVersionSearch.h"
#include "online/core/net/COLNetSinkWrapper.h"
#include "online/storage/COLMgrSto.h"
#include "online/accounts/COLIFWrapperUserMgr.h"
#include "online/accounts/COLIFWrapperWarnMgr.h"
#include "online/accounts/COLMgrWarn.h"
#include "online/accounts/COLMgrUser.h"
#include "online/accounts/COLWorkerUsersMgr.h"
#include "online/accounts/COLDRCtrlHost.h"
#include "online/accounts/COLIFWrapperDRMgr.h"
#include "online/accounts/COLIFWrapperFuelMgr.h"
#include "online/accounts/COLMgrDR.h"
#include "online/accounts/COLMgrFuel.h"
#include "online/dashboards/COLIFWrapperDiagMgr.h"
#include "online/dashboards/COLIFWrapperVIMgr.h"
#include "online/dashboards/COLMgrDiag.h"
#include "online/dashboards/COLMgrVI.h"

IOLCBSMgrSink* COLCtrlFactory::CreateStorage() { return new COLMgrSto(); }
// The cast has to match the class made in CreateStorage; change one and the other must follow. A
// null storage passes through, since deleting null does nothing.
void COLCtrlFactory::DeleteStorage(IOLCBSMgrSink* storage) { delete static_cast<COLMgrSto*>(storage); }

// The instance belongs to CDemoNetMgr, so callers give it up through ReleaseDemoNetSink and do not
// delete the pointer.
IOLCBNMgrSink* COLCtrlFactory::GetDemoNetSink() { return CDemoNetMgr::GetInstance(); }
void COLCtrlFactory::ReleaseDemoNetSink() { CDemoNetMgr::ReleaseInstance(); }

IOLCBNMgrSink* COLCtrlFactory::CreateNetSinkWrapper(const tagOLCBNSinkMgr_t* table)
{
    return new COLNetSinkWrapper(table);
}

// The sink interface has no virtual destructor: the bridge is deleted as what
// it is.
void COLCtrlFactory::DeleteNetSinkWrapper(IOLCBNMgrSink* sink) { delete static_cast<COLNetSinkWrapper*>(sink); }

IOLInitPackData* COLCtrlFactory::CreateInitPackData(const char* srcPackPath, int language)
{
    return new COLInitPackDataAdapter(srcPackPath, language);
}

IOLSessionWorker* COLCtrlFactory::CreateSessionWorker() { return new COLWorkerUsersMgr(); }

COLMgr* COLCtrlFactory::CreateMgrUser(IOLIFUserMgr** ops, IOLUserVehicleSel** vehicleSel)
{
    // Kept as the concrete type until both out pointers are set: each interface may sit at its own
    // offset in the object, and only the conversion from COLMgrUser finds it. The returned pointer
    // and *ops are one object, so deleting the COLMgr ends the life of *ops as well.
    auto* user = new COLMgrUser();
    *ops = user;
    *vehicleSel = user->GetVehicleSel();
    return user;
}
COLMgr* COLCtrlFactory::CreateMgrVI(IOLIFVIMgr** ops)
{
    auto* vi = new COLMgrVI();
    *ops = vi;
    return vi;
}
COLMgr* COLCtrlFactory::CreateMgrDiag(IOLIFDiagMgr** ops)
{
    auto* diag = new COLMgrDiag();
    *ops = diag;
    return diag;
}
COLMgr* COLCtrlFactory::CreateMgrWarn(IOLIFWarnMgr** ops)
{
    auto* warn = new COLMgrWarn();
    *ops = warn;
    return warn;
}
COLMgr* COLCtrlFactory::CreateMgrDR(IOLIFDRMgr** ops)
{
    // The record manager and the fuel manager both take what COLDRCtrlHost::Get() returns, so a
    // change to that host touches both.
    auto* dr = new COLMgrDR(COLDRCtrlHost::Get());
    *ops = dr;
    return dr;
}
COLMgr* COLCtrlFactory::CreateMgrFuel(IOLIFFuelMgr** ops)
{
    auto* fuel = new COLMgrFuel(COLDRCtrlHost::Get());
    *ops = fuel;
    return fuel;
}

// The struct is cleared before it is filled, so nothing left in it from before survives, and
// facades already held there must be deleted first. A new member needs a line here and one in
// DeleteSubFacades.
void COLCtrlFactory::CreateSubFacades(COLMgrCtrl* ctrl, tagOLSubFacades_t* out)
{
    *out = tagOLSubFacades_t{};
    out->user = new COLIFWrapperUserMgr(ctrl);
    out->dr = new COLIFWrapperDRMgr(ctrl);
    out->fuel = new COLIFWrapperFuelMgr(ctrl);
    out->vi = new COLIFWrapperVIMgr(ctrl);
    out->warn = new COLIFWrapperWarnMgr(ctrl);
    out->diag = new COLIFWrapperDiagMgr(ctrl);
}
// Each member is deleted as the class CreateSubFacades made. Null members are skipped by delete,
// and the clearing at the end makes a second call on the same struct harmless.
void COLCtrlFactory::DeleteSubFacades(tagOLSubFacades_t* facades)
{
    delete static_cast<COLIFWrapperUserMgr*>(facades->user);
    delete static_cast<COLIFWrapperDRMgr*>(facades->dr);
    delete static_cast<COLIFWrapperFuelMgr*>(facades->fuel);
    delete static_cast<COLIFWrapperVIMgr*>(facades->vi);
    delete static_cast<COLIFWrapperWarnMgr*>(facades->warn);
    delete static_cast<COLIFWrapperDiagMgr*>(facades->diag);
    *facades = tagOLSubFacades_t{};
}

Obd2Core::ICtrl* COLCtrlFactory::CreateCoreCtrl(const char* configPath, int language, const char* folder)
{
    return Obd2Core::CreateObd2CoreCtrl(configPath, language, folder);
}

void COLCtrlFactory::ReleaseCoreCtrl(Obd2Core::ICtrl* ctrl)
{
    // Every core control this factory made is a CControl.
    Obd2Core::ReleaseObd2CoreCtrl(static_cast<Obd2Core::CControl*>(ctrl));
}

// Answers a pointer only when ctrl is set and the core control returns 0; with a return of 1, for
// example, the result is null whatever was written to diag. The null test comes first in the
// condition, so a null ctrl is not dereferenced.
Obd2Core::IUnitCtrlBase* COLCtrlFactory::GetDiagUnitCtrl(Obd2Core::ICtrl* ctrl)
{
    Obd2Core::IDiagnoseUnitCtrl* diag = nullptr;
    return ctrl != nullptr && ctrl->GetDiagnoseUnitCtrl(&diag) == 0 ? diag : nullptr;
}

Obd2Core::IUnitCtrlBase* COLCtrlFactory::GetWarnUnitCtrl(Obd2Core::ICtrl* ctrl)
{
    // Starts as null so that a core control that returns 0 without filling it in still yields
    // null.
    Obd2Core::IWarningUnitCtrl* warn = nullptr;
    return ctrl != nullptr && ctrl->GetWarningUnitCtrl(&warn) == 0 ? warn : nullptr;
}

IOLDeviceSelfChecker* COLCtrlFactory::CreateDeviceSelfChecker()
{
    // The self checker and the update, version search, download and file workers are all built on
    // this one host; the log manager takes none.
    return new COLWorkerDeviceSelfChecker(COLDeviceWorkerCtrlHost::Instance());
}
IOLDataChunnelLog* COLCtrlFactory::CreateDataChunnelLog() { return new COLWorkerDataChunnelLogMgr(); }
IOLDeviceSoftwareUpdate* COLCtrlFactory::CreateDeviceSoftwareUpdate()
{
    return new COLWorkerDeviceSoftwareUpdate(COLDeviceWorkerCtrlHost::Instance());
}
IOLDeviceSoftwareVersionSearch* COLCtrlFactory::CreateDeviceSoftwareVersionSearch()
{
    return new COLWorkerDeviceSoftwareVersionSearch(COLDeviceWorkerCtrlHost::Instance());
}
IOLDeviceSoftwareDownload* COLCtrlFactory::CreateDeviceSoftwareDownload()
{
    return new COLWorkerDeviceSoftwareDownload(COLDeviceWorkerCtrlHost::Instance());
}
IOLDeviceFileOpt* COLCtrlFactory::CreateDeviceFileOpt()
{
    return new COLWorkerDeviceFileOpt(COLDeviceWorkerCtrlHost::Instance());
}

IOBD2DataChunnel* COLCtrlFactory::CreateBTChannel(const tagOLDeviceBT_t* device, const _taguuid_t* vehicle)
{
    return new COLChunnelVSBT40(device, vehicle);
}

namespace {
COLCtrlFactory g_builtIn;
// Null means that nothing is registered, which lets the built-in factory serve without a
// registration step.
std::atomic<COLCtrlFactory*> g_factory{nullptr};
} // namespace

// Stores the pointer without taking ownership. Switching while parts are alive would send them to
// another factory's Delete methods, whose casts expect that factory's own classes.
void OLSetCtrlFactory(COLCtrlFactory* factory) { g_factory.store(factory); }

COLCtrlFactory* OLGetCtrlFactory()
{
    COLCtrlFactory* f = g_factory.load();
    return f != nullptr ? f : &g_builtIn;
}
