// DEZUVNetSinkStat.h - the statistics entries of the network table (52-53):
// the fuel and the travel statistics of a period, written to a file.
#pragma once

#include "online/core/net/OLCBNSinkMgr.h"

int DEZUVNetGetFuelSamples(void* context, const _taguuid_t* vehicleID, int startTime, int endTime, int timeSpan,
                           const char* dstFile, OLCBNNetGetFuelSamplesDone_t done);
int DEZUVNetGetTourSamples(void* context, const _taguuid_t* vehicleID, int startTime, int endTime, int timeSpan,
                           const char* dstFile, OLCBNNetGetTourSamplesDone_t done);
