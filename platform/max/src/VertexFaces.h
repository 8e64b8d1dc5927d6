#pragma once

#include <cstddef>
#include <numeric>
#include <vector>

#include "max/Face.h"

// The faces around each vertex, each face once, in face order, as
// compressed rows: faces[start[v] .. start[v + 1]) use vertex v. Corners
// outside the vertex array are not counted.
struct VertexFaces {
    std::vector<std::size_t> start;
    std::vector<int> faces;

    VertexFaces(const Face* faceArray, int numFaces, int numVerts) : start(static_cast<std::size_t>(numVerts) + 1, 0) {
        auto forEachVertex = [&](int f, auto&& use) {
            const DWORD* v = faceArray[f].v;
            for (int k = 0; k < 3; ++k) {
                if (v[k] >= static_cast<DWORD>(numVerts)) continue;
                if ((k > 0 && v[k] == v[0]) || (k == 2 && v[2] == v[1])) continue;
                use(v[k]);
            }
        };
        for (int f = 0; f < numFaces; ++f) forEachVertex(f, [&](DWORD v) { ++start[v + 1]; });
        std::partial_sum(start.begin(), start.end(), start.begin());
        faces.resize(start.back());
        std::vector<std::size_t> next(start.begin(), start.end() - 1);
        for (int f = 0; f < numFaces; ++f) forEachVertex(f, [&](DWORD v) { faces[next[v]++] = f; });
    }

    const int* begin(std::size_t v) const { return faces.data() + start[v]; }
    const int* end(std::size_t v) const { return faces.data() + start[v + 1]; }
};
