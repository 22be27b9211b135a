/*
 * Assembles the whole network table: it clears it, sets the head and notification slots itself and
 * leaves each sub-table to its own fill function.
 */
#include "client/cloud/DEZUVNetSinkMgr.h"

#include <cstring>

#include "client/cloud/DEZUVNetHead.h"

void DEZUVNetFillSinkMgr(tagOLCBNSinkMgr_t* table) {
  if (table == nullptr) return;
  // Must come before the fill functions, since it would wipe their slots. The two diag fills share
  // one sub-table, so neither may clear it.
  memset(table, 0, sizeof(*table));
  table->Start = &DEZUVNetStart;
  table->Stop = &DEZUVNetStop;
  table->Pause = &DEZUVNetPause;
  table->Resume = &DEZUVNetResume;
  table->SearchDeviceVersion = &DEZUVNetSearchDeviceVersion;
  table->DownloadDeviceSoftware = &DEZUVNetDownloadDeviceSoftware;
  DEZUVNetFillUserSink(&table->user);
  DEZUVNetFillSampleSink(&table->sample);
  DEZUVNetFillMBSink(&table->mb);
  DEZUVNetFillDiagUnitSink(&table->diag);
  DEZUVNetFillDiagReportSink(&table->diag);
  DEZUVNetFillWarnSink(&table->warn);
  DEZUVNetFillStatSink(&table->stat);
  DEZUVNetFillGroupSink(&table->group);
  table->notify.SearchNotify = &DEZUVNetSearchNotify;
  table->notify.NotifyRequest2 = &DEZUVNetNotifyRequest2;
}
