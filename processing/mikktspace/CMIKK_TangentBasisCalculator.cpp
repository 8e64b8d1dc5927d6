/*
 * Computes tangents and binormals for a mesh with MikkTSpace and converts vectors between object
 * and tangent space. CalculateTangentBasis guards the call and turns exceptions into text, while
 * Calculate does the work: it flattens the mesh into corner arrays, lets the generator write into
 * a Results, finishes the entries per face in WriteFace and hands them over in Install. Because
 * Install comes last, earlier failures do not touch the mesh's channels. The conversions need no
 * mesh, only a TangentFrame and the computeBitangent option, which is saved when the calculator is
 * destroyed.
 */
#include "quorvel/CMIKK_TangentBasisCalculator.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "processing/mikktspace/CornerArrays.h"
#include "processing/mikktspace/MikkTSpaceCore.h"
#include "processing/mikktspace/TexelSizeAverage.h"
#include "processing/mikktspace/WorkerThreads.h"
#include "quorvel/PolyMeshChannels.h"
#include "quorvel/HostString.h"
#include "quorvel/sdk/CurrentError.h"
#include "sdk/FreshMemory.h"
#include "sdk/LittleEndian.h"
#include "sdk/ProgressScope.h"
#include "sdk/SafeFileWriter.h"

namespace QuorvelC_SDK_106 {

namespace {

using mikktspace::CornerArrays;

// Room the generator's results go to, one entry per corner: the tangent and
// binormal channel entries (behind their default entry 0), the magnitudes
// (only when they are stored) and the orientations. The channels and their
// faces are this call's own until they are handed to the mesh, so a failure
// leaves the mesh as it was. The channels are mapped in on the call's
// threads before they are zeroed.
struct Results {
    std::vector<Vector> tangents, binormals;
    std::vector<IPolyMesh::Face> tangentFaces, binormalFaces;
    std::unique_ptr<float[]> magnitudes; // magS, magT per corner, or null
    std::unique_ptr<unsigned char[]> orientation;

    Results(uint32 faces, uint32 corners, bool withMagnitudes, int threads) {
        // One entry more than there are corners, for the default entry 0. The sum is formed in
        // size_t, so the largest 32-bit corner count does not wrap to 0.
        FreshMemory::ReserveMapped(tangents, std::size_t{corners} + 1, threads);
        tangents.resize(std::size_t{corners} + 1);
        FreshMemory::ReserveMapped(binormals, std::size_t{corners} + 1, threads);
        binormals.resize(std::size_t{corners} + 1);
        // Reserved but not sized: Calculate gives the face lists their length after the generator
        // has run.
        FreshMemory::Reserve(tangentFaces, faces);
        FreshMemory::Reserve(binormalFaces, faces);
        if (withMagnitudes) {
            // Left uninitialised; the generator fills in the pair of corner k at 2k and 2k + 1.
            magnitudes.reset(new float[std::size_t{corners} * 2]);
            FreshMemory::AdviseHugePages(magnitudes.get(), std::size_t{corners} * 2 * sizeof(float));
        }
        orientation.reset(new unsigned char[corners]);
        FreshMemory::AdviseHugePages(orientation.get(), corners);
    }
};

// The generator's view of the corner arrays. Its results go to the room of
// Results, so no SetTSpace call is made.
class CornerSource final : public mikktspace::MikkTSpaceSource {
public:
    CornerSource(const CornerArrays& arrays, Results& results) : a(arrays), r(results) {}

