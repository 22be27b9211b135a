#include "ui/account/KSVehicleDateSeled.h"

#include <cmath>
#include <ctime>

void KSVehicleDateSeled::onSelOK(long long date) {
    if (auto label = m_label.lock()) label->setText(dayText(static_cast<double>(date)));
    if (auto vehicle = m_vehicleInfo.lock()) store(*vehicle, static_cast<double>(date));
}

std::string KSVehicleDateSeled::dayText(const DEZUVDate& date) {
    if (!date || !std::isfinite(*date)) return {};
    const time_t t = static_cast<time_t>(std::floor(*date));
    struct tm tm {};
    if (!localtime_r(&t, &tm)) return {};
    char text[32];
    std::strftime(text, sizeof(text), "%Y-%m-%d", &tm);
    return text;
}
