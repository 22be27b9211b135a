#pragma once
// What the notification and service-provider managers borrow from the
// controller when they open: the open account's own storage and its name.
// Both are null while the controller has no open account.
class IOLCBSMgrSinkUser;
class IOLIFGobalSink;

IOLCBSMgrSinkUser* OLCurUserStorage();
const char16_t* OLCurAccountName();
IOLIFGobalSink* OLCurGlobalSink();
