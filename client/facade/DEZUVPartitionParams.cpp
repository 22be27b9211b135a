/*
 * Converts a list of ranges into equally many records, so that index i means the same range in
 * both.
 */
#include "client/facade/DEZUVPartitionParams.h"

std::vector<tagOLMonitorItemPartitionParam_t> DEZUVPartitionParamsToRecords(const DEZUVPartitionParams& params) {
  std::vector<tagOLMonitorItemPartitionParam_t> records(params.size());
  for (size_t i = 0; i < params.size(); ++i) {
    DEZUVMonitorItemPartitionParamToRecord(params[i].get(), records[i]);
  }
  return records;
}
