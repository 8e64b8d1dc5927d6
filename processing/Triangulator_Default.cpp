/*
 * Wraps TriangulateMesh as a plug-in whose two options outlive the object: LoadOptions reads them
 * from the host's user folder and the destructor writes them back. Exceptions are caught inside
 * each method that may meet one.
 */
#include "quorvel/Triangulator_Default.h"

#include "processing/TriangulateFaces.h"
#include "processing/TriangulatorOptions.h"
#include "quorvel/sdk/CurrentError.h"

namespace QuorvelC_SDK_106 {

// Does not read the saved options; that takes a call to LoadOptions.
Triangulator_Default::Triangulator_Default(IHost* host) noexcept : ITriangulator(host) {}

// Asks the host for its folder, so the host must outlive this object.
Triangulator_Default::~Triangulator_Default() {
    try {
        if (host != nullptr) TriangulatorOptions::Save(host->GetUserFolder(), useShortestDiagonal, preferDiagonal02);
    } catch (...) { // a failing host: the options are simply not saved
    }
}

// The object must come from new and must not be touched afterwards.
void Triangulator_Default::Release() {
    try {
        delete this;
    } catch (...) {
    }
}

void Triangulator_Default::LoadOptions() noexcept {
    try {
        if (host != nullptr) TriangulatorOptions::Load(host->GetUserFolder(), useShortestDiagonal, preferDiagonal02);
    } catch (...) {
        useShortestDiagonal = preferDiagonal02 = true;
    }
}

void Triangulator_Default::GetPluginVersion(sVERSION& v) const {
    v.major = 3;
    v.minor = 19;
    v.revision = 3;
}

void Triangulator_Default::GetPluginGUID(sGUID& g) const {
    g = sGUID{0x79057216, 0xAA95, 0x413F, {0xAC, 0x3E, 0x6C, 0x7B, 0x9A, 0x95, 0x70, 0xE6}};
}

// Failures, a null mesh among them, end up as text in error; with a null error they pass
// unreported.
void Triangulator_Default::Triangulate(IPolyMesh* source, IPolyMesh* target, IString* error,
                                       IProgressCallback* progress) {
    try {
        if (source == nullptr || target == nullptr) throw Exception(std::string("No mesh to triangulate"));
        TriangulateMesh(*source, *target, SplitOptions{useShortestDiagonal, preferDiagonal02}, progress);
    } catch (...) {
        if (error != nullptr) StoreCurrentError(*error);
    }
}

} // namespace QuorvelC_SDK_106
