/*
 * Runs request operations through one libcurl multi handle that a single worker thread drives.
 * Callers only change the pending list, the count and the flags under m_mutex and then wake the
 * thread. Run moves operations into m_active, StartTransfer sets up an easy handle, the callbacks
 * fill the Transfer, and EndTransfer turns curl's result into an error or an answer that Complete
 * delivers. An operation that is already cancelled or has a refused URL skips curl but ends
 * through the same FinishTransfer and Complete steps. The outstanding count covers an operation
 * from AddOperation until its completion is done.
 */
#include "platform/http/CHttpOperationQueue.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <pthread.h>

#include <algorithm>
#include <cstring>

#include "platform/bluetooth/CBTDispatchQueue.h"

// Everything curl points at while one request runs. Its address is the user pointer of the
// callbacks, so the object must stay in place until the easy handle is gone.
struct CHttpOperationQueue::Transfer {
  std::shared_ptr<CHttpRequestOperation> op;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  CHttpResponse response;
  std::vector<uint8_t> body;
  uint64_t cap = 0;
  bool tooLarge = false;
  // The first certificate check that failed in the handshake (X509_V_OK: none).
  long verifyError = X509_V_OK;
  char errbuf[CURL_ERROR_SIZE] = {};

  // The easy handle goes first because it still refers to the header list and the error buffer.
  // Run takes the handle out of the multi handle before a Transfer is destroyed.
  ~Transfer() {
    if (easy != nullptr) curl_easy_cleanup(easy);
    if (headers != nullptr) curl_slist_free_all(headers);
  }
};

namespace {
// Shared by the constructor and the static IsURLAllowed, which can be called before a queue
// exists; whichever comes first initialises libcurl.
std::once_flag g_curlInit;

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<CHttpOperationQueue::Transfer*>(user);
  const size_t n = size * count;
  // The cap is inclusive and a chunk is kept whole or not at all: with a cap of 10 and 8 bytes
  // stored, 2 more fit, while 3 more make 11 and end the transfer. This covers answers whose
  // length is not known up front.
  if (t->body.size() + n > t->cap) {
    t->tooLarge = true;
    return 0;  // ends the transfer with a write error
  }
  t->body.insert(t->body.end(), data, data + n);
  return n;
}

// curl hands over one header line at a time, without a terminating zero, so the length must come
// from size and count. The blank line that ends the head becomes empty here and AddHeaderLine
// ignores it.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<CHttpOperationQueue::Transfer*>(user);
  const size_t n = size * count;
  std::string line(data, n);
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  t->response.AddHeaderLine(line);
  return n;
}

// The certificate check's verdict, seen where OpenSSL makes it. libcurl
// reports a failed check as a peer-verification failure only when the first
// error OpenSSL queued is its own "certificate verify failed"; a look-alike
// authority (same name, other key) queues the signature check's error first
// and comes out as a plain SSL connect error. The verdict itself is the same.
int TransferIndex() {
  // One index serves the whole process. The static initialiser runs once even when the threads of
  // two queues get here together.
  static const int index = SSL_CTX_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
  return index;
}

// Walks from the store context to the SSL, to its SSL_CTX, to the Transfer that OnSslContext
// attached. It returns ok unchanged, so watching a failed check never turns it into an accepted
// one.
int OnVerify(int ok, X509_STORE_CTX* store) {
  if (ok != 0) return ok;
  auto* ssl = static_cast<SSL*>(X509_STORE_CTX_get_ex_data(store, SSL_get_ex_data_X509_STORE_CTX_idx()));
  SSL_CTX* ctx = ssl != nullptr ? SSL_get_SSL_CTX(ssl) : nullptr;
  auto* t = ctx != nullptr ? static_cast<CHttpOperationQueue::Transfer*>(SSL_CTX_get_ex_data(ctx, TransferIndex()))
                           : nullptr;
  // Only the first failure is kept; later ones in the same transfer do not overwrite it.
  if (t != nullptr && t->verifyError == X509_V_OK) t->verifyError = X509_STORE_CTX_get_error(store);
  return ok;
}

