#pragma once

// The bytes the program holds on its heap, from the C library's own count
// (or, in a build with AddressSanitizer, from the sanitizer's allocator,
// which then serves every allocation).

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's own count of the bytes its allocator hands out (declared
// in <sanitizer/allocator_interface.h>, which g++ does not ship).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace test_support {

inline std::size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd; // small blocks and mapped ones
#endif
}

} // namespace test_support
