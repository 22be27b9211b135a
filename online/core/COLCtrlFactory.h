#pragma once
// Where the controller gets the parts that other folders build: the storage
// manager, the back ends, the data-pack installer, the session worker, the six
// managers with their sub-facades, the adapter workers and the temporary
// Bluetooth LE channel. Each part has one method here; the default answers
// null ("not built in this program") and the controller then goes on without
// that part. The folder that builds a part fills its method in
// COLCtrlFactory.cpp; tests register a factory of their own.
//
// Register before the controller is created (GetOLCtrl) and keep it alive
// until the controller is released: the controller reads the factory when it
// is constructed, at Init and in its phases.
#include "online/core/IOLCBSMgrSink.h"
#include "online/core/net/IOLCBNMgrSink.h"
#include "online/core/OLDeviceBT.h"

class COLMgr;
class COLMgrCtrl;
class IOLSessionWorker;
class IOLInitPackData;
class IOLUserVehicleSel;
class IOLDeviceSelfChecker;
class IOLDataChunnelLog;
class IOLDeviceSoftwareUpdate;
class IOLDeviceSoftwareVersionSearch;
class IOLDeviceSoftwareDownload;
class IOLDeviceFileOpt;
class IOLIFUserMgr;
class IOLIFVIMgr;
class IOLIFDiagMgr;
class IOLIFWarnMgr;
class IOLIFFuelMgr;
class IOLIFDRMgr;
class IOBD2DataChunnel;
struct tagOLCBNSinkMgr_t;
struct _taguuid_t;

namespace Obd2Core {
class ICtrl;
class IUnitCtrlBase;
}

// The six sub-facades that IOLIFCtrl slots 0 to 5 hand out.
struct tagOLSubFacades_t {
    IOLIFUserMgr* user;
    IOLIFVIMgr* vi;
    IOLIFDiagMgr* diag;
    IOLIFWarnMgr* warn;
    IOLIFFuelMgr* fuel;
    IOLIFDRMgr* dr;
};

class COLCtrlFactory {
public:
    virtual ~COLCtrlFactory() = default;

    // The storage manager when Init is given none (COLMgrSto); owned by the
    // controller, which gives it back to DeleteStorage.
    virtual IOLCBSMgrSink* CreateStorage();
    virtual void DeleteStorage(IOLCBSMgrSink* storage);

    // The offline demo back end, used when Init is given no net sink; released
    // at every teardown, also when it was not used.
    virtual IOLCBNMgrSink* GetDemoNetSink();
    virtual void ReleaseDemoNetSink();

    // The network bridge over the cloud client's function table (flat interface).
    virtual IOLCBNMgrSink* CreateNetSinkWrapper(const tagOLCBNSinkMgr_t* table);
    virtual void DeleteNetSinkWrapper(IOLCBNMgrSink* sink);

    // The data-pack installer (COLWorkerInitPackData behind IOLInitPackData).
    virtual IOLInitPackData* CreateInitPackData(const char* srcPackPath, int language);

    // The session worker (COLWorkerUsersMgr).
    virtual IOLSessionWorker* CreateSessionWorker();

    // The six managers; each also hands out its operation interface, and the
    // user manager its vehicle-selection part. Deleted through COLMgr.
    virtual COLMgr* CreateMgrUser(IOLIFUserMgr** ops, IOLUserVehicleSel** vehicleSel);
    virtual COLMgr* CreateMgrVI(IOLIFVIMgr** ops);
    virtual COLMgr* CreateMgrDiag(IOLIFDiagMgr** ops);
    virtual COLMgr* CreateMgrWarn(IOLIFWarnMgr** ops);
    virtual COLMgr* CreateMgrDR(IOLIFDRMgr** ops);
    virtual COLMgr* CreateMgrFuel(IOLIFFuelMgr** ops);

    // The sub-facades over the controller (COLIFWrapperUserMgr and its kin),
    // made with the facade and given back when it goes.
    virtual void CreateSubFacades(COLMgrCtrl* ctrl, tagOLSubFacades_t* out);
    virtual void DeleteSubFacades(tagOLSubFacades_t* facades);

    // The vehicle core's root control of an account (CreateObd2CoreCtrl).
    virtual Obd2Core::ICtrl* CreateCoreCtrl(const char* configPath, int language, const char* folder);
    virtual void ReleaseCoreCtrl(Obd2Core::ICtrl* ctrl);
    // The diagnosis and warning unit controllers of a core control as unit
    // controllers (the core control's own; null for a null control).
    virtual Obd2Core::IUnitCtrlBase* GetDiagUnitCtrl(Obd2Core::ICtrl* ctrl);
    virtual Obd2Core::IUnitCtrlBase* GetWarnUnitCtrl(Obd2Core::ICtrl* ctrl);

    // Workers that live as long as the controller, stepped in every phase.
    virtual IOLDeviceSelfChecker* CreateDeviceSelfChecker();
    virtual IOLDataChunnelLog* CreateDataChunnelLog();
    // Adapter workers of an open session (created in phase 2, deleted at teardown).
    virtual IOLDeviceSoftwareUpdate* CreateDeviceSoftwareUpdate();
    virtual IOLDeviceSoftwareVersionSearch* CreateDeviceSoftwareVersionSearch();
    virtual IOLDeviceSoftwareDownload* CreateDeviceSoftwareDownload();
    virtual IOLDeviceFileOpt* CreateDeviceFileOpt();

    // A temporary Bluetooth LE channel to the adapter (COLChunnelVSBT40),
    // deleted by the caller.
    virtual IOBD2DataChunnel* CreateBTChannel(const tagOLDeviceBT_t* device, const _taguuid_t* vehicle);
};

// The registered factory, or the built-in one. Null restores the built-in one.
void OLSetCtrlFactory(COLCtrlFactory* factory);
COLCtrlFactory* OLGetCtrlFactory();
