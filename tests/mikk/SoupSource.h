// MikkTSpaceSource over a triangle or quad soup, collecting the results.
#pragma once

#include <vector>

#include "TriangleSoup.h"
#include "processing/mikktspace/MikkTSpaceCore.h"

namespace mikktest {

struct CornerSpace {
    float tangent[3];
    float bitangent[3];
    float magS, magT;
    bool orientation;
    int calls = 0;
};

class SoupSource : public QuorvelC_SDK_106::mikktspace::MikkTSpaceSource {
public:
    // concurrent: the source says it may be called from several threads.
    SoupSource(const Soup& soup, bool flat, bool concurrent = false)
        : soup_(soup), flat_(flat), concurrent_(concurrent), out_(soup.Corners()) {}

    int GetNumFaces() const override { return static_cast<int>(soup_.Faces()); }
    int GetNumVerticesOfFace(int) const override { return soup_.cornersPerFace; }
    void GetPosition(float o[3], int f, int v) const override { Copy(o, &soup_.position[3 * At(f, v)], 3); }
    void GetNormal(float o[3], int f, int v) const override { Copy(o, &soup_.normal[3 * At(f, v)], 3); }
    void GetTexCoord(float o[2], int f, int v) const override { Copy(o, &soup_.texcoord[2 * At(f, v)], 2); }
    void SetTSpace(const float t[3], const float b[3], float s, float tm, bool orient, int f, int v) override {
        CornerSpace& c = out_[At(f, v)];
        Copy(c.tangent, t, 3);
        Copy(c.bitangent, b, 3);
        c.magS = s;
        c.magT = tm;
        c.orientation = orient;
        ++c.calls;
    }
    bool GetFlatCorners(QuorvelC_SDK_106::mikktspace::FlatCorners& f) const override {
        if (!flat_) return false;
        f.position = soup_.position.data();
        f.positionStride = 3 * sizeof(float);
        f.normal = soup_.normal.data();
        f.normalStride = 3 * sizeof(float);
        f.texcoord = soup_.texcoord.data();
        f.texcoordStride = 2 * sizeof(float);
        return true;
    }

    bool IsConcurrent() const override { return concurrent_; }

    const std::vector<CornerSpace>& Result() const { return out_; }

private:
    std::size_t At(int f, int v) const {
        return static_cast<std::size_t>(f) * static_cast<std::size_t>(soup_.cornersPerFace) +
               static_cast<std::size_t>(v);
    }
    static void Copy(float* d, const float* s, int n) {
        for (int k = 0; k < n; ++k)
            d[k] = s[k];
    }
    const Soup& soup_;
    bool flat_;
    bool concurrent_;
    std::vector<CornerSpace> out_;
};

} // namespace mikktest
