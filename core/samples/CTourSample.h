#pragma once
// One tour with its file: the tour record and the four sample containers,
// kept up to date in "<id>.db" in the tour folder while the tour records
// (written at the first push, again as soon as it first counts as a tour so
// that a tour cut off by a kill is restored from its file, then at most every
// 20 s, at the finish, when saved on demand and when the last reference
// goes), packed into and loaded from the tour's buffer form for upload and
// download.
#include <atomic>
#include <cstdint>

#include "core/samples/ApplySample.h"
#include "core/samples/ESSample.h"
#include "core/samples/ITourSample.h"
#include "core/samples/PSSample.h"
#include "core/samples/VSSample.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

class CVehicleToolBox;
class CTourSampleInfo;

class CTourSample final : public ITourSample {
public:
    // A killed process keeps the tour as last written: a running tour is
    // written at most this long after its last save, as the drive totals
    // are, so that after a kill the trip and the totals hold the same
    // driving. The compressed file grows by a few kilobytes a minute.
    static constexpr uint32_t kSaveSpanMs = 20001;

    CTourSample(CVehicleToolBox* box, int ownsToolBox);

    // IEntity / ITourSample. GetUuid is the tour id.
    int Release() override;
    int AddRef() override;
    int GetRefCount() override { return m_nRef.load(); }
    int GetUuid(_taguuid_t* uuid) override { return GetTourId(uuid); }
    int GetTourId(_taguuid_t* out) override;
    int GetTourInfo(tagTourSample_t* out) override;
    int GetESContainer(IESSampleContainer** out) override;
    int GetPSContainer(IPSSampleContainer** out) override;
    int GetVSContainer(IVSSampleContainer** out) override;
    int GetApplyContainer(IApplySampleContainer** out) override;
    int IsRecording() override;

    // A new tour recorded into folder + "<id>.db". -1 when initialised already.
    int InitNew(const char* folder);
    // InitNew with begin and end time 0: the first sample sets them (tours
    // taken from the adapter's own recordings).
    int InitNewDevice(const char* folder);
    // 0; -1 initialised already or the safe-file check failed; -9 the file
    // cannot be opened; -20 unsupported version or damaged file. On failure
    // the tour sample stays uninitialised (the caller releases it).
    int LoadFromFile(const char* folder, const _taguuid_t* tourId);
    // The buffer form in size bytes: 0; -1 initialised already or a bad
    // argument; -20 unsupported version or damaged buffer.
    int LoadFromBuffer(const uint8_t* data, int size);

    // Bytes of the buffer form, or -1.
    int CalcPackDataSize();
    // *size in: room of the buffer; out: bytes of the form. 0 when written;
    // -19 when the room is too small (nothing written); -1 not initialised.
    // Sizing and writing are one step under the mutex.
    int Pack(uint8_t* buffer, int* size);

    int AddESSample(const tagESSample_t& sample);
    int AddPSSample(const tagPSSample_t& sample);
    int AddVSSample(const tagVSSample_t& sample);
    // The record's totals follow the sample; the sample enters the derived
    // container only when toContainer is non-zero.
    int AddApplySample(const tagApplySample_t& sample, int toContainer);
    int SetFuelCalcKind(int kind);
    // Closes the containers, stops recording and writes the file.
    int Finish();
    // 1 when the tour spans 10 s or more and has vehicle-state rows.
    int IsTour();

    // Writes what waits at once (the app leaving the foreground, a stop):
    // 0, or -1 when the write failed.
    int SaveNow();

    const char* GetPath() const { return m_szPath; }
    // 1 when samples wait for a save (the last write failed or is not due).
    int IsDirty() const { return m_nDirty; }

private:
    ~CTourSample();
    // Writes the file when dirty (and, unless forced, due). 0, or -1 when the
    // write failed: the tour stays dirty and the next push or the finish
    // tries again.
    int Save(int force);
    void Pushed(uint64_t timeMs);
    // IsTour without the lock.
    int Counts() const;
    int MakeNew(const char* folder);

    std::atomic<int> m_nRef;
    int m_nInit;
    CVehicleToolBox* m_pBox;
    int m_nOwnsBox;
    CTourSampleInfo* m_pInfo;
    char m_szPath[SYS_MAX_PATH];
    int m_nDirty;
    int m_nSaved;
    // 1 once a write held the tour as counting (10 s with vehicle rows).
    int m_nSavedCounting;
    uint32_t m_uLastSaveTick;
    sysHandle m_hMutex;
};

} // namespace Obd2Core
