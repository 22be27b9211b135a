// CloudCtrlFactory.h - the controller's parts for running the online logic
// against the cloud client: the real storage, user manager and network
// bridge (over the table the test gives), everything else the controller
// test kit's fakes. Tests that need more real parts override those.
#pragma once

#include "online/core/COLMgrCtrl.h"
#include "tests/online/core/CtrlTestKit.h"

// Splits the controller's parts between two sources. Calls sent to COLCtrlFactory by its qualified
// name make the base's own objects: storage, demo network sink, network sink wrapper, user manager
// and sub-facades. The other overrides pass their arguments unchanged to m_f and return what it
// gives. Both halves of a create and release pair go to the same side, so an object returns to the
// factory that made it; a derived factory that moves one half to the other side has to move its
// partner too.
class CCloudCtrlFactory : public COLCtrlFactory {
public:
    IOLCBSMgrSink* CreateStorage() override { return COLCtrlFactory::CreateStorage(); }
    void DeleteStorage(IOLCBSMgrSink* s) override { COLCtrlFactory::DeleteStorage(s); }
    IOLCBNMgrSink* GetDemoNetSink() override { return COLCtrlFactory::GetDemoNetSink(); }
    void ReleaseDemoNetSink() override { COLCtrlFactory::ReleaseDemoNetSink(); }
    // The table t comes from the caller and goes to the base's wrapper unchanged, which is how the
    // network entries a test puts in it take the place of a fake bridge. The result goes back
    // through DeleteNetSinkWrapper, which is the base's as well.
    IOLCBNMgrSink* CreateNetSinkWrapper(const tagOLCBNSinkMgr_t* t) override
    {
        return COLCtrlFactory::CreateNetSinkWrapper(t);
    }
    void DeleteNetSinkWrapper(IOLCBNMgrSink* s) override { COLCtrlFactory::DeleteNetSinkWrapper(s); }
    IOLInitPackData* CreateInitPackData(const char* src, int lang) override { return m_f.CreateInitPackData(src, lang); }
    IOLSessionWorker* CreateSessionWorker() override { return m_f.CreateSessionWorker(); }
    COLMgr* CreateMgrUser(IOLIFUserMgr** ops, IOLUserVehicleSel** sel) override
    {
        return COLCtrlFactory::CreateMgrUser(ops, sel);
    }
    COLMgr* CreateMgrVI(IOLIFVIMgr** ops) override { return m_f.CreateMgrVI(ops); }
    COLMgr* CreateMgrDiag(IOLIFDiagMgr** ops) override { return m_f.CreateMgrDiag(ops); }
    COLMgr* CreateMgrWarn(IOLIFWarnMgr** ops) override { return m_f.CreateMgrWarn(ops); }
    COLMgr* CreateMgrDR(IOLIFDRMgr** ops) override { return m_f.CreateMgrDR(ops); }
    COLMgr* CreateMgrFuel(IOLIFFuelMgr** ops) override { return m_f.CreateMgrFuel(ops); }
    void CreateSubFacades(COLMgrCtrl* c, tagOLSubFacades_t* out) override { COLCtrlFactory::CreateSubFacades(c, out); }
    void DeleteSubFacades(tagOLSubFacades_t* f) override { COLCtrlFactory::DeleteSubFacades(f); }
    // The core controller made here is m_f's own, so ReleaseCoreCtrl, GetDiagUnitCtrl and
    // GetWarnUnitCtrl have to go to m_f too: they receive this same object back.
    Obd2Core::ICtrl* CreateCoreCtrl(const char* cfg, int lang, const char* folder) override
    {
        return m_f.CreateCoreCtrl(cfg, lang, folder);
    }
    void ReleaseCoreCtrl(Obd2Core::ICtrl* c) override { m_f.ReleaseCoreCtrl(c); }
    Obd2Core::IUnitCtrlBase* GetDiagUnitCtrl(Obd2Core::ICtrl* c) override { return m_f.GetDiagUnitCtrl(c); }
    Obd2Core::IUnitCtrlBase* GetWarnUnitCtrl(Obd2Core::ICtrl* c) override { return m_f.GetWarnUnitCtrl(c); }
    IOLDeviceSelfChecker* CreateDeviceSelfChecker() override { return m_f.CreateDeviceSelfChecker(); }
    IOLDataChunnelLog* CreateDataChunnelLog() override { return m_f.CreateDataChunnelLog(); }
    IOLDeviceSoftwareUpdate* CreateDeviceSoftwareUpdate() override { return m_f.CreateDeviceSoftwareUpdate(); }
    IOLDeviceSoftwareVersionSearch* CreateDeviceSoftwareVersionSearch() override
    {
        return m_f.CreateDeviceSoftwareVersionSearch();
    }
    IOLDeviceSoftwareDownload* CreateDeviceSoftwareDownload() override { return m_f.CreateDeviceSoftwareDownload(); }
    IOLDeviceFileOpt* CreateDeviceFileOpt() override { return m_f.CreateDeviceFileOpt(); }
    IOBD2DataChunnel* CreateBTChannel(const tagOLDeviceBT_t* d, const _taguuid_t* v) override
    {
        return m_f.CreateBTChannel(d, v);
    }

    // Public, so that a test can reach the fakes behind the forwarded calls. It is held by value
    // and ends with the factory, so whatever a test reads from it has to be read while the factory
    // exists.
    OLCtrlTest::CFakeFactory m_f;
};
