#pragma once
// The vehicle's list of recorded tours, newest first, with the earliest begin
// and latest end time, kept in "mgr.db" of the sample folder. No lock of its
// own: the sample manager guards it.
#include <cstdint>
#include <vector>

#include "core/samples/TourSample.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

class CVSMMgrInfo {
public:
    static constexpr uint32_t kFlagUpload = 1;     // waits for upload
    static constexpr uint32_t kFlagRecording = 2;  // still being recorded
    static constexpr uint32_t kSaveSpanMs = 300001;
    static constexpr int kEntrySize = 108;

    struct tagSample_t {
        uint32_t flags;
        tagTourSample_t info;
    };
    static_assert(sizeof(tagSample_t) == 108);

    // The stored form behind the file's head.
    class CBDBaseInfo {
    public:
        void Clear();
        int Size() const { return 20 + kEntrySize * static_cast<int>(m_entries.size()); }
        int Write(const char* base, uint8_t* buf);
        int Read(const char* base, const uint8_t* buf, int len);
        int ToItem(const char* base, CVSMMgrInfo& item) const;
        int FromItem(const char* base, const CVSMMgrInfo& item);

        int32_t m_nBegin = 0;
        int32_t m_nEnd = 0;
        std::vector<tagSample_t> m_entries;
    };

    // Reads folder + "mgr.db" (its backup when the file is damaged); a
    // missing file leaves the list empty, and so does a damaged one, which
    // IsDamaged then tells: such a list is no account of the tours on disk.
    explicit CVSMMgrInfo(const char* folder);
    // Forces a save.
    ~CVSMMgrInfo();
    CVSMMgrInfo(const CVSMMgrInfo&) = delete;
    CVSMMgrInfo& operator=(const CVSMMgrInfo&) = delete;

    // 0 written (or nothing to write); -1 the write failed, or the list is
    // damaged and not rebuilt (never saved over the file): the list stays
    // modified so that the next save tries again.
    int Save(int force);

    int Count() const { return static_cast<int>(m_entries.size()); }
    tagSample_t& At(int idx) { return m_entries[static_cast<size_t>(idx)]; }
    int Find(const _taguuid_t& id) const;
    // Inserts at its place by begin time (behind tours of the same second)
    // and widens the times. Returns the index.
    int Insert(uint32_t flags, const tagTourSample_t& info);
    // Replaces the entry's record and flags and widens the times.
    void Replace(int idx, uint32_t flags, const tagTourSample_t& info);
    void Remove(int idx);
    void SetModified() { m_nModified = 1; }
    int IsModified() const { return m_nModified; }
    // 1 when neither the file nor its backup could be read although one is
    // there; cleared by the first successful save.
    int IsDamaged() const { return m_nDamaged; }
    // The list was rebuilt from the tour files: it may be saved over the
    // damaged file.
    void SetRebuilt() { m_nDamaged = 0; m_nModified = 1; }
    int32_t GetBeginTime() const { return m_nBegin; }
    int32_t GetEndTime() const { return m_nEnd; }
    const char* GetPath() const { return m_szPath; }
    // Count of tours beginning in [begin, end] and the index of the newest
    // entry not beginning after end.
    void CountInSpan(int32_t begin, int32_t end, int* count, int* first) const;

private:
    void Widen(const tagTourSample_t& info, int wasEmpty);

    char m_szPath[SYS_MAX_PATH];
    std::vector<tagSample_t> m_entries;
    int32_t m_nBegin = 0;
    int32_t m_nEnd = 0;
    int m_nModified = 0;
    int m_nDamaged = 0;
    int m_nSaved = 0;
    uint32_t m_uLastSaveTick = 0;
};

} // namespace Obd2Core
