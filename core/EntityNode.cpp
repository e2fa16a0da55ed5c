#include "core/EntityNode.h"

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>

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
// longer than filling them. Blocks of nodes are cut from large chunks aligned
// for huge pages and advised to get them (a first touch per 2 MB, not per
// 4 KB); the first, small chunks come from the heap, so that a small network
// takes no huge page. A block is cut to its size, and a block given back is
// kept for the next block of that size.
class BlockMemory {
public:
    // Blocks hold pointers and nodes, neither aligned wider.
    static constexpr std::size_t kUnit = alignof(void*);

    // The handle of a new block of `bytes`: never 0.
    uint32_t Allocate(std::size_t bytes)
    {
        const std::size_t units = Units(bytes);
        const std::lock_guard<std::mutex> lock(mutex_);
        if (uint32_t& head = free_[units]; head != 0) {
            const uint32_t handle = head;
            std::memcpy(&head, At(handle), sizeof head);
            return handle;
        }
        if (chunk_ == 0 || offset_ + units > chunkUnits_)
            NewChunk(units);
        const uint32_t handle = (chunk_ << kOffsetBits) | static_cast<uint32_t>(offset_);
        offset_ += units;
        return handle;
    }

    void Free(uint32_t handle, std::size_t bytes)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        uint32_t& head = free_[Units(bytes)];
        std::memcpy(At(handle), &head, sizeof head);
        head = handle;
    }

    // A chunk, once made, stays where it is: what a handle names does not
    // change while the block is in use, and needs no lock to be found.
    char* At(uint32_t handle) const
    {
        return chunks_[handle >> kOffsetBits] + std::size_t{handle & kOffsetMask} * kUnit;
    }

private:
    // A handle is a chunk's number and a place in it in units: chunks of up
    // to 8 MB, up to 4095 of them (chunk 0 is none).
    static constexpr unsigned kOffsetBits = 20;
    static constexpr uint32_t kOffsetMask = (uint32_t{1} << kOffsetBits) - 1;
    static constexpr std::size_t kMaxChunks = std::size_t{1} << (32 - kOffsetBits);
    static constexpr std::size_t kHuge = std::size_t{2} << 20;
    static constexpr std::size_t kFirstChunk = std::size_t{64} << 10;
    static constexpr std::size_t kLargestChunk = (std::size_t{kOffsetMask} + 1) * kUnit;
    // A block of 255 nodes and its header fit.
    static constexpr std::size_t kLargestBlock = std::size_t{16} << 10;

    static std::size_t Units(std::size_t bytes)
    {
        if (bytes > kLargestBlock)
            throw std::bad_alloc();
        return (bytes + kUnit - 1) / kUnit;
    }

    void NewChunk(std::size_t atLeastUnits)
    {
        // What is left of the last chunk stays unused: less than a block.
        if (chunk_ + 1 == kMaxChunks)
            throw std::bad_alloc();
        const std::size_t size = std::max(chunkSize_, atLeastUnits * kUnit);
        char* const base = size < kHuge ? static_cast<char*>(::operator new(size)) : MapHuge(size);
        chunks_[++chunk_] = base;
        chunkUnits_ = size / kUnit;
        offset_ = 0;
        chunkSize_ = std::min(chunkSize_ * 2, kLargestChunk);
    }

    static char* MapHuge(std::size_t size)
    {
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

    std::mutex mutex_;
    std::array<char*, kMaxChunks> chunks_{};
    std::array<uint32_t, kLargestBlock / kUnit + 1> free_{}; // by size in units
    uint32_t chunk_ = 0;                                      // the chunk blocks are cut from
    std::size_t offset_ = 0;                                  // in units
    std::size_t chunkUnits_ = 0;
    std::size_t chunkSize_ = kFirstChunk;
};

// Made once and never destroyed: trees still alive at exit free into it.
BlockMemory& NodeMemory()
{
    static auto* const memory = new BlockMemory;
    return *memory;
}

} // namespace

struct CEntityNode::Tally {
    SeverityTally counts{};
    bool valid = false; // counted anew at the next read
};

