/*
 * Derives the Python keywords of convert from the options that the tool's request declares, so the
 * two stay in step. The request fills a parser, the parser's long-named options become keyword
 * records, and the type names and docstring are worked out from those records. Convert parses with
 * the same parser builder, and the values land in the request it passes, so that request has to
 * outlive the parser.
 */
#include "ConvertKeywords.h"

#include <algorithm>

namespace quorvel_python {

std::unique_ptr<CLI::App> ConvertParser(sbm_tool::ConvertRequest& request) {
    auto parser = std::make_unique<CLI::App>("quorvel.convert", "convert");
    // Drops the help option that CLI::App adds by itself; left in, it would come out below as a
    // keyword named help.
    parser->set_help_flag();
    request.AddArguments(*parser);
    return parser;
}

std::vector<ConvertKeyword> ConvertKeywords(const CLI::App& parser) {
    std::vector<ConvertKeyword> keywords;
    for (const CLI::Option* option : parser.get_options()) {
        // Positionals are given as source and target instead, and an option with short names alone
        // has no long name to make a keyword from.
        if (option->get_positional() || option->get_lnames().empty()) continue;
        std::string keyword = option->get_lnames().front();
        std::replace(keyword.begin(), keyword.end(), '-', '_');
        const bool flag = option->get_expected_min() == 0;
        keywords.push_back(ConvertKeyword{keyword, "--" + option->get_lnames().front(), flag,
                                          flag ? std::string() : option->get_type_name(), option->get_description()});
    }
    return keywords;
}

const std::vector<ConvertKeyword>& ConvertKeywords() {
    // Built once, on the first call. The records hold their own strings, so the request and its
    // parser may go when the initialiser ends.
    static const std::vector<ConvertKeyword> keywords = [] {
        sbm_tool::ConvertRequest request;
        return ConvertKeywords(*ConvertParser(request));
    }();
    return keywords;
}

std::string KeywordType(const ConvertKeyword& keyword) {
    if (keyword.flag) return "bool";
    // None is part of the type because a keyword given as None is skipped, as if it had been left
    // out.
    if (keyword.typeName == "F") return "float | None";
    if (keyword.typeName == "FILE") return "PathLike | None";
    return "str | None";
}

std::string ConvertDoc() {
    std::string doc =
        "Converts a scene file to SBM, or an SBM file to a scene file, as `sbm convert` does: the\n"
        "extensions (or format) give the direction, quads are split along their shorter diagonal,\n"
        "then the operations asked for are applied in the order of `sbm process`.\n\n"
        "source and target are str, bytes or os.PathLike. The keywords are the tool's options:\n";
    for (const ConvertKeyword& k : ConvertKeywords())
        doc += "  " + k.keyword + ": " + KeywordType(k) + (k.flag ? " = False" : " = None") + " -- " + k.description +
               "\n";
    doc += "  progress: progress(text, percent), or None\n\n"
           "Options that do not fit together, or a value the tool refuses, raise ValueError; an unknown\n"
           "keyword TypeError; a file that cannot be read, converted or written quorvel.Error, and\n"
           "nothing is written. What the conversion passes over is reported as a UserWarning. Ctrl-C\n"
           "or an exception from progress stops it and the exception is raised: nothing is written (an\n"
           "SBM file whose writing has begun is completed first).";
    return doc;
}

} // namespace quorvel_python
