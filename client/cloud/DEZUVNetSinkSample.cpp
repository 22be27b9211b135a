#include "client/cloud/DEZUVNetSinkMgr.h"

// Tour entries (22-24): their entries join here.
void DEZUVNetFillSampleSink(tagOLCBNSinkSampleMgr_t* sink) { (void)sink; }
