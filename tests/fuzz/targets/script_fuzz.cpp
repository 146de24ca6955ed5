// libFuzzer entry for the runner's script parser; the check itself is shared with the unit tests.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "script_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string failure = eh::fuzz::check_script({reinterpret_cast<const char*>(data), size});
    if (!failure.empty()) {
        std::fprintf(stderr, "script check failed: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
