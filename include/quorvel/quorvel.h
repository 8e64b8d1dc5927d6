#pragma once

// Every public header of the SDK.
#include "sdk.h"
#include "CMIKK_TangentBasisCalculator.h"
#include "HostArray.h"
#include "HostGeometry.h"
#include "HostHost.h"
#include "HostImage.h"
#include "HostPolyMesh.h"
#include "HostString.h"
#include "MirroredFaces.h"
#include "Triangulator_Default.h"
#include "sbm.h"
#include "SbmFiles.h"
