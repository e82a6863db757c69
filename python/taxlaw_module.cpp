// taxlaw._taxlaw: the library's Answer for Python, with the request and the
// answer as Python objects. A request's amounts may be decimal.Decimal,
// int (yuan) or text; a float goes to the engine as the binary fraction it
// is, and the engine refuses it. An answer's amounts come back as
// decimal.Decimal, its whole numbers as int, its days as datetime.date.

#include <pybind11/pybind11.h>

#include <cctype>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include <taxlaw/taxlaw.h>

namespace py = pybind11;

namespace {

// What the conversions need from Python, looked up once.
struct Types {
    py::object decimal = py::module_::import("decimal").attr("Decimal");
    py::object date = py::module_::import("datetime").attr("date");
    py::object format = py::module_::import("builtins").attr("format");
};

const Types& Known() {
    static const Types* types = new Types();  // kept for the interpreter's life
    return *types;
}

void AppendString(std::string_view text, std::string& out) {
    out += '"';
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    static const char kHex[] = "0123456789abcdef";
                    out += "\\u00";
                    out += kHex[(c >> 4) & 0xF];
                    out += kHex[c & 0xF];
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

// A request's value as JSON.
void AppendValue(const py::handle value, std::string& out, int depth) {
    if (depth > 16) throw py::value_error("the request nests too deeply");
    const Types& types = Known();
    if (value.is_none()) {
        out += "null";
    } else if (py::isinstance<py::bool_>(value)) {
        out += value.cast<bool>() ? "true" : "false";
    } else if (py::isinstance<py::int_>(value)) {
        out += py::str(value).cast<std::string>();
    } else if (py::isinstance<py::float_>(value)) {
        out += py::repr(value).cast<std::string>();  // refused by the engine, named
    } else if (py::isinstance<py::str>(value)) {
        AppendString(value.cast<std::string>(), out);
    } else if (py::isinstance(value, types.decimal)) {
        // Written out without an exponent: Decimal("3E+4") is 30000.
        AppendString(types.format(value, "f").cast<std::string>(), out);
    } else if (py::isinstance(value, types.date)) {
        AppendString(value.attr("isoformat")().cast<std::string>(), out);
    } else if (py::isinstance<py::dict>(value)) {
        out += '{';
        bool first = true;
        for (const auto [key, item] : value.cast<py::dict>()) {
            if (!py::isinstance<py::str>(key)) throw py::type_error("a request's names are text");
            if (!first) out += ',';
            first = false;
            AppendString(key.cast<std::string>(), out);
            out += ':';
            AppendValue(item, out, depth + 1);
        }
        out += '}';
    } else if (py::isinstance<py::list>(value) || py::isinstance<py::tuple>(value)) {
        out += '[';
        bool first = true;
        for (const py::handle item : value) {
            if (!first) out += ',';
            first = false;
            AppendValue(item, out, depth + 1);
        }
        out += ']';
    } else {
        throw py::type_error(
            "a request holds text, numbers, Decimal, date, True/False, lists and dicts, not " +
            py::repr(py::type::handle_of(value)).cast<std::string>());
    }
}

bool AllDigits(std::string_view text, std::size_t from = 0) {
    if (text.size() <= from) return false;
    for (std::size_t i = from; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}

// The number in digits (at most 18 of them), or -1.
long long Whole(std::string_view digits) {
    if (digits.empty() || digits.size() > 18 || !AllDigits(digits)) return -1;
    long long value = 0;
    for (const char c : digits) value = value * 10 + (c - '0');
    return value;
}

// An answer's text as the value it writes: an amount ("5200.00", "-3.50"),
// a whole number ("3"), a day ("2026-03-01"), or text.
py::object TextValue(std::string_view text) {
    const Types& types = Known();
    const std::size_t sign = !text.empty() && text.front() == '-' ? 1 : 0;
    const std::size_t point = text.size() >= 4 + sign ? text.size() - 3 : std::string::npos;
    if (point != std::string::npos && text[point] == '.' && AllDigits(text.substr(0, point), sign) &&
        AllDigits(text, point + 1)) {
        const py::str digits(text.data(), text.size());
        PyObject* amount = PyObject_CallOneArg(types.decimal.ptr(), digits.ptr());
        if (amount == nullptr) throw py::error_already_set();
        return py::reinterpret_steal<py::object>(amount);
    }
    if (const long long whole = Whole(text.substr(sign)); whole >= 0)
        return py::int_(sign != 0 ? -whole : whole);
    if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
        const long long year = Whole(text.substr(0, 4));
        const long long month = Whole(text.substr(5, 2));
        const long long day = Whole(text.substr(8, 2));
        if (year >= 0 && month >= 0 && day >= 0) return types.date(year, month, day);
    }
    return py::str(text.data(), text.size());
}

// An answer's JSON read straight into Python values, without a tree of
// its own in between: the containers being filled stand on a stack, and
// each value goes into the innermost under the last key read.
class PythonValues : public nlohmann::json_sax<nlohmann::json> {
public:
    py::object Result() { return std::move(result_); }

    bool null() override { return Put(py::none()); }
    bool boolean(bool value) override { return Put(py::bool_(value)); }
    bool number_integer(number_integer_t value) override { return Put(py::int_(value)); }
    bool number_unsigned(number_unsigned_t value) override { return Put(py::int_(value)); }
    bool number_float(number_float_t, const string_t&) override { return Put(py::none()); }
    bool string(string_t& value) override { return Put(TextValue(value)); }
    bool binary(binary_t&) override { return Put(py::none()); }
    bool start_object(std::size_t) override { return Open(py::dict()); }
    bool key(string_t& name) override {
        keys_.emplace_back(name);
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(py::list()); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override {
        throw py::value_error(std::string("the engine's answer is not JSON: ") + error.what());
    }

private:
    bool Put(py::object value) {
        if (open_.empty()) {
            result_ = std::move(value);
        } else if (PyDict_Check(open_.back().ptr())) {
            if (PyDict_SetItem(open_.back().ptr(), keys_.back().ptr(), value.ptr()) != 0)
                throw py::error_already_set();
            keys_.pop_back();
        } else if (PyList_Append(open_.back().ptr(), value.ptr()) != 0) {
            throw py::error_already_set();
        }
        return true;
    }
    bool Open(py::object container) {
        open_.push_back(std::move(container));
        return true;
    }
    bool Close() {
        py::object done = std::move(open_.back());
        open_.pop_back();
        return Put(std::move(done));
    }

    std::vector<py::object> open_;
    std::vector<py::str> keys_;
    py::object result_;
};

py::object FromJson(const std::string& answer) {
    PythonValues values;
    nlohmann::json::sax_parse(answer, &values);
    return values.Result();
}

}  // namespace

PYBIND11_MODULE(_taxlaw, m) {
    m.doc() = "The engine of libtaxlaw; use the taxlaw package.";
    m.def(
        "answer",
        [](const py::dict& request) {
            std::string json;
            AppendValue(request, json, 0);
            std::string answer;
            {
                py::gil_scoped_release released;
                answer = taxlaw::Answer(json);
            }
            return FromJson(answer);
        },
        py::arg("request"), "The answer to one request, as a dict (an error as {'error': {...}}).");
    m.def("answer_json", [](const std::string& request) {
        py::gil_scoped_release released;
        return taxlaw::Answer(request);
    });
    m.attr("version") = std::string(taxlaw::Version());
}
