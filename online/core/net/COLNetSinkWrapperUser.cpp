/*
 * Unpacks account and vehicle requests and calls the back end through a function table. Apart from
 * Logoff, which has no parameters to read, each method casts the base pointer to the request type
 * of its operation, reads the values through that type's getters and hands them to OLNetSinkCall
 * with the table entry. The request itself goes along too, and the SetResult named as template
 * argument belongs to the same type as the cast. The methods change no member, so none of them
 * prepares state here for another.
 */
#include "online/core/net/COLNetSinkWrapperUser.h"

#include "online/core/net/IOLCBNActionOpaqueP1.h"
#include "online/core/net/IOLCBNActionOpaqueP2.h"
#include "online/core/net/IOLCBNActionOpaqueR9.h"
#include "online/core/net/IOLCBNActionUserGetPortrait.h"
#include "online/core/net/IOLCBNActionUserLogin.h"
#include "online/core/net/IOLCBNActionUserLogoff.h"
#include "online/core/net/IOLCBNActionUserRegister.h"
#include "online/core/net/IOLCBNActionUserSyncUserInfo.h"
#include "online/core/net/IOLCBNActionUserUpdatePW.h"
#include "online/core/net/IOLCBNActionUserUpdatePortrait.h"
#include "online/core/net/IOLCBNActionUserUpdateVehicleDynaInfo.h"
#include "online/core/net/OLNetSinkCall.h"

int COLNetSinkWrapperUser::Register(IOLCBNAction* request)
{
    // The getters are called on the request, so null has to be caught first; -1 is then returned
    // without reaching OLNetSinkCall or the table entry.
    if (request == nullptr) {
        return -1;
    }
    // static_cast makes no runtime check: using a request of another type through this pointer is
    // undefined behaviour, so callers must pair request and method correctly.
    auto* action = static_cast<IOLCBNActionUserRegister*>(request);
    // Template number, SetResult and table entry all have to belong to the same operation. The
    // numbers rise by one in method order, from 6 here to 21 in SyncUser.
    return OLNetSinkCall<6, &IOLCBNActionUserRegister::SetResult>(m_pOwner, m_table.Register, request, action->GetAccount(), action->GetUserInfo(), action->GetVehicleCount(), action->GetVehicles());
}

int COLNetSinkWrapperUser::Logon(IOLCBNAction* request)
{
    if (request == nullptr) {
        return -1;
    }
    auto* action = static_cast<IOLCBNActionUserLogin*>(request);
    return OLNetSinkCall<7, &IOLCBNActionUserLogin::SetResult>(m_pOwner, m_table.Logon, request, action->GetAccount());
}

int COLNetSinkWrapperUser::Logoff(IOLCBNAction* request)
{
    // With no parameter to fetch there is no cast and no null test, so a null request is handed on
    // to OLNetSinkCall as it is.
    return OLNetSinkCall<8, &IOLCBNActionUserLogoff::SetResult>(m_pOwner, m_table.Logoff, request);
}

int COLNetSinkWrapperUser::UpdatePW(IOLCBNAction* request)
{
    if (request == nullptr) {
        return -1;
    }
    auto* action = static_cast<IOLCBNActionUserUpdatePW*>(request);
    return OLNetSinkCall<9, &IOLCBNActionUserUpdatePW::SetResult>(m_pOwner, m_table.UpdatePW, request, action->GetOldPW(), action->GetNewPW());
}

int COLNetSinkWrapperUser::UpdateUserSecdaryInfo(IOLCBNAction* request)
{
    if (request == nullptr) {
        return -1;
    }
    // This request type also serves UpdateVehicleBaseInfo, DelVehicle and AddVehicle. The cast
    // therefore does not tell these four apart; the method called does, through its number and
    // table entry.
    auto* action = static_cast<IOLCBNActionOpaqueP1*>(request);
    return OLNetSinkCall<10, &IOLCBNActionOpaqueP1::SetResult>(m_pOwner, m_table.UpdateUserSecdaryInfo, request, action->GetParam1());
}

int COLNetSinkWrapperUser::UpdateUserPortrait(IOLCBNAction* request)
{
    if (request == nullptr) {
        return -1;
    }
    auto* action = static_cast<IOLCBNActionUserUpdatePortrait*>(request);
    return OLNetSinkCall<11, &IOLCBNActionUserUpdatePortrait::SetResult>(m_pOwner, m_table.UpdateUserPortrait, request, action->GetPicFile());
}

