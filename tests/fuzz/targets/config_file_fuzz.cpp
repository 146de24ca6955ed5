// libFuzzer entry for the settings store; the check itself is shared with the unit tests.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "config_file_check.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The store reports every malformed file on stderr; the fuzzer feeds little else.
    std::cerr.setstate(std::ios::badbit);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string failure = eh::fuzz::check_config_file({reinterpret_cast<const char*>(data), size});
    if (!failure.empty()) {
        std::fprintf(stderr, "config file check failed: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
