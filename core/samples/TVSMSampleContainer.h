#pragma once
// The sample container of one sample kind inside a tour sample: the kind's
// in-memory store behind its container interface and the packing interface,
// guarded by the container's own recursive mutex.
//
// Template arguments: the container interface, the sample record, the store
// (Info), the kind's type enumeration, and the TBDSComDataTool of the buffer
// form (little-endian) and of the file form (host order).
//
// What the container asks of Info (the sectioned stores of TVSMSampleInfo
// give it; another store can give the same):
//   Info(CVehicleToolBox*);
//   int  AddSample(const Sample&);            // 0, or why it was not stored
//   int  OnTourFinish();
//   int  GetCount() const;
//   int  GetIdxRangeInTime(int begin, int end, int* first) const;  // count
//   int  GetSample(int index, Sample* out);   // -1 outside the samples
//   int  IsSupportItem(int kind, int sub, int* out) const;
//   int  IsSupportKind(int kind, int* out) const;
//   uint64_t GetBeginTime() const, GetEndTime() const;  // ms since 1970
//   bool IsEmpty() const;  void Clear();
// and the data tools read and write it as their item.
//
// Every operation holds the mutex, the plain getters too: a tour is read by
// the logic thread while the core thread pushes into it.
#include <cstdint>
#include <cstdio>

#include "core/samples/IPackProtocol.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

class CVehicleToolBox;

template <class Interface, class Sample, class Info, class TypeEnum, class BufferTool, class FileTool>
class TVSMSampleContainer : public Interface, public IPackProtocol {
public:
    explicit TVSMSampleContainer(CVehicleToolBox* box) : m_pBox(box), m_info(box), m_hMutex(SysCreateMutex()) {}
    virtual ~TVSMSampleContainer() { SysCloseMutex(m_hMutex); }
    TVSMSampleContainer(const TVSMSampleContainer&) = delete;
    TVSMSampleContainer& operator=(const TVSMSampleContainer&) = delete;

    // Adds a sample to the running tour: the store's answer (0 when stored).
    int PushSample(const Sample& sample)
    {
        CSysAutoLock lock(m_hMutex);
        return m_info.AddSample(sample);
    }

    // Closes the running tour.
    int CurTourFinish()
    {
        CSysAutoLock lock(m_hMutex);
        m_info.OnTourFinish();
        return 0;
    }

    int GetCount(int* count) override
    {
        if (count == nullptr) {
            return -4;
        }
        CSysAutoLock lock(m_hMutex);
        *count = m_info.GetCount();
        return 0;
    }

    int GetIdxRangeInTime(int begin, int end, int* count, int* first) override
    {
        if (count == nullptr) {
            return -4;
        }
        CSysAutoLock lock(m_hMutex);
        *count = m_info.GetIdxRangeInTime(begin, end, first);
        return 0;
    }

    int GetSample(int index, Sample* out) override
    {
        CSysAutoLock lock(m_hMutex);
        return m_info.GetSample(index, out);
    }

    int GetBeginTime(int* seconds) override
    {
        if (seconds == nullptr) {
            return -4;
        }
        CSysAutoLock lock(m_hMutex);
        *seconds = static_cast<int>(m_info.GetBeginTime() / 1000);
        return 0;
    }

    int GetEndTime(int* seconds) override
    {
        if (seconds == nullptr) {
            return -4;
        }
        CSysAutoLock lock(m_hMutex);
        *seconds = static_cast<int>(m_info.GetEndTime() / 1000);
        return 0;
    }

    int IsSupportItem(int kind, int sub, int* out) override
    {
        CSysAutoLock lock(m_hMutex);
        return m_info.IsSupportItem(kind, sub, out);
    }

    int IsSupportKind(int kind, int* out) override
    {
        CSysAutoLock lock(m_hMutex);
        return m_info.IsSupportKind(kind, out);
    }

    // Loads an empty container from size bytes at data + offset. -4 for a bad
    // argument or a container that already holds samples; -20 when the bytes
    // do not hold a valid form, with the container left empty.
    int Build(const uint8_t* data, int offset, int size, int fileForm) override
    {
        if (data == nullptr || offset < 0 || size <= 0) {
            return -4;
        }
        CSysAutoLock lock(m_hMutex);
        if (!m_info.IsEmpty()) {
            return -4;
        }
        const int r = fileForm != 0 ? FileTool::Read(nullptr, data + offset, size, m_info)
                                    : BufferTool::Read(nullptr, data + offset, size, m_info);
        return Loaded(r);
    }

    int Build(FILE* file, int offset, int size, int fileForm) override
    {
        (void)offset;
        if (file == nullptr) {
            return -4;
        }
        if (size > 0) {
            // The size comes from the caller's tables: no block beyond the file.
            const int32_t at = SysFTell(file);
            if (at < 0 || SysFSeek(file, 0, 2) != 0) {
                return -20;
            }
            const int32_t fileEnd = SysFTell(file);
            if (SysFSeek(file, at, 0) != 0 || fileEnd < at || size > fileEnd - at) {
                return -20;
            }
            uint8_t* buf = static_cast<uint8_t*>(SysMalloc(static_cast<size_t>(size)));
            if (buf == nullptr) {
                return -1;
            }
            int r = SysFRead(buf, size, file) == size ? Build(buf, 0, size, fileForm) : -20;
            SysFree(buf);
            return r;
        }
        CSysAutoLock lock(m_hMutex);
        if (!m_info.IsEmpty()) {
            return -4;
        }
        const int r = fileForm != 0 ? FileTool::Read(nullptr, file, m_info, 1)
                                    : BufferTool::Read(nullptr, file, m_info, 1);
        return Loaded(r);
    }

    int CalcPackDataSize(int fileForm) override
    {
        CSysAutoLock lock(m_hMutex);
        return fileForm != 0 ? FileTool::GetSize(m_info) : BufferTool::GetSize(m_info);
    }

    int Pack(uint8_t* buffer, int& size, int fileForm) override
    {
        CSysAutoLock lock(m_hMutex);
        const int need = fileForm != 0 ? FileTool::GetSize(m_info) : BufferTool::GetSize(m_info);
        if (need < 0) {
            return -1;
        }
        if (buffer == nullptr || size < need) {
            size = need;
            return -19;
        }
        size = need;
        return fileForm != 0 ? FileTool::Write(nullptr, buffer, need, m_info)
                             : BufferTool::Write(nullptr, buffer, need, m_info);
    }

    int Pack(FILE* file, int& size, int fileForm) override
    {
        CSysAutoLock lock(m_hMutex);
        size = 0;
        if (file == nullptr) {
            return -4;
        }
        const int need = fileForm != 0 ? FileTool::GetSize(m_info) : BufferTool::GetSize(m_info);
        const int r = fileForm != 0 ? FileTool::Write(nullptr, file, m_info, 1)
                                    : BufferTool::Write(nullptr, file, m_info, 1);
        if (r == 0) {
            size = need;
        }
        return r;
    }

    // The store itself, for the tour sample and tests. Not locked: callers
    // that share the container take Lock / Unlock around its use.
    Info& GetSampleInfo() { return m_info; }
    void Lock() { SysLockMutex(m_hMutex); }
    void Unlock() { SysUnlockMutex(m_hMutex); }
    CVehicleToolBox* GetToolBox() const { return m_pBox; }

private:
    // A refused form leaves nothing behind.
    int Loaded(int r)
    {
        if (r == 0) {
            return 0;
        }
        m_info.Clear();
        return -20;
    }

    CVehicleToolBox* m_pBox;
    Info m_info;
    sysHandle m_hMutex;
};

} // namespace Obd2Core