// Keeps libcurl's verification mode and only adds the observer above.
CURLcode OnSslContext(CURL*, void* sslContext, void* user) {
  auto* ctx = static_cast<SSL_CTX*>(sslContext);
  SSL_CTX_set_ex_data(ctx, TransferIndex(), user);
  SSL_CTX_set_verify(ctx, SSL_CTX_get_verify_mode(ctx), OnVerify);
  return CURLE_OK;
}

// A non-zero return makes curl end the transfer with CURLE_ABORTED_BY_CALLBACK, which EndTransfer
// reports as a cancellation.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<CHttpOperationQueue::Transfer*>(user);
  return t->op->IsCancelled() ? 1 : 0;
}

CHttpError MakeError(int64_t code, const char* description, const std::string& reason, const std::string& url) {
  CHttpError error(kHttpURLErrorDomain, code);
  error.Set(kHttpErrLocalizedDescriptionKey, description);
  if (!reason.empty()) error.Set(kHttpErrFailureReasonKey, reason);
  error.Set(kHttpErrFailingURLKey, url);
  return error;
}

CHttpError CancelledError(const std::string& url) { return MakeError(kHttpErrCancelled, "cancelled", "", url); }

// Compares text only and resolves nothing. The host comes without its port, so localhost:8080
// matches as localhost; curl's URL parser gives an IPv6 host in brackets.
bool IsLoopbackHost(const std::string& host) {
  return host == "127.0.0.1" || host == "[::1]" || host == "::1" || HttpEqualsNoCase(host, "localhost");
}
}  // namespace

bool CHttpOperationQueue::IsURLAllowed(const std::string& url, CHttpError* error) {
  std::call_once(g_curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  CURLU* u = curl_url();
  std::string scheme, host;
  // With no flags set, curl does not guess a missing scheme, so "example.com/x" fails to parse and
  // is refused as unsupported.
  bool parsed = curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
  if (parsed) {
    char* part = nullptr;
    if (curl_url_get(u, CURLUPART_SCHEME, &part, 0) == CURLUE_OK) scheme = HttpLowerCase(part);
    curl_free(part);
    // Reset so that a failed second query leaves null to free instead of the scheme string, which
    // has just been freed.
    part = nullptr;
    if (curl_url_get(u, CURLUPART_HOST, &part, 0) == CURLUE_OK) host = part;
    curl_free(part);
  }
  curl_url_cleanup(u);
  if (!parsed || (scheme != "http" && scheme != "https") || host.empty()) {
    if (error) *error = MakeError(kHttpErrUnsupportedURL, "unsupported URL", url, url);
    return false;
  }
  // The session cookie and password digests must not travel in clear over a
  // real network; plain http is for a service on this machine.
  if (scheme == "http" && !IsLoopbackHost(host)) {
    if (error) {
      *error = MakeError(kHttpErrSecureConnectionRequired,
                         "The resource could not be loaded because a secure connection is required.", url, url);
    }
    return false;
  }
  return true;
}

CHttpOperationQueue::CHttpOperationQueue(const CHttpSettings& settings) : m_settings(settings) {
  std::call_once(g_curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  m_multi = curl_multi_init();
  m_share = curl_share_init();
  // Only cookies are shared between transfers. No lock callbacks are set, because the easy handles
  // using the share all run on the transfer thread.
  curl_share_setopt(static_cast<CURLSH*>(m_share), CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
  // At least 1, since curl takes 0 as no limit. Run applies the same floor to the number of
  // transfers it starts.
  curl_multi_setopt(static_cast<CURLM*>(m_multi), CURLMOPT_MAX_TOTAL_CONNECTIONS,
                    static_cast<long>(std::max<uint32_t>(1, m_settings.maxConcurrent)));
  // Started last, because Run uses the multi handle and the settings straight away.
  m_thread = std::thread([this] { Run(); });
}

// The order matters: Run leaves its loop only when no transfer is active, so after the join no
// easy handle is still attached to the multi handle or the share, and both can be freed.
CHttpOperationQueue::~CHttpOperationQueue() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stop = true;
  }
  curl_multi_wakeup(static_cast<CURLM*>(m_multi));
  m_thread.join();
  curl_multi_cleanup(static_cast<CURLM*>(m_multi));
  curl_share_cleanup(static_cast<CURLSH*>(m_share));
}

void CHttpOperationQueue::AddOperation(std::shared_ptr<CHttpRequestOperation> op) {
  if (!op) return;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_stop) return;
    m_pending.push_back(std::move(op));
    // Counted under the same lock as the push, so a waiter cannot see zero while this operation is
    // queued.
    ++m_outstanding;
  }
  curl_multi_wakeup(static_cast<CURLM*>(m_multi));
}

