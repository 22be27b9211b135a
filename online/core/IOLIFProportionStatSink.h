#pragma once
// Callback of a proportion statistic.
class IOLIFProportionStatSink {
public:
    virtual void OnFinished(int result) = 0;

protected:
    ~IOLIFProportionStatSink() = default;
};
