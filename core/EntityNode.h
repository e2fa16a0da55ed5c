#pragma once
// A node of an NE's equipment tree: the NE (level 1), a shelf, a slot or a
// port, with its detected and planned type, service state and alarm state.

#include <array>
#include <cstdint>
#include <ctime>

namespace ovram {

class CEntityModel; // core/EntityModel.h

// Flag bits of a node. The NE node carries the first two; slot nodes carry
// the board indicator bits 0..4.
constexpr uint32_t kNodeFlagNewNe = 0x80000000u;
constexpr uint32_t kNodeFlagRefreshSeverity = 0x40000000u;
constexpr uint32_t kNodeBoardBits = 0x1Fu;

// 1 when a is worse than b, 0 equal, -1 better, -2 when either is outside 0..5.
int CompareSeverity(int a, int b);
int CompareServiceEffect(int a, int b);

// A node's children are made when the models put them to use, not when the
// tree is sized: a position that never held equipment costs one byte of
// capacity, not a node. A node, once made, stays where it is until the tree
// is sized anew or destroyed, so a pointer to it stays good meanwhile, and
// a position that falls out of use keeps its node (marked absent) for the
// day it is used again.
//
// A carrier's network holds some ninety nodes an NE, most of them ports that
// never raise an alarm, and the memory they fill is what loading the network
// costs. So a node keeps only what every node needs, in 32 bytes: its
// parent and position are found from the block of nodes it was made in, and
// the times and the acknowledging user of its last alarm are kept beside the
// tree, made for the nodes whose alarm brought them (before that, both times
// are when the node was made, and no one has acknowledged).
class CEntityNode {
public:
    CEntityNode();
    ~CEntityNode();
    CEntityNode(const CEntityNode&) = delete;
    CEntityNode& operator=(const CEntityNode&) = delete;

    void Init(uint32_t detected, uint32_t provisioned, uint8_t allocated);
    // n child positions, whose nodes have no positions of their own.
    void SetChildCount(uint8_t n);
    // n child positions, each child with perChild positions, each of those
    // with perGrandchild: the shape of an NE's tree from the level maxima.
    void SetChildShape(uint8_t n, uint8_t perChild, uint8_t perGrandchild);
    void SetUsedChildCount(uint8_t n);
    uint8_t AllocatedChildren() const { return allocated_; }
    uint8_t UsedChildren() const { return used_; }
    CEntityNode* GetChild(uint8_t i);
    const CEntityNode* GetChild(uint8_t i) const;
    CEntityNode* GetChildSlot(uint8_t i);
    CEntityNode* GetParent() const { return Parent(); }
    uint8_t GetPosition() const;

    const CEntityNode* GetRoot() const;
    CEntityNode* GetRoot();
    int GetLevel() const;

    uint32_t GetDetectedType() const { return detected_; }
    uint32_t GetProvisionedTypeRaw() const { return provisioned_; }
    uint32_t GetDefinitionType() const { return definitionType_; }
    void SetType(uint32_t detected, uint32_t provisioned);
    // SetType without the unchanged-type shortcut: rebuilds the used children
    // from the models after the child arrays were sized anew.
    void ApplyType(uint32_t detected, uint32_t provisioned);
    // Copies the state of another tree into this one, keeping this tree's
    // own child arrays (used children limited to what is allocated here).
    void CopyStateFrom(const CEntityNode& other);
    void StoreDefinitionType(uint32_t t) { definitionType_ = t; }
    void SetProvisionedType(uint32_t t);
    void SetDefinitionType(uint32_t t);
    int GetProvisionState() const;
    int IsEmpty() const;
    int IsAbsent() const;
    void SetAbsent(int flag);
    int IsInService() const;
    void SetInService(int flag);
    // An NE's root: the NE can be managed (in service, and the equipment
    // there is what was planned). The menus, pickers and commands that act
    // on an NE's equipment offer only such NEs.
    bool IsManaged() const;

