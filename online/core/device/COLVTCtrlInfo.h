#pragma once
// The whole vehicle-type catalogue while it is loaded: one COLVTInfoMgr per
// language. Only the data pack worker holds one, long enough to take out the
// interface language's part.
#include "core/foundation/TObjectContainer.h"
#include "online/core/device/COLVTInfoMgr.h"

class COLVTCtrlInfo {
public:
    COLVTCtrlInfo() = default;
    COLVTCtrlInfo(const COLVTCtrlInfo&) = delete;
    COLVTCtrlInfo& operator=(const COLVTCtrlInfo&) = delete;
    virtual ~COLVTCtrlInfo() = default;

    void Clear() { m_languages.Clear(0); }
    // Takes the language; 0, or -1 when the list cannot grow (it is deleted).
    int AddLanguage(COLVTInfoMgr* language);
    int GetLanguageCnt() const { return m_languages.GetCount(); }
    COLVTInfoMgr* GetLanguageAtIdx(int index) const { return m_languages.GetItemPtrByIdx(index); }
    // Hands the first part of that language kind to the caller (who deletes
    // it) and drops it from the catalogue; null when there is none.
    COLVTInfoMgr* TakeLanguage(int languageKind);

    // Reads the catalogue file; its pictures are extracted into base (the
    // picture folder). 0; -4 bad argument; -9 cannot open; -20 a head of
    // version 2 or more, or a truncated or inconsistent catalogue (a count,
    // size, offset or picture name that does not fit). Nothing is extracted
    // from a refused catalogue and the object is left as it was.
    int ReadFile(const char* base, const char* path);
    // The same on a catalogue record in memory.
    int ReadBuffer(const char* base, const uint8_t* buf, int len);

private:
    Obd2Core::TObjectContainer<COLVTInfoMgr, int, COLVTInfoMgr> m_languages;
};
