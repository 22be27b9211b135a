#pragma once
// Stand-in for the vehicle's sample manager until the samples engine exists:
// it records no samples, it only keeps "the tour being recorded" so that the
// dashboard follows a tour and the warning manager evaluates its rules
// during one. With auto tours on, a tour starts when the
// vehicle connects and ends when the connection goes; tests start and end
// tours by hand.
#include <mutex>

#include "core/samples/IVehicleTourSampleSource.h"
#include "core/diagnosis/IVehicleRecordingTourSource.h"
#include "core/link/IKestrovanePrototal.h"
#include "tools/demo/CDemoTourSample.h"

namespace kv_demo {

class CDemoTourSampleMgr : public Obd2Core::IKestrovanePrototal,
                           public Obd2Core::IVehicleTourSampleSource,
                           public Obd2Core::IVehicleRecordingTourSource {
public:
    CDemoTourSampleMgr() = default;
    virtual ~CDemoTourSampleMgr();

    int Init(Obd2Core::CVehicleToolBox* toolBox) override;
    int Uninit() override;
    int Process() override;
    int GetPollRequest(Obd2Core::_tagVSDAContentRequest_t* fast, Obd2Core::_tagVSDAContentRequest_t* slow) override;
    int OnContentUpdated(const Obd2Core::_tagVSDAContentRequest_t*) override { return 10; }
    int GetInstantRequest(Obd2Core::_tagVSDAContentRequest_t* request) override;
    int Pause() override { return 0; }
    int Resume() override { return 0; }
    int ForceSaveToFileSys() override { return 0; }
    int IsNeedUpdate() override { return 0; }

    int GetCurTourSample(Obd2Core::ITourSample** out) override;
    // The stand-in's tour counts as a tour from its start.
    int GetRecordingTourSample(Obd2Core::ITourSample** out) override;

    void SetAutoTour(bool on);
    void StartTour();
    void EndTour();
    int TourCount() const;

private:
    mutable std::mutex m_mu;
    Obd2Core::CVehicleToolBox* m_pToolBox = nullptr;
    CDemoTourSample* m_pTour = nullptr;
    bool m_auto = true;
    int m_nTours = 0;
};

} // namespace kv_demo
