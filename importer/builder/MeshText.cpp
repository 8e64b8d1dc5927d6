/*
 * Converts a mesh name for problem texts, catching any exception so that naming a mesh cannot stop
 * an import.
 */
#include "MeshText.h"

#include "quorvel/sdk/Utils.h"

namespace MaxSbmImport {

std::string MeshNameUTF8(const QuorvelC_SDK_106::IPolyMesh& mesh) {
    try {
        return QuorvelC_SDK_106::Utils::toUTF8(mesh.GetName());
    } catch (...) {
        return "?";
    }
}

} // namespace MaxSbmImport
