#pragma once
// Callback of an asynchronous request that finishes once (and may report steps).
class IOLIFSink {
public:
    virtual void OnFinished(int result) = 0;
    virtual void OnStep(int value1, int value2) = 0;

protected:
    ~IOLIFSink() = default;
};
