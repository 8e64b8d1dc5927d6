#pragma once

struct aiMesh;
class Object;

namespace maxscene {

// The host object for one file mesh (see SceneFiles.h): a TriObject when
// every face kept is a triangle, else a PolyObject; null when no face has
// three or more corners. Faces naming a vertex outside the mesh are left out.
Object* ConvertMesh(const aiMesh& mesh);

} // namespace maxscene
