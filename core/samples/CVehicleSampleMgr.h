#pragma once
// The vehicle's tour sample manager: keeps the list of recorded tours in
// "sample/mgr.db" (recording, waiting for upload, uploaded), steps the tour
// recorder on "Obd2CoreThread" and enters a running tour as soon as it counts,
// loads stored tours through a small cache, lists and packs tours for upload,
// adds tours imported from the adapter's own recordings, and at Init/Uninit
// repairs tours a crash left recording, expires old tours and sweeps tour
// files that no entry names. A damaged list is rebuilt from the tour files,
// and no file is swept by a list that was not read whole and saved since.
//
// One recursive mutex guards the list, the cache, the upload listing and the
// recorder; every tour sample guards its own data, so a tour can be read
// while it is recorded.
#include <vector>

#include "core/link/IKestrovanePrototal.h"
#include "core/link/driver/Obd2DeviceDefine.h"
#include "core/samples/IVehicleRecordingTourSource.h"
#include "core/samples/IVehicleSampleMgr.h"
#include "core/samples/IVehicleTourSampleSource.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

class CVehicleToolBox;
class CVSMTourRecorder;
class CVSMMgrInfo;
class CVSMTourCache;
class CTourSample;
class CVSMDeviceTourBuilder;

class CVehicleSampleMgr : public IVehicleSampleMgr,
                          public IKestrovanePrototal,
                          public IVehicleTourSampleSource,
                          public IVehicleRecordingTourSource {
public:
    CVehicleSampleMgr();
    virtual ~CVehicleSampleMgr();
    CVehicleSampleMgr(const CVehicleSampleMgr&) = delete;
    CVehicleSampleMgr& operator=(const CVehicleSampleMgr&) = delete;

    // IVehicleSampleMgr / IVehicleTourListSource
    int GetTourCount(int* count) override;
    int GetTourCountInTimeSpan(int begin, int end, int* first, int* count) override;
    int GetTourInfoByIdx(int idx, tagTourSample_t* out) override;
    int GetTourSampleById(const _taguuid_t& tour, ITourSample** out) override;
    int GetTourSampleByIdx(int idx, ITourSample** out) override;
    int GetToursBeginTime(int* out) override;
    int GetToursEndTime(int* out) override;
    int IsHasTour(const _taguuid_t* tour, int* has) override;
    int BeginUploadTours(int* count) override;
    int NextUploadTour(tagDataPack_t* pack, tagTourSample_t* info) override;
    int SetTourUploaded(const _taguuid_t* tour) override;
    int EndUploadTours() override;
    int CreateTourSampleFromPack(const tagDataPack_t* pack, ITourSample** out) override;

    // IKestrovanePrototal
    int Init(CVehicleToolBox* toolBox) override;
    int Uninit() override;
    int Process() override;
    int GetPollRequest(_tagVSDAContentRequest_t* first, _tagVSDAContentRequest_t* second) override;
    int OnContentUpdated(const _tagVSDAContentRequest_t*) override { return 10; }
    int GetInstantRequest(_tagVSDAContentRequest_t* request) override;
    int Pause() override;
    int Resume() override { return 0; }
    int ForceSaveToFileSys() override;
    int IsNeedUpdate() override { return 0; }

    // The running tour, whatever its length; -17 when none.
    int GetCurTourSample(ITourSample** out) override;
    // The running tour once it counts as a tour; -17 otherwise.
    int GetRecordingTourSample(ITourSample** out) override;

    // Turns the adapter's decoded records into a stored tour (flags: waits
    // for upload). The tour with a reference for the caller, or null when the
    // records hold no tour.
    CTourSample* AddDeviceTour(int count, const tagObd2DeviceValue_t* values);

    const char* GetSampleDir() const { return m_szFolder; }
    static constexpr int kTourIdChars = 32;

private:
    void RepairRecording();
    void ExpireTours();
    void SweepOrphans();
    void RebuildList();
    // Tour files named "<32 hex digits>.db..." in the sample folder.
    void ListTourFiles(std::vector<_taguuid_t>& out) const;
    void TourFilePath(const _taguuid_t& id, char* out) const;

    sysHandle m_hMutex;
    int m_nOpen = 0;
    int m_nRegistered = 0;
    // 1 while the list on disk is known to name every kept tour (read whole
    // and saved since): only then may unlisted tour files be swept.
    int m_nListTrusted = 0;
    CVehicleToolBox* m_pBox = nullptr;
    char m_szFolder[SYS_MAX_PATH] = {};
    CVSMTourRecorder* m_pRecorder = nullptr;
    CVSMMgrInfo* m_pList = nullptr;
    CVSMTourCache* m_pCache = nullptr;
    CVSMDeviceTourBuilder* m_pBuilder = nullptr;
    std::vector<tagTourSample_t> m_upload;
    int m_nUploadCursor = -1;
};

} // namespace Obd2Core
