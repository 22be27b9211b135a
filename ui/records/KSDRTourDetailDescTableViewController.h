#pragma once

#include <memory>
#include <string>

#include "client/facade/DEZUVTourSample.h"
#include "platform/ui/Label.h"
#include "platform/ui/StaticTableSource.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

// The tour detail's description page: times, distance, behaviour, speed,
// consumption, fuel and cost of the tour, in static rows.
class KSDRTourDetailDescTableViewController : public ui::ViewController {
public:
    std::shared_ptr<DEZUVTourSample> tourInfo;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<ui::Label> beginDateLabel, endDateLabel, totalTimeLabel, driveTimeLabel, idleTimeLabel,
        heartCarTimeLabel, driveDistLabel, urgentAcceLabel, urgentDeceLabel, avgSpeedLabel, avgGasLabel,
        totalGasUseLabel, idleGasUseLabel, totalGasSpendLabel;

    void setTourInfo(std::shared_ptr<DEZUVTourSample> t) { tourInfo = std::move(t); }

    void loadView() override;
    void updateDataToUI();

    // Hours, minutes and seconds from an hour on (either sign), else minutes
    // and seconds while there are minutes, else seconds.
    static std::string getTimeStringBySecond(long long s);
    // The average speed over the trip's duration in whole km/h, rounded
    // half away from zero; 0 without time.
    static int averageSpeed(const DEZUVTourSample& t);
    // The average consumption: per 100 km with a distance, else per hour of
    // the trip's duration, 0 per hour without either; the unit key into *unitKey.
    static double averageConsumption(const DEZUVTourSample& t, std::string* unitKey);

private:
    std::shared_ptr<ui::StaticTableSource> m_source;
};
