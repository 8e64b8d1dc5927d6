// A fake import plug-in for the host program's tests: one import class for
// files with the extension FAKE_EXTENSION. What its DoImport does is chosen
// by FAKE_BEHAVIOUR: 0 adds one node holding a triangle (with UVs), 1 shows
// an error box and still adds the node, 2 adds nothing and says nothing. It records
// the suppressPrompts flag it was given in the node's name.

#include <new>

#include "max/MaxHost.h"

namespace {

#define WIDE2(x) L##x
#define WIDE(x) WIDE2(x)

class FakeImporter : public SceneImport {
public:
    int ExtCount() override { return 1; }
    const MCHAR* Ext(int) override { return WIDE(FAKE_EXTENSION); }
    const MCHAR* LongDesc() override { return L"Fake scene files"; }
    const MCHAR* ShortDesc() override { return L"Fake"; }
    const MCHAR* AuthorName() override { return L""; }
    const MCHAR* CopyrightMessage() override { return L""; }
    const MCHAR* OtherMessage1() override { return L""; }
    const MCHAR* OtherMessage2() override { return L""; }
    unsigned int Version() override { return 123; }
    void ShowAbout(HWND) override {}
    int DoImport(const MCHAR*, ImpInterface* ii, Interface*, BOOL suppressPrompts) override {
        if (FAKE_BEHAVIOUR == 1) MessageBoxW(nullptr, L"The file is broken", L"Error", MB_OK | MB_ICONERROR);
        if (FAKE_BEHAVIOUR == 2) return 1;
        TriObject* object = CreateNewTriObject();
        Mesh& mesh = object->GetMesh();
        mesh.setNumVerts(3);
        mesh.setNumFaces(1);
        mesh.setVert(0, Point3(0, 0, 0));
        mesh.setVert(1, Point3(1, 0, 0));
        mesh.setVert(2, Point3(0, 1, 0));
        mesh.faces[0].setVerts(0, 1, 2);
        mesh.faces[0].setSmGroup(1);
        mesh.setNumTVerts(3);
        for (int i = 0; i < 3; ++i) mesh.setTVert(i, mesh.verts[i]);
        mesh.tvFace[0].setTVerts(0, 1, 2);
        ImpNode* node = ii->CreateNode();
        node->SetName(suppressPrompts ? L"suppressed" : L"prompting");
        node->Reference(object);
        ii->AddNodeToScene(node);
        return 1;
    }
};

class FakeDesc : public ClassDesc2 {
public:
    void* Create(BOOL) override { return new (std::nothrow) FakeImporter(); }
    const MCHAR* ClassName() override { return L"Fake importer"; }
    SClass_ID SuperClassID() override { return SCENE_IMPORT_CLASS_ID; }
    Class_ID ClassID() override { return Class_ID(0xFA4E, FAKE_BEHAVIOUR); }
    const MCHAR* Category() override { return L""; }
};

FakeDesc desc;

} // namespace

const MCHAR* LibDescription() { return L"Fake import module"; }
int LibNumberClasses() { return 1; }
ClassDesc* LibClassDesc(int i) { return i == 0 ? &desc : nullptr; }
ULONG LibVersion() { return QUORVEL_MAX_LIB_VERSION; }
