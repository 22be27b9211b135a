/*
 * Hands a picked day to the label as text and to the vehicle through store, skipping whichever has
 * already gone.
 */
#include "ui/account/KSVehicleDateSeled.h"

#include "ui/shell/KSScreenParts.h"

void KSVehicleDateSeled::onSelOK(long long date) {
    if (auto label = m_label.lock()) label->setText(dayText(static_cast<double>(date)));
    if (auto vehicle = m_vehicleInfo.lock()) store(*vehicle, static_cast<double>(date));
}

std::string KSVehicleDateSeled::dayText(const DEZUVDate& date) { return KSScreenParts::localDateText(date, "%Y-%m-%d"); }
