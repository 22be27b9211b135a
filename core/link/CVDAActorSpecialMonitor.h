#pragma once
// On-board monitoring test results (mode 06), in the legacy form (16-byte
// items) or the CAN form (10-byte values), whichever the protocol speaks.
#include <cstdint>
#include <vector>

#include "core/link/CVDAActor.h"
#include "core/link/driver/Obd2ResultDefine.h"

class CVDAActorSpecialMonitor : public CVDAActor {
public:
    explicit CVDAActorSpecialMonitor(Obd2Core::CConfigCtrl* config);
    ~CVDAActorSpecialMonitor() override;

    int Start() override;
    int Stop() override;
    int Execute() override;
    virtual void Reset();

    // 0 none, 1 legacy items, 2 CAN values.
    int GetKind() const;
    int GetCount() const;
    // -4 out of range, or when the results are not of that form.
    int GetItem(int index, tagObd2Mode6Test_t* out) const;
    int GetItemValue(int index, tagObd2CanMode6Test_t* out) const;

private:
    void FreeLists();
    // Reads the list of supported tests in the protocol's form and sets the
    // kind; the read's result (0 also on a bus with neither form).
    int ReadSupport();
    int ExecuteLegacy();
    int ExecuteCan();

    int32_t m_nKind;
    std::vector<tagObd2Mode6Test_t> m_items;
    std::vector<tagObd2CanMode6Test_t> m_values;
    int32_t m_nStarted;
    int32_t m_nSupportFailed; // 1 while the car has not answered the list of its tests
    tagObd2PidResult_t m_legacySupport;
    tagObd2PidResult_t m_canSupport;
};
