#include "online/storage/COLStoCtrlUserFactory.h"

#include <atomic>

namespace {

COLStoCtrlUserFactory g_builtIn;
std::atomic<COLStoCtrlUserFactory*> g_factory{nullptr};

} // namespace

int COLStoCtrlUserFactory::Create(COLMgrSto*, const char*, tagStoCtrlUserParts_t* out)
{
    if (out != nullptr) {
        *out = tagStoCtrlUserParts_t{nullptr, nullptr, nullptr};
    }
    return -1;
}

int COLStoCtrlUserFactory::EnterBGRun(const tagStoCtrlUserParts_t&)
{
    return 0;
}

void COLStoCtrlUserFactory::Delete(const tagStoCtrlUserParts_t&) {}

void OLSetStoCtrlUserFactory(COLStoCtrlUserFactory* factory)
{
    g_factory.store(factory);
}

COLStoCtrlUserFactory* OLGetStoCtrlUserFactory()
{
    COLStoCtrlUserFactory* f = g_factory.load();
    return f != nullptr ? f : &g_builtIn;
}
