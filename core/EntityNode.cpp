#include "core/EntityNode.h"

#include <sys/mman.h>

#include <cstring>
#include <memory_resource>
#include <new>

#include "core/EntityModel.h"
#include "core/ModelCatalog.h"

namespace ovram {

namespace {

uint32_t Now()
{
    return static_cast<uint32_t>(std::time(nullptr));
}

int SeverityRank(int s)
{
    // From none (0) over info (5) up to critical (1).
    static constexpr int kRank[] = {0, 5, 4, 3, 2, 1};
    return s >= 0 && s <= 5 ? kRank[s] : -1;
}

int EffectRank(int e)
{
    switch (e) {
    case 0: return 0;
    case 2:
    case 99: return 1;
    case 1: return 2;
    default: return -1;
    }
}

int Sign(int d)
{
    return d > 0 ? 1 : (d < 0 ? -1 : 0);
}

bool IsRealType(uint32_t t)
{
    return t != kTypeAbsent && t != kTypeEmpty;
}

// The memory of the nodes. A network of thousands of NEs holds a hundred
// nodes or so each, and where the first touch of a page costs a trap into a
// virtual machine's host (some 20 us), touching the pages they fill took far
// longer than filling them. The nodes come from a pool whose large chunks
// are aligned for huge pages and advised to get them (a first touch per
// 2 MB, not per 4 KB); the first, small chunks of each size come from the
// heap, so that a small network takes no huge page.
class NodeChunks final : public std::pmr::memory_resource {
    static constexpr std::size_t kHuge = std::size_t{2} << 20;
    static constexpr std::size_t kLarge = std::size_t{1} << 20;

    static std::size_t Rounded(std::size_t bytes) { return (bytes + kHuge - 1) / kHuge * kHuge; }

