#pragma once

// Told the date chosen on the date sheet (wall seconds since 1970).
class KSDatePickerViewDelegate {
public:
    virtual ~KSDatePickerViewDelegate() = default;
    virtual void onSelOK(long long date) = 0;
};
