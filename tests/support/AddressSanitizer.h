#pragma once
// KWVD_TEST_ASAN is defined when the build runs under AddressSanitizer, for
// tests whose checks only it can make (a use after free) or whose limits it
// changes (memory caps).

#if defined(__SANITIZE_ADDRESS__)
#define KWVD_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KWVD_TEST_ASAN 1
#endif
#endif
