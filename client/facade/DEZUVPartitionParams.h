// DEZUVPartitionParams.h - the value ranges a screen hands to a proportion or
// track statistic (meter boards, drive records, fuel), and their records for
// the online logic: one zeroed record per parameter, in order.
#pragma once

#include <memory>
#include <vector>

#include "client/facade/DEZUVMonitorItemPartitionParam.h"

using DEZUVPartitionParams = std::vector<std::shared_ptr<DEZUVMonitorItemPartitionParam>>;

// A null entry writes a zero record.
std::vector<tagOLMonitorItemPartitionParam_t> DEZUVPartitionParamsToRecords(const DEZUVPartitionParams& params);
