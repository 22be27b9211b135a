// The global event table handed to the online logic at start. Every slot
// finds the global manager through peekInstance and answers only when the
// table's context is that very object: a table left with the logic by an
// earlier, released global manager reaches nothing.
#include <cstring>

#include "client/facade/DEZUVGlobalMgr.h"
#include "online/core/api/OLIFSinkRecords.h"

struct DEZUVGlobalMgrEventSinks {
  static std::shared_ptr<DEZUVGlobalMgr> Find(void* context) {
    std::shared_ptr<DEZUVGlobalMgr> self = DEZUVGlobalMgr::peekInstance();
    return self.get() == context ? self : nullptr;
  }
  static void OnStarted(void* context) {
    if (std::shared_ptr<DEZUVGlobalMgr> self = Find(context)) self->onCoreStarted();
  }
  static void OnExited(void* context) {
    if (std::shared_ptr<DEZUVGlobalMgr> self = Find(context)) self->onCoreExited();
  }
};

void DEZUVGlobalMgr::fillGlobalSink(tagOLIFGobalSink_t* sink) {
  memset(sink, 0, sizeof(*sink));
  sink->context = this;
  sink->OnStarted = &DEZUVGlobalMgrEventSinks::OnStarted;
  sink->OnExited = &DEZUVGlobalMgrEventSinks::OnExited;
  fillEventSlots(sink);
}

// Events 1 and 2 never wait for the main thread: the start and the stop wait
// on them there.
void DEZUVGlobalMgr::onCoreStarted() { SysSetEvent(m_beginEvent); }

void DEZUVGlobalMgr::onCoreExited() { SysSetEvent(m_exitEvent); }
