/*
 * Builds the user controller and hands it out as three views of one CStoCtrlUser, each converted
 * to its own pointer type. EnterBGRun and Delete cast the object view back, so it must come from
 * Create. A registered factory takes precedence over g_builtIn.
 */
#include "online/storage/COLStoCtrlUserFactory.h"

#include <atomic>
#include <new>

#include "online/storage/COLMgrSto.h"
#include "online/storage/CStoCtrlUser.h"

namespace {

COLStoCtrlUserFactory g_builtIn;
std::atomic<COLStoCtrlUserFactory*> g_factory{nullptr};

} // namespace

int COLStoCtrlUserFactory::Create(COLMgrSto* mgr, const char* userPath, tagStoCtrlUserParts_t* out)
{
    if (out == nullptr) {
        return -1;
    }
    *out = tagStoCtrlUserParts_t{nullptr, nullptr, nullptr};
    if (userPath == nullptr || userPath[0] == 0) {
        return -1;
    }
    auto* user = new (std::nothrow) CStoCtrlUser(userPath, mgr != nullptr ? mgr->GetKeyStore() : nullptr);
    if (user == nullptr) {
        return -1;
    }
    *out = tagStoCtrlUserParts_t{user, user, user};
    return 0;
}

int COLStoCtrlUserFactory::EnterBGRun(const tagStoCtrlUserParts_t& parts)
{
    return parts.object != nullptr ? static_cast<CStoCtrlUser*>(parts.object)->EnterBGRun() : 0;
}

void COLStoCtrlUserFactory::Delete(const tagStoCtrlUserParts_t& parts)
{
    delete static_cast<CStoCtrlUser*>(parts.object);
}

void OLSetStoCtrlUserFactory(COLStoCtrlUserFactory* factory)
{
    g_factory.store(factory);
}

COLStoCtrlUserFactory* OLGetStoCtrlUserFactory()
{
    // Loaded once, so the null check and the returned pointer agree even if another thread
    // registers in between.
    COLStoCtrlUserFactory* f = g_factory.load();
    return f != nullptr ? f : &g_builtIn;
}
