// The local-account file "logic_sto/mgr.db" and the password fields inside
// it, read at every start of the storage manager. Whatever the bytes: a
// refused file gives an empty list; an accepted one holds no more records than
// the file had room for; every password field, in whichever form it claims to
// be, comes back as a text that ends within its 32 units, and a protected form
// that does not open gives an empty password.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "online/storage/COLMgrSto.h"
#include "online/storage/OLStoPassword.h"
#include "platform/keystore/CKeyStore.h"

namespace {

CKeyStore* KeyStore()
{
    static CKeyStore* ks = [] {
        CKeyStore* k = new CKeyStore();
        std::string path = "/tmp/kv_fuzz_sto_users_" + std::to_string(getpid()) + ".db";
        k->Open(path.c_str());
        unlink(path.c_str());
        return k;
    }();
    return ks;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 22)) {
        return 0;
    }
    COLMgrSto::CUsersInfo info;
    int r = COLMgrSto::ParseUsersFile(data, static_cast<int>(size), info);
    int n = info.m_users.GetCount();
    if (r != 0) {
        if (n != 0 || info.m_szLastStartupUser[0] != 0 || info.m_szDeviceSoftwareFile[0] != 0) {
            std::abort();
        }
        return 0;
    }
    if (static_cast<size_t>(724) + static_cast<size_t>(n) * 192 > size || info.m_szDeviceSoftwareFile[511] != 0) {
        std::abort();
    }
    for (int i = 0; i < n; ++i) {
        const COLMgrSto::CUsersInfo::tagUserRecord_t* rec = info.m_users.GetItemPtrByIdx(i);
        char secret[96];
        OLStoPasswordSecretName(rec->account, i, secret);
        char16_t password[32];
        int got = OLStoRecoverPassword(KeyStore(), rec->account, secret, rec->password, password);
        if (password[31] != 0 || got < -1 || got > 1 || (got == -1 && password[0] != 0)) {
            std::abort();
        }
    }
    return 0;
}
