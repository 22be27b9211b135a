#pragma once
// The data of one tour: its record and its four sample containers (phone
// sensors, positions, vehicle state, derived samples), and whether it is
// still being recorded. Not locked: the tour sample's mutex covers it.
#include "core/samples/CASampleContainer.h"
#include "core/samples/CESSampleContainer.h"
#include "core/samples/CPSSampleContainer.h"
#include "core/samples/CVSSampleContainer.h"
#include "core/samples/TourSample.h"

namespace Obd2Core {

class CVehicleToolBox;

class CTourSampleInfo {
public:
    // A new tour: a new tour id, begin and end time now, the vehicle's fuel
    // setting, recording.
    explicit CTourSampleInfo(CVehicleToolBox* box);
    CTourSampleInfo(const CTourSampleInfo&) = delete;
    CTourSampleInfo& operator=(const CTourSampleInfo&) = delete;

    // Fuel kind, engine displacement and fuel price from the tool box.
    void RefreshSetting();

    CVehicleToolBox* m_pBox;
    tagTourSample_t m_rec;
    CESSampleContainer m_es;
    CPSSampleContainer m_ps;
    CVSSampleContainer m_vs;
    CASampleContainer m_apply;
    int m_nRecording;
};

} // namespace Obd2Core
