// Every test program links this file (kv_add_test adds it). The demo back end
// plays being offline for a login in every tenth second of the wall clock; a
// test must not meet that by chance, so logins on the demo are never offline
// here unless a test asks for it (CDemoNetWorkerUser::SetOfflineLogins).
//
// The reference is weak: a program without the demo back end links no demo,
// and the setting is then simply not there to make.
extern "C" void OLDemoNetSetOfflineLogins(int rule) __attribute__((weak));

namespace {

const bool kDemoLoginsOnline = [] {
    if (OLDemoNetSetOfflineLogins != nullptr) {
        OLDemoNetSetOfflineLogins(1);  // CDemoNetWorkerUser::kOfflineNever
    }
    return true;
}();

}  // namespace
