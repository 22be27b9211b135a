#pragma once
// Callback of a continuous statistic.
class IOLIFContinuousStatSink {
public:
    virtual void OnFinished(int result) = 0;

protected:
    ~IOLIFContinuousStatSink() = default;
};
