#include "client/cloud/DEZUVNetSinkMgr.h"

// Meter-board unit and skin entries (25-34): their entries join here.
void DEZUVNetFillMBSink(tagOLCBNSinkMBMgr_t* sink) { (void)sink; }
