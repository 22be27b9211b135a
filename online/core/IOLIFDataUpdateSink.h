#pragma once
// Callback of a monitoring; it lives until the monitoring ends.
class IOLIFDataUpdateSink {
public:
    virtual void OnUpdated() = 0;

protected:
    ~IOLIFDataUpdateSink() = default;
};
