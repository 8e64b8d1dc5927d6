#pragma once

#include "WinApi.h"

// The import run, handed to the host's progress display by DoImport with the
// importer (a Quorvel3DSMaxSBMImporter) as its argument: reads the whole SBM
// file into a geometry and builds one scene object per poly mesh. Answers 1
// on success, 0 when the run was cancelled or failed; a failure other than
// the user's cancel is shown once in the "Error" message box.
DWORD WINAPI ImportProc(LPVOID importer);