    uint32_t GetAlarmBits() const;
    uint32_t RawAlarmBits() const { return alarmBits_; }
    void SetAlarmBits(uint32_t bits);
    void ClearLostAlarmTree();
    int GetSeverity() const;
    int RawSeverity() const { return severity_; }
    void SetSeverity(int s);
    int GetWorstSeverity();
    // What the last GetWorstSeverity of this node found, without walking the
    // tree again: the worse of its own severity and its subtree's (0 while
    // it or a node above is suppressed).
    int GetCachedWorstSeverity() const;
    void SetServiceEffect(int e);
    int GetServiceEffect() const { return 0; }
    int StoredServiceEffect() const { return effectCode_ == kOtherEffect ? 99 : effectCode_; }
    int IsSuppressed() const { return suppressed_; }
    int IsSuppressedAbove() const;
    void SetSuppressed(int flag);
    int IsAcknowledged() const { return acknowledged_; }
    void SetAcknowledged(int flag) { acknowledged_ = flag ? 1 : 0; }
    uint32_t GetReceiveTime() const;
    uint32_t GetOccurTime() const;
    uint32_t GetAckTime() const;
    // Good until the node's acknowledging user is set again or the node goes.
    const char* GetAckUser() const;
    void SetReceiveTime(uint32_t t);
    void SetOccurTime(uint32_t t);
    void SetAckTime(uint32_t t);
    void SetAckUser(const char* user);
    int GetAlarmCategory() const;
    void SetAlarmCategory(int c);
    void UpdateSeverityFromChildren();
    // On an NE's root: how many of its shelves, slots and ports (the used
    // positions, the NE node itself not counted) show each severity 0..5 by
    // GetSeverity. The counts follow every severity change as it happens;
    // what changes the tree's shape or its suppression makes them counted
    // anew at the next call.
    using SeverityTally = std::array<uint32_t, 6>;
    const SeverityTally& GetSeverityTally();
    // The same counts from a walk of the tree, for checking them.
    SeverityTally CountSeverities() const;

private:
    // The nodes of positions first .. first + count - 1, made together: a
    // header, the nodes behind it.
    struct ChildBlock;
    // The times and user of a node's alarm, kept beside the tree.
    struct AlarmTimes;
    // The node at `index` of `block`, as a freshly sized tree has it.
    CEntityNode(ChildBlock& block, uint8_t index);
    ChildBlock* Block() const;
    // The first block of the children, or null.
    ChildBlock* FirstBlock() const;
    CEntityNode* Parent() const;
    bool SuppressedHereOrAbove() const { return suppressed_ || IsSuppressedAbove(); }
    // GetWorstSeverity of a node that is not suppressed, nor any node above
    // it; `inService` is its IsInService.
    int WorstSeverityBelow(bool inService);
    // ApplyType and SetDefinitionType with the model of the type given.
    void ApplyTypeWith(uint32_t detected, uint32_t provisioned, const CEntityModel* model);
    void SetDefinitionTypeWith(uint32_t t, const CEntityModel* model);
    // f(child, position) for each used position's node in turn.
    template <typename F>
    void ForEachUsedChild(F&& f);
    // Makes the nodes of the first n positions that have none yet.
    void StoreChildren(uint8_t n);
    void FreeChildren();
    // The root's tally, or null while the root has no child node.
    struct Tally;
    Tally* RootTally();
    // A counted node's severity went from `before` (as GetSeverity read it).
    void NoteSeverityChange(int before);
    void SetSeverityValue(int s);
    // Something that changes which nodes count, or what they show, happened here.
    void StaleTally();
    CEntityNode& Child(uint8_t i);
    const CEntityNode& Child(uint8_t i) const;
    AlarmTimes ReadTimes() const;
    void WriteTimes(const AlarmTimes& t);

    // The service effect's codes: 0, 1 and 2 as they are, every other value as 3.
    static constexpr uint8_t kOtherEffect = 3;
    // The category's codes: 0 to 3 as they are, every other value as 4.
    static constexpr uint8_t kOtherCategory = 4;

    // The nodes of the first `stored_` positions: mostly one block made when
    // the position's model first came, another only when a later model has
    // more positions. Owned; named by its place in the nodes' memory (0 for
    // none), which takes half the room of a pointer.
    uint32_t children_ = 0;
    uint32_t detected_ = 0x7FFFFFFFu;
    uint32_t provisioned_ = 0x7FFFFFFFu;
    uint32_t definitionType_ = 1;
    uint32_t alarmBits_ = 0;

public:
    uint32_t flags = 0;

private:
    uint8_t allocated_ = 0;      // child positions
    uint8_t used_ = 0;           // positions in use
    uint8_t stored_ = 0;         // positions that have their node
    uint8_t childPositions_ = 0; // positions a child gets
    uint8_t grandchildPositions_ = 0;
    uint8_t inBlock_ = 0;        // the node's place in its block, which gives its position
    uint8_t severity_ : 3 = 0;   // 0 to 5
    uint8_t worstCache_ : 3 = 0; // 0 to 5
    uint8_t inService_ : 1 = 0;
    uint8_t suppressed_ : 1 = 0;
    uint8_t acknowledged_ : 1 = 0;
    uint8_t effectCode_ : 2 = 0;
    uint8_t categoryCode_ : 3 = 0;
    uint8_t inBlockNode_ : 1 = 0; // made in a block (a child), else on its own (a root)
    uint8_t hasTimes_ : 1 = 0;    // its alarm times are kept beside the tree
};

} // namespace ovram
