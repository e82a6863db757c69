#pragma once
// How the calculation's fuzz targets read one case from their input: up to
// the first tab the salary, after it the base ("1000" without a tab); the
// separator alternates between "," and "." with the input's length.

#include <cstddef>
#include <string_view>

namespace fuzz {

struct Case {
    std::string_view input;
    std::string_view salary;
    std::string_view base;
    char separator;
};

inline Case CaseOf(const unsigned char* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\t');
    return Case{input, input.substr(0, split),
                split == std::string_view::npos ? std::string_view("1000") : input.substr(split + 1),
                size % 3 == 0 ? ',' : '.'};
}

}  // namespace fuzz
