/*
 * Holds each thread's own pending record, starting empty, for callers to change by reference.
 */
#include "client/cloud/DEZUVNetCallRecord.h"

std::shared_ptr<void>& dezuv_net_detail::PendingCallRecord() {
  thread_local std::shared_ptr<void> pending;
  return pending;
}