void CHttpOperationQueue::CancelAllOperations() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Pending operations are marked here, but m_active belongs to the transfer thread, so running
    // ones are left to Run through the flag. An operation added before Run picks up the flag is
    // cancelled as well.
    for (auto& op : m_pending) op->Cancel();
    m_cancelAll = true;
  }
  curl_multi_wakeup(static_cast<CURLM*>(m_multi));
}

// Must not be called from a completion block: that block's own operation stays counted until the
// block has returned, so the wait would never end.
void CHttpOperationQueue::WaitUntilAllOperationsAreFinished() {
  std::unique_lock<std::mutex> lock(m_mutex);
  m_doneCv.wait(lock, [this] { return m_outstanding == 0; });
}

size_t CHttpOperationQueue::OperationCount() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_outstanding;
}

void CHttpOperationQueue::CompletionDone() {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_outstanding > 0) --m_outstanding;
  // Notifying under the lock means a waiter cannot return from its wait before this call has
  // finished with the condition variable.
  if (m_outstanding == 0) m_doneCv.notify_all();
}

void CHttpOperationQueue::Complete(const std::shared_ptr<CHttpRequestOperation>& op) {
  // The guard counts the completion as done when the task has run or was
  // dropped by a stopped callback queue, so no waiter hangs.
  struct Done {
    explicit Done(CHttpOperationQueue* q) : queue(q) {}
    Done(const Done&) = delete;
    ~Done() { queue->CompletionDone(); }
    CHttpOperationQueue* queue;
  };
  // Shared so the task that captures it can be copied; the count drops when the last holder lets
  // go. Without a callback queue that is the return from this method, after the block has run.
  auto done = std::make_shared<Done>(this);
  CBTDispatchQueue* callbackQueue = op->CallbackQueue();
  if (callbackQueue == nullptr) {
    op->DeliverCompletion();
    return;
  }
  callbackQueue->Async([op, done] { op->DeliverCompletion(); });
}

