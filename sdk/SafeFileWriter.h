#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace QuorvelC_SDK_106 {

// Writes a file so that its target is replaced only by complete contents.
//
// The new contents go to a file of their own in the target's folder: where
// the system allows it an unnamed one (O_TMPFILE), which a process that dies
// half-way leaves nowhere; elsewhere a new, uniquely named file. Commit
// flushes and closes it, gives the unnamed file a unique name, and renames it
// over the target. Until then an existing target stays as it was, and a
// writer destroyed without a successful Commit leaves nothing behind.
//
// An existing target keeps its permission bits; a link is followed, so the
// file it points to is replaced and the link stays. A target that exists but
// is not a regular file (a device, a pipe) is written in place.
class SafeFileWriter {
public:
    enum class Form { Best, Named }; // Named: always a named file (for tests)

    explicit SafeFileWriter(Form form = Form::Best) noexcept : form(form) {}
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;
    ~SafeFileWriter() { Abandon(); }

    // False, with nothing changed, when the target cannot be written: its
    // folder is missing or closed, or an existing target may not be written.
    // Throws std::bad_alloc only.
    bool Open(const std::string& targetPath);
    // The open file's stream, owned by the writer.
    std::FILE* Stream() const noexcept { return stream; }
    // True when the open target is written in place (a device, a pipe): what
    // goes there cannot be taken back.
    bool InPlace() const noexcept { return inPlace; }
    // Puts the new file in the target's place. False when anything failed;
    // the target is then as it was and nothing is left behind.
    bool Commit() noexcept;
    // Closes and removes the new file, if any; the target stays as it was.
    void Abandon() noexcept;

    // Open, write size bytes, Commit: the whole file in one call.
    static bool WriteWholeFile(const std::string& targetPath, const void* bytes, std::size_t size) noexcept;

private:
    bool OpenReplacement(const std::string& folder, bool keepMode, unsigned mode);
    bool Finish();

    Form form;
    std::FILE* stream = nullptr;
    std::string target;
    std::string named; // the new file's name, once it has one
    bool unnamed = false;
    bool inPlace = false;
};

} // namespace QuorvelC_SDK_106