struct CEntityNode::ChildBlock {
    CEntityNode* parent = nullptr;
    // Only the first block of a root has it, once the tally is first read:
    // there it lives and dies with the root's children, and a tree sized
    // anew starts uncounted.
    Tally* tally = nullptr;
    uint32_t next = 0;   // the next block's handle, 0 for none
    uint32_t madeAt = 0; // when its nodes were made
    uint8_t first = 0;
    uint8_t count = 0;

    // The nodes start this far behind the block's start.
    static constexpr std::size_t HeaderBytes()
    {
        return (sizeof(ChildBlock) + alignof(CEntityNode) - 1) / alignof(CEntityNode) * alignof(CEntityNode);
    }
    static std::size_t Bytes(uint8_t count) { return HeaderBytes() + std::size_t{count} * sizeof(CEntityNode); }

    CEntityNode* Nodes() { return reinterpret_cast<CEntityNode*>(reinterpret_cast<char*>(this) + HeaderBytes()); }
    static ChildBlock* At(uint32_t handle) { return reinterpret_cast<ChildBlock*>(NodeMemory().At(handle)); }
};

// The times and user of a node's last alarm, for the nodes that had one.
// Thousands of NEs carry a hundred nodes each and few of them an alarm:
// these stay beside the nodes, keyed by the node, which never moves.
struct CEntityNode::AlarmTimes {
    uint32_t receiveTime = 0;
    uint32_t occurTime = 0;
    uint32_t ackTime = 0;
    char ackUser[11] = {};
};

namespace {

// Made once and never destroyed, as the nodes' memory.
template <typename Times>
struct TimesTable {
    std::mutex mutex;
    std::unordered_map<const CEntityNode*, Times> entries;

    static TimesTable& Get()
    {
        static auto* const table = new TimesTable;
        return *table;
    }
};

} // namespace

static_assert(sizeof(CEntityNode) <= 32, "a node stays small: a network holds a million of them");
static_assert(alignof(CEntityNode) <= alignof(void*));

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

CEntityNode::CEntityNode(ChildBlock& block, uint8_t index)
    // As a node of a freshly sized tree: unknown, unused, absent.
    : detected_(kTypeAbsent), allocated_(block.parent->childPositions_), childPositions_(block.parent->grandchildPositions_), inBlock_(index),
      inService_(1), inBlockNode_(1)
{
}

CEntityNode::~CEntityNode()
{
    FreeChildren();
    if (hasTimes_) {
        auto& table = TimesTable<AlarmTimes>::Get();
        const std::lock_guard<std::mutex> lock(table.mutex);
        table.entries.erase(this);
    }
}

CEntityNode::ChildBlock* CEntityNode::Block() const
{
    const CEntityNode* first = this - inBlock_;
    return reinterpret_cast<ChildBlock*>(reinterpret_cast<char*>(const_cast<CEntityNode*>(first)) -
                                         ChildBlock::HeaderBytes());
}

CEntityNode::ChildBlock* CEntityNode::FirstBlock() const
{
    return children_ != 0 ? ChildBlock::At(children_) : nullptr;
}

CEntityNode* CEntityNode::Parent() const
{
    return inBlockNode_ ? Block()->parent : nullptr;
}

uint8_t CEntityNode::GetPosition() const
{
    return inBlockNode_ ? static_cast<uint8_t>(Block()->first + inBlock_) : 0;
}

void CEntityNode::FreeChildren()
{
    for (uint32_t handle = children_; handle != 0;) {
        ChildBlock* const b = ChildBlock::At(handle);
        const uint32_t next = b->next;
        CEntityNode* const nodes = b->Nodes();
        for (uint8_t k = b->count; k > 0; --k)
            nodes[k - 1].~CEntityNode();
        delete b->tally;
        const uint8_t count = b->count;
        b->~ChildBlock();
        NodeMemory().Free(handle, ChildBlock::Bytes(count));
        handle = next;
    }
    children_ = 0;
}

CEntityNode::AlarmTimes CEntityNode::ReadTimes() const
{
    if (hasTimes_) {
        auto& table = TimesTable<AlarmTimes>::Get();
        const std::lock_guard<std::mutex> lock(table.mutex);
        const auto it = table.entries.find(this);
        if (it != table.entries.end())
            return it->second;
    }
    // No alarm yet: both times are when the node was made.
    AlarmTimes t;
    t.receiveTime = t.occurTime = inBlockNode_ ? Block()->madeAt : 0;
    return t;
}

