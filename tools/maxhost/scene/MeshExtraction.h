#pragma once

struct aiMesh;
class Mesh;

namespace maxscene {

// The file mesh for a host triangle mesh, in file axes: one file vertex per
// distinct combination of position, normal, UV (map channel 1) and colour
// (map channel 0) at a face corner. Normals are the explicit normal set's
// when it has one normal per corner of every face, else the render normals
// (the face normal for faces without smoothing). Faces naming a vertex
// outside an array are left out. Null for a mesh with no face left.
aiMesh* ExtractMesh(Mesh& mesh);

} // namespace maxscene
