// Slot positions of the storage interfaces: callers in other folders (and the
// flat interface behind them) rely on the order of the virtual operations.
// On the Itanium C++ ABI a pointer to a virtual member holds 1 + the byte
// offset of its slot in the table.
#include <cstdint>
#include <cstring>

#include <gtest/gtest.h>

#include "online/core/IOLCBSMgrSink.h"
#include "online/core/IOLCBSMgrSinkUser.h"
#include "online/storage/CStoCtrlUser.h"
#include "online/storage/IOLCBSMgrSinkDiag.h"
#include "online/storage/IOLCBSMgrSinkDriveRecord.h"
#include "online/storage/IOLCBSMgrSinkFuel.h"
#include "online/storage/IOLCBSMgrSinkVI.h"
#include "online/storage/IOLCBSMgrSinkVISkin.h"
#include "online/storage/IOLCBSMgrSinkWarn.h"
#include "online/storage/IStoCtrl.h"

namespace {

// Turns a pointer to a virtual member into its slot number by reading the pointer's own bytes. On
// a 64-bit target slot 3 lies at byte offset 24, so the first word holds 25 and (25 - 1) / 8 gives
// 3. The member has to be virtual: for any other function the first word is an address and the
// result means nothing.
template <class P>
long Slot(P member)
{
    // Such a pointer takes two words. The second is the adjustment of the object pointer; it is
    // copied too but plays no part in the slot number.
    uintptr_t raw[2] = {0, 0};
    static_assert(sizeof(P) <= sizeof(raw));
    std::memcpy(raw, &member, sizeof(P));
    return static_cast<long>((raw[0] - 1) / sizeof(void*));
}

} // namespace

// The two interfaces put the same names in different places: slot 3 is the time in one and the
// count in the other, so a call through the wrong table could return a number of the wrong
// meaning.
TEST(InterfaceSlotTest, TheSkinCacheAnswersTheTimeFromSlot3AndTheCountFromSlot4)
{
    EXPECT_EQ(Slot(&IOLCBSMgrSinkVISkin::GetSearchUnitTime), 3);
    EXPECT_EQ(Slot(&IOLCBSMgrSinkVISkin::GetSearchUnitCnt), 4);
    EXPECT_EQ(Slot(&IOLCBSMgrSinkVISkin::HasSearchUnitFileById), 11);
    EXPECT_EQ(Slot(&IOLCBSMgrSinkVI::GetSearchUnitCnt), 3);
    EXPECT_EQ(Slot(&IOLCBSMgrSinkVI::GetSearchUnitTime), 11);
}

// A virtual operation added, removed or moved ahead of one listed here shifts its number.
TEST(InterfaceSlotTest, SlotsOfTheOtherStorageInterfaces)
{
    EXPECT_EQ(Slot(&IOLCBSMgrSinkWarn::GetSearchUnitFileAt), 5);
    EXPECT_EQ(Slot(&IOLCBSMgrSinkWarn::GetSearchUnitTime), 9);
    EXPECT_EQ(Slot(&IOLCBSMgrSinkDiag::GetSearchUnitTime), 11);
    EXPECT_EQ(Slot(&IOLCBSMgrSinkDiag::SetSearchReportRet), 12);
    EXPECT_EQ(Slot(&IOLCBSMgrSinkDiag::GetSearchReportCnt), 18);
    EXPECT_EQ(Slot(&IOLCBSMgrSinkDiag::GetSearchReportAt), 20);
    EXPECT_EQ(Slot(&IOLCBSMgrSinkDiag::HasSearchReportFileById), 24);
    EXPECT_EQ(Slot(&IOLCBSMgrSinkDriveRecord::GetSearchSampleTime), 7);
    EXPECT_EQ(Slot(&IOLCBSMgrSinkDriveRecord::SetSearchTourRet), 8);
    EXPECT_EQ(Slot(&IOLCBSMgrSinkDriveRecord::GetSearchTourTime), 19);
    EXPECT_EQ(Slot(&IOLCBSMgrSinkFuel::GetSearchSampleTime), 7);
    EXPECT_EQ(Slot(&IStoCtrl::Resume), 2);
    EXPECT_EQ(Slot(&IOLCBSMgrSink::OpenUser), 11);
    EXPECT_EQ(Slot(&IOLCBSMgrSink::GetStoCtrlUser), 20);
    EXPECT_EQ(Slot(&IOLCBSMgrSink::GetDeviceSoftwareFile), 26);
}

// Counting starts at 0, so 107 slots end at 106 and the next free one is 107.
TEST(InterfaceSlotTest, TheUserControllerHas107SlotsThenItsUpkeep)
{
    EXPECT_EQ(Slot(&IOLCBSMgrSinkUser::SetPassword), 0);
    EXPECT_EQ(Slot(&IOLCBSMgrSinkUser::SetVehicles), 6);
    EXPECT_EQ(Slot(&IOLCBSMgrSinkUser::GetVehicleDeviceInfoAt), 30);
    EXPECT_EQ(Slot(&IOLCBSMgrSinkUser::SetEncourageStatus), 35);
    EXPECT_EQ(Slot(&IOLCBSMgrSinkUser::GetUserDataVersion), 41);
    EXPECT_EQ(Slot(&IOLCBSMgrSinkUser::GetNotifyCnt), 48);
    EXPECT_EQ(Slot(&IOLCBSMgrSinkUser::GetMissingNotifyPic), 59);
    EXPECT_EQ(Slot(&IOLCBSMgrSinkUser::HasVehicleGroup), 60);
    EXPECT_EQ(Slot(&IOLCBSMgrSinkUser::GetBulletinPic), 79);
    EXPECT_EQ(Slot(&IOLCBSMgrSinkUser::SetMaintainSearchRet), 80);
    EXPECT_EQ(Slot(&IOLCBSMgrSinkUser::SetRepairSearchRet), 89);
    EXPECT_EQ(Slot(&IOLCBSMgrSinkUser::SetSuccorSearchRet), 98);
    EXPECT_EQ(Slot(&IOLCBSMgrSinkUser::GetSuccorSearchAt), 106);
    // The upkeep follows in the primary table of the controller.
    EXPECT_EQ(Slot(static_cast<void (CStoCtrlUser::*)()>(&CStoCtrlUser::Tick)), 107);
    // The cast fixes the signature, which picks the form without arguments should the name be
    // overloaded.
    EXPECT_EQ(Slot(static_cast<void (CStoCtrlUser::*)()>(&CStoCtrlUser::Resume)), 109);
}
