#pragma once

#include "MaxHeap.h"

class INode;

// Answers of ITreeEnumProc::callback.
constexpr int TREE_CONTINUE = 0;        // go on, children included
constexpr int TREE_IGNORECHILDREN = 1;  // go on, but skip this node's children
constexpr int TREE_ABORT = 2;           // stop the walk

// A callback object for IScene::EnumTree.
class ITreeEnumProc : public MaxHeapOperators {
public:
    virtual ~ITreeEnumProc() = default;
    virtual int callback(INode* node) = 0;
};

// The scene as the plug-ins see it.
class IScene : public MaxHeapOperators {
public:
    virtual ~IScene() = default;
    // Walks the node tree depth first, each parent before its children and
    // children in their order, calling proc->callback for every node. The
    // root node is visited only when `includeRoot` is true; hidden nodes are
    // visited unless `includeHidden` is false. Answers 1 when the walk
    // finished, 0 when the callback aborted it.
    virtual int EnumTree(ITreeEnumProc* proc, bool includeRoot = false, bool includeHidden = true) = 0;
};
