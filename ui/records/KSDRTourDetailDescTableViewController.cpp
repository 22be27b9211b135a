/*
 * Shows one tour as a static table of captions and values. loadView builds three sections of rows
 * and keeps a pointer to each value label; updateDataToUI later writes the tour's figures into
 * those labels. Setting a tour does not refresh the page by itself, so updateDataToUI has to
 * follow. The static helpers work out the duration text, the average speed and the average
 * consumption from the sample alone.
 */
#include "ui/records/KSDRTourDetailDescTableViewController.h"

#include <cmath>
#include <cstdio>

#include "platform/ui/Screen.h"
#include "ui/records/KSReportCalendar.h"
#include "ui/records/KSReportGraphStyle.h"
#include "ui/records/KSTourTexts.h"
#include "ui/shell/KSScreenParts.h"
#include "ui/shell/StaticTools.h"

namespace {

constexpr double kW = ui::Screen::kWidth;

// One static row: the caption of the key on the left, the value label on the right.
ui::StaticTableSource::Row row(const char* captionKey, std::shared_ptr<ui::Label>* value) {
    // Builds the cell and hands the value label out through the pointer, so the caller can fill it
    // later. The value's right edge lies at the screen width less 14, the same margin the caption
    // has on the left.
    auto cell = std::make_shared<ui::TableViewCell>("DescCell");
    cell->setSelectionColor(std::nullopt);
    auto caption = std::make_shared<ui::Label>(ui::Rect(14, 8, 170, 24));
    caption->setFont(ui::Font::system(15));
    caption->setTextColor(ui::Color::gray(0.35));
    caption->setText(StaticTools::getUILocalString(captionKey));
    *value = std::make_shared<ui::Label>(ui::Rect(150, 8, kW - 164, 24));
    (*value)->setFont(ui::Font::system(15));
    (*value)->setAlignment(ui::TextAlignment::Right);
    cell->contentView()->addSubview(caption);
    cell->contentView()->addSubview(*value);
    // The height 40 is the label's 24 with 8 above and below.
    return {cell, 40};
}

// The format must take exactly one long long, as "%lld" does; output beyond 47 characters is cut
// off.
std::string text(const char* fmt, long long a) {
    char out[48];
    std::snprintf(out, sizeof(out), fmt, a);
    return out;
}

}  // namespace

void KSDRTourDetailDescTableViewController::loadView() {
    const double h = ui::Screen::kHeight - 105;
    auto v = std::make_shared<ui::View>(ui::Rect(0, 0, kW, h));
    v->setBackgroundColor(ui::Color::white());
    tableView = std::make_shared<ui::TableView>(ui::Rect(0, 0, kW, h));
    m_source = std::make_shared<ui::StaticTableSource>();
    ui::StaticTableSource::Section times, drive, fuel;
    // Building the rows is also what creates the value labels, so the labels are null until the
    // view has loaded.
    times.rows = {row("KSDRTourDescBeginDate", &beginDateLabel), row("KSDRTourDescEndDate", &endDateLabel),
                  row("KSDRTourDescTotalTime", &totalTimeLabel), row("KSDRTourDescDriveTime", &driveTimeLabel),
                  row("KSDRTourDescIdleTime", &idleTimeLabel), row("KSDRTourDescHeartCarTime", &heartCarTimeLabel)};
    drive.rows = {row("KSDRTourDescDriveDist", &driveDistLabel), row("KSDRTourDescUrgentAcce", &urgentAcceLabel),
                  row("KSDRTourDescUrgentDece", &urgentDeceLabel), row("KSDRTourDescAvgSpeed", &avgSpeedLabel)};
    fuel.rows = {row("KSDRTourDescAvgGas", &avgGasLabel), row("KSDRTourDescTotalGasUse", &totalGasUseLabel),
                 row("KSDRTourDescIdleGasUse", &idleGasUseLabel), row("KSDRTourDescTotalGasSpend", &totalGasSpendLabel)};
    m_source->sections = {times, drive, fuel};
    // The one source serves as both data source and delegate, and the controller holds it for as
    // long as it lives itself.
    tableView->setDataSource(m_source);
    tableView->setDelegate(m_source);
    v->addSubview(tableView);
    setView(v);
}

std::string KSDRTourDetailDescTableViewController::getTimeStringBySecond(long long s) {
    const std::string hour = StaticTools::getUILocalString("Hour");
    const std::string minute = StaticTools::getUILocalString("Minite");
    const std::string second = StaticTools::getUILocalString("Second");
    char out[160];
    // 3725 seconds give 1 hour, 2 minutes, 5 seconds; 60 give 1 minute, 0 seconds; 45 give seconds
    // alone. Division truncates toward zero, so the parts of a negative time each keep the sign.
    if (s >= 3600 || s <= -3600)
        std::snprintf(out, sizeof(out), "%lld%s %lld%s %lld%s", s / 3600, hour.c_str(), (s / 60) % 60, minute.c_str(),
                      s % 60, second.c_str());
    else if ((s / 60) % 60 != 0)
        std::snprintf(out, sizeof(out), "%lld%s %lld%s", (s / 60) % 60, minute.c_str(), s % 60, second.c_str());
    else
        std::snprintf(out, sizeof(out), "%lld%s", s % 60, second.c_str());
    return out;
}

