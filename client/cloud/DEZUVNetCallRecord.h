// DEZUVNetCallRecord.h - a record an adapter makes for one call of an entry
// and passes as the entry's context: the caller's own context and
// completion, for a typed completion to reach them.
//
// The record lives as long as the call needs it, whether the call completes
// or not: the request the entry makes on this thread keeps it and frees it
// with its last copy (after the completion, or once Stop cancelled the
// call); when the entry makes no request, the record goes when the scope
// ends. A completion therefore never frees its record.
//
//   DEZUVNetCallRecord<Slot> record(Slot{context, done});
//   return DEZUVNetSomeEntry(record.Get(), ..., &SlotCompletion);
#pragma once

#include <memory>
#include <utility>

namespace dezuv_net_detail {
// The record the next request made on this thread keeps (empty: none).
std::shared_ptr<void>& PendingCallRecord();
}  // namespace dezuv_net_detail

template <class T>
class DEZUVNetCallRecord {
 public:
  explicit DEZUVNetCallRecord(T value) : m_record(std::make_shared<T>(std::move(value))) {
    dezuv_net_detail::PendingCallRecord() = m_record;
  }
  ~DEZUVNetCallRecord() { dezuv_net_detail::PendingCallRecord().reset(); }
  DEZUVNetCallRecord(const DEZUVNetCallRecord&) = delete;
  DEZUVNetCallRecord& operator=(const DEZUVNetCallRecord&) = delete;

  T* Get() const { return m_record.get(); }

 private:
  std::shared_ptr<T> m_record;
};
