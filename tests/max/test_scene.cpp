/*
 * Checks the host's scene tree, the import interface that fills it, and the vector and matrix
 * arithmetic its transforms rest on. The walk tests build one small tree and run a recording
 * callback over it, whose return value steers the walk. The import test creates nodes through the
 * interface, names them, hands them over, and then reads the scene back after the interface is
 * gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "max/MaxHost.h"
#include "max/Scene.h"

namespace {

// Notes each visited node before deciding how to go on, so the node that aborts the walk or prunes
// its subtree is itself in the list.
struct Recorder : ITreeEnumProc {
    std::vector<std::wstring> names;
    std::wstring ignoreChildrenOf, abortAt;
    int callback(INode* node) override {
        names.push_back(node->GetName());
        if (names.back() == abortAt) return TREE_ABORT;
        return names.back() == ignoreChildrenOf ? TREE_IGNORECHILDREN : TREE_CONTINUE;
    }
};

// a (a1 (a11), a2), b, c (c1) with a2 hidden.
void Build(maxhost::Scene& scene) {
    // Without a parent argument a node hangs directly under the scene root; the second argument is
    // the node's object, null here.
    INode* a = scene.CreateNode(L"a");
    INode* a1 = scene.CreateNode(L"a1", nullptr, a);
    scene.CreateNode(L"a11", nullptr, a1);
    scene.CreateNode(L"a2", nullptr, a)->Hide(true);
    scene.CreateNode(L"b");
    INode* c = scene.CreateNode(L"c");
    scene.CreateNode(L"c1", nullptr, c);
}

TEST(Scene, TreeWalkIsDepthFirstParentsFirst) {
    maxhost::Scene scene;
    Build(scene);
    struct Case {
        bool includeRoot, includeHidden;
        std::wstring ignoreChildrenOf, abortAt;
        std::vector<std::wstring> want;
        int result;
    };
    // Pruning at a1 loses only a11, and its sibling a2 is still visited. Aborting at b ends the
    // whole walk, so c and c1 are absent and the result is 0 instead of 1. With hidden nodes
    // excluded only a2 drops out.
    const Case cases[] = {
        {false, true, L"", L"", {L"a", L"a1", L"a11", L"a2", L"b", L"c", L"c1"}, 1},
        {true, true, L"", L"", {L"Scene Root", L"a", L"a1", L"a11", L"a2", L"b", L"c", L"c1"}, 1},
        {false, false, L"", L"", {L"a", L"a1", L"a11", L"b", L"c", L"c1"}, 1},
        {false, true, L"a1", L"", {L"a", L"a1", L"a2", L"b", L"c", L"c1"}, 1},
        {false, true, L"", L"b", {L"a", L"a1", L"a11", L"a2", L"b"}, 0},
    };
    for (const Case& c : cases) {
        Recorder recorder;
        recorder.ignoreChildrenOf = c.ignoreChildrenOf;
        recorder.abortAt = c.abortAt;
        EXPECT_EQ(scene.EnumTree(&recorder, c.includeRoot, c.includeHidden), c.result);
        EXPECT_EQ(recorder.names, c.want);
    }
    std::vector<std::wstring> all;
    for (INode* node : scene.Nodes()) all.push_back(node->GetName());
    // The flat node list matches the first case: same order, hidden nodes included, root left out.
    EXPECT_EQ(all, cases[0].want);
}

TEST(Scene, NodeQueries) {
    maxhost::Scene scene;
    INode* camera = scene.CreateNode(L"cam", NonMeshObject::NewCamera());
    INode* target = scene.CreateNode(L"cam.Target", NonMeshObject::NewHelper());
    camera->SetTarget(target);
    // The target knows its role only through the camera's link, so clearing that link below turns
    // the answer back to 0.
    EXPECT_EQ(target->IsTarget(), 1);
    EXPECT_EQ(camera->IsTarget(), 0);
    camera->SetTarget(nullptr);
    EXPECT_EQ(target->IsTarget(), 0);

    EXPECT_EQ(camera->GetTMController()->ClassID(), kPRSControlClassID);
    camera->SetTMController(new Control(Class_ID(0x3011, 0)));
    EXPECT_EQ(camera->GetTMController()->ClassID(), Class_ID(0x3011, 0));
    EXPECT_EQ(camera->GetTMController()->SuperClassID(), CTRL_MATRIX3_CLASS_ID);

    // Scaling applies first, then the move: (1, 1, 1) becomes (2, 1, 1) and then (2, 1, 6).
    const Matrix3 tm = Matrix3::Scaling(Point3(2, 1, 1)) * Matrix3::Translation(Point3(0, 0, 5));
    camera->SetNodeTM(0, tm);
    // Starts as the empty interval, so the FOREVER expected below can only come from the call.
    Interval valid = NEVER;
    EXPECT_EQ(camera->GetObjTMAfterWSM(0, &valid), tm);
    EXPECT_EQ(valid, FOREVER);
    EXPECT_EQ(Point3(1, 1, 1) * camera->GetObjTMAfterWSM(0), Point3(2, 1, 6));
    EXPECT_EQ(scene.GetRootNode()->EvalWorldState(0).obj, nullptr);
}

TEST(Scene, ImportInterfaceHandsNodesToTheScene) {
    maxhost::Scene scene;
    scene.CreateNode(L"Box");
    {
        ImpInterface ii(scene);
        ImpNode* kept = ii.CreateNode();
        // True keeps the name even though the scene already has a Box; false, used further down,
        // makes it unique, giving Box001.
        kept->SetName(L"Box", true);
        kept->Reference(CreateNewTriObject());
        kept->SetTransform(0, Matrix3());
        ii.AddNodeToScene(kept);
        ImpNode* renamed = ii.CreateNode();
        renamed->SetName(L"Box", false);
        ii.AddNodeToScene(renamed);
        ii.AddNodeToScene(renamed);  // twice: nothing more
        delete ii.CreateNode();      // never added: gone with what it held
        EXPECT_EQ(kept->GetINode()->GetObjectRef()->ClassID(), Class_ID(9, 0));
    }
    std::vector<std::wstring> names;
    for (INode* node : scene.Nodes()) names.push_back(node->GetName());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Box", L"Box", L"Box001"}));
}

TEST(Math, TransformsAndVectors) {
    const Matrix3 rot = Matrix3::RotationZ(0.5f);
    const Matrix3 move = Matrix3::Translation(Point3(1, 2, 3));
    const Point3 p(1, 0, 0);
    EXPECT_EQ(p * (rot * move), (p * rot) * move) << "A * B applies A first";
    // NoTrans edits the matrix in place, hence the copy.
    Matrix3 noTrans = rot * move;
    noTrans.NoTrans();
    EXPECT_EQ(noTrans.PointTransform(p), (rot * move).VectorTransform(p));
    // Begins with 2 on the diagonal and a translation of ones, so the reset has to rewrite both.
    Matrix3 id(Point3(2, 0, 0), Point3(0, 2, 0), Point3(0, 0, 2), Point3(1, 1, 1));
    id.IdentityMatrix();
    EXPECT_TRUE(id.IsIdentity());

    EXPECT_EQ(CrossProd(Point3(1, 0, 0), Point3(0, 1, 0)), Point3(0, 0, 1));
    EXPECT_EQ(DotProd(Point3(1, 2, 3), Point3(4, 5, 6)), 32.0f);
    EXPECT_EQ(Normalize(Point3(0, 3, 4)), Point3(0, 0.6f, 0.8f));
    EXPECT_EQ(Normalize(Point3()), Point3()) << "zero stays zero";
    EXPECT_EQ(Length(Point3(0, 3, 4)), 5.0f);
}

} // namespace
