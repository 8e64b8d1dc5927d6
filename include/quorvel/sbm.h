#pragma once

// The SBM ("simply binary mesh") reader and writer plug-ins and their message table.
#include "sbm/GetFileExtension.h"
#include "sbm/MeshExporter_SBM.h"
#include "sbm/MeshImporter_SBM.h"
#include "sbm/Translations.h"
