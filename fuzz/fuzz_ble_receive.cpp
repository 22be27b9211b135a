// The Bluetooth LE receive path: values a simulated adapter notifies, taken
// by the link's reads, as the driver takes them. The bytes read are exactly
// the values notified (less the "EOM" markers), in order, of which at most the
// newest 16 KiB are kept unread.
//   input: a list of steps; a byte below 0x80 notifies the next byte + 1
//   bytes (at most what is left), 0xFF notifies one value of the rest, any
//   other byte reads ((byte & 0x7F) * 37 + 1) bytes.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "FuzzKit.h"
#include "core/link/BLEMgr.h"
#include "platform/bluetooth/BTSimPeripheralConfig.h"
#include "platform/bluetooth/CBTDispatchQueue.h"
#include "platform/bluetooth/CBTSimPeripheral.h"
#include "platform/bluetooth/CBTSimWorld.h"

namespace {

constexpr size_t kKept = 16384;

// An adapter that says nothing by itself: everything comes from the input.
class SilentStream : public IBTSimByteStream {
public:
    void Write(const uint8_t*, int32_t) override {}
    int32_t Read(uint8_t*, int32_t) override { return 0; }
};

// Lets the "bt40" queues deliver what is due.
void Settle()
{
    CBTDispatchQueue::WaitAllIdle();
    SysTestClockAdvance(1);
    CBTDispatchQueue::WaitAllIdle();
}

struct Link {
    std::shared_ptr<CBTSimPeripheral> sim;
    BLEMgrHandle h = nullptr;
    int32_t exitFlag = 0;

    Link()
    {
        kvfuzz::Platform();
        SysTestClockSetSettleHook(&CBTDispatchQueue::WaitAllIdle);
        CBTSimWorld::Instance().Clear();
        sim = std::make_shared<CBTSimPeripheral>(BTSimDefaultConfig(), std::make_shared<SilentStream>());
        CBTSimWorld::Instance().Add(sim);
        h = BLEMgrCreate(&exitFlag);
        Settle();
        tagBTL4ConnectParam_t p;
        std::memset(&p, 0, sizeof(p));
        const char sAddr[] = {0x18, 0x0A}, sData[] = {0x18, static_cast<char>(0xF0)};
        const char cAddr[] = {0x2A, 0x23}, cRead[] = {0x2A, static_cast<char>(0xF0)},
                   cWrite[] = {0x2A, static_cast<char>(0xF1)};
        std::memcpy(p.serviceGetBtAddr, sAddr, 2);
        std::memcpy(p.serviceRead, sData, 2);
        std::memcpy(p.serviceWrite, sData, 2);
        std::memcpy(p.characteristicGetBtAddr, cAddr, 2);
        std::memcpy(p.characteristicRead, cRead, 2);
        std::memcpy(p.characteristicWrite, cWrite, 2);
        KV_FUZZ_CHECK(BLEMgrSearch(h, &p) == 0 && BLEMgrGetSearchedDevCount(h) >= 1);
        KV_FUZZ_CHECK(BLEMgrConnectByIdx(h, 0, &p) == 0);
    }

    // Reads up to n bytes and checks them against the model.
    void Read(size_t n, std::deque<uint8_t>& model)
    {
        Settle();
        std::vector<char> buf(n + 16, 0x5A);
        const int32_t got = BLEMgrReadData(h, buf.data(), static_cast<int32_t>(n));
        const size_t want = n < model.size() ? n : model.size();
        KV_FUZZ_CHECK(got >= 0 && static_cast<size_t>(got) == want);
        for (size_t i = 0; i < want; ++i) {
            KV_FUZZ_CHECK(static_cast<uint8_t>(buf[i]) == model.front());
            model.pop_front();
        }
        for (size_t i = n; i < buf.size(); ++i) {
            KV_FUZZ_CHECK(buf[i] == 0x5A);
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Link link;
    std::deque<uint8_t> model;
    kvfuzz::Bytes in(data, size);
    while (in.Size() > 0) {
        const uint8_t step = in.Take();
        if (step < 0x80 || step == 0xFF) {
            size_t n = step == 0xFF ? in.Size() : static_cast<size_t>(step) + 1;
            if (n > in.Size()) {
                n = in.Size();
            }
            if (n == 0) {
                break;
            }
            const uint8_t* value = in.Data();
            link.sim->InjectNotification(value, static_cast<int32_t>(n));
            const bool eom = n == 3 && value[0] == 'E' && value[1] == 'O' && value[2] == 'M';
            if (!eom) {
                model.insert(model.end(), value, value + n);
                while (model.size() > kKept) {
                    model.pop_front();
                }
            }
            for (size_t i = 0; i < n; ++i) {
                in.Take();
            }
            // Each value is delivered before the next one is notified, as the
            // model keeps them in that order.
            Settle();
        } else {
            link.Read(static_cast<size_t>(step & 0x7F) * 37 + 1, model);
        }
    }
    // What is left comes out whole, and then nothing.
    while (!model.empty()) {
        link.Read(4096, model);
    }
    link.Read(64, model);
    return 0;
}

extern "C" int KvFuzzWriteSeeds(const char* folder)
{
    auto text = [](const std::string& s) { return kvfuzz::FromText(s); };
    auto value = [&](const std::string& s) { return kvfuzz::Concat({static_cast<uint8_t>(s.size() - 1)}, text(s)); };
    // "41 0C 1A F8\r\r>" in three values with an "EOM" marker between, and a read.
    std::vector<uint8_t> answer = value("41 0C 1A F");
    answer = kvfuzz::Concat(answer, value("EOM"));
    answer = kvfuzz::Concat(answer, value("8\r"));
    answer = kvfuzz::Concat(answer, value("\r>"));
    answer.push_back(0x90);
    kvfuzz::WriteSeed(folder, "answer", answer);
    // A peripheral that talks without being asked: 160 values of 128 bytes.
    std::vector<uint8_t> flood;
    for (int v = 0; v < 160; ++v) {
        flood.push_back(127);
        for (int i = 0; i < 128; ++i) {
            flood.push_back(static_cast<uint8_t>('A' + (v + i) % 26));
        }
        if (v == 100) {
            flood.push_back(0x85);
        }
    }
    kvfuzz::WriteSeed(folder, "flood", flood);
    // One value larger than all that is kept.
    std::vector<uint8_t> big = {0xFF};
    big.resize(20001, 'z');
    big.back() = '>';
    kvfuzz::WriteSeed(folder, "one_large_value", big);
    return 0;
}
