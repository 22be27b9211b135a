/*
 * Passes the old and new password to the user sink's UpdatePW and keeps the code. Wipe serves both
 * SetParam and the destructor.
 */
#include "online/core/net/COLCBNActionUserUpdatePW.h"

#include <cstddef>

#include "online/core/net/IOLCBNMgrSinkUser.h"
#include "online/core/net/OLCBNActionFields.h"

COLCBNActionUserUpdatePW::COLCBNActionUserUpdatePW()
{
    SysMemSet(m_newPW, 0, sizeof(m_newPW));
    SysMemSet(m_oldPW, 0, sizeof(m_oldPW));
}

COLCBNActionUserUpdatePW::~COLCBNActionUserUpdatePW()
{
    Wipe();
}

// Zeroes both passwords in a way the compiler keeps even right before the free.
void COLCBNActionUserUpdatePW::Wipe()
{
    for (char16_t* pw : {m_newPW, m_oldPW}) {
        volatile char16_t* p = pw;
        // 32 is the length of both arrays; a longer array would keep its tail unless this bound
        // grows too.
        for (size_t i = 0; i < 32; ++i) {
            p[i] = 0;
        }
    }
}

int COLCBNActionUserUpdatePW::Request()
{
    return SendTo(&IOLCBNMgrSink::GetUserSink, &IOLCBNMgrSinkUser::UpdatePW);
}

int COLCBNActionUserUpdatePW::SetResult(int code)
{
    m_nRet = code;
    return 0;
}

int COLCBNActionUserUpdatePW::SetParam(const char16_t* oldPW, const char16_t* newPW)
{
    // Clears any earlier pair first, so the arguments must not point into this request's own
    // buffers.
    Wipe();
    OLCBNSetText(m_oldPW, oldPW);
    OLCBNSetText(m_newPW, newPW);
    return 0;
}
