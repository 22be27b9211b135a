#pragma once
// A tour being recorded, as the stand-in sample manager of the demo hands
// it to the dashboard: a uuid, a begin time and whether it still records.
#include <atomic>
#include <cstring>

#include "core/samples/ITourSample.h"

namespace kv_demo {

class CDemoTourSample final : public Obd2Core::ITourSample {
public:
    explicit CDemoTourSample(int32_t beginTime)
    {
        std::memset(&m_rec, 0, sizeof(m_rec));
        SysUuidGenerate(&m_rec.uuid);
        m_rec.nBeginTime = beginTime;
        m_rec.nEndTime = beginTime;
    }
    int Release() override
    {
        const int left = --m_ref;
        if (left == 0) delete this;
        return left;
    }
    int AddRef() override { return ++m_ref; }
    int GetRefCount() override { return m_ref.load(); }
    int GetUuid(_taguuid_t* uuid) override
    {
        *uuid = m_rec.uuid;
        return 0;
    }
    int GetTourInfo(Obd2Core::tagTourSample_t* out) override
    {
        *out = m_rec;
        out->nEndTime = m_recording.load() ? SysGetTime() : m_rec.nEndTime;
        return 0;
    }
    int IsRecording() override { return m_recording.load() ? 1 : 0; }
    void Finish()
    {
        m_rec.nEndTime = SysGetTime();
        m_recording = false;
    }

private:
    ~CDemoTourSample() = default;
    std::atomic<int> m_ref{1};
    std::atomic<bool> m_recording{true};
    Obd2Core::tagTourSample_t m_rec;
};

} // namespace kv_demo
