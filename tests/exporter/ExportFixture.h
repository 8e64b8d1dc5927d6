#pragma once

// Scenes built in code for the export run, and a recorder of what a run
// reports and logs.

#include <string>
#include <utility>
#include <vector>

#include "exporter/ExportRun.h"
#include "max/IDerivedObject.h"
#include "max/IProjectionMod.h"
#include "max/Scene.h"
#include "max/TriObject.h"
#include "quorvel/HostGeometry.h"
#include "tests/max/CubeMesh.h"

// Records every progress report; answers false from report number
// `stopFrom` (1 = the first) on, when set.
class ProgressRecorder : public QuorvelC_SDK_106::IProgressCallback {
public:
    bool Notify(const wchar_t* text, QuorvelC_SDK_106::uint8 percent) override {
        reports.emplace_back(text != nullptr ? text : L"", percent);
        return stopFrom == 0 || static_cast<int>(reports.size()) < stopFrom;
    }
    std::vector<std::pair<std::wstring, int>> reports;
    int stopFrom = 0;
};

inline TriObject* CubeObject(QuorvelC_SDK_106::uint32 (*maskOfSide)(int)) {
    TriObject* object = CreateNewTriObject();
    BuildCube(object->GetMesh(), maskOfSide);
    return object;
}

// A triangle mesh object from vertices and faces (one smoothing mask for all).
inline TriObject* MeshObject(const std::vector<Point3>& verts, const std::vector<std::vector<DWORD>>& faces,
                             DWORD smGroup = 1) {
    TriObject* object = CreateNewTriObject();
    Mesh& mesh = object->GetMesh();
    mesh.setNumVerts(static_cast<int>(verts.size()));
    for (std::size_t i = 0; i < verts.size(); ++i) mesh.verts[i] = verts[i];
    mesh.setNumFaces(static_cast<int>(faces.size()));
    for (std::size_t f = 0; f < faces.size(); ++f) {
        mesh.faces[f].setVerts(faces[f][0], faces[f][1], faces[f][2]);
        mesh.faces[f].setSmGroup(smGroup);
    }
    return object;
}

// Map channel `channel` with these vertices and faces parallel to the mesh's.
inline void SetMap(Mesh& mesh, int channel, const std::vector<Point3>& verts, const std::vector<std::vector<DWORD>>& faces) {
    mesh.setMapSupport(channel, TRUE);
    mesh.setNumMapVerts(channel, static_cast<int>(verts.size()));
    for (std::size_t i = 0; i < verts.size(); ++i) mesh.mapVerts(channel)[i] = verts[i];
    mesh.setNumMapFaces(channel, static_cast<int>(faces.size()));
    for (std::size_t f = 0; f < faces.size(); ++f) mesh.mapFaces(channel)[f].setTVerts(faces[f][0], faces[f][1], faces[f][2]);
}

// A node whose object is `object` under a projection modifier holding `cage`
// for it.
inline INode* NodeWithCage(maxhost::Scene& scene, const std::wstring& name, Object* object, ObjectWrapper cage) {
    IDerivedObject* derived = CreateDerivedObject(object);
    auto* modifier = new ProjectionModifier();
    derived->AddModifier(modifier);
    INode* node = scene.CreateNode(name, derived);
    modifier->SetCage(node, std::move(cage));
    return node;
}

struct ExportFixture {
    maxhost::Scene scene;
    ExpInterface expInterface{&scene};
    ProgressRecorder progress;
    std::vector<std::wstring> log;

    Quorvel_3dsmax_sbm_exporter::ExportRun Run(Quorvel_3dsmax_sbm_exporter::ExportOptions options,
                                               std::wstring file = L"unused.sbm") {
        Quorvel_3dsmax_sbm_exporter::ExportRun::Settings settings;
        settings.fileName = std::move(file);
        settings.expInterface = &expInterface;
        settings.options = options;
        return Quorvel_3dsmax_sbm_exporter::ExportRun(settings, &progress, [this](const std::wstring& line) { log.push_back(line); });
    }

    // ExportMesh of one node into a fresh geometry; answers its poly mesh.
    QuorvelC_SDK_106::IPolyMesh& Extract(INode* node, Quorvel_3dsmax_sbm_exporter::ExportOptions options) {
        Run(options).ExportMesh(node, node->EvalWorldState(0, TRUE), &geometry);
        return *geometry.GetPolyMesh(geometry.GetNumPolyMeshes() - 1);
    }

    QuorvelC_SDK_106::HostGeometry geometry{nullptr, L"extracted"};
};

inline Quorvel_3dsmax_sbm_exporter::ExportOptions AllChannels() {
    Quorvel_3dsmax_sbm_exporter::ExportOptions o;
    o.exportUVs = o.exportNormals = o.exportCage = o.exportVCols = true;
    return o;
}
