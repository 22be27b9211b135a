#pragma once
// Prepares the local default account "TessavroneDef" once: its entry in the
// list of local accounts, its user information, its core folder unpacked from
// the data pack, and its stored vehicles taken from that core folder.
class IOLCBSMgrSink;

class COLWorkerInitDefUser {
public:
    // Runs synchronously on the logic thread. 0 (also when the account was
    // already prepared), or the result of unpacking the pack's default data.
    static int Run(IOLCBSMgrSink* storage, const char* configFile, const char* defUserPack, int language);
};
