// MikkTSpaceSource over a triangle or quad soup, collecting the results.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

#include "TriangleSoup.h"
#include "processing/mikktspace/MikkTSpaceCore.h"

namespace mikktest {

// One corner's results.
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
    // inPlace (with flat): the generator leaves its results in the source's
    // result room and orientation bytes instead of calling SetTSpace.
    // indexed (with flat): each channel's distinct values (by bits) in a list
    // of their own, in first-use order, read through an index per corner.
    SoupSource(const Soup& soup, bool flat, bool concurrent = false, bool inPlace = false, bool indexed = false)
        : soup_(soup), flat_(flat), concurrent_(concurrent), inPlace_(inPlace), out_(soup.Corners()),
          orientation_(inPlace ? soup.Corners() : 0, 0xEE) {
        if (indexed) {
            Distinct(soup.position, 3, positions_, positionIndex_);
            Distinct(soup.normal, 3, normals_, normalIndex_);
            Distinct(soup.texcoord, 2, texcoords_, texcoordIndex_);
        }
    }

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
        if (!positionIndex_.empty()) {
            f.position = positions_.data();
            f.normal = normals_.data();
            f.texcoord = texcoords_.data();
            f.positionIndex = positionIndex_.data();
            f.normalIndex = normalIndex_.data();
            f.texcoordIndex = texcoordIndex_.data();
        }
        if (inPlace_) {
            // The room starts as garbage, so that no default is left to chance.
            for (CornerSpace& c : out_)
                for (float* v : {c.tangent, c.tangent + 1, c.tangent + 2, c.bitangent, c.bitangent + 1, c.bitangent + 2,
                                 &c.magS, &c.magT})
                    *v = -7.0f;
            f.tangent = out_.data()->tangent;
            f.bitangent = out_.data()->bitangent;
            f.magnitudes = &out_.data()->magS;
            f.tangentStride = f.bitangentStride = f.magnitudeStride = sizeof(CornerSpace);
            f.orientation = orientation_.data();
        }
        return true;
    }

    bool IsConcurrent() const override { return concurrent_; }

    // Every corner's results; in place, with the orientation from its byte.
    std::vector<CornerSpace> Result() const {
        std::vector<CornerSpace> r = out_;
        for (std::size_t i = 0; i < orientation_.size(); ++i)
            r[i].orientation = orientation_[i] == 1;
        return r;
    }

private:
    std::size_t At(int f, int v) const {
        return static_cast<std::size_t>(f) * static_cast<std::size_t>(soup_.cornersPerFace) +
               static_cast<std::size_t>(v);
    }
    // The distinct values of n floats each (by bits), and each corner's place among them.
    static void Distinct(const std::vector<float>& values, std::size_t n, std::vector<float>& distinct,
                         std::vector<std::uint32_t>& index) {
        std::map<std::vector<std::uint32_t>, std::uint32_t> place;
        index.resize(values.size() / n);
        for (std::size_t c = 0; c < index.size(); ++c) {
            std::vector<std::uint32_t> key(n);
            std::memcpy(key.data(), &values[c * n], n * sizeof(float));
            const auto [at, added] = place.emplace(key, static_cast<std::uint32_t>(distinct.size() / n));
            if (added) distinct.insert(distinct.end(), &values[c * n], &values[c * n] + n);
            index[c] = at->second;
        }
    }
    static void Copy(float* d, const float* s, int n) {
        for (int k = 0; k < n; ++k)
            d[k] = s[k];
    }
    const Soup& soup_;
    bool flat_;
    bool concurrent_;
    bool inPlace_;
    mutable std::vector<CornerSpace> out_; // also the result room in place
    mutable std::vector<unsigned char> orientation_;
    std::vector<float> positions_, normals_, texcoords_;
    std::vector<std::uint32_t> positionIndex_, normalIndex_, texcoordIndex_;
};

} // namespace mikktest