    // The cast relies on Calculate having refused face counts above INT32_MAX.
    int GetNumFaces() const override { return static_cast<int>(a.faceCount); }
    int GetNumVerticesOfFace(int f) const override { return static_cast<int>(a.CornersOf(static_cast<uint32>(f))); }
    void GetPosition(float out[3], int f, int v) const override { Put(out, a.Position(Slot(f, v))); }
    void GetNormal(float out[3], int f, int v) const override { Put(out, a.Normal(Slot(f, v))); }
    void GetTexCoord(float out[2], int f, int v) const override {
        out[0] = a.UV(Slot(f, v)).x;
        out[1] = a.UV(Slot(f, v)).y;
    }
    // Gives the generator raw pointers and strides, so that it can read and write the arrays
    // directly rather than through the getters above.
    bool GetFlatCorners(mikktspace::FlatCorners& flat) const override {
        // Every face has 3 or 4 corners, so generator slots are corner indices.
        flat.position = a.positions;
        flat.positionIndex = a.positionIndex;
        flat.normal = a.normals;
        flat.normalIndex = a.normalIndex;
        flat.texcoord = a.uvs;
        flat.texcoordIndex = a.uvIndex;
        flat.positionStride = flat.normalStride = sizeof(Vector);
        flat.texcoordStride = sizeof(Vector2);
        // Starting at entry 1 makes the generator's corner k land in entry k + 1 and leaves entry
        // 0 free for the default. Walking from x with a stride of one Vector relies on the size
        // assertion below.
        flat.tangent = &r.tangents[1].x;
        flat.bitangent = &r.binormals[1].x;
        flat.tangentStride = flat.bitangentStride = sizeof(Vector);
        // Null when no magnitudes are stored. Otherwise the stride of two floats steps from one
        // corner's pair to the next.
        flat.magnitudes = r.magnitudes.get();
        flat.magnitudeStride = 2 * sizeof(float);
        flat.orientation = r.orientation.get();
        return true;
    }
    // Reads only.
    bool IsConcurrent() const override { return true; }
    // Not called: the results are left in the room.
    void SetTSpace(const float*, const float*, float, float, bool, int, int) override {}

private:
    static_assert(sizeof(Vector) == 3 * sizeof(float) && sizeof(Vector2) == 2 * sizeof(float),
                  "channel elements are plain floats");
    static void Put(float out[3], const Vector& v) {
        out[0] = v.x;
        out[1] = v.y;
        out[2] = v.z;
    }
    // The corners of a face lie one after the other, so corner v of a face whose first corner is 7
    // sits at 7 + v.
    uint32 Slot(int f, int v) const { return a.firstCorner[static_cast<uint32>(f)] + static_cast<uint32>(v); }
    const CornerArrays& a;
    Results& r;
};

// Feeds each face to the average as pointers to its three or four corners. Only positions and UVs
// are read, no normals.
float AverageOf(const CornerArrays& a, uint32 w, uint32 h) {
    mikktspace::TexelSizeAverage average(w, h);
    for (uint32 j = 0; j < a.faceCount; ++j) {
        const uint32 first = a.firstCorner[j], n = a.CornersOf(j);
        const Vector* p[4];
        const Vector2* t[4];
        for (uint32 k = 0; k < n; ++k) {
            p[k] = &a.Position(first + k);
            t[k] = &a.UV(first + k);
        }
        average.AddFace(p, t, n);
    }
    return average.Result();
}

// Gives a refused allocation one message, whether the mesh reported it with false or Calculate
// caught it as an exception.
void Require(bool ok) {
    if (!ok) throw Exception("Tangent basis: out of memory while storing the result");
}

// The tangent and binormal channel entries and faces of face j (a corner's
// entries follow the default entry 0), made from the generator's results in
// place. Without magnitudes the binormal is N x T turned to the corner's
// orientation.
void WriteFace(const CornerArrays& arrays, Results& r, uint32 j, bool storeMagnitudes, float rw, float rh, float scale) {
    const uint32 first = arrays.firstCorner[j], n = arrays.CornersOf(j);
    IPolyMesh::Face face;
    face.SetQuad(n == 4);
    for (uint32 l = 0; l < n; ++l) {
        const uint32 k = first + l;
        Vector& t = r.tangents[k + 1];
        Vector& b = r.binormals[k + 1];
        if (storeMagnitudes) {
            const float magS = r.magnitudes[2 * std::size_t{k}], magT = r.magnitudes[2 * std::size_t{k} + 1];
            // scale is the largest magnitude per texture size over all corners, so it brings the
            // longest vector to the length the generator gave it. With a width of 1024, magS 512
            // and scale 0.5 the factor is (512 / 1024) / 0.5 = 1; a magS of 128 gives 0.25.
            const float ft = (rw * magS) / scale, fb = (rh * magT) / scale;
            t = Vector(t.x * ft, t.y * ft, t.z * ft);
            b = Vector(b.x * fb, b.y * fb, b.z * fb);
        } else {
            const Vector& nrm = arrays.Normal(k);
            const float s = r.orientation[k] != 0 ? 1.0f : -1.0f;
            // For the normal (0,0,1) and tangent (1,0,0) this is (0,1,0), or (0,-1,0) when the
            // orientation is 0, as on mirrored UVs. The binormal the generator left here is
            // overwritten.
            b = Vector((nrm.y * t.z - nrm.z * t.y) * s, (nrm.z * t.x - nrm.x * t.z) * s,
                       (nrm.x * t.y - nrm.y * t.x) * s);
        }
        // Corner 0 names entry 1, and so on. Tangent and binormal faces are identical because both
        // channels use the same numbering.
        face.SetIndex(l, k + 1);
    }
    r.tangentFaces[j] = face;
    r.binormalFaces[j] = face;
}

// Hands the channels over: a mesh of this library takes the vectors
// themselves, any other mesh a copy through its operations.
void Install(IPolyMesh& mesh, Results& r) {
    // After the swaps r holds the mesh's former channels, which are freed together with it.
    if (MeshStorage* storage = StorageOf(mesh)) {
        storage->tangents.swap(r.tangents);
        storage->binormals.swap(r.binormals);
        storage->tangentFaces.swap(r.tangentFaces);
        storage->binormalFaces.swap(r.binormalFaces);
        return;
    }
    const auto corners = static_cast<uint32>(r.tangents.size());
    const auto faces = static_cast<uint32>(r.tangentFaces.size());
    // Room first, so that nothing below can fail half-way.
    Require(mesh.ReserveTangents(corners) && mesh.ReserveBinormals(corners) && mesh.ReserveTangentFaces(faces) &&
            mesh.ReserveBinormalFaces(faces));
    // The old contents go only once all four reservations have succeeded. The faces are cleared
    // before the entries they index.
    mesh.ClearTangentFaces();
    mesh.ClearBinormalFaces();
    mesh.ClearTangents();
    mesh.ClearBinormals();
    Require(mesh.ResizeTangents(corners) && mesh.ResizeBinormals(corners) && mesh.ResizeTangentFaces(faces) &&
            mesh.ResizeBinormalFaces(faces));
    std::copy(r.tangents.begin(), r.tangents.end(), mesh.GetTangents());
    std::copy(r.binormals.begin(), r.binormals.end(), mesh.GetBinormals());
    std::copy(r.tangentFaces.begin(), r.tangentFaces.end(), mesh.GetTangentFaces());
    std::copy(r.binormalFaces.begin(), r.binormalFaces.end(), mesh.GetBinormalFaces());
}

// The tangent basis of a mesh that has positions and position faces. result
// receives the magnitude result as soon as it is known.
void Calculate(IHost* host, IPolyMesh& mesh, bool storeMagnitudes, float& result) {
    CornerArrays arrays;
    mikktspace::BuildCornerArrays(mesh, true, arrays);
    // The generator and the split into parts count faces in int.
    if (arrays.faceCount > static_cast<uint32>(INT32_MAX)) throw Exception("Tangent basis: too many faces");
    const uint32 faceCount = arrays.faceCount;
    const uint32 cornerCount = arrays.cornerCount;

    const int threads = mikktspace::ThreadSetting();
    std::unique_ptr<Results> results;
    // Running out of memory here becomes the same message as in Install. A vector throws
    // length_error, not bad_alloc, when asked for more elements than it can ever hold.
    try {
        results = std::make_unique<Results>(faceCount, cornerCount, storeMagnitudes, threads);
    } catch (const std::bad_alloc&) {
        Require(false);
    } catch (const std::length_error&) {
        Require(false);
    }
    Results& r = *results;
    CornerSource source(arrays, r);
    // 180 degrees is MikkTSpace's default angular threshold. When the generator gives up, the mesh
    // keeps its channels, result stays as the caller set it and no error is raised.
    if (!mikktspace::GenerateTangentSpace(source, 180.0f)) return;

    // Mapped in only now, into the pages the generator has just given back.
    FreshMemory::ReserveMapped(r.tangentFaces, faceCount, threads);
    r.tangentFaces.resize(faceCount);
    FreshMemory::ReserveMapped(r.binormalFaces, faceCount, threads);
    r.binormalFaces.resize(faceCount);
    // No corner refers to entry 0, as the faces start counting at 1.
    r.tangents[0] = Vector(1.0f, 0.0f, 0.0f);
    r.binormals[0] = Vector(0.0f, 1.0f, 0.0f);

    // The texture size used when there is no host to ask.
    uint32 w = 1024, h = 1024;
    if (host != nullptr) host->GetDimensions(w, h);

    float scale = 1.0f;
    if (storeMagnitudes) {
        const float fw = static_cast<float>(w), fh = static_cast<float>(h);
        for (uint32 k = 0; k < cornerCount; ++k) {
            // Dividing by the width and height makes both directions comparable: magnitudes 512
            // and 256 on a 1024 x 1024 texture give 0.5 for this corner. The first corner seeds
            // the maximum, so no starting value takes part in it.
            const float m = std::max(r.magnitudes[2 * std::size_t{k}] / fw, r.magnitudes[2 * std::size_t{k} + 1] / fh);
            scale = k == 0 ? m : std::max(scale, m);
        }
        const float a = AverageOf(arrays, w, h);
        // How far the largest magnitude exceeds the average, never below 1. A scale of 0.5 over an
        // average of 0.125 gives 4; over an average of 1 it would give 0.5 and is raised to 1. An
        // average that is not positive counts as a ratio of 1.
        result = std::max(a > 0 ? scale / a : 1.0f, 1.0f);
    }

    // Each face writes its own corners' entries: parts of the face list are
    // written on threads of their own.
    const float rw = 1.0f / static_cast<float>(w), rh = 1.0f / static_cast<float>(h);
    const int parts = mikktspace::PartsFor(faceCount, threads);
    mikktspace::RunParts(parts, threads, [&](int p) {
        const int first = mikktspace::PartBegin(static_cast<int>(faceCount), parts, p);
        // Part p ends where part p + 1 begins, so the parts cover the faces without gap or
        // overlap.
        const int end = mikktspace::PartBegin(static_cast<int>(faceCount), parts, p + 1);
        for (int j = first; j < end; ++j)
            WriteFace(arrays, r, static_cast<uint32>(j), storeMagnitudes, rw, rh, scale);
    });
    Install(mesh, r);
}

// --- conversions -------------------------------------------------------------

Vector Cross(const Vector& a, const Vector& b) noexcept {
    return Vector(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
float Dot(const Vector& a, const Vector& b) noexcept { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vector Scaled(const Vector& v, float s) noexcept { return Vector(v.x * s, v.y * s, v.z * s); }
Vector Minus(const Vector& a, const Vector& b) noexcept { return Vector(a.x - b.x, a.y - b.y, a.z - b.z); }

// Unit length in double precision; vectors of zero length, and those too short
// to divide by, stay as they are.
Vector Normalised(const Vector& v) noexcept {
    // In float the square of a short vector would vanish: a length of 1e-30 squares to 1e-60,
    // which double still holds.
    const double x = v.x, y = v.y, z = v.z;
    const double lengthSquared = x * x + y * y + z * z;
    // Written as a negation so that a NaN length also returns the vector unchanged.
    if (!(lengthSquared > 0.0)) return v;
    const double length = std::sqrt(lengthSquared);
    if (!(length >= DBL_MIN)) return v;
    return Vector(static_cast<float>(x / length), static_cast<float>(y / length), static_cast<float>(z / length));
}

// A NaN fails both comparisons and comes back as it is.
float Clamp(float v, float lo, float hi) noexcept { return v < lo ? lo : (v > hi ? hi : v); }

// B' of the conversions: the stored binormal, or N x T turned to its side.
Vector ConversionBinormal(const TangentFrame& frame, bool rebuild) noexcept {
    // With normal (0,0,1) and tangent (1,0,0) the product is (0,1,0); a stored binormal (0.2,-1,0)
    // lies on the other side, so the result is (0,-1,0). Only the side is taken from the stored
    // binormal, not its length or slant.
    if (!rebuild) return frame.binormal;
    const Vector nt = Cross(frame.normal, frame.tangent);
    return Scaled(nt, Dot(frame.binormal, nt) < 0 ? -1.0f : 1.0f);
}

// The cross product is taken in the opposite order to ConversionBinormal, but the sign test turns
// both to the side of the stored binormal. Multiplying the vector from the left takes its dot
// product with each column.
const char* const kOrientedOS2TS =
    "vec3 OS2TS ( vec3 osNorm, vec3 tan, vec3 biNorm, vec3 norm ) {    vec3 bi = cross(tan,norm);    float fS = "
    "(dot(biNorm,bi)<0.0) ? -1.0 : 1.0;    bi = bi*fS;    return osNorm * mat3(tan,bi,norm); }";
// The matrix is written out transposed, so that multiplying from the left gives tan * x + bi * y +
// norm * z, the sum TangentToObjectSpace forms.
const char* const kOrientedTS2OS =
    "vec3 TS2OS ( vec3 tsNorm, vec3 tan, vec3 biNorm, vec3 norm ) {    vec3 bi = cross(tan,norm);    float fS = "
    "(dot(biNorm,bi)<0.0) ? -1.0 : 1.0;    bi = bi*fS;    return tsNorm * mat3 ( tan.x,bi.x,norm.x, tan.y,bi.y,norm.y, "
    " "
    "tan.z,bi.z,norm.z);}";

} // namespace

// --- plug-in -----------------------------------------------------------------

void CMIKK_TangentBasisCalculator::Options::Save() const noexcept {
    // Called from the destructor, so every failure ends here and the option is simply not saved.
    try {
        if (host == nullptr) return;
        const char* folder = host->GetUserFolderUTF8();
        // Without a user folder there is nowhere to keep the file.
        if (folder == nullptr || *folder == '\0') return;
        const std::string path = std::string(folder) + "mikktspace.dat";
        unsigned char bytes[5];
        // Five bytes: the number 1 in little-endian order, then the option as 0 or 1.
        LittleEndian::Store32(bytes, 1);
        bytes[4] = computeBitangent ? 1 : 0;
        SafeFileWriter::WriteWholeFile(path, bytes, sizeof bytes);
    } catch (...) {
    }
}

CMIKK_TangentBasisCalculator::CMIKK_TangentBasisCalculator(IHost* host) noexcept
    : ITangentBasisCalculator(host), options(host) {}

// The host is still asked for its folder here, so it must outlive the calculator. The temporary
// one in HostPolyMesh::CalculateTangentBasis also saves when it goes out of scope.
CMIKK_TangentBasisCalculator::~CMIKK_TangentBasisCalculator() { options.Save(); }

// Only for a calculator made with new; the pointer is dead after the call.
void CMIKK_TangentBasisCalculator::Release() {
    try {
        delete this;
    } catch (...) {
    }
}

const wchar_t* CMIKK_TangentBasisCalculator::GetPluginName() const { return L"Mikk - TSpace"; }
const wchar_t* CMIKK_TangentBasisCalculator::GetPluginDescription() const {
    return L"Order-independent tangent space calculation";
}
const wchar_t* CMIKK_TangentBasisCalculator::GetPluginAuthor() const {
    return L"Arne T. Velkov (maintained by T.Varno)";
}

void CMIKK_TangentBasisCalculator::GetPluginVersion(sVERSION& v) const {
    v.major = 3;
    v.minor = 19;
    v.revision = 3;
}

void CMIKK_TangentBasisCalculator::GetPluginGUID(sGUID& g) const {
    g = sGUID{0x887AEA64u, 0x888Au, 0x43FDu, {0xB0, 0x87, 0x6F, 0x64, 0x02, 0x5F, 0x65, 0xB9}};
}

// --- tangent basis -------------------------------------------------------------

float CMIKK_TangentBasisCalculator::CalculateTangentBasis(IPolyMesh* mesh, bool storeMagnitudes, IString* error,
                                                          IProgressCallback* progress) {
    // 1 is the answer for a null or empty mesh, for a call without magnitudes and for a failure
    // before the ratio is known. A later failure, such as one in Install, returns the computed
    // ratio together with the error text.
    float result = 1.0f;
    if (mesh == nullptr) return result;
    // Takes the message when the caller passes no error string, so the handler below needs no
    // second path.
    HostString scratch;
    IString& text = error != nullptr ? *error : scratch;
    try {
        ProgressScope scope(progress);
        std::wstring message = L"mikktspace: Computing tangent basis for mesh ";
        if (mesh->GetName() != nullptr) message += mesh->GetName();
        scope.Notify(message.c_str(), 0);
        if (mesh->GetNumPositions() == 0 || mesh->GetNumPositionFaces() == 0) return result;
        Calculate(host, *mesh, storeMagnitudes, result);
    } catch (...) {
        StoreCurrentError(text);
    }
    return result;
}

// Has no way to report an error, so a failure gives the same neutral 1 as an empty mesh.
float CMIKK_TangentBasisCalculator::GetAverageTexelSize(IPolyMesh* mesh, uint32 width, uint32 height) const {
    try {
        if (mesh == nullptr || mesh->GetNumPositions() == 0 || mesh->GetNumPositionFaces() == 0) return 1.0f;
        CornerArrays arrays;
        mikktspace::BuildCornerArrays(*mesh, false, arrays);
        return AverageOf(arrays, width, height);
    } catch (...) {
        return 1.0f;
    }
}

// --- conversions -----------------------------------------------------------------

Vector& CMIKK_TangentBasisCalculator::ObjectToTangentSpace(Vector& out, const TangentFrame& frame,
                                                           const Vector& v) const {
    const Vector& n = frame.normal;
    const Vector& t = frame.tangent;
    const Vector b = ConversionBinormal(frame, options.computeBitangent);
    // The cross products b x n, n x t and t x b are the rows of the inverse frame times its
    // determinant. Normalising removes the size of the determinant and sign its direction, so
    // nothing is divided by it. With t (1,0,0), b (0,-1,0), n (0,0,1) the sign is -1 and v becomes
    // (v.x, -v.y, v.z).
    const Vector tb = Cross(t, b);
    const float sign = Dot(n, tb) < 0 ? -1.0f : 1.0f;
    out = Normalised(Scaled(Vector(Dot(v, Cross(b, n)), Dot(v, Cross(n, t)), Dot(v, tb)), sign));
    return out;
}

// The shader text follows the same option as ObjectToTangentSpace, so that both use the same
// binormal.
const char* CMIKK_TangentBasisCalculator::GetObjectToTangentSpaceGLSL() const {
    return options.computeBitangent ? kOrientedOS2TS : ITangentBasisCalculator::GetObjectToTangentSpaceGLSL();
}

Vector& CMIKK_TangentBasisCalculator::ObjectToTangentSpaceOrthogonal(Vector& out, const TangentFrame& frame,
                                                                     const Vector& v) const {
    // Only the parts of tangent and binormal along the normal are removed; the two are not made
    // perpendicular to each other or brought to unit length. The result keeps their lengths: with
    // normal (0,0,1) and tangent (2,0,1), the vector (1,0,0) gets x = 2.
    const Vector n = Normalised(frame.normal);
    const Vector t = Minus(frame.tangent, Scaled(n, Dot(frame.tangent, n)));
    const Vector b = Minus(frame.binormal, Scaled(n, Dot(frame.binormal, n)));
    out = Vector(Dot(v, t), Dot(v, b), Dot(v, n));
    return out;
}

Vector& CMIKK_TangentBasisCalculator::TangentToObjectSpace(Vector& out, const TangentFrame& frame,
                                                           const Vector& v) const {
    const Vector& n = frame.normal;
    const Vector& t = frame.tangent;
    const Vector b = ConversionBinormal(frame, options.computeBitangent);
    // The components weight the frame's vectors. This undoes ObjectToTangentSpace up to length for
    // a frame whose vectors are independent, provided both run with the same option.
    out = Normalised(Vector(t.x * v.x + b.x * v.y + n.x * v.z, t.y * v.x + b.y * v.y + n.y * v.z,
                            t.z * v.x + b.z * v.y + n.z * v.z));
    return out;
}

const char* CMIKK_TangentBasisCalculator::GetTangentToObjectSpaceGLSL() const {
    return options.computeBitangent ? kOrientedTS2OS : ITangentBasisCalculator::GetTangentToObjectSpaceGLSL();
}

Vector& CMIKK_TangentBasisCalculator::PerturbNormal(Vector& out, const TangentFrame& frame, const Vector2& d) const {
    const Vector n = Normalised(frame.normal);
    const Vector r1 = Cross(frame.binormal, n);
    const Vector r2 = Cross(n, frame.tangent);
    // The determinant of the frame. The normal is multiplied by its size instead of dividing the
    // gradient by it, which gives the same direction and also works when it is 0; s carries the
    // sign of mirrored frames.
    const float det = Dot(frame.tangent, r1);
    const float s = det < 0 ? -1.0f : 1.0f;
    const float a = std::fabs(det);
    // For the unit axes as frame and d = (0.5, 0) this is (-0.5, 0, 1) before normalising: the
    // normal leans against the slope.
    out = Normalised(Vector(a * n.x - s * (d.x * r1.x + d.y * r2.x), a * n.y - s * (d.x * r1.y + d.y * r2.y),
                            a * n.z - s * (d.x * r1.z + d.y * r2.z)));
    return out;
}

Vector& CMIKK_TangentBasisCalculator::NormalToDerivative(Vector& out, const Vector& n, float scale) const {
    Vector p(Clamp(n.x * scale, -1.0f, 1.0f), Clamp(n.y * scale, -1.0f, 1.0f), n.z);
    const double x = p.x, y = p.y, z = p.z;
    // Caught here because k below would be 0 for a zero vector. A NaN component also ends in the
    // zero vector.
    if (!(x * x + y * y + z * z > 0.0)) {
        out = Vector(0.0f, 0.0f, 0.0f);
        return out;
    }
    p = Normalised(p);
    // Dividing by the largest component keeps slopes within 1. With scale 1, (0.6, 0, 0.8) gives
    // -0.6 / 0.8 = -0.75 in x, while the steeper (0.8, 0, 0.6) divides by 0.8 and stops at -1.
    const float k = std::max(std::max(std::fabs(p.x), std::fabs(p.y)), p.z);
    out = Vector(Clamp(-p.x / k, -1.0f, 1.0f), Clamp(-p.y / k, -1.0f, 1.0f), -1.0f);
    return out;
}

} // namespace QuorvelC_SDK_106
