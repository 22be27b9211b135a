#pragma once
// The account's notifications in "user/notify/": an index "notify.db" and
// sections of at most 128 notifications, each in "section<id>/mgr.db" with
// its pictures beside it. The store is opened on the first call and sections
// leave memory after 180,000 ms unused (Tick).
#include <cstdint>

#include "online/core/OLNotifyRecord.h"
#include "online/storage/IStoCtrl.h"
#include "online/storage/StoBlobFile.h"
#include "online/storage/TStoDynaItemMgr.h"
#include "systemlib/system/systemapi.h"

class CStoCtrlUserNotify final : public IStoCtrl {
public:
    struct tagRecord_t {
        uint32_t id;
        uint32_t time;
        char16_t title[32];
        char16_t text[512];
        int32_t picCount;
        char16_t (*picNames)[64];
        char** picPaths;           // entries may be null (not downloaded)
        static bool IsMatch(const tagRecord_t& item, const unsigned& key) { return item.id == key; }
    };
    static constexpr size_t kRecordHead = 1100;  // id, time, title, text, picture count

    // Writes and reads a record in a section file, frees its arrays and
    // deletes its picture files.
    class CRecordTool {
    public:
        static unsigned GetKey(const tagRecord_t& rec) { return rec.id; }
        static void Write(const tagRecord_t& rec, std::vector<uint8_t>& out);
        // False for a record reaching past the block (rec is then empty).
        static bool Read(StoReader& in, tagRecord_t& rec);
        // Rebuilds the picture paths of a record read from the section file
        // in sectionDir from the picture names (a refused name: empty path).
        static void AfterLoad(tagRecord_t& rec, const char* sectionDir);
        static void Free(tagRecord_t& rec);
        static void DeleteFiles(const tagRecord_t& rec);
    };

    using Store = TStoDynaItemMgr<tagRecord_t, unsigned, CRecordTool>;

    explicit CStoCtrlUserNotify(const char* userPath);
    ~CStoCtrlUserNotify();
    CStoCtrlUserNotify(const CStoCtrlUserNotify&) = delete;
    CStoCtrlUserNotify& operator=(const CStoCtrlUserNotify&) = delete;

    void Tick() override;
    void Pause() override {}
    void Resume() override {}

    int GetNotifyCnt();
    int GetUnreadedNotifyCnt();
    int GetNotifyByStartIdx(int start, int count, tagOLNotify_t* out);
    int DelNotify(uint32_t id);
    void DelAllNotify();
    int AddNotifies(int count, const tagOLNotify_t* notifies);
    void SetNotifyReaded(uint32_t id);
    uint32_t GetLastNotifyTime();
    int SetNotifyPic(uint32_t id, const char16_t* name, const char* path);
    const char* GetNotifyPic(uint32_t id, const char16_t* name);
    int HasNotifyPic(uint32_t id, const char16_t* name);
    int GetMissingNotifyPic(int maxAge, uint32_t* id, char16_t* name64);

    // Saves what is pending now. 0; -1 something could not be written.
    int Save();
    // Test and upkeep view: whether a section is in memory.
    int IsSectionLoaded(uint32_t id);

private:
    Store* GetStore();
    const char* FindPic(uint32_t id, const char16_t* name);

    sysHandle m_hMutex;
    char m_szIndexPath[512];
    Store* m_pStore = nullptr;
};
