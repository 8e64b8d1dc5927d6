#pragma once

#include <map>

#include "Modifier.h"
#include "ObjectWrapper.h"

class INode;

// What the projection modifier keeps for one node it is applied to.
class IProjectionModData : public MaxHeapOperators {
public:
    virtual ~IProjectionModData() = default;
    // The node's projection cage.
    virtual ObjectWrapper& GetCage() = 0;
};

// The projection modifier's interface (kProjectionModInterfaceID), handed out
// by its GetInterface.
class IProjectionMod : public BaseInterface {
public:
    Interface_ID GetID() const override { return kProjectionModInterfaceID; }
    // The data kept for `node`, or null when the modifier holds none for it.
    virtual IProjectionModData* GetProjectionModData(INode* node) = 0;
};

// The host's projection modifier (class kProjectionModClassID). It keeps one
// cage per node; SetCage adds or replaces a node's cage.
class ProjectionModifier : public Modifier, public IProjectionMod {
public:
    ~ProjectionModifier() override;
    Class_ID ClassID() override { return kProjectionModClassID; }
    BaseInterface* GetInterface(Interface_ID id) override;
    IProjectionModData* GetProjectionModData(INode* node) override;

    void SetCage(INode* node, ObjectWrapper cage);

private:
    class NodeData : public IProjectionModData {
    public:
        explicit NodeData(ObjectWrapper c) : cage(std::move(c)) {}
        ObjectWrapper& GetCage() override { return cage; }
        ObjectWrapper cage;
    };
    std::map<INode*, NodeData> data_;
};
