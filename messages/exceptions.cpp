#include "messages/exceptions.h"

namespace messages {

// Not inlined, so that the return address is the code that raised it.
[[gnu::noinline]] Exception::Exception(std::string message)
    : message_(std::move(message)), raise_address_(__builtin_return_address(0)) {}

}  // namespace messages
