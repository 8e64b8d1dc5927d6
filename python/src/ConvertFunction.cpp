// quorvel.convert: one run of `sbm convert`, with its options as keywords. The
// keywords become the tool's command line and go through the tool's own
// parser, so values are checked exactly as there.

#include <array>
#include <charconv>

#include "Bindings.h"
#include "ConvertKeywords.h"
#include "Errors.h"

namespace py = pybind11;

namespace quorvel_python {

namespace {

// A keyword's value as the text of its option. Text is passed as it is (the
// tool checks it); a number for a number option (F) becomes the tool's single
// precision, written so that it reads back as that float; anything else is a
// path.
std::string OptionValue(const ConvertKeyword& keyword, py::handle value) {
    if (py::isinstance<py::bool_>(value))
        throw py::type_error("convert(): " + keyword.keyword + " takes a value, not True or False");
    if (keyword.typeName == "F" && !py::isinstance<py::str>(value) && !py::isinstance<py::bytes>(value)) {
        const float f = static_cast<float>(py::float_(py::reinterpret_borrow<py::object>(value)).cast<double>());
        std::array<char, 64> text{};
        const auto end = std::to_chars(text.data(), text.data() + text.size(), f).ptr;
        return std::string(text.data(), end);
    }
    return PathBytes(value);
}

// The tool's command line for the keywords, in reverse order (as the parser
// takes it).
std::vector<std::string> CommandLine(const std::string& source, const std::string& target, const py::kwargs& options) {
    const std::vector<ConvertKeyword>& keywords = ConvertKeywords();
    std::vector<std::string> line;
    for (auto [name, value] : options) {
        const std::string keyword = py::str(name).cast<std::string>();
        const auto found = std::find_if(keywords.begin(), keywords.end(),
                                        [&](const ConvertKeyword& k) { return k.keyword == keyword; });
        if (found == keywords.end()) throw py::type_error("convert() got an unexpected keyword argument '" + keyword + "'");
        if (value.is_none()) continue;
        if (found->flag) {
            if (!py::isinstance<py::bool_>(value))
                throw py::type_error("convert(): " + keyword + " is True or False, not " +
                                     py::str(py::type::of(value)).cast<std::string>());
            if (value.cast<bool>()) line.push_back(found->option);
            continue;
        }
        line.push_back(found->option);
        line.push_back(OptionValue(*found, value));
    }
    // Paths after "--", so that one starting with '-' is still a path.
    line.insert(line.end(), {"--", source, target});
    std::reverse(line.begin(), line.end());
    return line;
}

// The parser's message with the keywords' names in place of the options'.
std::string KeywordText(std::string text) {
    for (const ConvertKeyword& k : ConvertKeywords())
        for (std::size_t at = text.find(k.option); at != std::string::npos; at = text.find(k.option, at)) {
            const std::size_t end = at + k.option.size();
            if (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '-')) {
                at = end;
                continue;
            }
            text.replace(at, k.option.size(), k.keyword);
            at += k.keyword.size();
        }
    return text;
}

void Convert(py::object source, py::object target, py::kwargs options) {
    py::object progress = py::none();
    if (options.contains("progress")) {
        progress = options["progress"];
        PyDict_DelItemString(options.ptr(), "progress");
    }
    sbm_tool::ConvertRequest request;
    std::unique_ptr<CLI::App> parser = ConvertParser(request);
    try {
        parser->parse(CommandLine(PathBytes(source), PathBytes(target), options));
    } catch (const CLI::ParseError& e) {
        throw py::value_error(KeywordText(e.what()));
    }
    PythonProgress reports(std::move(progress));
    sbm_tool::ConvertOutcome outcome;
    {
        py::gil_scoped_release released;
        sbm_tool::ConvertCallbacks callbacks;
        callbacks.display = &reports;
        callbacks.stoppable = &reports;
        callbacks.stopRequested = [&reports] { return reports.StopRequested(); };
        outcome = sbm_tool::Convert(request, callbacks);
    }
    const py::object warn = py::module_::import("warnings").attr("warn");
    for (const std::string& warning : outcome.warnings) warn(warning, py::handle(PyExc_UserWarning), 2);
    if (outcome.kind == sbm_tool::ConvertOutcome::Kind::kBadUsage) throw py::value_error(KeywordText(outcome.error));
    reports.Finish(outcome.error);
}

} // namespace

void AddConvertFunction(py::module_& m) {
    static const std::string doc = ConvertDoc();
    m.def("convert", &Convert, py::arg("source"), py::arg("target"), doc.c_str());
}

} // namespace quorvel_python
