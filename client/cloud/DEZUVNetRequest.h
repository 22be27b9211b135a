// DEZUVNetRequest.h - the frame of every entry of the network table.
//
// An entry is a plain function entry(context, parameters..., done). It logs
// "OBDService::<Name> Begin", converts its parameters, starts one service
// call and returns at once; later, on the client's queue "ARHttpClient" (or
// before it returns, for an answer known at once), exactly one completion
// done(context, code, results...) reaches the online logic, with 0 or a
// mapped failure code, followed by the outcome line. Results handed to done
// are read before it returns: keep them in locals of the block and let them
// go right after. Nothing thrown gets out of an entry or a block: a throw
// completes the request with -1 (when it had not completed yet), and so does
// a request whose last copy goes away without a completion.
//
//   int DEZUVNetLogoff(void* context, OLCBNNetLogoffDone_t done) {
//     return DEZUVNetEntry(context, done, "Logoff", [](const DEZUVNetRequest<OLCBNNetLogoffDone_t>& req) {
//       OBDAuthService::LogoffWithSuccess(req.Guard([req] { req.Succeed(); }),  // code 0, " Suc"
//                                         req.FailBlock());                     // mapped code, " Fail"
//     });
//   }
//
//   // a search: results live in the block, freed after done has returned
//   req.Guard([req](const CHttpRequest&, const CHttpResponse&, const ARJSONResult& r) {
//     std::vector<tagOLCBNTourInfo_t> tours = ...;
//     if (req.Complete(0, total, static_cast<int>(tours.size()), tours.data()))
//       req.Log(" Suc totalCnt=%d,curCount=%d", total, static_cast<int>(tours.size()));
//   })
//
// Begin lines with parameters: DEZUVNetEntryWithBegin(context, done, "SearchMBUnit",
// DEZUVNetFormat(" Begin Offset:%d,SortKind=%d,GetCnt=%d", offset, kind, n), body).
#pragma once

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "client/cloud/ARError.h"
#include "client/cloud/DEZUVNetCallRecord.h"
#include "client/cloud/DEZUVNetCalls.h"
#include "client/cloud/DEZUVNetMapError.h"
#include "systemlib/system/systemapi.h"

