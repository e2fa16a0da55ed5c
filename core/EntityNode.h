#pragma once
// A node of an NE's equipment tree: the NE (level 1), a shelf, a slot or a
// port, with its detected and planned type, service state and alarm state.

#include <cstdint>
#include <ctime>
#include <memory>

namespace ovram {

// Flag bits of a node. The NE node carries the first two; slot nodes carry
// the board indicator bits 0..4.
constexpr uint32_t kNodeFlagNewNe = 0x80000000u;
constexpr uint32_t kNodeFlagRefreshSeverity = 0x40000000u;
constexpr uint32_t kNodeBoardBits = 0x1Fu;

// 1 when a is worse than b, 0 equal, -1 better, -2 when either is outside 0..5.
int CompareSeverity(int a, int b);
int CompareServiceEffect(int a, int b);

class CEntityNode {
public:
    CEntityNode();
    ~CEntityNode();
    CEntityNode(const CEntityNode&) = delete;
    CEntityNode& operator=(const CEntityNode&) = delete;

    void Init(uint32_t detected, uint32_t provisioned, uint8_t allocated);
    void SetChildCount(uint8_t n);
    void SetUsedChildCount(uint8_t n);
    uint8_t AllocatedChildren() const { return allocated_; }
    uint8_t UsedChildren() const { return used_; }
    CEntityNode* GetChild(uint8_t i);
    const CEntityNode* GetChild(uint8_t i) const;
    CEntityNode* GetChildSlot(uint8_t i);
    CEntityNode* GetParent() const { return parent_; }
    uint8_t GetPosition() const { return position_; }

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

    uint32_t GetAlarmBits() const;
    uint32_t RawAlarmBits() const { return alarmBits_; }
    void SetAlarmBits(uint32_t bits);
    void ClearLostAlarmTree();
    int GetSeverity() const;
    int RawSeverity() const { return severity_; }
    void SetSeverity(int s);
    int GetWorstSeverity();
    void SetServiceEffect(int e);
    int GetServiceEffect() const { return 0; }
    int StoredServiceEffect() const { return serviceEffect_; }
    int IsSuppressed() const { return suppressed_; }
    int IsSuppressedAbove() const;
    void SetSuppressed(int flag) { suppressed_ = flag ? 1 : 0; }
    int IsAcknowledged() const { return acknowledged_; }
    void SetAcknowledged(int flag) { acknowledged_ = flag ? 1 : 0; }
    uint32_t GetReceiveTime() const { return receiveTime_; }
    uint32_t GetOccurTime() const { return occurTime_; }
    uint32_t GetAckTime() const { return ackTime_; }
    const char* GetAckUser() const { return ackUser_; }
    void SetReceiveTime(uint32_t t) { receiveTime_ = t; }
    void SetOccurTime(uint32_t t) { occurTime_ = t; }
    void SetAckTime(uint32_t t) { ackTime_ = t; }
    void SetAckUser(const char* user);
    int GetAlarmCategory() const;
    void SetAlarmCategory(int c);
    void UpdateSeverityFromChildren();

    uint32_t flags = 0;

private:
    bool SuppressedHereOrAbove() const { return suppressed_ || IsSuppressedAbove(); }

    CEntityNode* parent_ = nullptr;
    uint8_t position_ = 0;
    uint32_t detected_ = 0x7FFFFFFFu;
    int inService_ = 0;
    uint32_t alarmBits_ = 0;
    int severity_ = 0;
    int serviceEffect_ = 0;
    int worstCache_ = 0;
    int suppressed_ = 0;
    int acknowledged_ = 0;
    uint32_t receiveTime_ = 0;
    uint32_t occurTime_ = 0;
    uint32_t ackTime_ = 0;
    char ackUser_[11] = {};
    uint32_t provisioned_ = 0x7FFFFFFFu;
    uint32_t definitionType_ = 1;
    int category_ = 0;
    uint8_t allocated_ = 0;
    uint8_t used_ = 0;
    std::unique_ptr<CEntityNode[]> children_;
};

} // namespace ovram
