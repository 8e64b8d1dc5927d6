/*
 * Runs normal and tangent-basis operations on a mesh by forwarding to the mesh itself, and moves
 * single vectors between object and tangent space. The mesh operations return early on a null mesh
 * and otherwise go through WithErrorText, so the mesh gets a real string to write to. The two
 * space conversions multiply by transposed matrices, so one undoes the other only when tangent,
 * binormal and normal are unit length and mutually perpendicular. The GLSL texts compute the same
 * two products in a shader and must change together with them.
 */
#include "quorvel/sdk/ITangentBasisCalculator.h"

#include "quorvel/HostString.h"
#include "quorvel/sdk/IPolyMesh.h"

namespace QuorvelC_SDK_106 {

namespace {

float Dot(const Vector& a, const Vector& b) noexcept { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The operations take the error text by pointer; a caller that passes none
// still gets a working operation.
template <class Operation> void WithErrorText(IString* error, Operation operation) {
    // The mesh methods take the text by reference, so a null pointer needs a stand-by object. The
    // scratch text lives for this one call and its contents are then dropped.
    if (error != nullptr) {
        operation(*error);
    } else {
        HostString scratch;
        operation(scratch);
    }
}

} // namespace

void ITangentBasisCalculator::AverageNormals(IPolyMesh* mesh, IString* error, IProgressCallback* progress) {
    if (mesh == nullptr) return;
    WithErrorText(error, [&](IString& text) { mesh->AverageNormals(text, progress); });
}

void ITangentBasisCalculator::HardenNormals(IPolyMesh* mesh, IString* error, IProgressCallback* progress) {
    if (mesh == nullptr) return;
    WithErrorText(error, [&](IString& text) { mesh->HardenNormals(text, progress); });
}

float ITangentBasisCalculator::CalculateTangentBasis(IPolyMesh* mesh, bool storeMagnitudes, IString* error,
                                                     IProgressCallback* progress) {
    if (mesh == nullptr) return 1.0f;
    float result = 1.0f;
    WithErrorText(error, [&](IString& text) { result = mesh->CalculateTangentBasis(storeMagnitudes, text, progress); });
    return result;
}

Vector& ITangentBasisCalculator::ObjectToTangentSpace(Vector& out, const TangentFrame& frame, const Vector& v) const {
    // Each result component is the projection of v on one axis. With tangent (0,1,0), binormal
    // (-1,0,0) and normal (0,0,1), v = (0,1,0) gives (1,0,0). The new vector is complete before
    // the assignment, so out may be the same object as v.
    out = Vector(Dot(v, frame.tangent), Dot(v, frame.binormal), Dot(v, frame.normal));
    return out;
}

const char* ITangentBasisCalculator::GetObjectToTangentSpaceGLSL() const {
    // mat3 takes its arguments as columns, and a vector on the left is dotted with each column,
    // which gives the three projections of ObjectToTangentSpace.
    return "vec3 OS2TS ( vec3 osNorm, vec3 tan, vec3 biNorm, vec3 norm ) {   return osNorm * mat3(tan,biNorm,norm); }";
}

Vector& ITangentBasisCalculator::ObjectToTangentSpaceOrthogonal(Vector& out, const TangentFrame&, const Vector&) const {
    out = Vector(0.0f, 0.0f, 0.0f);
    return out;
}

Vector& ITangentBasisCalculator::TangentToObjectSpace(Vector& out, const TangentFrame& frame, const Vector& v) const {
    const Vector& t = frame.tangent;
    const Vector& b = frame.binormal;
    const Vector& n = frame.normal;
    // Sums the axes weighted by v's components: with the frame from ObjectToTangentSpace's
    // example, (1,0,0) returns to the tangent, (0,1,0).
    out =
        Vector(t.x * v.x + b.x * v.y + n.x * v.z, t.y * v.x + b.y * v.y + n.y * v.z, t.z * v.x + b.z * v.y + n.z * v.z);
    return out;
}

const char* ITangentBasisCalculator::GetTangentToObjectSpaceGLSL() const {
    // Each column here gathers one component of all three axes, the transpose of the matrix in the
    // other text, so the same vector-on-the-left product yields the weighted sum.
    return "vec3 TS2OS ( vec3 tsNorm, vec3 tan, vec3 biNorm, vec3 norm ) {   return tsNorm * mat3 ( "
           "tan.x,biNorm.x,norm.x, tan.y,biNorm.y,norm.y,  tan.z,biNorm.z,norm.z);}";
}

Vector& ITangentBasisCalculator::PerturbNormal(Vector& out, const TangentFrame&, const Vector2&) const {
    out = Vector(0.0f, 0.0f, 0.0f);
    return out;
}

bool ITangentBasisCalculator::SupportsExtendedOperations() const { return false; }

Vector& ITangentBasisCalculator::NormalToDerivative(Vector& out, const Vector&, float) const {
    out = Vector(0.0f, 0.0f, 0.0f);
    return out;
}

float ITangentBasisCalculator::GetAverageTexelSize(IPolyMesh*, uint32, uint32) const { return 0.0f; }

} // namespace QuorvelC_SDK_106
