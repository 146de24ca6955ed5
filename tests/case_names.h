#pragma once
// Names and printouts of table-driven cases that read the same in every build. Without a printer
// GoogleTest shows a case as its raw bytes, pointers and all, so `ctest -N` changed from build to
// build.

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace eh::test_cases {

template <class Case>
concept Named = requires(const Case& c) {
    std::string_view(c.name);
};

// Prints a case by its name. GoogleTest finds a printer by argument-dependent lookup, so a test
// file brings this one in with `using eh::test_cases::PrintTo;` beside its case structs.
template <Named Case>
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// The name generator for cases that carry a `name`.
struct ByName {
    template <class Param>
    std::string operator()(const ::testing::TestParamInfo<Param>& case_info) const {
        return std::string(case_info.param.name);
    }
};

// A number as a part of a test name, which allows only letters, digits and '_':
// 2.5 -> "2_5", -0.5 -> "minus_0_5", 5000 -> "5000".
inline std::string number_part(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    std::string part;
    for (const char* p = text; *p; ++p) {
        if (*p == '-')
            part += "minus_";
        else if (*p == '.' || *p == '+')
            part += '_';
        else
            part += *p;
    }
    return part;
}

// The parts with `separator` between them; `empty` when there are none.
inline std::string joined(const std::vector<std::string>& parts, std::string_view separator,
                          std::string_view empty = "") {
    if (parts.empty()) return std::string(empty);
    std::string text = parts.front();
    for (size_t i = 1; i < parts.size(); ++i) (text += separator) += parts[i];
    return text;
}

}  // namespace eh::test_cases
