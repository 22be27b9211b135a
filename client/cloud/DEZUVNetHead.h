// DEZUVNetHead.h - the head entries (0-5) and the notification entries
// (65, 66) of the network table: none of them calls the service.
#pragma once

#include "online/core/net/OLCBNSinkMgr.h"

// 0: takes calls (again, after Stop). Answers 0.
int DEZUVNetStart();
// 1: cancels every call in flight and returns when no completion runs or can
// still come; until the next Start every entry completes at once with -1.
int DEZUVNetStop();
// 2, 3: background pause and return; nothing to do. Answer 0.
int DEZUVNetPause();
int DEZUVNetResume();
// 4, 5: the adapter's software is not offered by this client: completion -1
// before returning, and -1.
int DEZUVNetSearchDeviceVersion(void* context, OLCBNNetSearchDeviceVersionDone_t done);
int DEZUVNetDownloadDeviceSoftware(void* context, const char* dstFile, OLCBNNetDownloadDeviceSoftwareDone_t done);
// 65: success with no notifications (0, null) before returning.
int DEZUVNetSearchNotify(void* context, const void* param1, const void* param2, OLCBNNetSearchNotifyDone_t done);
// 66: no such request at the service; completion -1 before returning, so the
// request does not wait for ever.
int DEZUVNetNotifyRequest2(void* context, const void* param1, const void* param2, OLCBNNetNotifyRequest2Done_t done);
