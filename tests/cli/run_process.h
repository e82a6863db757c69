#pragma once
// Runs a program with given arguments, standard input and environment
// additions, and collects what it printed and how it ended.

#include <string>
#include <vector>

namespace cli_test {

struct ProcessResult {
    std::string out;
    std::string err;
    int exit_code = -1;  // -1 when the process did not exit normally
};

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::string& input = {}, const std::vector<std::string>& env = {});

}  // namespace cli_test
