#pragma once
// Writing to a file descriptor without the C library's buffering, so that
// every failed write is seen where it happens.

#include <string_view>

namespace cli {

// Writes all of data to fd, retrying after interruptions and short writes.
// Returns false on the first failed write (errno tells why).
bool WriteAll(int fd, std::string_view data);

}  // namespace cli
