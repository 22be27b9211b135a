/*
 * Keeps the tour id and destination path inside the request, where the back end reads them through
 * the getters.
 */
#pragma once
// Downloads one tour's sample data into a file.
#include "online/core/net/IOLCBNActionSampleDownloadSample.h"
#include "online/core/net/OLCBNActionFields.h"
#include "online/core/net/TOLCBNAction.h"

class COLCBNActionSampleDownloadSample final : public TOLCBNAction<IOLCBNActionSampleDownloadSample, 0x20003> {
public:
    COLCBNActionSampleDownloadSample();

    int Request() override;

    int SetParam(const _taguuid_t* tourId, const char* dstFile) override;
    const _taguuid_t* GetTourID() override { return &m_tourId; }
    // The pointer leads into this object and is valid only while the request exists.
    const char* GetDstFile() override { return m_dstFile; }
    int SetResult(int code) override;

private:
    ~COLCBNActionSampleDownloadSample() override = default;

    _taguuid_t m_tourId;
    char m_dstFile[kOLCBNPathSize];
};
