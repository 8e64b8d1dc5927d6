#pragma once

#include "max/Mesh.h"

namespace Quorvel_3dsmax_sbm_exporter {

// Host meshes can come from scene files and be inconsistent. These checks
// run before anything is read, so that extraction never reads outside an
// array.

// The mesh's counts and arrays agree and every face corner names a vertex.
bool MeshFacesInside(const Mesh& mesh);

// Map channel `channel` is supported (mapSupport answers exactly 1).
bool HasMapChannel(const Mesh& mesh, int channel);

// The supported map channel `channel` can be read alongside the mesh faces:
// a map face for every mesh face, and every map-face corner names a map
// vertex.
bool MapChannelInside(Mesh& mesh, int channel);

} // namespace Quorvel_3dsmax_sbm_exporter
