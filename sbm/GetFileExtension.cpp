/*
 * Puts the upper-case extension, dot included, in out: "mesh.sbm" gives ".SBM". The backward scan
 * stops at a separator, so "a.b/mesh" gives ".", like any name without a dot.
 */
#include "quorvel/sbm/GetFileExtension.h"

#include <string>

namespace MeshImporterExporter_sbm {

using namespace QuorvelC_SDK_106;

void GetFileExtension(IString* path, IString* out) {
    out->Clear();
    const std::wstring text = path->GetUnicode();
    for (std::size_t i = text.size(); i-- > 0;) {
        const wchar_t c = text[i];
        if (c == L'/' || c == L'\\') break;
        if (c == L'.') {
            out->SetUnicode(text.c_str() + i);
            break;
        }
    }
    if (out->IsEmpty()) out->SetUnicode(L".");
    out->ToUpper();
}

} // namespace MeshImporterExporter_sbm
