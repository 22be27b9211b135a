#include "client/cloud/DEZUVNetSinkMgr.h"

// Service-provider entries (54-64): their entries join here.
void DEZUVNetFillGroupSink(tagOLCBNSinkGroupMgr_t* sink) { (void)sink; }
