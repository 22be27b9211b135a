#pragma once
// Key tests of the containers. A compare class answers one question: does this
// item carry this key. Containers apply it to their slots from index 0 on, so
// the first match wins. An instance may also name its item type (or a nested
// class of it) as compare class: it then supplies a static IsMatch of its own.
//
//   value containers:  static bool IsMatch(const Item& item, const Key& key)
//   object / entity:   static bool IsMatch(Item* item, const Key& key)

#include <cstring>

#include "core/foundation/IEntity.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

// Item and key are uuids; equal in all 16 bytes.
class CUuidCompare {
public:
    static bool IsMatch(const _taguuid_t& item, const _taguuid_t& key)
    {
        return std::memcmp(&item, &key, sizeof(_taguuid_t)) == 0;
    }
};

// Item and key are ints.
class CIntCompare {
public:
    static bool IsMatch(int item, int key) { return item == key; }
};

// Item and key are pointers; equal addresses.
class CPtrCompare {
public:
    template <class P, class K>
    static bool IsMatch(const P& item, const K& key)
    {
        return static_cast<const void*>(item) == static_cast<const void*>(key);
    }
};

// Item is an entity; its reported uuid equals the key in all 16 bytes.
class CEntityUuidCompare {
public:
    static bool IsMatch(IEntity* item, const _taguuid_t& key)
    {
        if (item == nullptr) {
            return false;
        }
        _taguuid_t uuid;
        std::memset(&uuid, 0, sizeof(uuid));
        item->GetUuid(&uuid);
        return std::memcmp(&uuid, &key, sizeof(_taguuid_t)) == 0;
    }
};

// Key-less value containers: no item has a key.
class TNullCompare {
public:
    template <class T>
    static bool IsMatch(const T&, int) { return false; }
};

// Key-less object containers.
class TObjNullCompare {
public:
    template <class T>
    static bool IsMatch(T*, int) { return false; }
};

} // namespace Obd2Core
