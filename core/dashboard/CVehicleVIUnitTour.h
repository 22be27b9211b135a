#pragma once
// The dashboard's tour kind: a recorded tour whose items are a board's
// meters, addressed by their position on the board. The meter at the index
// gives the data item; its class and source follow the common item table.
#include "core/dashboard/IVIUnit.h"
#include "core/samples/CVehicleTour.h"

namespace Obd2Core {

class CVehicleVIUnitTour final : public CVehicleTour {
public:
    // Adds a reference to the board and to the sample.
    CVehicleVIUnitTour(CVehicleToolBox* box, IVIUnit* board, ITourSample* sample);

    int IsESItem(int meterIdx) override;
    int GetESItemSource(int meterIdx, int* type, int* sub) override;
    int IsPSItem(int meterIdx) override;
    int GetPSItemSource(int meterIdx, int* type, int* sub) override;
    int IsVSItem(int meterIdx) override;
    int GetVSItemSource(int meterIdx, int* pid, int* sub) override;
    int IsApplyItem(int meterIdx) override;
    int GetApplyItemSource(int meterIdx, int* type, int* sub) override;

    IVIUnit* GetBoard() const { return m_pBoard; }

private:
    ~CVehicleVIUnitTour() override;
    // The item id of the meter at idx, or 0 when there is no meter there.
    int ItemAt(int idx);

    IVIUnit* m_pBoard;
};

} // namespace Obd2Core
