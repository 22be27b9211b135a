#pragma once
// Callback of a proportion statistic: the result with the count ratios in
// whole percent; the ratios belong to the sender and die when it returns.
class IOLIFProportionStatSink {
public:
    virtual void OnFinished(int result, int count, const int* ratios) = 0;

protected:
    ~IOLIFProportionStatSink() = default;
};
