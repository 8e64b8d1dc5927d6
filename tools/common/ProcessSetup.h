#pragma once

namespace toolsupport {

// What a program settles before any command runs:
// - a standard descriptor that is closed gets /dev/null, opened the wrong
//   way round, so that no file the program opens takes its number and printing
//   to it fails as it should;
// - SIGXFSZ is ignored, so that a write beyond the file-size limit fails
//   (and the writer removes its temporary file) instead of ending the program.
void PrepareProcess() noexcept;

} // namespace toolsupport
