#pragma once
// Callback of a continuous statistic: the result, the time-span kind asked
// for and the series; the series' arrays belong to the sender and die when it
// returns.
struct tagOLMonitorValueSamples_t;

class IOLIFContinuousStatSink {
public:
    virtual void OnFinished(int result, int timeSpan, const tagOLMonitorValueSamples_t* samples) = 0;

protected:
    ~IOLIFContinuousStatSink() = default;
};
