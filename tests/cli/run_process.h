#pragma once
// Runs a program with given arguments, standard input and environment
// additions, and collects what it printed and how it ended; or keeps it
// running as a co-process that is fed and read one line at a time.

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace cli_test {

struct ProcessResult {
    std::string out;
    std::string err;
    int exit_code = -1;  // -1 when the process did not exit normally
};

// Where the standard streams go instead of the captured files.
struct Streams {
    std::optional<std::string> input_path;   // standard input opened from this path
    std::optional<std::string> output_path;  // standard output opened for writing on this path
    bool close_output = false;               // start with standard output closed
};

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::string& input = {}, const std::vector<std::string>& env = {},
                         const Streams& streams = {});

// A program whose standard input and output are pipes held by the test.
class CoProcess {
public:
    CoProcess(const std::string& program, const std::vector<std::string>& args,
              const std::vector<std::string>& env = {});
    ~CoProcess();
    CoProcess(const CoProcess&) = delete;
    CoProcess& operator=(const CoProcess&) = delete;

    void Send(const std::string& text);
    // The next line of output with its newline, or nothing if none arrives
    // within the wait (a process that holds its answers back).
    std::optional<std::string> ReadLine(int wait_ms);
    // Closes its input and waits for its exit code.
    int Finish();

private:
    pid_t pid_ = -1;
    int to_child_ = -1;
    int from_child_ = -1;
    std::string buffered_;
};

}  // namespace cli_test
