#pragma once

namespace sbm_generate {

class MeshBuilder;

// One function per shape, each in its own file.
void BuildPlane(MeshBuilder& builder, unsigned size);
void BuildCube(MeshBuilder& builder, unsigned size);
void BuildSphere(MeshBuilder& builder, unsigned size);
void BuildTorus(MeshBuilder& builder, unsigned size);

} // namespace sbm_generate
