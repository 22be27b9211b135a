#pragma once
// Calls one function of a caller's C record with its context first; a null
// entry is skipped.
template <class F, class... A>
inline void OLSinkCall(void* context, F fn, A... args)
{
    if (fn != nullptr) {
        fn(context, args...);
    }
}
