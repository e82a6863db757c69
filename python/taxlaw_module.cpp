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

// An answer's text as the value it writes: an amount ("5200.00", "-3.50"),
// a whole number ("3"), a day ("2026-03-01"), or text.
py::object TextValue(const std::string& text) {
    const Types& types = Known();
    const std::size_t sign = !text.empty() && text.front() == '-' ? 1 : 0;
    const std::size_t point = text.size() >= 4 + sign ? text.size() - 3 : std::string::npos;
    if (point != std::string::npos && text[point] == '.' && AllDigits(text.substr(0, point), sign) &&
        AllDigits(text, point + 1)) {
        return types.decimal(text);
    }
    if (AllDigits(text, sign) && text.size() <= 18) return py::int_(std::stoll(text));
    if (text.size() == 10 && text[4] == '-' && text[7] == '-' && AllDigits(text.substr(0, 4)) &&
        AllDigits(text.substr(5, 2)) && AllDigits(text.substr(8, 2))) {
        return types.date(std::stoi(text.substr(0, 4)), std::stoi(text.substr(5, 2)),
                          std::stoi(text.substr(8, 2)));
    }
    return py::str(text);
}

py::object FromJson(const nlohmann::ordered_json& json) {
    switch (json.type()) {
        case nlohmann::ordered_json::value_t::object: {
            py::dict dict;
            for (const auto& [key, item] : json.items()) dict[py::str(key)] = FromJson(item);
            return dict;
        }
        case nlohmann::ordered_json::value_t::array: {
            py::list list;
            for (const auto& item : json) list.append(FromJson(item));
            return list;
        }
        case nlohmann::ordered_json::value_t::string:
            return TextValue(json.get_ref<const std::string&>());
        case nlohmann::ordered_json::value_t::boolean:
            return py::bool_(json.get<bool>());
        case nlohmann::ordered_json::value_t::number_integer:
        case nlohmann::ordered_json::value_t::number_unsigned:
            return py::int_(json.get<long long>());
        default:
            return py::none();
    }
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
            return FromJson(nlohmann::ordered_json::parse(answer));
        },
        py::arg("request"), "The answer to one request, as a dict (an error as {'error': {...}}).");
    m.def("answer_json", [](const std::string& request) {
        py::gil_scoped_release released;
        return taxlaw::Answer(request);
    });
    m.attr("version") = std::string(taxlaw::Version());
}