void CEntityNode::WriteTimes(const AlarmTimes& t)
{
    if (!hasTimes_) {
        const AlarmTimes made = ReadTimes();
        if (t.receiveTime == made.receiveTime && t.occurTime == made.occurTime && t.ackTime == made.ackTime &&
            std::memcmp(t.ackUser, made.ackUser, sizeof t.ackUser) == 0)
            return;
    }
    auto& table = TimesTable<AlarmTimes>::Get();
    const std::lock_guard<std::mutex> lock(table.mutex);
    table.entries[this] = t;
    hasTimes_ = 1;
}

uint32_t CEntityNode::GetReceiveTime() const { return ReadTimes().receiveTime; }
uint32_t CEntityNode::GetOccurTime() const { return ReadTimes().occurTime; }
uint32_t CEntityNode::GetAckTime() const { return ReadTimes().ackTime; }

const char* CEntityNode::GetAckUser() const
{
    if (!hasTimes_)
        return "";
    auto& table = TimesTable<AlarmTimes>::Get();
    const std::lock_guard<std::mutex> lock(table.mutex);
    const auto it = table.entries.find(this);
    return it != table.entries.end() ? it->second.ackUser : "";
}

void CEntityNode::SetReceiveTime(uint32_t t)
{
    AlarmTimes times = ReadTimes();
    times.receiveTime = t;
    WriteTimes(times);
}

void CEntityNode::SetOccurTime(uint32_t t)
{
    AlarmTimes times = ReadTimes();
    times.occurTime = t;
    WriteTimes(times);
}

void CEntityNode::SetAckTime(uint32_t t)
{
    AlarmTimes times = ReadTimes();
    times.ackTime = t;
    WriteTimes(times);
}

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
    effectCode_ = 0;
    worstCache_ = 0;
    suppressed_ = 0;
    acknowledged_ = 0;
    AlarmTimes times;
    times.receiveTime = times.occurTime = Now();
    WriteTimes(times);
    definitionType_ = 1;
    categoryCode_ = 0;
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
    FreeChildren();
    stored_ = 0;
    allocated_ = n;
    used_ = 0;
    childPositions_ = perChild;
    grandchildPositions_ = perGrandchild;
}

CEntityNode& CEntityNode::Child(uint8_t i)
{
    ChildBlock* b = FirstBlock();
    while (i >= b->first + b->count)
        b = ChildBlock::At(b->next);
    return b->Nodes()[i - b->first];
}

const CEntityNode& CEntityNode::Child(uint8_t i) const
{
    return const_cast<CEntityNode*>(this)->Child(i);
}

void CEntityNode::StoreChildren(uint8_t n)
{
    if (n <= stored_)
        return;
    const auto count = static_cast<uint8_t>(n - stored_);
    const uint32_t handle = NodeMemory().Allocate(ChildBlock::Bytes(count));
    auto* block = new (ChildBlock::At(handle)) ChildBlock;
    block->parent = this;
    block->madeAt = Now();
    block->first = stored_;
    block->count = count;
    for (uint8_t k = 0; k < count; ++k)
        new (block->Nodes() + k) CEntityNode(*block, k);
    uint32_t* tail = &children_;
    while (*tail != 0)
        tail = &ChildBlock::At(*tail)->next;
    *tail = handle;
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
    while (const CEntityNode* up = n->Parent())
        n = up;
    return n;
}

CEntityNode* CEntityNode::GetRoot()
{
    CEntityNode* n = this;
    while (CEntityNode* up = n->Parent())
        n = up;
    return n;
}

