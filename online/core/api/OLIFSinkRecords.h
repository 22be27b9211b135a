/*
 * Fixes the memory layout of the callback tables shared by the core facade and the online logic.
 * The sink wrappers copy a record and call its entries with the stored context, so the facade can
 * recover its own object without the logic knowing its type. Both sides must agree on the order
 * and the size of the fields; the assertions at the end check the sizes only.
 */
#pragma once
// The plain C callback tables the core facade hands to the online logic: the
// global event table at start-up and one small record with each asynchronous
// request. The first word of each is an opaque context that every function
// receives first; the other words are the functions.
#include "online/core/OLIFMonitorRecords.h"
#include "systemlib/system/systemapi.h"

extern "C" {

// Only pointers to it are used here, so the declaration is enough and the layout need not be
// known.
struct tagOLUserEncourageStatusInfo_t;

// The trailing numbers give each function's place after the context. With eight-byte pointers,
// entry n lies at byte 8 * n, so OnVehicleWarnUnitHappened, number 11, is at byte 88.
struct tagOLIFGobalSink_t {
    void* context;
    // The event to wait for after OLGlobalInit.
    void (*OnStarted)(void* context);                                                        // 1
    // The event to wait for between OLGlobalUninit and OLGlobalRelease.
    void (*OnExited)(void* context);                                                         // 2
    void (*OnUserLoginedFailed)(void* context, int error);                                   // 3
    void (*OnUserLoginedOnline)(void* context, int online, const tagOLUserEncourageStatusInfo_t* status); // 4
    void (*OnUserOnline)(void* context, const tagOLUserEncourageStatusInfo_t* status);        // 5
    void (*OnUserLogout)(void* context);                                                     // 6
    void (*OnUserEncourageStatusUpdate)(void* context, const tagOLUserEncourageStatusInfo_t* status); // 7
    void (*OnNewNotify)(void* context);                                                      // 8
    void (*OnNotifyPicUpdate)(void* context, unsigned notifyId);                             // 9
    void (*OnVehicleStatusUpdated)(void* context, const _taguuid_t* vehicle, int status, const char16_t* text); // 10
    void (*OnVehicleWarnUnitHappened)(void* context, const _taguuid_t* vehicle, const _taguuid_t* unit, int value,
                                      const char16_t* text);                                 // 11
    void (*OnVehicleFuelUpdate)(void* context, const _taguuid_t* vehicle);                   // 12
    void (*OnVehicleDRUpdate)(void* context, const _taguuid_t* vehicle);                     // 13
    void (*OnVehiclePosUpdate)(void* context, const _taguuid_t* vehicle);                    // 14
    void (*OnVehicleMileageUpdate)(void* context, const _taguuid_t* vehicle);                // 15
    void (*OnVehicleDriveInfoUpdate)(void* context, const _taguuid_t* vehicle);              // 16
    void (*OnEnterPause)(void* context);                                                     // 17
    void (*OnRemainSecondEnterPause)(void* context, int seconds);                            // 18
};

// COLSinkWrapper removes itself after OnFinished, so OnStep can arrive only before it.
struct tagOLIFSink_t {
    void* context;
    void (*OnFinished)(void* context, int result);
    void (*OnStep)(void* context, int value1, int value2);
};

struct tagOLIFUserModifyPWSink_t {
    void* context;
    void (*OnFinished)(void* context, int result);
};

struct tagOLIFSearchSink_t {
    void* context;
    void (*OnFinished)(void* context, int result);
    void (*OnPicUpdate)(void* context, int index, int allFinished);
};

struct tagOLIFDataUpdateSink_t {
    void* context;
    void (*OnUpdated)(void* context);
};

// The count travels beside ratios because the bare pointer does not tell how many values it leads
// to.
struct tagOLIFProportionStatSink_t {
    void* context;
    void (*OnFinished)(void* context, int result, int count, const int* ratios);
};

struct tagOLIFContinuousStatSink_t {
    void* context;
    void (*OnFinished)(void* context, int result, int timeSpan, const tagOLMonitorValueSamples_t* samples);
};

// Only OnCheckUnitFinished ends the request; the other four report progress and may be called
// repeatedly through the same wrapper.
struct tagOLIFDiagSink_t {
    void* context;
    void (*OnCheckModeUnitBegin)(void* context, const char16_t* stage);
    void (*OnCheckModeUnitStep)(void* context, const char16_t* stage, int percent);
    void (*OnCheckTraceUnitBegin)(void* context);
    void (*OnCheckTraceUnitStep)(void* context);
    void (*OnCheckUnitFinished)(void* context, int result, const _taguuid_t* reportId);
};

// The record's order differs from the listener's slot order.
struct tagOLIFDeviceFileOptSink_t {
    // Fill this record by field name: three of its functions share the signature (context, int,
    // int), so swapped entries would compile without an error.
    void* context;
    void (*OnFileStatRecved)(void* context, int result);
    void (*OnSyncFileProcStep)(void* context, int fileId, int ratio);
    void (*OnSyncFileFinished)(void* context, int fileId, int result);
    void (*OnVehicleNotConnected)(void* context);
    void (*OnSyncFileDeled)(void* context, int fileId, int result);
    void (*OnSyncFileDeling)(void* context, int fileId);
};

} // extern "C"

// One context and 18 functions make 19 pointers, and 19 * 8 = 152. The sizes assume eight-byte
// pointers, so a 32-bit build stops here.
static_assert(sizeof(tagOLIFGobalSink_t) == 152);
static_assert(sizeof(tagOLIFSink_t) == 24);
static_assert(sizeof(tagOLIFUserModifyPWSink_t) == 16);
static_assert(sizeof(tagOLIFSearchSink_t) == 24);
static_assert(sizeof(tagOLIFDataUpdateSink_t) == 16);
static_assert(sizeof(tagOLIFProportionStatSink_t) == 16);
static_assert(sizeof(tagOLIFContinuousStatSink_t) == 16);
static_assert(sizeof(tagOLIFDiagSink_t) == 48);
// Seven pointers, 7 * 8 = 56. An added or dropped field is caught, but a change of order is not.
static_assert(sizeof(tagOLIFDeviceFileOptSink_t) == 56);