int COLNetSinkWrapperUser::GetUserPortrait(IOLCBNAction* request)
{
    if (request == nullptr) {
        return -1;
    }
    auto* action = static_cast<IOLCBNActionUserGetPortrait*>(request);
    return OLNetSinkCall<12, &IOLCBNActionUserGetPortrait::SetResult>(m_pOwner, m_table.GetUserPortrait, request, action->GetPicName(), action->GetDstFile());
}

int COLNetSinkWrapperUser::GetVehiclePortrait(IOLCBNAction* request)
{
    if (request == nullptr) {
        return -1;
    }
    // This is a different type from IOLCBNActionOpaqueP2, though both have GetParam1 and
    // GetParam2; the equal getter names will not reveal a wrong cast.
    auto* action = static_cast<IOLCBNActionOpaqueR9*>(request);
    return OLNetSinkCall<13, &IOLCBNActionOpaqueR9::SetResult>(m_pOwner, m_table.GetVehiclePortrait, request, action->GetParam1(), action->GetParam2());
}

int COLNetSinkWrapperUser::UpdateVehicleBaseInfo(IOLCBNAction* request)
{
    if (request == nullptr) {
        return -1;
    }
    auto* action = static_cast<IOLCBNActionOpaqueP1*>(request);
    return OLNetSinkCall<14, &IOLCBNActionOpaqueP1::SetResult>(m_pOwner, m_table.UpdateVehicleBaseInfo, request, action->GetParam1());
}

int COLNetSinkWrapperUser::UpdateVehiclePortrait(IOLCBNAction* request)
{
    if (request == nullptr) {
        return -1;
    }
    // UpdateVehicleMaintainInfo and UpdateVehicleDeviceInfo cast to this type as well, so a change
    // to it reaches all three, and the notification and warning bridges too.
    auto* action = static_cast<IOLCBNActionOpaqueP2*>(request);
    return OLNetSinkCall<15, &IOLCBNActionOpaqueP2::SetResult>(m_pOwner, m_table.UpdateVehiclePortrait, request, action->GetParam1(), action->GetParam2());
}

int COLNetSinkWrapperUser::DelVehicle(IOLCBNAction* request)
{
    if (request == nullptr) {
        return -1;
    }
    auto* action = static_cast<IOLCBNActionOpaqueP1*>(request);
    return OLNetSinkCall<16, &IOLCBNActionOpaqueP1::SetResult>(m_pOwner, m_table.DelVehicle, request, action->GetParam1());
}

int COLNetSinkWrapperUser::AddVehicle(IOLCBNAction* request)
{
    if (request == nullptr) {
        return -1;
    }
    auto* action = static_cast<IOLCBNActionOpaqueP1*>(request);
    return OLNetSinkCall<17, &IOLCBNActionOpaqueP1::SetResult>(m_pOwner, m_table.AddVehicle, request, action->GetParam1());
}

int COLNetSinkWrapperUser::UpdateVehicleMaintainInfo(IOLCBNAction* request)
{
    if (request == nullptr) {
        return -1;
    }
    auto* action = static_cast<IOLCBNActionOpaqueP2*>(request);
    return OLNetSinkCall<18, &IOLCBNActionOpaqueP2::SetResult>(m_pOwner, m_table.UpdateVehicleMaintainInfo, request, action->GetParam1(), action->GetParam2());
}

int COLNetSinkWrapperUser::UpdateVehicleDynaInfo(IOLCBNAction* request)
{
    if (request == nullptr) {
        return -1;
    }
    auto* action = static_cast<IOLCBNActionUserUpdateVehicleDynaInfo*>(request);
    return OLNetSinkCall<19, &IOLCBNActionUserUpdateVehicleDynaInfo::SetResult>(m_pOwner, m_table.UpdateVehicleDynaInfo, request, action->GetVehicleID(), action->GetDynaInfo());
}

int COLNetSinkWrapperUser::UpdateVehicleDeviceInfo(IOLCBNAction* request)
{
    if (request == nullptr) {
        return -1;
    }
    auto* action = static_cast<IOLCBNActionOpaqueP2*>(request);
    return OLNetSinkCall<20, &IOLCBNActionOpaqueP2::SetResult>(m_pOwner, m_table.UpdateVehicleDeviceInfo, request, action->GetParam1(), action->GetParam2());
}

int COLNetSinkWrapperUser::SyncUser(IOLCBNAction* request)
{
    if (request == nullptr) {
        return -1;
    }
    auto* action = static_cast<IOLCBNActionUserSyncUserInfo*>(request);
    // The arguments end as in Register, with user info, vehicle count and vehicles, but no account
    // goes in front.
    return OLNetSinkCall<21, &IOLCBNActionUserSyncUserInfo::SetResult>(m_pOwner, m_table.SyncUser, request, action->GetUserInfo(), action->GetVehicleCount(), action->GetVehicles());
}
