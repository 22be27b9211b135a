#pragma once
// Callback of a cloud search or download; it lives until the End of the search.
class IOLIFSearchSink {
public:
    virtual void OnFinished(int result) = 0;
    virtual void OnPicUpdate(int index, int allFinished) = 0;

protected:
    ~IOLIFSearchSink() = default;
};
