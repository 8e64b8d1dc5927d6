#pragma once

#include <string>
#include <vector>

#include "quorvel/sdk/IProgressCallback.h"

namespace maxhost { class Scene; }

namespace maxscene {

// Scene files of every format the scene library reads, moved into and out of
// the host's node tree. Files are Y-up, the host is Z-up: a file point
// (x, y, z) is the host point (x, -z, y), and back on writing, so that a
// round trip leaves positions unchanged.
//
// Reading adds, under the scene's root, one host node per file node (world
// transforms), and one per mesh a node holds: a node with several meshes
// gets one child node per mesh. A mesh of triangles only becomes a TriObject,
// one with larger polygons a PolyObject. Exactly equal positions are welded
// into one host vertex; the first UV set is map channel 1, the first colour
// set map channel 0, each with its own faces; smoothing groups come from the
// file's normals (see SmoothingGroups.h), one group for a mesh without
// normals. Faces with fewer than three corners are left out. A node the file
// names as a light or a camera holds the host's light or camera object.

// Reads `path` into `scene` (adding to what it holds). Answers "" on success,
// else the error text; a file that cannot be read (or holds no mesh) adds
// nothing.
// A progress callback (may be null) hears how far the reading is; answering
// false stops it with "Aborted by user".
std::string ReadSceneFile(const std::string& path, maxhost::Scene& scene,
                          QuorvelC_SDK_106::IProgressCallback* progress = nullptr);

// Writes every node of `scene` whose object converts to a triangle mesh to
// `path`, in the format its extension names (WritableSceneExtensions):
// positions, the explicit normals of the mesh's explicit normal set when it
// has one (else its render normals), UVs of map channel 1 and colours of map
// channel 0. The file (and any side file the format needs, such as a
// material or buffer file) is written beside the target under a temporary
// name and renamed into place, so an existing file is replaced only by a
// complete one. Answers "" on success, else the error text.
// A progress callback that answers false stops it with "Aborted by user" and
// nothing changes on disk.
std::string WriteSceneFile(const std::string& path, maxhost::Scene& scene,
                           QuorvelC_SDK_106::IProgressCallback* progress = nullptr);

// The file extensions WriteSceneFile knows (lower case, without the dot).
std::vector<std::string> WritableSceneExtensions();

} // namespace maxscene
