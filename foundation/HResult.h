#pragma once

#include <cstdint>

// Result codes of the list, table and persistence operations, with the values of the
// COM codes that stored data and callers know them by.
using HRESULT = std::int32_t;

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT E_ABORT = static_cast<HRESULT>(0x80004004u);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);

inline constexpr bool fnSucceeded(HRESULT hr) {
    return hr >= 0;
}
inline constexpr bool fnFailed(HRESULT hr) {
    return hr < 0;
}

// Returns the failure of expr from the calling function; a success goes on.
#define RETURN_IF_FAILED(expr)                                                                               \
    do {                                                                                                     \
        const HRESULT hr_ = (expr);                                                                          \
        if (fnFailed(hr_))                                                                                   \
            return hr_;                                                                                      \
    } while (0)
