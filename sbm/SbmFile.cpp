/*
 * Reads or writes one binary file and turns failures into exceptions that name its path. Begin
 * drops the previous file and stores what the messages need. Reading then goes through the stdio
 * stream, while writing goes through queue to the descriptor of a stream that output owns. Read
 * and SkipArray keep position in step with the stream, which BytesLeft and callers of PeekUInt32
 * rely on. A written file needs a successful Close, since destruction alone gives it up.
 */
#include "sbm/SbmFile.h"


#include <sys/stat.h>
#include <unistd.h>

#include "quorvel/sbm/Translations.h"
#include "quorvel/sdk/Exception.h"
#include "quorvel/sdk/Utils.h"
#include "sdk/LittleEndian.h"

namespace MeshImporterExporter_sbm {

using namespace QuorvelC_SDK_106;

SbmFile::~SbmFile() { Abandon(); }

void SbmFile::Abandon() noexcept {
    // The queue goes first, because its thread writes to the descriptor that the next step closes.
    queue.reset(); // waits for a write under way
    if (writing)
        output.Abandon(); // also closes the stream
    else if (stream != nullptr)
        std::fclose(stream);
    stream = nullptr;
    // Freed last, since the stream uses this memory until it is closed.
    buffer.reset();
}

void SbmFile::ThrowCannotAccess() const { throw Exception(table->CannotAccessFile + L" " + path); }

void SbmFile::ThrowReadWriteError() const { throw Exception(table->ReadWriteError + L" " + path); }

std::string SbmFile::Begin(const wchar_t* fileName, IHost* hostServices, Translations* messages, bool forWriting) {
    Abandon();
    host = hostServices;
    table = messages;
    writing = forWriting;
    // Set, like table, before the conversion below, because ThrowCannotAccess builds its message
    // from both.
    path = fileName != nullptr ? fileName : L"";
    position = size = 0;
    try {
        return Utils::toUTF8(path.c_str());
    } catch (...) {
        ThrowCannotAccess();
    }
}

void SbmFile::OpenForReading(const wchar_t* fileName, IHost* hostServices, Translations* messages) {
    const std::string narrow = Begin(fileName, hostServices, messages, false);
    stream = std::fopen(narrow.c_str(), "rb");
    if (stream == nullptr) ThrowCannotAccess();
    buffer.reset(new unsigned char[kBufferSize]); // left unset: the stream fills it
    // Has to come before the first read from the stream.
    std::setvbuf(stream, reinterpret_cast<char*>(buffer.get()), _IOFBF, kBufferSize);
    struct stat info {};
    // Anything but a regular file keeps size 0, so PeekUInt32 finds no word in it.
    if (::fstat(fileno(stream), &info) == 0 && S_ISREG(info.st_mode)) size = static_cast<uint64>(info.st_size);
}

void SbmFile::OpenForWriting(const wchar_t* fileName, IHost* hostServices, Translations* messages) {
    const std::string target = Begin(fileName, hostServices, messages, true);
    if (!output.Open(target)) ThrowCannotAccess();
    stream = output.Stream();
    queue = std::make_unique<QueuedOutput>(fileno(stream));
}

void SbmFile::Read(void* destination, std::size_t n) {
    if (n == 0) return;
    if (stream == nullptr || std::fread(destination, 1, n, stream) != n) ThrowReadWriteError();
    position += n;
}

void SbmFile::Write(const void* source, std::size_t n) {
    if (n == 0) return;
    if (!queue) ThrowReadWriteError();
    queue->Write(source, n);
    if (queue->Failed()) ThrowReadWriteError();
}

unsigned char* SbmFile::WriteSpace(std::size_t n) {
    // A larger n would not fit even in an empty buffer.
    if (!queue || n > QueuedOutput::kBufferSize) ThrowReadWriteError();
    unsigned char* room = queue->Space(n);
    // Space may have handed a full buffer on, and the failure of an earlier write can show here
    // too.
    if (queue->Failed()) ThrowReadWriteError();
    return room;
}

uint32 SbmFile::ReadUInt32() {
    unsigned char bytes[4];
    Read(bytes, 4);
    return LittleEndian::Load32(bytes);
}

void SbmFile::WriteUInt32(uint32 value) {
    unsigned char bytes[4];
    LittleEndian::Store32(bytes, value);
    Write(bytes, 4);
}

// Multiplies in 64 bits, so that a large count does not wrap. A count of 1000 with 12-byte
// elements moves position by 12,004: 4 for the count and 12,000 for the data.
void SbmFile::SkipArray(std::size_t elementSize) {
    const uint64 bytes = uint64(ReadUInt32()) * uint64(elementSize);
    if (bytes == 0) return;
    // A seek past the end would succeed; a section the file cannot hold is a
    // truncated file, whether it is read or passed over.
    if (bytes > BytesLeft()) ThrowReadWriteError();
    if (std::fseek(stream, static_cast<long>(bytes), SEEK_CUR) != 0) ThrowReadWriteError();
    position += bytes;
}

// position can pass size when the file has grown since it was opened; the test keeps the
// subtraction from wrapping.
uint64 SbmFile::BytesLeft() const noexcept { return position < size ? size - position : 0; }

bool SbmFile::PeekUInt32(uint64 offset, uint32& value) const noexcept {
    // offset is compared with size before the subtraction, which is unsigned and would wrap.
    if (writing || stream == nullptr || offset > size || size - offset < 4) return false;
    unsigned char bytes[4];
    if (::pread(fileno(stream), bytes, 4, static_cast<off_t>(offset)) != 4) return false;
    value = LittleEndian::Load32(bytes);
    return true;
}

void SbmFile::Close() {
    if (stream == nullptr) {
        Abandon();
        return;
    }
    if (!writing) {
        std::fclose(stream);
        stream = nullptr;
        buffer.reset();
        return;
    }
    // Finish waits for the writing thread, so the outcome of every write is known before the file
    // may take the target's place.
    const bool written = queue->Finish();
    queue.reset();
    if (!written) {
        Abandon();
        ThrowReadWriteError();
    }
    // When writing, the stream is only borrowed from output, so it is forgotten here and not
    // closed with fclose.
    stream = nullptr;
    if (!output.Commit()) ThrowReadWriteError();
}

} // namespace MeshImporterExporter_sbm
