#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>

#include "quorvel/sdk/IHost.h"
#include "quorvel/sdk/Types.h"
#include "sbm/QueuedOutput.h"
#include "sdk/SafeFileWriter.h"

namespace MeshImporterExporter_sbm {

class Translations;

// A binary file read or written in exact amounts: read through a 4 MiB
// stream buffer, written through a QueuedOutput (large pieces straight from
// memory, the rest gathered, on a writing thread of its own). Failures throw
// Exception with the message table's text followed by a space and the path.
//
// A file opened for writing goes through a SafeFileWriter: Close puts it in
// the target's place once every byte is out and the stream closed cleanly.
// Until then an existing target stays as it was, and a file that is
// destroyed without a successful Close leaves nothing behind.
class SbmFile {
public:
    static constexpr std::size_t kBufferSize = 0x400000;

    SbmFile() = default;
    SbmFile(const SbmFile&) = delete;
    SbmFile& operator=(const SbmFile&) = delete;
    ~SbmFile();

    void OpenForReading(const wchar_t* path, QuorvelC_SDK_106::IHost* host, Translations* table);
    void OpenForWriting(const wchar_t* path, QuorvelC_SDK_106::IHost* host, Translations* table);
    // For writing: true when the bytes go straight to the target (a device,
    // a pipe), so that a failed write cannot leave it as it was.
    bool WritesInPlace() const noexcept { return output.InPlace(); }

    // Nothing happens for n = 0; a short read or write throws ReadWriteError
    // (for a write, perhaps only at a later write or at Close). Bytes handed
    // to Write must stay unchanged until Close, which may write them from
    // where they lie.
    void Read(void* destination, std::size_t n);
    void Write(const void* source, std::size_t n);

    // For writing: room for n bytes (at most kBufferSize) in the buffer, to
    // be filled and then handed on with Commit(n). Lets elements be turned
    // into file order right where they wait to be written.
    unsigned char* WriteSpace(std::size_t n);
    void Commit(std::size_t n) noexcept { queue->Commit(n); }
    QuorvelC_SDK_106::uint32 ReadUInt32();
    void WriteUInt32(QuorvelC_SDK_106::uint32 value);

    // Reads a 32-bit element count and moves past that many elements.
    void SkipArray(std::size_t elementSize);

    // Bytes between the read position and the end the file had when it was
    // opened: what a count read from the file can at most stand for. Always 0
    // for a stream whose size is unknown (a pipe).
    QuorvelC_SDK_106::uint64 BytesLeft() const noexcept;

    // For reading: the offset of the next byte to be read, the size the file
    // had when it was opened (0 for a pipe), and the 32-bit word at offset,
    // read from the descriptor without moving the stream (false when the
    // file has no such word).
    QuorvelC_SDK_106::uint64 Position() const noexcept { return position; }
    QuorvelC_SDK_106::uint64 Size() const noexcept { return size; }
    bool PeekUInt32(QuorvelC_SDK_106::uint64 offset, QuorvelC_SDK_106::uint32& value) const noexcept;

    [[noreturn]] void ThrowReadWriteError() const;

    // Closes the stream and frees the buffer; a written file then takes the
    // target's place. Throws ReadWriteError when that fails.
    void Close();

private:
    [[noreturn]] void ThrowCannotAccess() const;
    // Forgets any earlier file, takes the names of a new one and returns its
    // path in UTF-8 (CannotAccessFile when it has none).
    std::string Begin(const wchar_t* fileName, QuorvelC_SDK_106::IHost* hostServices, Translations* messages,
                      bool forWriting);
    void Abandon() noexcept;

    std::FILE* stream = nullptr;
    QuorvelC_SDK_106::IHost* host = nullptr;
    Translations* table = nullptr;
    bool writing = false;
    std::wstring path;
    // Reading: the stream's own buffer. Writing: the queue of the stream's
    // descriptor, which the stream itself never writes to.
    std::unique_ptr<unsigned char[]> buffer;
    std::unique_ptr<QueuedOutput> queue;

    QuorvelC_SDK_106::SafeFileWriter output;
    QuorvelC_SDK_106::uint64 size = 0;
    QuorvelC_SDK_106::uint64 position = 0;
};

} // namespace MeshImporterExporter_sbm
