#pragma once
// Input bytes as a report can show them.

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace eh::fuzz {

// Bytes outside printable ASCII as \xHH, so that a report shows what the input really held; cut
// after `most` bytes.
inline std::string printable(std::string_view s, std::size_t most = 120) {
    std::string out;
    for (std::size_t i = 0; i < s.size() && i < most; ++i) {
        auto u = static_cast<unsigned char>(s[i]);
        if (u >= 0x20 && u < 0x7f && u != '\\') {
            out += s[i];
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", u);
            out += buf;
        }
    }
    if (s.size() > most) out += "...";
    return out;
}

}  // namespace eh::fuzz
