#pragma once

#include "max/MaxTypes.h"

// Texts the import plug-in shows the host and the user.
inline constexpr const MCHAR* kLibDescription = L"Quorvel's SBM mesh importer for 3ds Max";
inline constexpr const MCHAR* kImporterTitle = L"Quorvel SBM Importer";
inline constexpr const MCHAR* kCopyright = L"Copyright (C) T.Varno";
// The about box: the library description and the copyright line (UTF-8).
inline constexpr const char* kAboutText = "Quorvel's SBM mesh importer for 3ds Max\nCopyright (C) T.Varno";
