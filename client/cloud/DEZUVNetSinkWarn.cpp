#include "client/cloud/DEZUVNetSinkMgr.h"

// Warning unit entries (45-51): their entries join here.
void DEZUVNetFillWarnSink(tagOLCBNSinkWarnMgr_t* sink) { (void)sink; }