    void* do_allocate(std::size_t bytes, std::size_t align) override
    {
        if (bytes < kLarge)
            return std::pmr::new_delete_resource()->allocate(bytes, align);
        const std::size_t size = Rounded(bytes);
        void* raw = ::mmap(nullptr, size + kHuge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (raw == MAP_FAILED)
            throw std::bad_alloc();
        char* const base = static_cast<char*>(raw);
        char* const aligned = base + (kHuge - reinterpret_cast<std::uintptr_t>(base) % kHuge) % kHuge;
        if (aligned != base)
            (void)::munmap(base, static_cast<std::size_t>(aligned - base));
        char* const end = aligned + size;
        if (base + size + kHuge != end)
            (void)::munmap(end, static_cast<std::size_t>(base + size + kHuge - end));
        (void)::madvise(aligned, size, MADV_HUGEPAGE);
        return aligned;
    }
    void do_deallocate(void* p, std::size_t bytes, std::size_t align) override
    {
        if (bytes < kLarge)
            std::pmr::new_delete_resource()->deallocate(p, bytes, align);
        else
            (void)::munmap(p, Rounded(bytes));
    }
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }
};

// Made once and never destroyed: trees still alive at exit free into it.
std::pmr::memory_resource& NodeMemory()
{
    static auto* const chunks = new NodeChunks;
    static auto* const pool = new std::pmr::synchronized_pool_resource(std::pmr::pool_options{0, 8192}, chunks);
    return *pool;
}

// The nodes of a run of positions, from NodeMemory.
class NodeArray {
public:
    NodeArray() = default;
    explicit NodeArray(uint8_t count)
        : nodes_(static_cast<CEntityNode*>(NodeMemory().allocate(Bytes(count), alignof(CEntityNode)))),
          count_(count)
    {
        for (uint8_t k = 0; k < count_; ++k)
            new (nodes_ + k) CEntityNode();
    }
    ~NodeArray()
    {
        if (nodes_ == nullptr)
            return;
        for (uint8_t k = count_; k > 0; --k)
            nodes_[k - 1].~CEntityNode();
        NodeMemory().deallocate(nodes_, Bytes(count_), alignof(CEntityNode));
    }
    NodeArray(const NodeArray&) = delete;
    NodeArray& operator=(const NodeArray&) = delete;
    CEntityNode& operator[](std::size_t i) { return nodes_[i]; }

private:
    static std::size_t Bytes(uint8_t count) { return std::size_t{count} * sizeof(CEntityNode); }
    CEntityNode* nodes_ = nullptr;
    uint8_t count_ = 0;
};

} // namespace

struct CEntityNode::Tally {
    SeverityTally counts{};
    bool valid = false; // counted anew at the next read
};

struct CEntityNode::ChildBlock {
    explicit ChildBlock(uint8_t n) : nodes(n), count(n) {}
    NodeArray nodes;
    uint8_t first = 0;
    uint8_t count = 0;
    std::unique_ptr<ChildBlock> next;
    // Only the first block of a root uses it: there it lives and dies with
    // the root's children, and a tree sized anew starts uncounted.
    Tally tally;
};

int CompareSeverity(int a, int b)
{
    const int ra = SeverityRank(a), rb = SeverityRank(b);
    if (ra < 0 || rb < 0)
        return -2;
    return Sign(ra - rb);
}

int CompareServiceEffect(int a, int b)
{
    const int ra = EffectRank(a), rb = EffectRank(b);
    if (ra < 0 || rb < 0)
        return -2;
    return Sign(ra - rb);
}

CEntityNode::CEntityNode()
{
    Init(kTypeUnknown, kTypeUnknown, 0);
}

CEntityNode::~CEntityNode() = default;

void CEntityNode::Init(uint32_t detected, uint32_t provisioned, uint8_t allocated)
{
    StaleTally();
    if (provisioned == kTypeSameAsDetected)
        provisioned = detected;
    detected_ = detected;
    provisioned_ = provisioned;
    inService_ = (provisioned == kTypeAbsent || provisioned == kTypeEmpty) ? 0 : 1;
    alarmBits_ = 0;
    severity_ = 0;
    serviceEffect_ = 0;
    worstCache_ = 0;
    suppressed_ = 0;
    acknowledged_ = 0;
    receiveTime_ = occurTime_ = Now();
    ackTime_ = 0;
    ackUser_[0] = '\0';
    definitionType_ = 1;
    category_ = 0;
    flags = 0;
    SetChildCount(allocated);
}

void CEntityNode::SetChildCount(uint8_t n)
{
    SetChildShape(n, 0, 0);
}

void CEntityNode::SetChildShape(uint8_t n, uint8_t perChild, uint8_t perGrandchild)
{
    if (used_ != 0)
        StaleTally();
    children_.reset();
    stored_ = 0;
    allocated_ = n;
    used_ = 0;
    childPositions_ = perChild;
    grandchildPositions_ = perGrandchild;
}

CEntityNode& CEntityNode::Child(uint8_t i)
{
    ChildBlock* b = children_.get();
    while (i >= b->first + b->count)
        b = b->next.get();
    return b->nodes[i - b->first];
}

const CEntityNode& CEntityNode::Child(uint8_t i) const
{
    return const_cast<CEntityNode*>(this)->Child(i);
}

void CEntityNode::StoreChildren(uint8_t n)
{
    if (n <= stored_)
        return;
    auto block = std::make_unique<ChildBlock>(static_cast<uint8_t>(n - stored_));
    block->first = stored_;
    for (uint8_t k = 0; k < block->count; ++k) {
        // As a node of a freshly sized tree: unknown, unused, absent.
        CEntityNode& child = block->nodes[k];
        child.parent_ = this;
        child.position_ = static_cast<uint8_t>(stored_ + k);
        child.detected_ = kTypeAbsent;
        child.allocated_ = childPositions_;
        child.childPositions_ = grandchildPositions_;
    }
    std::unique_ptr<ChildBlock>* tail = &children_;
    while (*tail)
        tail = &(*tail)->next;
    *tail = std::move(block);
    stored_ = n;
}

void CEntityNode::SetUsedChildCount(uint8_t n)
{
    const uint8_t before = used_;
    used_ = n < allocated_ ? n : allocated_;
    if (used_ != before)
        StaleTally();
    StoreChildren(used_);
    for (uint8_t i = used_; i < stored_; ++i)
        Child(i).detected_ = kTypeAbsent;
}

CEntityNode* CEntityNode::GetChild(uint8_t i)
{
    return i < used_ ? &Child(i) : nullptr;
}

const CEntityNode* CEntityNode::GetChild(uint8_t i) const
{
    return i < used_ ? &Child(i) : nullptr;
}

CEntityNode* CEntityNode::GetChildSlot(uint8_t i)
{
    if (i >= allocated_)
        return nullptr;
    StoreChildren(static_cast<uint8_t>(i + 1));
    return &Child(i);
}

const CEntityNode* CEntityNode::GetRoot() const
{
    const CEntityNode* n = this;
    while (n->parent_)
        n = n->parent_;
    return n;
}

CEntityNode* CEntityNode::GetRoot()
{
    CEntityNode* n = this;
    while (n->parent_)
        n = n->parent_;
    return n;
}

int CEntityNode::GetLevel() const
{
    int level = 1;
    for (const CEntityNode* n = parent_; n; n = n->parent_)
        ++level;
    return level <= 5 ? level : 0;
}

void CEntityNode::SetType(uint32_t a, uint32_t b)
{
    if (b == kTypeSameAsDetected)
        b = a;
    if (a == detected_ && b == provisioned_)
        return;
    ApplyType(a, b);
}

void CEntityNode::ApplyType(uint32_t a, uint32_t b)
{
    if (b == kTypeSameAsDetected)
        b = a;
    detected_ = a;
    SetProvisionedType(b);
    // Absence needs no flag of its own here: IsAbsent and IsInService read
    // the detected type, and the in-service flag keeps its value for the day
    // the position is filled again.

    const CEntityModel* model = FindActiveModel(a);
    if (!model) {
        SetUsedChildCount(0);
        return;
    }
    SetUsedChildCount(model->ChildCount());
    for (uint8_t j = 0; j < used_; ++j) {
        CEntityNode& child = Child(j);
        child.position_ = j;
        const uint32_t t = model->GetChildFixed(j);
        child.SetType(t, t);
        child.SetDefinitionType(t);
        if (IsRealType(t))
            child.SetInService(IsInService());
    }
}

void CEntityNode::SetProvisionedType(uint32_t t)
{
    provisioned_ = t == kTypeSameAsDetected ? detected_ : t;
}

void CEntityNode::SetDefinitionType(uint32_t t)
{
    if (t == kTypeSameAsDetected)
        t = detected_;
    definitionType_ = t;
    const CEntityModel* model = FindActiveModel(t);
    if (!model)
        return;
    for (uint8_t j = 0; j < used_; ++j) {
        const uint32_t fixed = model->GetChildFixed(j);
        if (IsRealType(fixed))
            Child(j).SetDefinitionType(fixed);
    }
}

int CEntityNode::GetProvisionState() const
{
    if (detected_ == provisioned_)
        return 0;
    if ((IsAbsent() && detected_ != kTypeEmpty) ||
        (detected_ != kTypeEmpty && provisioned_ == kTypeEmpty))
        return 2;
    if (detected_ == kTypeEmpty && provisioned_ != kTypeEmpty)
        return 3;
    return 1;
}

bool CEntityNode::IsManaged() const { return IsInService() != 0 && GetProvisionState() == 0; }

int CEntityNode::IsEmpty() const
{
    return (IsAbsent() || detected_ == kTypeEmpty || detected_ == kTypeUnknown) ? 1 : 0;
}

int CEntityNode::IsAbsent() const
{
    for (const CEntityNode* n = this; n; n = n->parent_)
        if (n->detected_ == kTypeAbsent)
            return 1;
    return 0;
}

void CEntityNode::SetAbsent(int flag)
{
    flag = flag ? 1 : 0;
    if (IsAbsent() == flag)
        return;
    if (!flag && parent_ && parent_->IsAbsent())
        return;
    if (flag) {
        detected_ = kTypeAbsent;
        inService_ = 0;
    } else {
        detected_ = kTypeEmpty;
    }
}

int CEntityNode::IsInService() const
{
    for (const CEntityNode* n = this; n; n = n->parent_)
        if (!n->inService_ || n->detected_ == kTypeAbsent)
            return 0;
    return 1;
}

void CEntityNode::SetInService(int flag)
{
    flag = flag ? 1 : 0;
    if (inService_ == flag)
        return;
    if (flag && parent_ && !parent_->IsInService())
        return;
    inService_ = static_cast<int8_t>(flag);
    const CEntityModel* model = FindActiveModel(detected_);
    if (!model)
        return;
    const int state = IsInService();
    for (uint8_t j = 0; j < used_; ++j)
        if (IsRealType(model->GetChildFixed(j)))
            Child(j).SetInService(state);
}

uint32_t CEntityNode::GetAlarmBits() const
{
    if (!IsInService())
        return 1;
    if (SuppressedHereOrAbove())
        return alarmBits_ & ActiveFilterMask();
    return alarmBits_;
}

void CEntityNode::SetAlarmBits(uint32_t bits)
{
    const bool lost = (bits & 1u) != 0;
    if (bits == alarmBits_ && (IsInService() != 0) == !lost)
        return;
    if (lost) {
        if (IsInService())
            SetInService(0);
        alarmBits_ = 1;
    } else {
        if (!IsInService())
            SetInService(1);
        alarmBits_ = bits;
    }
}

void CEntityNode::ClearLostAlarmTree()
{
    SetAlarmBits(alarmBits_ & ~1u);
    for (uint8_t j = 0; j < used_; ++j)
        if (Child(j).IsInService())
            Child(j).ClearLostAlarmTree();
}

int CEntityNode::GetSeverity() const
{
    return SuppressedHereOrAbove() ? 0 : severity_;
}

void CEntityNode::SetSeverity(int s)
{
    const int before = GetSeverity();
    SetSeverityValue(s);
    if (parent_ != nullptr && GetSeverity() != before)
        NoteSeverityChange(before);
}

void CEntityNode::SetSeverityValue(int s)
{
    if (s == 0 || s == 99)
        severity_ = 0;
    else if (s >= 1 && s <= 4)
        severity_ = static_cast<int8_t>(s);
    else
        severity_ = 5;
}

int CEntityNode::GetWorstSeverity()
{
    if (SuppressedHereOrAbove())
        return 0;
    return WorstSeverityBelow(IsInService() != 0);
}

int CEntityNode::GetCachedWorstSeverity() const
{
    if (SuppressedHereOrAbove())
        return 0;
    return CompareSeverity(worstCache_, severity_) > 0 ? worstCache_ : severity_;
}

int CEntityNode::WorstSeverityBelow(bool inService)
{
    // What each child would find by walking up to the NE (in service, not
    // suppressed) is handed down instead: every alarm refreshes the whole
    // tree of its NE.
    int worst = 0;
    uint8_t left = inService ? used_ : 0;
    for (ChildBlock* b = children_.get(); b && left > 0; b = b->next.get()) {
        for (uint8_t k = 0; k < b->count && left > 0; ++k, --left) {
            CEntityNode& child = b->nodes[k];
            if (!child.inService_ || child.detected_ == kTypeAbsent)
                continue;
            const int s = child.suppressed_ ? 0 : child.WorstSeverityBelow(true);
            if (CompareSeverity(s, worst) > 0)
                worst = s;
        }
    }
    worstCache_ = static_cast<int8_t>(worst);
    return CompareSeverity(worstCache_, severity_) > 0 ? worstCache_ : severity_;
}

void CEntityNode::SetServiceEffect(int e)
{
    serviceEffect_ = static_cast<int8_t>((e == 0 || e == 1 || e == 2) ? e : 99);
}

int CEntityNode::IsSuppressedAbove() const
{
    for (const CEntityNode* n = parent_; n; n = n->parent_)
        if (n->suppressed_)
            return 1;
    return 0;
}

void CEntityNode::SetAckUser(const char* user)
{
    size_t n = 0;
    if (user)
        while (n < sizeof ackUser_ - 1 && user[n] != '\0')
            ++n;
    if (n)
        std::memcpy(ackUser_, user, n);
    ackUser_[n] = '\0';
}

void CEntityNode::SetSuppressed(int flag)
{
    const int8_t v = flag ? 1 : 0;
    if (v != suppressed_) {
        suppressed_ = v;
        StaleTally();
    }
}

namespace {

size_t TallySlot(int severity)
{
    return severity >= 0 && severity <= 5 ? static_cast<size_t>(severity) : 5;
}

} // namespace

CEntityNode::Tally* CEntityNode::RootTally()
{
    CEntityNode* root = GetRoot();
    return root->children_ ? &root->children_->tally : nullptr;
}

void CEntityNode::StaleTally()
{
    if (Tally* t = RootTally())
        t->valid = false;
}

void CEntityNode::NoteSeverityChange(int before)
{
    // Only a shelf, slot or port whose positions are in use all the way up counts.
    int depth = 0;
    CEntityNode* n = this;
    for (; n->parent_ != nullptr; n = n->parent_) {
        if (n->position_ >= n->parent_->used_ || ++depth > 3)
            return;
    }
    if (!n->children_ || !n->children_->tally.valid)
        return;
    SeverityTally& c = n->children_->tally.counts;
    --c[TallySlot(before)];
    ++c[TallySlot(GetSeverity())];
}

const CEntityNode::SeverityTally& CEntityNode::GetSeverityTally()
{
    static const SeverityTally kNone{};
    if (parent_ != nullptr || !children_)
        return kNone;
    Tally& t = children_->tally;
    if (!t.valid) {
        t.counts = CountSeverities();
        t.valid = true;
    }
    return t.counts;
}

CEntityNode::SeverityTally CEntityNode::CountSeverities() const
{
    SeverityTally counts{};
    for (uint8_t i = 0; i < used_; ++i) {
        const CEntityNode& shelf = Child(i);
        ++counts[TallySlot(shelf.GetSeverity())];
        for (uint8_t j = 0; j < shelf.used_; ++j) {
            const CEntityNode& slot = shelf.Child(j);
            ++counts[TallySlot(slot.GetSeverity())];
            for (uint8_t k = 0; k < slot.used_; ++k)
                ++counts[TallySlot(slot.Child(k).GetSeverity())];
        }
    }
    return counts;
}

int CEntityNode::GetAlarmCategory() const
{
    return SuppressedHereOrAbove() ? 0 : category_;
}

void CEntityNode::SetAlarmCategory(int c)
{
    category_ = static_cast<int8_t>((c >= 0 && c <= 3) ? c : 99);
}

void CEntityNode::UpdateSeverityFromChildren()
{
    // The worst severity below: critical (1) over major, minor, warning and
    // info (5), none (0) last. A root reads its tally; a node further down
    // (which then counts for its root's tally) counts its own subtree.
    SeverityTally counted{};
    if (parent_ != nullptr) {
        StaleTally();
        counted = CountSeverities();
    }
    const SeverityTally& t = parent_ == nullptr ? GetSeverityTally() : counted;
    int worst = 0;
    for (int s = 1; s <= 5 && worst == 0; ++s)
        if (t[static_cast<size_t>(s)] != 0)
            worst = s;
    severity_ = static_cast<int8_t>(worst);
}

void CEntityNode::CopyStateFrom(const CEntityNode& o)
{
    StaleTally();
    detected_ = o.detected_;
    inService_ = o.inService_;
    alarmBits_ = o.alarmBits_;
    severity_ = o.severity_;
    serviceEffect_ = o.serviceEffect_;
    worstCache_ = o.worstCache_;
    suppressed_ = o.suppressed_;
    acknowledged_ = o.acknowledged_;
    receiveTime_ = o.receiveTime_;
    occurTime_ = o.occurTime_;
    ackTime_ = o.ackTime_;
    std::memcpy(ackUser_, o.ackUser_, sizeof ackUser_);
    provisioned_ = o.provisioned_;
    definitionType_ = o.definitionType_;
    category_ = o.category_;
    flags = o.flags;
    SetUsedChildCount(o.used_);
    for (uint8_t i = 0; i < used_; ++i)
        Child(i).CopyStateFrom(o.Child(i));
}

} // namespace ovram
