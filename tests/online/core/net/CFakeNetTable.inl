// Template part of CFakeNetTable: the recording entry shared by all request entries.
#include <cstdint>
#include <tuple>
#include <type_traits>
#include <utility>

namespace FakeNetDetail {
std::string ThreadLabel();

template <class TTuple, std::size_t... kIdx>
std::vector<std::any> RecordArgs(const TTuple& args, std::index_sequence<kIdx...>)
{
    return std::vector<std::any>{std::any(std::get<kIdx>(args))...};
}
template <class T>
uintptr_t Word(T value)
{
    if constexpr (std::is_pointer_v<T>) {
        return reinterpret_cast<uintptr_t>(value);
    } else {
        return static_cast<uintptr_t>(static_cast<intptr_t>(value));
    }
}

template <class TTuple, std::size_t... kIdx>
std::vector<uintptr_t> RecordWords(const TTuple& args, std::index_sequence<kIdx...>)
{
    return std::vector<uintptr_t>{Word(std::get<kIdx>(args))...};
}
}  // namespace FakeNetDetail

template <class... TArgs>
int CFakeNetTable::OnCall(int entry, void* context, TArgs... args)
{
    constexpr std::size_t kCount = sizeof...(TArgs);
    static_assert(kCount >= 1, "a request entry ends with its completion");
    auto all = std::make_tuple(args...);
    using TDone = std::tuple_element_t<kCount - 1, decltype(all)>;
    TDone done = std::get<kCount - 1>(all);

    tagFakeNetCall_t call;
    call.entry = entry;
    call.thread = std::this_thread::get_id();
    call.threadLabel = FakeNetDetail::ThreadLabel();
    call.context = context;
    call.args = FakeNetDetail::RecordArgs(all, std::make_index_sequence<kCount - 1>{});
    call.words = FakeNetDetail::RecordWords(all, std::make_index_sequence<kCount - 1>{});

    EFakeNetMode mode;
    {
        std::lock_guard<std::mutex> g(m_lock);
        tagEntry_t& e = m_entries[entry];
        mode = e.mode;
        auto* script = std::any_cast<std::function<int(void*, TDone, bool)>>(&e.script);
        if (script != nullptr) {
            auto fn = *script;
            call.complete = [fn, context, done](bool fail) { return fn(context, done, fail); };
        } else {
            int code = e.code;
            call.complete = [code, context, done](bool fail) { return TZeroDone<TDone>::Call(done, context, fail ? -1 : code); };
        }
        m_calls.push_back(call);
        if (mode == EFakeNetMode::kLater) {
            m_held.push_back(call.complete);
        }
    }
    if (mode == EFakeNetMode::kNow) {
        call.complete(false);
    }
    return 0;
}