// printf into a string (for Begin and outcome texts).
std::string DEZUVNetFormat(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Logs "OBDService::<name><text>".
void DEZUVNetLogLine(const std::string& name, const std::string& text);

namespace dezuv_net_detail {
// The first argument that is an ARError, else null.
inline const ARError* FindError() { return nullptr; }
template <class T, class... Rest>
const ARError* FindError(const T& first, const Rest&... rest) {
  if constexpr (std::is_base_of_v<ARError, std::decay_t<T>>) {
    return &first;
  } else {
    return FindError(rest...);
  }
}
}  // namespace dezuv_net_detail

template <class TDone>
class DEZUVNetRequest;

// One request on its way; copies share the request (blocks capture it by
// value). TDone is the completion type of the entry's table slot.
template <class... TResults>
class DEZUVNetRequest<int (*)(void*, int, TResults...)> {
 public:
  using Done = int (*)(void*, int, TResults...);

  DEZUVNetRequest(void* context, Done done, std::string name, DEZUVNetCalls::CallPtr call)
      : m_state(std::make_shared<State>(context, done, std::move(name), std::move(call))) {}

  const std::string& Name() const { return m_state->name; }

  // Calls done(context, code, results...) unless the request has completed
  // already or Stop cancelled it; answers whether it did.
  bool Complete(int code, TResults... results) const {
    const State& s = *m_state;
    return DEZUVNetCalls::Shared().Deliver(s.call, [&] { s.done(s.context, code, results...); });
  }
  // Code 0 and " Suc".
  bool Succeed(TResults... results) const {
    const bool done = Complete(0, results...);
    if (done) Log(" Suc");
    return done;
  }
  // A failure's code with every result zero or null, then the line.
  bool FailCode(int code, const char* text = " Fail") const {
    const bool done = Complete(code, TResults{}...);
    if (done && text != nullptr) Log("%s", text);
    return done;
  }
  // Runs fn only while the request can still complete (neither completed
  // nor cancelled by Stop, which waits for it): fn writes the outcome lines
  // and then calls the completion it is handed, complete(code, results...),
  // once. So no line tells of an outcome that is never delivered. Answers
  // whether fn ran.
  template <class F>
  bool Outcome(F fn) const {
    const State& s = *m_state;
    return DEZUVNetCalls::Shared().Deliver(s.call, [&] {
      fn([&s](int code, TResults... results) { s.done(s.context, code, results...); });
    });
  }
  // The line first, then the completion (entries whose outcome line comes
  // before their completion); neither for a request Stop cancelled.
  bool LogThenComplete(const char* text, int code, TResults... results) const {
    return Outcome([&](auto complete) {
      if (text != nullptr) Log("%s", text);
      complete(code, results...);
    });
  }
  // The mapped code of a service failure and " Fail".
  bool Fail(const ARError& error, const char* text = " Fail") const { return FailCode(DEZUVNetMapError(error), text); }
  // -17 and " No Data".
  bool NoData(const char* text = " No Data") const { return FailCode(-17, text); }

  // Completes a request that never opened a call: -1, no results.
  static void FailNow(void* context, Done done) {
    try {
      done(context, -1, TResults{}...);
    } catch (...) {
    }
  }

  // Logs "OBDService::<Name>" followed by the formatted text.
  void Log(const char* fmt, ...) const __attribute__((format(printf, 2, 3))) {
    char text[1024];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(text, sizeof(text), fmt, ap);
    va_end(ap);
    DEZUVNetLogLine(m_state->name, text);
  }

  // A block for a service call: runs fn with the block's arguments; a throw
  // completes the request with -1.
  template <class F>
  auto Guard(F fn) const {
    return [self = *this, fn = std::move(fn)](auto&&... args) mutable {
      try {
        fn(std::forward<decltype(args)>(args)...);
      } catch (...) {
        self.FailCode(-1);
      }
    };
  }
  // A failure block of any service signature: the first ARError among its
  // arguments gives the code (none: -1), then " Fail".
  // With logFirst the line comes before the completion.
  auto FailBlock(const char* text = " Fail", bool logFirst = false) const {
    return [self = *this, text, logFirst](auto&&... args) {
      const ARError* error = dezuv_net_detail::FindError(args...);
      const int code = error != nullptr ? DEZUVNetMapError(*error) : -1;
      if (logFirst) {
        self.LogThenComplete(text, code, TResults{}...);
      } else {
        self.FailCode(code, text);
      }
    };
  }

 private:
  struct State {
    State(void* c, Done d, std::string n, DEZUVNetCalls::CallPtr k)
        : context(c),
          done(d),
          name(std::move(n)),
          call(std::move(k)),
          record(std::move(dezuv_net_detail::PendingCallRecord())) {}
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    void* context;
    Done done;
    std::string name;
    DEZUVNetCalls::CallPtr call;
    // The adapter's record the context may point to (DEZUVNetCallRecord.h):
    // it goes after the destructor's last completion.
    std::shared_ptr<void> record;
    // The last copy gone without a completion (a block dropped, an entry
    // that forgot): the request ends with -1 rather than waiting for ever.
    ~State() {
      if (DEZUVNetCalls::Shared().Deliver(call, [this] { done(context, -1, TResults{}...); })) {
        DEZUVNetLogLine(name, " Fail");
      }
    }
  };
  std::shared_ptr<const State> m_state;
};

// The entry frame with the Begin line "OBDService::<name><beginText>". Body
// is called with the request; it starts the service call and returns. While
// the client is stopped the request completes with -1 at once and body is
// not called. Answers 0 (the online logic does not read it), -1 without a
// completion function.
template <class TDone, class TBody>
int DEZUVNetEntryWithBegin(void* context, TDone done, const char* name, const std::string& beginText, TBody&& body) {
  try {
    DEZUVNetLogLine(name, beginText);
    if (done == nullptr) return -1;
    DEZUVNetCalls::CallPtr call = DEZUVNetCalls::Shared().Open();
    if (!call) {
      // Stopped: this request is new, nothing else can complete it.
      DEZUVNetRequest<TDone>::FailNow(context, done);
      DEZUVNetLogLine(name, " Fail");
      return 0;
    }
    const DEZUVNetRequest<TDone> request(context, done, name, std::move(call));
    try {
      body(request);
    } catch (...) {
      request.FailCode(-1);
    }
  } catch (...) {
  }
  return 0;
}

// The entry frame with the plain Begin line "OBDService::<name> Begin".
template <class TDone, class TBody>
int DEZUVNetEntry(void* context, TDone done, const char* name, TBody&& body) {
  return DEZUVNetEntryWithBegin(context, done, name, " Begin", std::forward<TBody>(body));
}
