#include "engine/engine.h"

#include "answers/json_object.h"
#include "engine/commands.h"
#include "engine/request.h"

namespace engine {
namespace {

void AppendError(const Problem& problem, std::string& out) {
    answers::JsonObject error;
    error.Text("class", problem.class_name).Text("message", problem.message);
    if (!problem.field.empty()) error.Text("field", problem.field);
    if (problem.line != 0) error.Raw("line", std::to_string(problem.line));
    out += answers::JsonObject().Raw("error", error.Done()).Done();
}

}  // namespace

bool Answer(std::string_view request_json, std::string& out) {
    Request request;
    Problem problem;
    if (ReadRequest(request_json, request, problem)) {
        const std::size_t start = out.size();
        if (request.command->answer(request.values, out, problem)) return true;
        out.resize(start);
    }
    AppendError(problem, out);
    return false;
}

}  // namespace engine