int CEntityNode::GetLevel() const
{
    int level = 1;
    for (const CEntityNode* n = Parent(); n; n = n->Parent())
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

namespace {

// The model of each child's type in turn, looked up once for a run of
// children of one type, as a card's ports mostly are.
class ChildModels {
public:
    const CEntityModel* Of(uint32_t type)
    {
        if (!looked_ || type != type_) {
            type_ = type;
            model_ = FindActiveModel(type);
            looked_ = true;
        }
        return model_;
    }

private:
    uint32_t type_ = 0;
    const CEntityModel* model_ = nullptr;
    bool looked_ = false;
};

} // namespace

template <typename F>
void CEntityNode::ForEachUsedChild(F&& f)
{
    uint8_t j = 0;
    for (ChildBlock* b = FirstBlock(); b != nullptr && j < used_;
         b = b->next != 0 ? ChildBlock::At(b->next) : nullptr) {
        CEntityNode* const nodes = b->Nodes();
        for (uint8_t k = 0; k < b->count && j < used_; ++k, ++j)
            f(nodes[k], j);
    }
}

void CEntityNode::ApplyType(uint32_t a, uint32_t b)
{
    if (b == kTypeSameAsDetected)
        b = a;
    ApplyTypeWith(a, b, FindActiveModel(a));
}

void CEntityNode::ApplyTypeWith(uint32_t a, uint32_t b, const CEntityModel* model)
{
    detected_ = a;
    SetProvisionedType(b);
    // Absence needs no flag of its own here: IsAbsent and IsInService read
    // the detected type, and the in-service flag keeps its value for the day
    // the position is filled again.

    if (!model) {
        SetUsedChildCount(0);
        return;
    }
    SetUsedChildCount(model->ChildCount());
    // Nothing below changes this node's service.
    const int inService = IsInService();
    ChildModels models;
    ForEachUsedChild([&](CEntityNode& child, uint8_t j) {
        const uint32_t t = model->GetChildFixed(j);
        if (t == kTypeSameAsDetected) {
            child.SetType(t, t);
            child.SetDefinitionType(t);
        } else {
            const CEntityModel* childModel = models.Of(t);
            if (t != child.detected_ || t != child.provisioned_)
                child.ApplyTypeWith(t, t, childModel);
            child.SetDefinitionTypeWith(t, childModel);
        }
        if (IsRealType(t))
            child.SetInService(inService);
    });
}

void CEntityNode::SetProvisionedType(uint32_t t)
{
    provisioned_ = t == kTypeSameAsDetected ? detected_ : t;
}

void CEntityNode::SetDefinitionType(uint32_t t)
{
    if (t == kTypeSameAsDetected)
        t = detected_;
    SetDefinitionTypeWith(t, FindActiveModel(t));
}

void CEntityNode::SetDefinitionTypeWith(uint32_t t, const CEntityModel* model)
{
    definitionType_ = t;
    if (!model)
        return;
    ChildModels models;
    ForEachUsedChild([&](CEntityNode& child, uint8_t j) {
        const uint32_t fixed = model->GetChildFixed(j);
        if (fixed == kTypeSameAsDetected)
            child.SetDefinitionType(fixed);
        else if (IsRealType(fixed))
            child.SetDefinitionTypeWith(fixed, models.Of(fixed));
    });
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
    for (const CEntityNode* n = this; n; n = n->Parent())
        if (n->detected_ == kTypeAbsent)
            return 1;
    return 0;
}

void CEntityNode::SetAbsent(int flag)
{
    flag = flag ? 1 : 0;
    if (IsAbsent() == flag)
        return;
    if (!flag && Parent() && Parent()->IsAbsent())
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
    for (const CEntityNode* n = this; n; n = n->Parent())
        if (!n->inService_ || n->detected_ == kTypeAbsent)
            return 0;
    return 1;
}

void CEntityNode::SetInService(int flag)
{
    flag = flag ? 1 : 0;
    if (inService_ == flag)
        return;
    if (flag && Parent() && !Parent()->IsInService())
        return;
    inService_ = flag;
    const CEntityModel* model = FindActiveModel(detected_);
    if (!model)
        return;
    const int state = IsInService();
    ForEachUsedChild([&](CEntityNode& child, uint8_t j) {
        if (IsRealType(model->GetChildFixed(j)))
            child.SetInService(state);
    });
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
    if (inBlockNode_ && GetSeverity() != before)
        NoteSeverityChange(before);
}

void CEntityNode::SetSeverityValue(int s)
{
    if (s == 0 || s == 99)
        severity_ = 0;
    else if (s >= 1 && s <= 4)
        severity_ = static_cast<uint8_t>(s);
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
    if (inService)
        ForEachUsedChild([&worst](CEntityNode& child, uint8_t) {
            if (!child.inService_ || child.detected_ == kTypeAbsent)
                return;
            const int s = child.suppressed_ ? 0 : child.WorstSeverityBelow(true);
            if (CompareSeverity(s, worst) > 0)
                worst = s;
        });
    worstCache_ = static_cast<uint8_t>(worst);
    return CompareSeverity(worstCache_, severity_) > 0 ? worstCache_ : severity_;
}

void CEntityNode::SetServiceEffect(int e)
{
    effectCode_ = (e == 0 || e == 1 || e == 2) ? static_cast<uint8_t>(e) : kOtherEffect;
}

int CEntityNode::IsSuppressedAbove() const
{
    for (const CEntityNode* n = Parent(); n; n = n->Parent())
        if (n->suppressed_)
            return 1;
    return 0;
}

void CEntityNode::SetAckUser(const char* user)
{
    AlarmTimes times = ReadTimes();
    size_t n = 0;
    if (user)
        while (n < sizeof times.ackUser - 1 && user[n] != '\0')
            ++n;
    std::memset(times.ackUser, 0, sizeof times.ackUser);
    if (n)
        std::memcpy(times.ackUser, user, n);
    WriteTimes(times);
}

void CEntityNode::SetSuppressed(int flag)
{
    const uint8_t v = flag ? 1 : 0;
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
    return root->children_ != 0 ? root->FirstBlock()->tally : nullptr;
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
    for (CEntityNode* up = n->Parent(); up != nullptr; n = up, up = n->Parent()) {
        if (n->GetPosition() >= up->used_ || ++depth > 3)
            return;
    }
    Tally* const tally = n->RootTally();
    if (tally == nullptr || !tally->valid)
        return;
    SeverityTally& c = tally->counts;
    --c[TallySlot(before)];
    ++c[TallySlot(GetSeverity())];
}

const CEntityNode::SeverityTally& CEntityNode::GetSeverityTally()
{
    static const SeverityTally kNone{};
    if (inBlockNode_ || children_ == 0)
        return kNone;
    ChildBlock* const first = FirstBlock();
    if (!first->tally)
        first->tally = new Tally;
    Tally& t = *first->tally;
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
    if (SuppressedHereOrAbove())
        return 0;
    return categoryCode_ == kOtherCategory ? 99 : categoryCode_;
}

void CEntityNode::SetAlarmCategory(int c)
{
    categoryCode_ = (c >= 0 && c <= 3) ? static_cast<uint8_t>(c) : kOtherCategory;
}

void CEntityNode::UpdateSeverityFromChildren()
{
    // The worst severity below: critical (1) over major, minor, warning and
    // info (5), none (0) last. A root reads its tally; a node further down
    // (which then counts for its root's tally) counts its own subtree.
    SeverityTally counted{};
    if (inBlockNode_) {
        StaleTally();
        counted = CountSeverities();
    }
    const SeverityTally& t = inBlockNode_ ? counted : GetSeverityTally();
    int worst = 0;
    for (int s = 1; s <= 5 && worst == 0; ++s)
        if (t[static_cast<size_t>(s)] != 0)
            worst = s;
    severity_ = static_cast<uint8_t>(worst);
}

void CEntityNode::CopyStateFrom(const CEntityNode& o)
{
    StaleTally();
    detected_ = o.detected_;
    inService_ = o.inService_;
    alarmBits_ = o.alarmBits_;
    severity_ = o.severity_;
    effectCode_ = o.effectCode_;
    worstCache_ = o.worstCache_;
    suppressed_ = o.suppressed_;
    acknowledged_ = o.acknowledged_;
    WriteTimes(o.ReadTimes());
    provisioned_ = o.provisioned_;
    definitionType_ = o.definitionType_;
    categoryCode_ = o.categoryCode_;
    flags = o.flags;
    SetUsedChildCount(o.used_);
    for (uint8_t i = 0; i < used_; ++i)
        Child(i).CopyStateFrom(o.Child(i));
}

} // namespace ovram
