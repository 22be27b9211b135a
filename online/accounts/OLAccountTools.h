#pragma once
// Small tools the account workers share: the hand-over record's owned arrays,
// account names, and sending a request to the logic's request manager.
#include <vector>

#include "online/core/OLUserLoginResult.h"
#include "online/core/net/IOLCBNAction.h"

// The built-in local default account.
extern const char16_t kOLDefaultAccount[];

// Frees the owned arrays of a hand-over record (vehicles, score bonus records,
// the three unit lists) and zeroes it. Null does nothing.
void OLFreeUserLoginResult(tagOLUserLoginResult_t* record);

// Copies count vehicle records into a new owned array of the record (count
// and array stay zero for count < 1 or a null source). -1 out of memory.
int OLSetLoginVehicles(tagOLUserLoginResult_t* record, int count, const tagOLCBNVehicleInfo_t* vehicles);

// 1 when a typed account name may become a folder: not null or empty, no '/',
// '\' or control character, not "." or "..", no leading '.', terminated within
// 64 units, and its GBK form whole (every character has one, at most 63
// bytes) with no '/' or '\' byte in it.
int OLIsSafeAccountName(const char16_t* name);

// 1 when both names (64 units at most) are equal code unit for code unit.
int OLSameAccount(const char16_t* a, const char16_t* b);

// Copies a name into a fixed array of units units, cut and terminated.
void OLCopyName(char16_t* dst, int units, const char16_t* src);

// Sets the completion, takes the request's id and hands it to the registered
// request manager. Must run on "Obd2LogicMainThread". Answers the id, or 0
// when there is no request manager (the request is released then).
unsigned OLSendAction(IOLCBNAction* request, void* owner, OLCBNActionCallback callback);

// Request ids whose cancellation was asked for on another thread; the owner
// cancels them on the logic thread (the request manager's rule).
class COLDeferredCancel {
public:
    void Add(unsigned id);
    // Cancels every collected id with the registered request manager.
    void Flush();

private:
    std::vector<unsigned> m_ids;
};