void CHttpOperationQueue::StartTransfer(std::shared_ptr<CHttpRequestOperation> op) {
  // The hook may change the request or cancel it, so both the cancellation test and the URL check
  // have to come after it.
  if (!op->IsCancelled()) op->OperationDidStart();
  const CHttpRequest& req = op->Request();
  CHttpError urlError;
  if (op->IsCancelled()) {
    op->FinishTransfer(CancelledError(req.URL()), CHttpResponse(), {});
    Complete(op);
    return;
  }
  if (!IsURLAllowed(req.URL(), &urlError)) {
    op->FinishTransfer(urlError, CHttpResponse(), {});
    Complete(op);
    return;
  }

  auto t = std::make_unique<Transfer>();
  t->op = op;
  // Every kind other than JSON uses the data cap, which also keeps the index inside the array. The
  // default caps are 16 MiB (16 << 20 = 16777216 bytes) and 64 MiB.
  t->cap = m_settings.maxBodyBytes[op->BodyKind() == kHttpBodyJSON ? kHttpBodyJSON : kHttpBodyData];
  t->response.SetURL(req.URL());
  CURL* e = curl_easy_init();
  t->easy = e;
  curl_easy_setopt(e, CURLOPT_URL, req.URL().c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  // A followed redirect would reach a URL that IsURLAllowed has not seen. A 3xx is returned as the
  // answer and fails the default status check.
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  // Keeps libcurl from using signals for time-outs, which does not go well with several threads.
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  // 2 requires the certificate to name the host being contacted.
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!m_settings.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, m_settings.caFile.c_str());
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(m_settings.timeoutMs));
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(m_settings.timeoutMs));
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->cap));
  curl_easy_setopt(e, CURLOPT_SHARE, static_cast<CURLSH*>(m_share));
  curl_easy_setopt(e, CURLOPT_COOKIEFILE, "");  // the cookie engine, in memory
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errbuf);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
  // Progress callbacks are off by default; without this OnProgress would not be called.
  curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(e, CURLOPT_XFERINFODATA, t.get());
  curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
  curl_easy_setopt(e, CURLOPT_SSL_CTX_FUNCTION, OnSslContext);
  curl_easy_setopt(e, CURLOPT_SSL_CTX_DATA, t.get());
  curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");

  const std::string& method = req.Method();
  const std::vector<uint8_t>& body = req.HTTPBody();
  if (method == "GET") {
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  } else if (method == "HEAD") {
    curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
  } else {
    // Replaces only the method word on the request line; whether a body is sent is decided by the
    // options below.
    curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str());
  }
  if (!body.empty() || method == "POST" || method == "PUT") {
    // The size is given explicitly because the body may contain zero bytes and has no terminator.
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    // curl keeps this pointer and does not copy the bytes. They belong to the operation's request,
    // which the Transfer keeps alive, so the body must not change while the transfer runs.
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, body.empty() ? "" : reinterpret_cast<const char*>(body.data()));
  }
  bool hasContentType = false;
  for (const auto& h : req.AllHTTPHeaderFields()) {
    if (HttpEqualsNoCase(h.first, "Content-Type")) hasContentType = true;
    t->headers = curl_slist_append(t->headers, (h.first + ": " + h.second).c_str());
  }
  // A body without a declared type goes without one rather than with curl's
  // form type; the service decides by the type it is given.
  if (!hasContentType) t->headers = curl_slist_append(t->headers, "Content-Type:");
  // A name with nothing after the colon removes curl's own header. Without this line curl may hold
  // back a larger body while it waits for a 100 Continue.
  t->headers = curl_slist_append(t->headers, "Expect:");
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);

  curl_multi_add_handle(static_cast<CURLM*>(m_multi), e);
  // Moving the unique_ptr leaves the Transfer itself in place, so curl's pointers stay valid when
  // the vector grows or shifts.
  m_active.push_back(std::move(t));
}

// Expects a handle already removed from the multi handle but not yet cleaned up, since its status
// is still read. The size limit is judged first, then cancellation, then curl's code.
void CHttpOperationQueue::EndTransfer(Transfer* t, int code) {
  const std::string& url = t->op->Request().URL();
  std::optional<CHttpError> error;
  const std::string detail = t->errbuf[0] != '\0' ? std::string(t->errbuf) : std::string(curl_easy_strerror(static_cast<CURLcode>(code)));
  // Tested first because a stop by OnBody reaches here as a write error, which the default case
  // below would report as a lost connection.
  if (t->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    error = MakeError(kHttpErrDataLengthExceedsMaximum, "The answer is larger than allowed.",
                      "limit " + std::to_string(t->cap) + " bytes", url);
    // What arrived of an answer refused for its size is never read: not as
    // the answer, not as an error body.
    std::vector<uint8_t>().swap(t->body);
  } else if (code == CURLE_ABORTED_BY_CALLBACK || t->op->IsCancelled()) {
    error = CancelledError(url);
  } else if (code != CURLE_OK) {
    switch (code) {
      case CURLE_COULDNT_RESOLVE_HOST:
      case CURLE_COULDNT_RESOLVE_PROXY:
      case CURLE_COULDNT_CONNECT:
        error = MakeError(kHttpErrNotConnectedToInternet, kHttpOfflineText, detail, url);
        break;
      case CURLE_OPERATION_TIMEDOUT:
        error = MakeError(kHttpErrTimedOut, "The request timed out.", detail, url);
        break;
      case CURLE_PEER_FAILED_VERIFICATION:
      case CURLE_SSL_CACERT_BADFILE:
      case CURLE_SSL_ISSUER_ERROR:
        error = MakeError(kHttpErrServerCertificateUntrusted, "The certificate for this server is invalid.", detail, url);
        break;
      case CURLE_SSL_CONNECT_ERROR:
        if (t->verifyError != X509_V_OK) {
          error = MakeError(kHttpErrServerCertificateUntrusted, "The certificate for this server is invalid.",
                            detail + " (" + X509_verify_cert_error_string(t->verifyError) + ")", url);
          break;
        }
        error = MakeError(kHttpErrSecureConnectionFailed,
                          "An SSL error has occurred and a secure connection to the server cannot be made.", detail, url);
        break;
      case CURLE_URL_MALFORMAT:
      case CURLE_UNSUPPORTED_PROTOCOL:
        error = MakeError(kHttpErrUnsupportedURL, "unsupported URL", detail, url);
        break;
      // Also takes failures in mid-transfer, such as a receive error or a body shorter than
      // announced.
      default:
        error = MakeError(kHttpErrNetworkConnectionLost, "The network connection was lost.", detail, url);
        break;
    }
  }
  long status = 0;
  // A connection lost after a 200 head would still give 200 here. Zero makes HasResponse false,
  // although the headers and, unless refused for size, the partial body are handed over.
  curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
  if (error) status = 0;  // a failed transfer has no answer to judge
  t->response.SetStatusCode(static_cast<int32_t>(status));
  std::shared_ptr<CHttpRequestOperation> op = t->op;
  op->FinishTransfer(std::move(error), std::move(t->response), std::move(t->body));
  Complete(op);
}

