#pragma once

#include <cstddef>
#include <cstdio>
#include <string_view>
#include <vector>

namespace scenefiles {

// Buffered text into an open file for the text formats we write. Numbers are
// the shortest text that reads back as the same float with a correctly
// rounding reader and with Assimp's, so every bit comes back.
class TextOutput {
public:
    explicit TextOutput(std::FILE* file) : file(file) {}
    void Put(char c) {
        if (buffer.size() >= kFlush) Flush();
        buffer.push_back(c);
    }
    void Put(std::string_view text) {
        for (char c : text)
            Put(c);
    }
    void Number(float value);
    void Index(std::size_t value);
    // Writes what is buffered; false once a write failed.
    bool Flush();
    // The first failed write's errno, 0 while all went well.
    int Error() const noexcept { return error; }

private:
    static constexpr std::size_t kFlush = 1 << 16;
    std::FILE* file;
    std::vector<char> buffer;
    bool ok = true;
    int error = 0;
};

} // namespace scenefiles
