// Writes the JSON Schema of the requests or of the answers, as the command
// table makes it, to standard output: tax_schema requests | answers.

#include <cstdio>
#include <string>
#include <string_view>

#include "engine/schema.h"

int main(int argc, char** argv) {
    const std::string_view which = argc == 2 ? argv[1] : "";
    std::string text;
    if (which == "requests") {
        text = engine::RequestSchema();
    } else if (which == "answers") {
        text = engine::AnswerSchema();
    } else {
        std::fputs("usage: tax_schema requests | answers\n", stderr);
        return 2;
    }
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0 ? 0
                                                                                                       : 1;
}
