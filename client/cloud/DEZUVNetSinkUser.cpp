#include "client/cloud/DEZUVNetSinkMgr.h"

// Account and vehicle entries (6-21): their entries join here.
void DEZUVNetFillUserSink(tagOLCBNSinkUserMgr_t* sink) { (void)sink; }
