#include "messages/error_box_texts.h"

namespace messages {
namespace {

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string WithTerminatingPeriod(std::string message) {
    if (message.empty()) return message;
    // The first byte of the last character: step back over UTF-8
    // continuation bytes. A lead byte of a multi-byte character is >= 0xC0.
    std::size_t last = message.size() - 1;
    while (last > 0 && IsContinuationByte(message[last])) --last;
    if (static_cast<unsigned char>(message[last]) > static_cast<unsigned char>('.')) message += '.';
    return message;
}

std::string TitleFromProgramPath(std::string_view path) {
    if (const std::size_t slash = path.rfind('/'); slash != std::string_view::npos)
        path.remove_prefix(slash + 1);
    if (const std::size_t dot = path.find('.'); dot != std::string_view::npos) path = path.substr(0, dot);
    std::string title;
    std::size_t characters = 0;
    for (const char c : path) {
        if (!IsContinuationByte(c) && ++characters > kMaxTitleLength) break;
        title += characters > 1 && c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return title;
}

}  // namespace messages
