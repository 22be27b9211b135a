#pragma once
// Callback of a password change.
class IOLIFUserModifyPWSink {
public:
    virtual void OnFinished(int result) = 0;

protected:
    ~IOLIFUserModifyPWSink() = default;
};