// Each round takes work under the lock, starts it, ends cancelled transfers, lets curl do its I/O,
// ends finished transfers and then sleeps.
void CHttpOperationQueue::Run() {
  pthread_setname_np(pthread_self(), "HttpTransfer");
  CURLM* multi = static_cast<CURLM*>(m_multi);
  for (;;) {
    std::vector<std::shared_ptr<CHttpRequestOperation>> starting;
    bool cancelAll = false;
    bool stop = false;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      stop = m_stop;
      // Stopping implies cancelling everything, so the destructor does not wait for transfers to
      // run their course.
      cancelAll = m_cancelAll || m_stop;
      m_cancelAll = false;
      if (cancelAll) {
        for (auto& op : m_pending) op->Cancel();
      }
      const size_t limit = std::max<uint32_t>(1, m_settings.maxConcurrent);
      // starting is counted too, since m_active does not grow until the lock is released: with a
      // limit of 4 and 3 active, one operation is taken. On cancel the limit is ignored, because
      // StartTransfer ends each one without a transfer.
      while (!m_pending.empty() && (m_active.size() + starting.size() < limit || cancelAll)) {
        starting.push_back(std::move(m_pending.front()));
        m_pending.pop_front();
      }
    }
    if (cancelAll) {
      for (auto& t : m_active) t->op->Cancel();
    }
    // Runs without the lock: the start hook and completion blocks may call AddOperation, which
    // takes the same non-recursive mutex.
    for (auto& op : starting) StartTransfer(std::move(op));

    // Transfers cancelled while running end here at once.
    for (size_t i = 0; i < m_active.size();) {
      if (m_active[i]->op->IsCancelled()) {
        std::unique_ptr<Transfer> t = std::move(m_active[i]);
        // The next element slides into slot i, so i advances only when nothing was erased.
        m_active.erase(m_active.begin() + static_cast<std::ptrdiff_t>(i));
        curl_multi_remove_handle(multi, t->easy);
        EndTransfer(t.get(), CURLE_ABORTED_BY_CALLBACK);
      } else {
        ++i;
      }
    }
    if (stop && m_active.empty()) {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (m_pending.empty()) break;
      continue;
    }

    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      // Both values are copied out now, because removing the handle invalidates msg.
      CURL* easy = msg->easy_handle;
      const int code = msg->data.result;
      auto it = std::find_if(m_active.begin(), m_active.end(), [&](const auto& t) { return t->easy == easy; });
      if (it == m_active.end()) continue;
      std::unique_ptr<Transfer> t = std::move(*it);
      m_active.erase(it);
      curl_multi_remove_handle(multi, easy);
      EndTransfer(t.get(), code);
    }
    // New work and CancelAllOperations wake this early. Cancel on a single operation does not, so
    // the 50 ms limit bounds how long an idle wait can overlook it.
    curl_multi_poll(multi, nullptr, 0, 50, nullptr);
  }
}
