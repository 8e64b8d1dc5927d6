#pragma once

// Whether a mesh can be the cage of another: the same vertices (by number)
// and the same faces, corner for corner, only at other positions. Used by
// every program that takes a cage from a second file.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>

#include <assimp/mesh.h>

namespace scenefiles {

// A face list as CageMismatch reads it: Vertices() and Faces() count them,
// Corners(f) is the number of corners of face f, or -1 when its data is
// missing, and Corner(f, k) the vertex of its corner k.
template <class FaceList>
concept CageFaces = requires(const FaceList& list, std::size_t f, unsigned k) {
    { list.Vertices() } -> std::convertible_to<std::size_t>;
    { list.Faces() } -> std::convertible_to<std::size_t>;
    { list.Corners(f) } -> std::convertible_to<long>;
    { list.Corner(f, k) } -> std::convertible_to<std::uint64_t>;
};

// Why `cage` cannot be the cage of `mesh`, or "" when it can. The reason
// reads on after "the cage does not match (".
template <CageFaces FaceList>
std::string CageMismatch(const FaceList& mesh, const FaceList& cage) {
    if (cage.Vertices() != mesh.Vertices() || cage.Faces() != mesh.Faces())
        return "it has " + std::to_string(cage.Vertices()) + " vertices and " + std::to_string(cage.Faces()) +
               " faces against " + std::to_string(mesh.Vertices()) + " and " + std::to_string(mesh.Faces());
    for (std::size_t f = 0; f < cage.Faces(); ++f) {
        const long corners = cage.Corners(f);
        if (corners < 0) return "it has no face data";
        if (corners != mesh.Corners(f)) return "face " + std::to_string(f) + " has another number of corners";
        for (unsigned k = 0; k < unsigned(corners); ++k) {
            const std::uint64_t vertex = cage.Corner(f, k), own = mesh.Corner(f, k);
            if (vertex >= cage.Vertices()) return "face " + std::to_string(f) + " refers to a vertex it does not have";
            if (vertex != own)
                return "face " + std::to_string(f) + " has other corners (vertex " + std::to_string(vertex) +
                       " where the mesh has " + std::to_string(own) + ")";
        }
    }
    return "";
}

// The same for meshes as the scene reader gives them.
std::string CageMismatch(const aiMesh& mesh, const aiMesh& cage);

} // namespace scenefiles