int KSDRTourDetailDescTableViewController::averageSpeed(const DEZUVTourSample& t) {
    const long long time = KSTourTexts::durationSeconds(t);
    // A trip whose end is not after its begin has no speed, and this also keeps the division below
    // from a zero.
    if (time <= 0) return 0;
    // Whole km/h rounded half away from zero, as the live speed reads: a
    // trip at 69.95 km/h is 70, not 69.
    const double v = static_cast<double>(t.driveDistance) * 3.6 / static_cast<double>(time);
    // Keeps the result within int before the conversion; the negated comparison also catches a
    // NaN, which a plain one would let through.
    if (!(std::fabs(v) < 2147483647.0)) return v < 0 ? -2147483647 : 2147483647;
    return static_cast<int>(std::lround(v));
}

double KSDRTourDetailDescTableViewController::averageConsumption(const DEZUVTourSample& t, std::string* unitKey) {
    const double fuel = static_cast<double>(t.driveFuel + t.idlingFuel);
    // Distance is in metres, so the factor 100000 gives fuel per 100 km: 6 litres over 80000 m are
    // 7.5. The test also keeps a zero distance out of the division.
    if (t.driveDistance != 0) {
        *unitKey = "DynamicGasUnit";
        return fuel / t.driveDistance * 100000;
    }
    *unitKey = "StaticGasUnit";
    // A tour that stood still is measured per hour instead: 0.5 litres in 1800 seconds are 1 per
    // hour.
    const long long time = KSTourTexts::durationSeconds(t);
    // Without distance and time there is nothing to divide by: none per hour.
    return time != 0 ? fuel / static_cast<double>(time) * 3600 : 0;
}

void KSDRTourDetailDescTableViewController::updateDataToUI() {
    // Loads the view first, because the labels written below come from loadView.
    if (!isViewLoaded()) view();
    // Without a tour the labels keep what they show.
    if (!tourInfo) return;
    const DEZUVTourSample& t = *tourInfo;
    // To the second, as the trip list shows the same trip.
    beginDateLabel->setText(KSScreenParts::localDateText(t.beginTime, "%Y-%m-%d %H:%M:%S"));
    endDateLabel->setText(KSScreenParts::localDateText(t.endTime, "%Y-%m-%d %H:%M:%S"));
    // End minus Start: driving and idling need not fill it (a trip ended by
    // switching off counts neither for its last seconds).
    totalTimeLabel->setText(getTimeStringBySecond(KSTourTexts::durationSeconds(t)));
    driveTimeLabel->setText(getTimeStringBySecond(t.driveTime));
    idleTimeLabel->setText(getTimeStringBySecond(t.idlingTime));
    heartCarTimeLabel->setText(getTimeStringBySecond(t.heartingTime));
    driveDistLabel->setText(KSReportCalendar::kilometres(t.driveDistance) + StaticTools::getUILocalString("KeloMeter"));
    urgentAcceLabel->setText(text("%lld", t.urgentAcceCnt));
    urgentDeceLabel->setText(text("%lld", t.urgentDeceCnt));
    // The format's trailing space separates the number from its unit.
    avgSpeedLabel->setText(text("%lld ", averageSpeed(t)) + StaticTools::getUILocalString("KeloMeter") + "/" +
                           StaticTools::getUILocalString("Hour"));
    std::string unitKey;
    // Also chooses the unit, per distance or per hour, that the average is shown with.
    const double avg = averageConsumption(t, &unitKey);
    // Driving and idling fuel together; the cost is this sum times the tour's price, so 5 litres
    // at 7.5 cost 37.5.
    const float used = t.driveFuel + t.idlingFuel;
    if (t.noEngineSize) {
        // Recorded without the engine size its car's fuel formula needs: no
        // litres, no consumption and no cost were worked out, whatever 0 the
        // record holds.
        const std::string missing = StaticTools::getUILocalString("KSRecordsNoEngineSize");
        for (const auto& l : {avgGasLabel, totalGasUseLabel, idleGasUseLabel, totalGasSpendLabel}) l->setText(missing);
        // Stops here so that the fuel figures below do not replace the notice.
        return;
    }
    avgGasLabel->setText(KSTourTexts::twoDecimals(avg, StaticTools::getUILocalString(unitKey)));
    totalGasUseLabel->setText(KSTourTexts::twoDecimals(used, StaticTools::getUILocalString("GasUseUnit")));
    idleGasUseLabel->setText(KSTourTexts::twoDecimals(t.idlingFuel, StaticTools::getUILocalString("GasUseUnit")));
    // A tour recorded while its vehicle had no fuel price has no cost to show.
    totalGasSpendLabel->setText(t.fuelPrice > 0 ? KSTourTexts::twoDecimals(used * t.fuelPrice,
                                                                           StaticTools::getUILocalString("SpendUnit"))
                                                : StaticTools::getUILocalString("KSRecordsNoFuelPrice"));
}
