#pragma once

namespace QuorvelC_SDK_106::TriangulatorOptions {

// DefaultTriangulator_Options.dat in the given folder (which ends with '/'):
// a little-endian 32-bit format version, then one byte per option. Version 3
// holds useShortestDiagonal and preferDiagonal02; versions up to 2 hold only
// preferDiagonal02.

// Reads the file. A missing file, or a value the file does not hold, leaves
// that option as it was; any other failure sets both true.
void Load(const wchar_t* folder, bool& useShortestDiagonal, bool& preferDiagonal02) noexcept;

// Writes the file as version 3, six bytes. The old file is replaced only once
// the new one is complete; failures are silent.
void Save(const wchar_t* folder, bool useShortestDiagonal, bool preferDiagonal02) noexcept;

} // namespace QuorvelC_SDK_106::TriangulatorOptions
