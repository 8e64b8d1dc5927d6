#pragma once

#include <memory>
#include <vector>

#include "Face.h"
#include "MaxHeap.h"
#include "Point3.h"
#include "RVertex.h"
#include "ZeroedArray.h"

class MeshNormalSpec;

constexpr int MAX_MESHMAPS = 100;  // map channels 0 .. 99

// A triangle mesh: vertices, faces, map channels, an optional normal
// explicit normal set and the render normals built from smoothing groups.
//
// Storage. The public pointers and counts (verts/numVerts, faces/numFaces,
// tVerts/numTVerts, tvFace) address the mesh's own arrays: the set... calls
// size them and reset the pointers, and elements are then written in place.
// Distinct elements may be written from distinct threads at once; every
// sizing call, and anything that builds caches, is for one thread at a time.
// A failed sizing call (negative count, no memory) answers FALSE and changes
// nothing.
//
// Map channels. Channel 0 holds vertex colours, channel 1 texture
// coordinates, 2 .. 99 further texture channels. A channel is supported or
// not; a supported channel has its own vertex array and one TVFace per mesh
// face (setNumFaces resizes the faces of every supported channel with the
// mesh's). Turning support on gives a channel no map vertices and one map
// face per mesh face with all indices 0; turning it off frees both. The
// texture calls (setNumTVerts, setNumTVFaces, tVerts, tvFace, numTVerts) are
// channel 1 under its other name, and sizing them turns channel 1's support
// on.
//
// Render normals (checkNormals / buildNormals). Face normals are the
// normalised cross product (v1 - v0) x (v2 - v0) (zero for a face with a
// corner outside the vertex array, which no vertex counts as its face). Then
// one RVertex per mesh vertex:
// Explicit normals come first: a corner specified in an explicit normal set
// with one face per mesh face, naming a valid normal, is rendered with that
// normal; smoothing groups decide only for the other corners.
// - If every corner at the vertex names the same specified normal, it is the
//   vertex's only one: rFlags = SPECIFIED_NORMAL | 1, rn = the normal, rn's
//   smoothing group = the OR of the masks of the faces at the vertex.
// - Otherwise each distinct specified normal at the vertex is one render
//   normal, its smoothing group the OR of the masks of the faces whose
//   corners name it. The faces at the vertex (each once, in face order) with
//   no specified corner there and a nonzero smoothing mask are grouped: faces
//   sharing any smoothing bit, directly or through other such faces, form one
//   group, whose normal is the normalised sum of its faces' unit face
//   normals and whose smoothing group is the OR of their masks. Normals of
//   both kinds are ordered by their first face; the count goes into the low
//   8 bits of rFlags (beyond 255 the later ones are left out); one normal is
//   stored in rn, several in ern[0 .. count-1].
// - Unspecified faces with mask 0 get no render normal (their face normal
//   serves them); a vertex with no normal at all has count 0.
// A corner finds its normal by its face's smoothing group (see RVertex), so
// the specified normals reach every corner where the faces with different
// normals at a vertex share no smoothing bit.
// The normals stay valid until the geometry or topology changes (a sizing
// call or one of the Invalidate... calls), after which checkNormals
// rebuilds them.
class Mesh : public MaxHeapOperators {
public:
    Mesh();
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);
    ~Mesh();

    // Vertices and faces.
    int numVerts = 0;
    int numFaces = 0;
    Point3* verts = nullptr;
    Face* faces = nullptr;

    // Map channel 1 under its texture names.
    int numTVerts = 0;
    UVVert* tVerts = nullptr;
    TVFace* tvFace = nullptr;

    // Resize, keeping the first elements when `keep` is TRUE; new elements
    // are zero. `synchSel` (selection follows the count) is accepted; this
    // host keeps no selection.
    BOOL setNumVerts(int count, BOOL keep = FALSE, BOOL synchSel = TRUE);
    BOOL setNumFaces(int count, BOOL keep = FALSE, BOOL synchSel = TRUE);
    int getNumVerts() const { return numVerts; }
    int getNumFaces() const { return numFaces; }
    Point3& getVert(int i) { return verts[i]; }
    const Point3& getVert(int i) const { return verts[i]; }
    void setVert(int i, const Point3& p) { verts[i] = p; }

    // Texture vertices and faces (channel 1). `oldCount` is accepted and not
    // needed.
    BOOL setNumTVerts(int count, BOOL keep = FALSE);
    BOOL setNumTVFaces(int count, BOOL keep = FALSE, int oldCount = 0);
    int getNumTVerts() const { return numTVerts; }
    void setTVert(int i, const UVVert& uv) { tVerts[i] = uv; }

    // Map channels 0 .. MAX_MESHMAPS - 1; other channel numbers are never
    // supported, and sizing them answers FALSE.
    int getNumMaps() const;  // one more than the highest supported channel, at least 2
    BOOL mapSupport(int channel) const;
    void setMapSupport(int channel, BOOL support = TRUE);
    int getNumMapVerts(int channel) const;
    BOOL setNumMapVerts(int channel, int count, BOOL keep = FALSE);
    int getNumMapFaces(int channel) const;
    BOOL setNumMapFaces(int channel, int count, BOOL keep = FALSE, int oldCount = 0);
    UVVert* mapVerts(int channel);   // null for an unsupported channel
    TVFace* mapFaces(int channel);   // null for an unsupported channel

    // Marks the mesh as not animated; kept as a flag only.
    void SetStaticMesh(bool isStatic) { static_ = isStatic; }
    bool GetStaticMesh() const { return static_; }

    // Cache invalidation: all three drop the face and render normals.
    void InvalidateEdgeList();
    void InvalidateGeomCache();
    void InvalidateTopologyCache();

    // Face normals: FaceNormal computes face f's normal now (normalised when
    // asked, else the raw cross product); getFaceNormal answers the stored
    // unit normal, building the stored normals first when they are out of
    // date.
    Point3 FaceNormal(DWORD f, BOOL normalize = FALSE) const;
    Point3& getFaceNormal(int f);

    // Render normals (rule above). checkNormals builds them when they are out
    // of date (`illum` is accepted: this host always builds both face and
    // render normals); buildNormals always rebuilds. getRVertPtr answers null
    // before they are built or for an index out of range.
    void checkNormals(BOOL illum);
    void buildNormals();
    RVertex* getRVertPtr(int vertex);
    RVertex& getRVert(int vertex) { return *getRVertPtr(vertex); }

    // The explicit normal set: SpecifyNormals creates one (empty, its
    // parent link set to this mesh) unless there is one; GetSpecifiedNormals
    // answers it or null; ClearSpecifiedNormals deletes it.
    void SpecifyNormals();
    MeshNormalSpec* GetSpecifiedNormals();
    const MeshNormalSpec* GetSpecifiedNormals() const;
    void ClearSpecifiedNormals();

private:
    struct MapChannel {
        bool supported = false;
        ZeroedArray<UVVert> verts;
        ZeroedArray<TVFace> faces;
    };

    void Reseat();
    MapChannel* Channel(int channel);
    const MapChannel* Channel(int channel) const;
    void BuildFaceNormals();

    ZeroedArray<Point3> vertArray_;
    ZeroedArray<Face> faceArray_;
    std::vector<MapChannel> maps_;
    std::unique_ptr<MeshNormalSpec> normalSpec_;
    std::vector<Point3> faceNormals_;
    std::vector<RVertex> rVerts_;
    std::vector<RNormal> extraNormals_;
    bool faceNormalsValid_ = false;
    bool renderNormalsValid_ = false;
    bool static_ = false;
};
