/*
 * Answers both device-software requests at once with -17, without reading their parameters, and
 * returns DEMO_NET_NOT_MINE for other kinds with the request left untouched.
 */
#include "online/core/demo/CDemoNetWorkerGlobal.h"

#include "online/core/net/IOLCBNActionDownloadDeviceSoftware.h"
#include "online/core/net/IOLCBNActionSearchDeviceVersion.h"

int CDemoNetWorkerGlobal::ProcessAction(IOLCBNAction* request)
{
    switch (request->GetType()) {
    case 0x90001:
        static_cast<IOLCBNActionSearchDeviceVersion*>(request)->SetResult(-17, u"");
        return 0;
    case 0x90002:
        static_cast<IOLCBNActionDownloadDeviceSoftware*>(request)->SetResult(-17);
        return 0;
    default:
        return DEMO_NET_NOT_MINE;
    }
}
