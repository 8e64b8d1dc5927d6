#pragma once

#include "quorvel/sdk/IPolyMesh.h"

namespace QuorvelC_SDK_106::FaceIndexCheck {

// Face data may come straight from a file nobody validated. These checks run
// before an operation touches anything and throw an Exception naming the mesh,
// the face list, the face and the index at the first problem.

// Every used corner of faces[0 .. numFaces-1] must index below channelSize.
// The corner count of face i (three, or four for a quad) is read from
// shape[i]: the faces themselves, or the position faces when the list is read
// alongside them. listName and channelName are the words of the message, for
// example "position face" and "positions".
void CheckCorners(const IPolyMesh& mesh, const char* listName, const IPolyMesh::Face* faces, uint32 numFaces,
                  const IPolyMesh::Face* shape, const char* channelName, uint32 channelSize);

// A file format of triangles only: no face of faces[0 .. numFaces-1] may be a quad.
void CheckTriangles(const IPolyMesh& mesh, const char* listName, const IPolyMesh::Face* faces, uint32 numFaces);

// A face list read alongside the position faces must hold as many faces.
void CheckListLength(const IPolyMesh& mesh, const char* listName, uint32 numFaces);

// A corner word keeps 31 bits of index: a file's index of 2^31 or more can
// never be stored, and no channel is that large anyway.
[[noreturn]] void ThrowUnstorableIndex(const IPolyMesh& mesh, const char* listName, uint32 face, unsigned corner,
                                       uint32 index);

} // namespace QuorvelC_SDK_106::FaceIndexCheck
