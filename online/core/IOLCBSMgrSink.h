/*
 * Gives the rest of the program one abstract entry to local storage. Accounts are added, counted
 * and looked up by name or index, and OpenUser picks the one whose data the seven GetStoCtrl calls
 * then serve, until CloseUser ends that. No state is declared here, so all of it lives in the
 * implementing class, which callers reach by slot position in the virtual table.
 */
#pragma once
// The storage manager's interface (COLMgrSto and its "Obd2LogicStoThread"):
// the local accounts, the open account's storage controllers, the pause
// handshake with its thread and the adapter software record. The slot order
// is fixed. No data and no virtual destructor: the owner deletes the storage
// manager through its own class (see COLCtrlFactory::DeleteStorage).
#include "online/core/net/OLCBNRecords.h"

// Forward declarations are enough because these types appear here only as returned pointers. A
// caller must include the matching header, such as online/core/IOLCBSMgrSinkUser.h, before calling
// through one.
class IOLCBSMgrSinkVISkin;
class IOLCBSMgrSinkVI;
class IOLCBSMgrSinkDiag;
class IOLCBSMgrSinkWarn;
class IOLCBSMgrSinkDriveRecord;
class IOLCBSMgrSinkFuel;
class IOLCBSMgrSinkUser;

class IOLCBSMgrSink {
public:
    virtual int Start() = 0;                                                    // 0
    virtual int Stop() = 0;                                                     // 1
    virtual int AddUser(const tagOLCBNUserAccount_t* user) = 0;                 // 2
    virtual int GetUserCnt() = 0;                                               // 3
    virtual const char16_t* GetUserAccountAt(int index) = 0;                    // 4
    virtual const char16_t* GetUserPWAt(int index) = 0;                         // 5
    virtual const char16_t* GetUserPWByAccount(const char16_t* account) = 0;    // 6
    virtual int IsUserExist(const char16_t* account) = 0;                       // 7
    virtual int SetLastStartupUser(const char16_t* account) = 0;                // 8
    virtual const char16_t* GetLastStartupUser() = 0;                           // 9
    virtual int HasLastStartupUser() = 0;                                       // 10
    // Has to come before the controller getters below, since they belong to the open account.
    // Fetch them again after switching accounts instead of keeping old pointers.
    virtual int OpenUser(const char16_t* account) = 0;                          // 11
    virtual int CloseUser() = 0;                                                // 12
    virtual int UpdateUserPassword(const char16_t* account, const char16_t* password) = 0; // 13
    virtual IOLCBSMgrSinkVISkin* GetStoCtrlVISkin() = 0;                        // 14
    virtual IOLCBSMgrSinkVI* GetStoCtrlVI() = 0;                                // 15
    virtual IOLCBSMgrSinkDiag* GetStoCtrlDiag() = 0;                            // 16
    virtual IOLCBSMgrSinkWarn* GetStoCtrlWarn() = 0;                            // 17
    virtual IOLCBSMgrSinkDriveRecord* GetStoCtrlDriveRecord() = 0;              // 18
    virtual IOLCBSMgrSinkFuel* GetStoCtrlFuel() = 0;                            // 19
    virtual IOLCBSMgrSinkUser* GetStoCtrlUser() = 0;                            // 20
    virtual int Pause() = 0;                                                    // 21
    virtual int Resume() = 0;                                                   // 22
    virtual int EnterBGRun() = 0;                                               // 23
    virtual int SetDeviceSoftware(const char16_t* version, const char* path) = 0; // 24
    // The buffer arrives without a length, so the callee cannot check it; the caller must leave
    // room for the longest version text and its terminator.
    virtual int GetDeviceSoftwareVersion(char16_t* out) = 0;                    // 25
    virtual int GetDeviceSoftwareFile(char* out) = 0;                           // 26

protected:
    ~IOLCBSMgrSink() = default;
};
