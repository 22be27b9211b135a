#pragma once
// Fields of the cloud request classes: each request owns copies of what it is
// given (parameters by SetParam, results by SetResult) and frees them when it is
// released; getters answer pointers into the request.
//
//   texts     OLCBNSetText: cleared, then cut to the array size minus one unit
//   paths     OLCBNSetPath: cleared; a path of 512 bytes or more stays empty
//   lists     TOLCBNList<T>: count + owned array of plain records; At(-1) and
//             At(count) answer null; a count below 1 or a null array is empty
//   deep      TOLCBNDeepList / TOLCBNDeepRecord with the record's copy and free
//             helpers (OLCopyCBNMyUnits/OLFreeCBNMyUnits, OLCopyCBNSPGroup, ...)
//
// SetResult frees the earlier results first and stores nothing but the code when
// the code is not 0, so every result getter is empty then.
#include <new>

#include "systemlib/system/systemapi.h"

constexpr int kOLCBNPathSize = 512;

template <int N>
inline void OLCBNSetText(char16_t (&dst)[N], const char16_t* src)
{
    SysMemSet(dst, 0, sizeof(dst));
    if (src != nullptr) {
        SysWcsCpy(dst, N, src);
    }
}

inline void OLCBNSetPath(char (&dst)[kOLCBNPathSize], const char* src)
{
    SysMemSet(dst, 0, sizeof(dst));
    SysStrCpy(dst, kOLCBNPathSize, src);
}

// A fixed record copied whole; null clears it.
template <class T>
inline void OLCBNSetRecord(T* dst, const T* src)
{
    SysMemSet(dst, 0, sizeof(T));
    if (src != nullptr) {
        SysMemCpy(dst, src, sizeof(T));
    }
}

template <class T>
class TOLCBNList {
public:
    TOLCBNList() = default;
    ~TOLCBNList() { Free(); }
    TOLCBNList(const TOLCBNList&) = delete;
    TOLCBNList& operator=(const TOLCBNList&) = delete;

    // Copies count records; 0, or -1 without memory (the list stays empty).
    int Assign(int count, const T* items)
    {
        Free();
        if (count <= 0 || items == nullptr) {
            return 0;
        }
        m_pItems = new (std::nothrow) T[count];
        if (m_pItems == nullptr) {
            return -1;
        }
        SysMemCpy(m_pItems, items, sizeof(T) * static_cast<size_t>(count));
        m_nCount = count;
        return 0;
    }
    void Free()
    {
        delete[] m_pItems;
        m_pItems = nullptr;
        m_nCount = 0;
    }
    int GetCount() const { return m_nCount; }
    const T* GetArray() const { return m_pItems; }
    const T* At(int index) const { return index < 0 || index >= m_nCount ? nullptr : &m_pItems[index]; }

private:
    int m_nCount = 0;
    T* m_pItems = nullptr;
};

template <class T, int (*kCopy)(const T*, T*), void (*kFree)(T*)>
class TOLCBNDeepList {
public:
    TOLCBNDeepList() = default;
    ~TOLCBNDeepList() { Free(); }
    TOLCBNDeepList(const TOLCBNDeepList&) = delete;
    TOLCBNDeepList& operator=(const TOLCBNDeepList&) = delete;

    // Deep-copies count records; 0, or -1 when memory or a copy failed (the list
    // stays empty).
    int Assign(int count, const T* items)
    {
        Free();
        if (count <= 0 || items == nullptr) {
            return 0;
        }
        m_pItems = new (std::nothrow) T[count]();
        if (m_pItems == nullptr) {
            return -1;
        }
        m_nCount = count;
        for (int i = 0; i < count; ++i) {
            if (kCopy(&items[i], &m_pItems[i]) != 0) {
                Free();
                return -1;
            }
        }
        return 0;
    }
    void Free()
    {
        for (int i = 0; i < m_nCount; ++i) {
            kFree(&m_pItems[i]);
        }
        delete[] m_pItems;
        m_pItems = nullptr;
        m_nCount = 0;
    }
    int GetCount() const { return m_nCount; }
    const T* GetArray() const { return m_pItems; }
    const T* At(int index) const { return index < 0 || index >= m_nCount ? nullptr : &m_pItems[index]; }

private:
    int m_nCount = 0;
    T* m_pItems = nullptr;
};

template <class T, int (*kCopy)(const T*, T*), void (*kFree)(T*)>
class TOLCBNDeepRecord {
public:
    TOLCBNDeepRecord() { SysMemSet(&m_record, 0, sizeof(T)); }
    ~TOLCBNDeepRecord() { kFree(&m_record); }
    TOLCBNDeepRecord(const TOLCBNDeepRecord&) = delete;
    TOLCBNDeepRecord& operator=(const TOLCBNDeepRecord&) = delete;

    // Deep-copies the record; null leaves it zero. 0, or the copy helper's code.
    int Assign(const T* src)
    {
        Free();
        return src != nullptr ? kCopy(src, &m_record) : 0;
    }
    void Free()
    {
        kFree(&m_record);
        SysMemSet(&m_record, 0, sizeof(T));
    }
    const T* Get() const { return &m_record; }

private:
    T m_record;
};
