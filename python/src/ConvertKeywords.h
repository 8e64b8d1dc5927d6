#pragma once

// The keywords of quorvel.convert: the options of `sbm convert`, as its
// request adds them to a command line parser, each under its long name in
// snake case (--cage-out is cage_out). Pure C++, so the stub writer shares it.

#include <memory>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "convert/ConvertRun.h"

namespace quorvel_python {

struct ConvertKeyword {
    std::string keyword;     // "cage_out"
    std::string option;      // "--cage-out"
    bool flag;               // takes no value: True gives it
    std::string typeName;    // "FILE", "F", "NAME"; empty for a flag
    std::string description; // the option's help text
};

// A parser of the request's arguments and options, without a help flag.
std::unique_ptr<CLI::App> ConvertParser(sbm_tool::ConvertRequest& request);

// The keywords of the options of the parser's request, in its order.
std::vector<ConvertKeyword> ConvertKeywords(const CLI::App& parser);

// The keywords of a request of its own.
const std::vector<ConvertKeyword>& ConvertKeywords();

// The stubs' Python type of a keyword's value.
std::string KeywordType(const ConvertKeyword& keyword);

// The docstring of quorvel.convert, with one line per keyword.
std::string ConvertDoc();

} // namespace quorvel_python
