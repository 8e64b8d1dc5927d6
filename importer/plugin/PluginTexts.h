#pragma once

#include "max/MaxTypes.h"

// Texts the import plug-in shows the host and the user.
inline constexpr const MCHAR* kLibDescription = L"Quorvel's SBM mesh importer for 3ds Max";
inline constexpr const MCHAR* kImporterTitle = L"Quorvel SBM Importer";
// What an error box says when the error in flight has no text of its own.
inline constexpr const MCHAR* kUnexpectedText = L"Unexpected exception. Can't import the SBM file into 3dsmax";
inline constexpr const MCHAR* kCopyright = L"Copyright (C) T.Varno";
// The about box: the library description and the copyright line (UTF-8).
inline constexpr const char* kAboutText = "Quorvel's SBM mesh importer for 3ds Max\nCopyright (C) T.Varno";
