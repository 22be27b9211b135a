#pragma once

// A screen opened with a date range (the reports, the tour list): each setter
// keeps what its screen makes of the date (the bounds of its day).
class KSDateRangeReceiver {
public:
    virtual ~KSDateRangeReceiver() = default;
    virtual void setBeginDate(double date) = 0;
    virtual void setEndDate(double date) = 0;
};
