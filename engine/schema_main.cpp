// Writes what the command table makes to standard output: the JSON Schema
// of the requests or of the answers, or a manual page with its commands'
// section put in where the page says @COMMANDS@:
//   tax_schema requests | answers | manual PAGE

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/schema.h"

int main(int argc, char** argv) {
    const std::string_view which = argc >= 2 ? argv[1] : "";
    std::string text;
    if (which == "requests" && argc == 2) {
        text = engine::RequestSchema();
    } else if (which == "answers" && argc == 2) {
        text = engine::AnswerSchema();
    } else if (argc == 3 && std::string_view(argv[1]) == "manual") {
        std::ifstream page(argv[2]);
        std::stringstream read;
        read << page.rdbuf();
        text = read.str();
        const std::size_t mark = text.find("@COMMANDS@\n");
        if (!page || mark == std::string::npos) {
            std::fputs("tax_schema: the page has no @COMMANDS@ line\n", stderr);
            return 1;
        }
        text.replace(mark, 11, engine::ManualCommands());
    } else {
        std::fputs("usage: tax_schema requests | answers | manual PAGE\n", stderr);
        return 2;
    }
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0 ? 0
                                                                                                       : 1;
}
