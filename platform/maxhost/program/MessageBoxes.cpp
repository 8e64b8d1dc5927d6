/*
 * Breaks recorded boxes into error lines, so that each line carries its box's caption.
 */
#include "MessageBoxes.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "common/Messages.h"

namespace maxhost_tool {

bool PrintMessageBoxes(const std::vector<winapi::ShownMessageBox>& boxes) {
    bool error = false;
    for (const winapi::ShownMessageBox& box : boxes) {
        const std::string_view text = box.text;
        std::size_t start = 0;
        // The test comes last, so an empty text still prints its caption; "a\nb\n" prints two
        // lines, as start then equals the size.
        do {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            toolsupport::PrintError(box.caption + ": " + std::string(text.substr(start, end - start)));
            start = end + 1;
        } while (start < text.size());
        error = error || box.Icon() == MB_ICONERROR;
    }
    return error;
}

} // namespace maxhost_tool
