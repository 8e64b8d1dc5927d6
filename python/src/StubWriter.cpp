// Writes quorvel.pyi from quorvel.pyi.in: the line "    # @CHANNELS@" becomes
// one property of Mesh per row of the channel table (and the quad flags of
// each face list), with its docstring, and "    # @CONVERT_KEYWORDS@" one
// keyword of convert per option of `sbm convert`, so that the stubs follow
// the table and the tool.
//   quorvel_stubs TEMPLATE OUTPUT

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "ChannelNames.h"
#include "ConvertKeywords.h"

namespace {

std::string Property(const std::string& name, const std::string& type, const std::string& doc) {
    std::ostringstream out;
    out << "    @property\n"
        << "    def " << name << "(self) -> " << type << ":\n"
        << "        \"\"\"" << doc << "\"\"\"\n"
        << "    @" << name << ".setter\n"
        << "    def " << name << "(self, value: npt.ArrayLike | None) -> None: ...\n";
    return out.str();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: quorvel_stubs TEMPLATE OUTPUT\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "quorvel_stubs: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::ostringstream out;
    std::string line;
    while (std::getline(in, line)) {
        if (line == "    # @CONVERT_KEYWORDS@") {
            for (const quorvel_python::ConvertKeyword& k : quorvel_python::ConvertKeywords())
                out << "    " << k.keyword << ": " << quorvel_python::KeywordType(k) << (k.flag ? " = False" : " = None")
                    << ",\n";
            continue;
        }
        if (line == "    # @CONVERT_DOC@") {
            out << "    \"\"\"" << quorvel_python::ConvertDoc() << "\"\"\"\n";
            continue;
        }
        if (line != "    # @CHANNELS@") {
            out << line << "\n";
            continue;
        }
        for (const quorvel_python::ChannelName& n : quorvel_python::ChannelNames()) {
            out << Property(n.attribute, n.arrayType, n.doc);
            if (!n.quadAttribute.empty()) out << Property(n.quadAttribute, "npt.NDArray[np.bool_]", n.quadDoc);
        }
    }
    std::ofstream file(argv[2], std::ios::trunc);
    file << out.str();
    file.close();
    if (!file) {
        std::cerr << "quorvel_stubs: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
