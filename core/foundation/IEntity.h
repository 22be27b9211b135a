#pragma once
// Reference-counted entity: units, meters, per-vehicle boards and tour samples.
// An entity starts with one reference for its creator; every getter that hands
// one out adds a reference that the caller releases.

#include "systemlib/system/systemapi.h"

namespace Obd2Core {

class IEntity {
public:
    // Drops one reference; at 0 the object deletes itself. Returns the new count.
    virtual int Release() = 0;
    // Adds one reference and returns the new count.
    virtual int AddRef() = 0;
    virtual int GetRefCount() = 0;
    // Fills the entity's uuid; -1 while the entity is not initialised.
    virtual int GetUuid(_taguuid_t* uuid) = 0;

protected:
    // Entities are destroyed through Release only.
    ~IEntity() = default;
};

} // namespace Obd2Core
