#pragma once

#include <memory>
#include <string>

#include "client/facade/DEZUVTypes.h"
#include "client/facade/DEZUVVehicleInfo.h"
#include "platform/ui/Label.h"
#include "ui/shell/KSDatePickerViewDelegate.h"

// What the two date answers of the vehicle editor share: the label that
// shows the chosen day and the vehicle it goes into (neither kept).
class KSVehicleDateSeled : public KSDatePickerViewDelegate {
public:
    KSVehicleDateSeled(std::weak_ptr<ui::Label> label, std::weak_ptr<DEZUVVehicleInfo> vehicleInfo)
        : m_label(std::move(label)), m_vehicleInfo(std::move(vehicleInfo)) {}
    void onSelOK(long long date) override;
    // "yyyy-MM-dd" in local time; empty for no date.
    static std::string dayText(const DEZUVDate& date);

protected:
    // Where the date goes in the vehicle.
    virtual void store(DEZUVVehicleInfo& vehicle, double date) = 0;

private:
    std::weak_ptr<ui::Label> m_label;
    std::weak_ptr<DEZUVVehicleInfo> m_vehicleInfo;
};
