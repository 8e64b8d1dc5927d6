/*
 * Writes triangle soups to a binary temporary file, has node run a script over it through the
 * shell, and reads the tangents back from a second file. Floats travel as their bit patterns, so
 * signed zeros survive the trip and results can be compared exactly. The output is read by
 * position alone, one record per soup in input order, so the layout here and in the script must
 * change together. The object keeps nothing but its folder, and Unavailable is meant to be asked
 * before Run.
 */
#include "Oracle.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/stat.h>

#include "sdk/LittleEndian.h"

namespace mikktest {

namespace {

void PutU32(std::string& out, std::uint32_t v) {
    unsigned char bytes[4];
    QuorvelC_SDK_106::LittleEndian::Store32(bytes, v);
    out.append(reinterpret_cast<const char*>(bytes), 4);
}

void PutFloats(std::string& out, const std::vector<float>& v) {
    for (float f : v) {
        std::uint32_t bits;
        std::memcpy(&bits, &f, 4);
        PutU32(out, bits);
    }
}

// The caller makes sure that four bytes are there; Run checks the length before it reads a record.
std::uint32_t GetU32(const std::string& in, std::size_t at) {
    return QuorvelC_SDK_106::LittleEndian::Load32(reinterpret_cast<const unsigned char*>(in.data() + at));
}

// mkstemp creates the file as well as the name, which keeps the name taken until it is opened
// again. The caller removes the file. An unset or empty TMPDIR means /tmp.
std::string TempName(const char* tag) {
    const char* dir = std::getenv("TMPDIR");
    std::string path = (dir && *dir) ? dir : "/tmp";
    if (path.back() != '/') path += '/';
    path += std::string("mikk_") + tag + "_XXXXXX";
    // mkstemp writes the final name over the X's, so it needs a writable buffer that ends in a
    // zero.
    std::vector<char> buf(path.begin(), path.end());
    buf.push_back('\0');
    const int fd = mkstemp(buf.data());
    if (fd < 0) throw std::runtime_error("cannot create a temporary file");
    close(fd);
    return buf.data();
}

// Makes one shell word of s. A quote inside closes the word, adds an escaped quote and opens it
// again: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
    std::string r = "'";
    for (char c : s)
        r += (c == '\'') ? std::string("'\\''") : std::string(1, c);
    return r + "'";
}

} // namespace

Oracle::Oracle(std::string folder) : folder_(std::move(folder)) {}

std::string Oracle::Unavailable() const {
    struct stat st {};
    if (stat((folder_ + "/node_modules/mikktspace/package.json").c_str(), &st) != 0)
        return "the mikktspace package is not installed in " + folder_ + " (run npm ci there)";
    // Only the exit status matters here; the output is thrown away.
    if (std::system("node --version >/dev/null 2>&1") != 0) return "node is not installed";
    return {};
}

// The input is the number of soups, then for each its corner count and its positions, normals and
// UVs. A lone triangle takes 4 + 4 + 3 * 8 * 4 = 104 bytes.
std::vector<OracleResult> Oracle::Run(const std::vector<const Soup*>& soups) const {
    std::string in;
    PutU32(in, static_cast<std::uint32_t>(soups.size()));
    for (const Soup* s : soups) {
        if (s->cornersPerFace != 3) throw std::runtime_error("the package takes triangles only");
        PutU32(in, static_cast<std::uint32_t>(s->Corners()));
        PutFloats(in, s->position);
        PutFloats(in, s->normal);
        PutFloats(in, s->texcoord);
    }
    const std::string inName = TempName("in"), outName = TempName("out");
    {
        // The inner block closes the file before node starts to read it.
        std::ofstream f(inName, std::ios::binary);
        f.write(in.data(), static_cast<std::streamsize>(in.size()));
        if (!f) throw std::runtime_error("cannot write " + inName);
    }
    const std::string cmd = "node " + Quote(folder_ + "/run_oracle.mjs") + " " + Quote(inName) + " " + Quote(outName);
    const int rc = std::system(cmd.c_str());
    std::string out;
    {
        std::ifstream f(outName, std::ios::binary);
        out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    // Both files go before the status is looked at, so a failed run leaves none behind.
    std::remove(inName.c_str());
    std::remove(outName.c_str());
    if (rc != 0) throw std::runtime_error("node failed: " + cmd);

    std::vector<OracleResult> results;
    std::size_t at = 0;
    for (const Soup* s : soups) {
        // A record starts with 12 bytes: a status word and the time as an 8-byte double.
        if (at + 12 > out.size()) throw std::runtime_error("oracle output too short");
        OracleResult r;
        r.ok = GetU32(out, at) == 1;
        std::memcpy(&r.nanoseconds, out.data() + at + 4, 8);
        at += 12;
        if (r.ok) {
            // 16 bytes per corner, present only after a status of 1. A triangle's record is thus
            // 12 + 48 = 60 bytes, and a failed soup's is 12.
            const std::size_t n = s->Corners() * 4;
            if (at + 4 * n > out.size()) throw std::runtime_error("oracle output too short");
            r.tangents.resize(n);
            for (std::size_t i = 0; i < n; ++i) {
                const std::uint32_t bits = GetU32(out, at + 4 * i);
                std::memcpy(&r.tangents[i], &bits, 4);
            }
            at += 4 * n;
        }
        results.push_back(std::move(r));
    }
    return results;
}

} // namespace mikktest
