#include "client/facade/DEZUVGlobalMgr.h"

#include <cstdio>

#include "client/facade/DEZUVMainThread.h"
#include "client/facade/DEZUVPrintk.h"
#include "client/facade/DEZUVSkinImageCache.h"
#include "systemlib/system/sys_console.h"

namespace {

// The singleton. Callbacks of the online logic reach it on the logic's
// threads while the screens create or release it, so it is only ever read
// and written under this lock; nothing else is done under it, so it comes
// last in every order of locks.
std::mutex g_instanceLock;
std::shared_ptr<DEZUVGlobalMgr> g_instance;

}  // namespace

std::shared_ptr<DEZUVGlobalMgr> DEZUVGlobalMgr::getInstance() {
  {
    std::lock_guard<std::mutex> lock(g_instanceLock);
    if (g_instance) return g_instance;
  }
  // Made outside the lock, which the logic's callbacks take: nothing the
  // managers' making does may wait behind them. Of two threads that race
  // here, the first to publish wins and the other's object goes unused.
  std::shared_ptr<DEZUVGlobalMgr> made = std::make_shared<DEZUVGlobalMgr>();
  std::lock_guard<std::mutex> lock(g_instanceLock);
  if (!g_instance) g_instance = std::move(made);
  return g_instance;
}

std::shared_ptr<DEZUVGlobalMgr> DEZUVGlobalMgr::peekInstance() {
  std::lock_guard<std::mutex> lock(g_instanceLock);
  return g_instance;
}

void DEZUVGlobalMgr::releaseInstance() {
  std::shared_ptr<DEZUVGlobalMgr> old;
  {
    std::lock_guard<std::mutex> lock(g_instanceLock);
    old.swap(g_instance);
  }
  // The hook only ever forwards to the singleton; with none it would only
  // write the console, so the log goes back to its file.
  if (old) SysSetLogHook(nullptr);
  // The object itself goes when the last callback that holds it returns.
}

DEZUVGlobalMgr::DEZUVGlobalMgr()
    : m_exitEvent(SysCreateEvent()),
      m_beginEvent(SysCreateEvent()),
      m_cacheImages(std::make_shared<ImageDictionary>()) {
  createManagers();
  m_skinImageCache = std::make_shared<DEZUVSkinImageCache>();
}

DEZUVGlobalMgr::~DEZUVGlobalMgr() {
  SysCloseEvent(m_exitEvent);
  SysCloseEvent(m_beginEvent);
}

std::string DEZUVGlobalMgr::workPath() const {
  std::lock_guard<std::mutex> lock(m_propLock);
  return m_workPath;
}

std::shared_ptr<DEZUVSkinImageCache> DEZUVGlobalMgr::skinImageCache() const {
  std::lock_guard<std::mutex> lock(m_propLock);
  return m_skinImageCache;
}

void DEZUVGlobalMgr::setSkinImageCache(std::shared_ptr<DEZUVSkinImageCache> cache) {
  std::lock_guard<std::mutex> lock(m_propLock);
  m_skinImageCache = std::move(cache);
}

std::shared_ptr<DEZUVGlobalMgr::ImageDictionary> DEZUVGlobalMgr::cacheImages() const {
  std::lock_guard<std::mutex> lock(m_propLock);
  return m_cacheImages;
}

void DEZUVGlobalMgr::setCacheImages(std::shared_ptr<ImageDictionary> images) {
  std::lock_guard<std::mutex> lock(m_propLock);
  m_cacheImages = std::move(images);
}

std::shared_ptr<DEZUVPrintk> DEZUVGlobalMgr::printker() const {
  std::lock_guard<std::mutex> lock(m_propLock);
  return m_printker;
}

void DEZUVGlobalMgr::setPrintker(std::shared_ptr<DEZUVPrintk> printker) {
  std::lock_guard<std::mutex> lock(m_propLock);
  m_printker = std::move(printker);
}

int32_t DEZUVGlobalMgr::logHook(const char* text) {
  if (text == nullptr) return 0;
  std::string line(text);
  SysConsole(1, "%s\n", line.c_str());
  if (std::shared_ptr<DEZUVGlobalMgr> self = peekInstance()) self->onPrint(line);
  return 0;
}

void DEZUVGlobalMgr::onPrint(const std::string& line) {
  if (!printker()) return;
  DEZUVMainThread::postTo(weak_from_this(), &DEZUVGlobalMgr::procPrint, line);
}

void DEZUVGlobalMgr::procPrint(const std::string& line) {
  if (std::shared_ptr<DEZUVPrintk> p = printker()) p->onPrintk(line);
}
