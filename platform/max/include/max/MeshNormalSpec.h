#pragma once

#include "BitArray.h"
#include "MaxHeap.h"
#include "Point3.h"
#include "ZeroedArray.h"

class Mesh;

// The normal indices of one face of an explicit normal set.
class MeshNormalFace {
public:
    int GetNormalID(int corner) const { return id_[corner]; }
    void SetNormalID(int corner, int normal) { id_[corner] = normal; specified_[corner] = true; }
    bool GetSpecified(int corner) const { return specified_[corner]; }
    const int* GetNormalIDArray() const { return id_; }

private:
    int id_[3] = {0, 0, 0};
    bool specified_[3] = {false, false, false};
};

// Normals given per face corner: an array of normals, each explicit (set by
// the user) or computed, and one MeshNormalFace per face naming a normal for
// each corner. Made by Mesh::SpecifyNormals and owned by the mesh; its parent
// link names the mesh whose faces it follows.
//
// Sizing calls are for one thread at a time; Normal(i), the normal array and
// SetNormalIndex on distinct faces may be used from distinct threads at once.
// An index out of range is the caller's fault, except where a call says so.
class MeshNormalSpec : public MaxHeapOperators {
public:
    void SetParent(Mesh* mesh) { parent_ = mesh; }
    Mesh* GetParent() const { return parent_; }

    // Brings the face count to the parent's (kept faces unchanged, new ones
    // unspecified with indices 0). Without a parent nothing happens.
    void CheckNormals();

    // Resize the normal array (new normals zero and not explicit) or the face
    // array (new faces unspecified). FALSE for a negative count or no memory.
    bool SetNumNormals(int count);
    int GetNumNormals() const { return static_cast<int>(normals_.size()); }
    bool SetNumFaces(int count);
    int GetNumFaces() const { return static_cast<int>(faces_.size()); }

    Point3& Normal(int i) { return normals_[static_cast<std::size_t>(i)]; }
    const Point3& Normal(int i) const { return normals_[static_cast<std::size_t>(i)]; }
    Point3* GetNormalArray() { return normals_.data(); }

    MeshNormalFace& Face(int f) { return faces_[static_cast<std::size_t>(f)]; }
    const MeshNormalFace& Face(int f) const { return faces_[static_cast<std::size_t>(f)]; }
    MeshNormalFace* GetFaceArray() { return faces_.data(); }
    // Corner `corner` (0..2) of face `face` uses normal `normal`.
    void SetNormalIndex(int face, int corner, int normal) { faces_[static_cast<std::size_t>(face)].SetNormalID(corner, normal); }
    // The corner's normal index, or -1 when face or corner is out of range.
    int GetNormalIndex(int face, int corner) const;

    // Sets the explicit flag of every normal (of the selected ones when a
    // selection is given) to `value`. `inFace` (the selection names faces) is
    // accepted; this host selects normals only.
    void MakeNormalsExplicit(bool inFace = false, BitArray* normalSelection = nullptr, bool value = true);
    bool GetNormalExplicit(int i) const;
    void SetNormalExplicit(int i, bool value);

    // Recomputes all normals from the parent mesh's smoothing groups:
    // corner k of face f gets the normalised sum of the unit face normals of
    // the faces at that corner's vertex that share a smoothing bit with face
    // f (face f included); a face with mask 0 uses its own unit face normal.
    // Corners of one vertex with the same result share one normal; normals are
    // numbered in order of first use (faces in order, corners 0..2). The face
    // count becomes the parent's, every corner specified, every normal not
    // explicit. The threshold and selection arguments are accepted; this host
    // always recomputes every normal. FALSE without a parent or memory.
    bool AverageNormals(bool useThreshold = false, float threshold = 0.0f, bool useSelection = false,
                        BitArray* normalSelection = nullptr);

    // Drops all normals and faces.
    void Clear();

private:
    Mesh* parent_ = nullptr;
    bool SpellOutExplicit();

    ZeroedArray<Point3> normals_;
    // One flag per normal, or none while every normal's flag is allExplicit_
    // (so that marking all normals at once writes nothing per normal).
    ZeroedArray<char> explicit_;
    bool allExplicit_ = false;
    ZeroedArray<MeshNormalFace> faces_;
};
