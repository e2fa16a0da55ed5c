/*
 * Holds the record of one NE: its addresses, names, credentials and state, with a tree of entity
 * nodes under root. Both constructors prepare the root and then go through Set, which fills the
 * fields and reshapes the tree. Questions about an entity turn its index into an address, walk
 * down from the root, and get a neutral answer when no node is there. The NE's own severity is
 * kept beside the tree and merged with the root's when asked for. Credential defaults are shared
 * by all records under a mutex, and the end of the code orders IP addresses.
 */
#include "core/NeRecord.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "core/EntityModel.h"
#include "core/ModelCatalog.h"
#include "core/NetAddress.h"
#include "core/TextFields.h"

namespace ovram {

namespace {

std::mutex g_defaultsMutex;
NeCredentialDefaults g_defaults;

} // namespace

NeCredentialDefaults GetNeCredentialDefaults()
{
    // The copy is made before the lock is released, so callers never hold a reference to strings
    // another thread may be replacing.
    std::lock_guard<std::mutex> lock(g_defaultsMutex);
    return g_defaults;
}

void SetNeCredentialDefaults(const NeCredentialDefaults& defaults)
{
    std::lock_guard<std::mutex> lock(g_defaultsMutex);
    g_defaults = defaults;
}

CNeRecord::CNeRecord(uint32_t detected, uint32_t provisioned)
{
    root.Init(detected, provisioned, 0);
    // The null user and password are replaced by the defaults in their setters. SetCommunity has
    // no such fallback, so the default community is passed explicitly.
    Set(0, 0, nullptr, kDefaultNePort, nullptr, nullptr, nullptr, detected, provisioned, nullptr,
        nullptr, GetNeCredentialDefaults().community.c_str(), 0, 0, 2);
}

CNeRecord::CNeRecord(uint32_t id, int location, const uint8_t* address, uint16_t p,
                     const char* n, const char* comm, uint32_t detected, uint32_t provisioned,
                     const char* ftpPw)
{
    // The root starts as an unknown NE; the real types arrive through Set, once the child arrays
    // have their shape.
    root.Init(kTypeUnknownNe, kTypeUnknownNe, 0);
    Set(id, location, address, p, nullptr, nullptr, n, detected, provisioned,
        GetNeCredentialDefaults().ftpUser.c_str(), ftpPw, comm, 0, 0, 2);
}

void CNeRecord::Set(uint32_t id, int location, const uint8_t* address, uint16_t p,
                    const uint8_t* address2, const uint8_t* address3, const char* n,
                    uint32_t detected, uint32_t provisioned, const char* user, const char* pw,
                    const char* comm, int st, int version, int sync)
{
    neId = id;
    locationId = location;
    CopyIpAddress(ip, address);
    port = p;
    CopyIpAddress(ip2, address2);
    CopyIpAddress(ip3, address3);
    SetName(n);
    SetFtpUser(user);
    SetFtpPassword(pw);
    SetCommunity(comm);
    state = st;
    snmpVersion = version;
    autoSync = sync;
    generation = 0;
    neSeverity = 0;
    neServiceEffect = 0;
    mapX = mapY = 0;
    drawnX = drawnY = 0;
    moved = 0;
    inScope = 1;

    // The maxima are read at this moment, so the catalog's levels should be loaded before records
    // are made.
    root.SetChildShape(GetEntityLevelMax(2), GetEntityLevelMax(3), GetEntityLevelMax(4));
    // The arrays were just replaced, so the types are applied even when they
    // equal the ones the root already held.
    root.ApplyType(detected, provisioned);
    // Only this record's links are cleared. Neighbours in a list would still point here, so take a
    // record out of its list before calling Set.
    prev = next = nullptr;
}

void CNeRecord::Assign(const CNeRecord& o)
{
    root.CopyStateFrom(o.root);
    generation = o.generation;
    neId = o.neId;
    state = o.state;
    locationId = o.locationId;
    std::memcpy(ip, o.ip, 4);
    std::memcpy(ipText, o.ipText, sizeof ipText);
    port = o.port;
    std::memcpy(ip2, o.ip2, 4);
    std::memcpy(ip3, o.ip3, 4);
    std::memcpy(name, o.name, sizeof name);
    std::memcpy(ftpUser, o.ftpUser, sizeof ftpUser);
    std::memcpy(ftpPassword, o.ftpPassword, sizeof ftpPassword);
    std::memcpy(community, o.community, sizeof community);
    snmpVersion = o.snmpVersion;
    autoSync = o.autoSync;
    neSeverity = o.neSeverity;
    neServiceEffect = o.neServiceEffect;
    mapX = o.mapX;
    mapY = o.mapY;
    reserved[0] = o.reserved[0];
    reserved[1] = o.reserved[1];
    drawnX = o.drawnX;
    drawnY = o.drawnY;
    moved = o.moved;
    inScope = o.inScope;
    // The links are copied as well: the copy points at the source's neighbours, while they go on
    // pointing at the source. A caller that wants the copy in a list must link it itself.
    prev = o.prev;
    next = o.next;
}

const char* CNeRecord::GetIpText()
{
    // The text is rebuilt on each call because the address setters do not touch it. The pointer
    // leads into this record, and a later call overwrites the text.
    std::snprintf(ipText, sizeof ipText, "%u.%u.%u.%u", ip[0], ip[1], ip[2], ip[3]);
    return ipText;
}

void CNeRecord::SetIp(const uint8_t* address, uint16_t p)
{
    CopyIpAddress(ip, address);
    port = p;
}

void CNeRecord::SetIp2(const uint8_t* address)
{
    CopyIpAddress(ip2, address);
}

void CNeRecord::SetIp3(const uint8_t* address)
{
    CopyIpAddress(ip3, address);
}

void CNeRecord::SetName(const char* text)
{
    CopyCut(name, text);
}

void CNeRecord::SetFtpUser(const char* text)
{
    // Null asks for the default, while an empty text is stored as given. The temporary defaults
    // live until the copy is done.
    CopyCut(ftpUser, text ? text : GetNeCredentialDefaults().ftpUser.c_str());
}

void CNeRecord::SetFtpPassword(const char* text)
{
    CopyCut(ftpPassword, text ? text : GetNeCredentialDefaults().ftpPassword.c_str());
}

void CNeRecord::SetCommunity(const char* text)
{
    CopyCut(community, text);
}

void CNeRecord::SetNeSeverity(int s)
{
    // The service state counts at the time of the call; a severity dropped to 0 here does not
    // return when the root goes into service later.
    neSeverity = root.IsInService() ? s : 0;
}

void CNeRecord::SettleSeverity()
{
    // Children first: the comparison below must see the root's updated severity. The NE's own
    // severity then replaces it only if it is worse and the root has alarm bits set.
    root.UpdateSeverityFromChildren();
    if (root.GetAlarmBits() != 0 && CompareSeverity(neSeverity, root.GetSeverity()) > 0)
        root.SetSeverity(neSeverity);
}

void CNeRecord::SetNeServiceEffect(int e)
{
    neServiceEffect = root.IsInService() ? e : 0;
}

// Any state is stored, but only state 1 walks the tree, top down through shelves, slots and the
// slots' children.
void CNeRecord::SetConnState(int st)
{
    if (st == 1) {
        // Each child takes the fixed type its parent's definition gives its
        // position; the parent's model is looked up once for all its children.
        auto adopt = [](const CEntityModel* parentModel, CEntityNode* child, uint8_t position) {
            if (!parentModel)
                return;
            const uint32_t fixed = parentModel->GetChildFixed(position);
            // A position without a usable fixed type leaves the child's definition type as it was.
            if (fixed != kTypeEmpty && fixed != kTypeUnknown)
                child->StoreDefinitionType(fixed);
        };
        const CEntityModel* rootModel = FindActiveModel(root.GetDefinitionType());
        for (uint8_t i = 0; i < root.UsedChildren(); ++i) {
            CEntityNode* shelf = root.GetChild(i);
            adopt(rootModel, shelf, i);
            // Looked up after adopt, which may just have changed the shelf's definition type; the
            // other order would give the slots types from the wrong model. The same holds for each
            // slot below.
            const CEntityModel* shelfModel = FindActiveModel(shelf->GetDefinitionType());
            for (uint8_t j = 0; j < shelf->UsedChildren(); ++j) {
                CEntityNode* slot = shelf->GetChild(j);
                adopt(shelfModel, slot, j);
                const CEntityModel* slotModel = FindActiveModel(slot->GetDefinitionType());
                for (uint8_t k = 0; k < slot->UsedChildren(); ++k)
                    adopt(slotModel, slot->GetChild(k), k);
            }
        }
    }
    state = st;
}

uint32_t CNeRecord::GetProvisionedType(EntityIndex index)
{
    CEntityNode* n = FindEntityByIndex(this, index);
    return n ? n->GetProvisionedTypeRaw() : kTypeAbsent;
}

int CNeRecord::IsEntityEmpty(EntityIndex index)
{
    CEntityNode* n = FindEntityByIndex(this, index);
    // A missing node counts as empty, so the answer here is 1 where the other flag queries give 0.
    return n ? n->IsEmpty() : 1;
}

int CNeRecord::GetWorstSeverity(EntityIndex index)
{
    CEntityNode* n = FindEntityByIndex(this, index);
    return n ? n->GetWorstSeverity() : 0;
}

int CNeRecord::GetEntitySeverity(EntityIndex index)
{
    CEntityNode* n = FindEntityByIndex(this, index);
    if (!n)
        return 0;
    const int own = n->GetSeverity();
    // Index 1 is the root, the only node the NE's own severity is merged into.
    if (index == 1 && CompareSeverity(neSeverity, own) > 0)
        return neSeverity;
    return own;
}

int CNeRecord::GetNeWorstSeverity()
{
    // The NE's entity is the tree's root (what GetEntitySeverity(1) finds):
    // the views ask this of every NE on every refresh.
    int own = root.GetSeverity();
    if (CompareSeverity(neSeverity, own) > 0)
        own = neSeverity;
    // Takes the worst of three: the root's, the NE's own and the cached worst of the tree. The
    // cached value spares a walk through the nodes.
    const int below = root.GetCachedWorstSeverity();
    return CompareSeverity(below, own) > 0 ? below : own;
}

int CNeRecord::IsEntitySuppressed(EntityIndex index)
{
    CEntityNode* n = FindEntityByIndex(this, index);
    // Suppression counts whether it is set on the entity itself or somewhere above it.
    return n && (n->IsSuppressed() || n->IsSuppressedAbove()) ? 1 : 0;
}

int CNeRecord::IsEntityAcknowledged(EntityIndex index)
{
    CEntityNode* n = FindEntityByIndex(this, index);
    return n ? n->IsAcknowledged() : 0;
}

void CNeRecord::ClearLostAlarm(EntityIndex index)
{
    if (CEntityNode* n = FindEntityByIndex(this, index))
        n->ClearLostAlarmTree();
}

// count is the depth, 1 for the root up to 4 for a port, and deeper fields are ignored. Numbers
// start at 1: count 3 with shelf 2 and slot 5 goes to child 1 of the root, then to its child 4.
CEntityNode* FindEntityByAddress(CNeRecord* ne, const EntityAddress& a)
{
    if (!ne || a.count < 1 || a.count > 4)
        return nullptr;
    CEntityNode* node = &ne->root;
    const uint8_t levels[3] = {a.shelf, a.slot, a.port};
    for (int level = 2; level <= a.count; ++level) {
        const uint8_t v = levels[level - 2];
        // Zero within the used depth is no valid position; subtracting 1 would wrap it to child
        // 255.
        if (v == 0)
            return nullptr;
        node = node->GetChild(static_cast<uint8_t>(v - 1));
        if (!node)
            return nullptr;
    }
    return node;
}

CEntityNode* FindEntityByIndex(CNeRecord* ne, EntityIndex index)
{
    return FindEntityByAddress(ne, EntityIndexToAddress(index));
}

uint32_t GetEntityTypeByAddress(CNeRecord* ne, const EntityAddress& address)
{
    CEntityNode* n = FindEntityByAddress(ne, address);
    return n ? n->GetDetectedType() : kTypeAbsent;
}

uint32_t GetEntityTypeByIndex(CNeRecord* ne, EntityIndex index)
{
    return GetEntityTypeByAddress(ne, EntityIndexToAddress(index));
}

void SetEntityType(CNeRecord* ne, EntityIndex index, uint32_t detected, uint32_t provisioned)
{
    CEntityNode* n = FindEntityByIndex(ne, index);
    // An absent node keeps its type: this call cannot bring an entity into being.
    if (!n || n->IsAbsent())
        return;
    n->SetType(detected, provisioned);
}

int IsEntityInService(CNeRecord* ne, EntityIndex index)
{
    CEntityNode* n = FindEntityByIndex(ne, index);
    return n ? n->IsInService() : 0;
}

void SetEntityInService(CNeRecord* ne, EntityIndex index, int flag)
{
    if (CEntityNode* n = FindEntityByIndex(ne, index))
        n->SetInService(flag);
}

} // namespace ovram


namespace ovram {

int CompareIp(const uint8_t* a, const uint8_t* b)
{
    // Null sorts before any address, and two nulls are equal, which keeps the order consistent for
    // sorting.
    if (!a || !b)
        return (a ? 1 : 0) - (b ? 1 : 0);
    for (int i = 0; i < 4; ++i)
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    return 0;
}

int CompareIpPort(const uint8_t* a, uint16_t portA, const uint8_t* b, uint16_t portB)
{
    const int c = CompareIp(a, b);
    if (c != 0)
        return c;
    // The port decides only between equal addresses.
    return portA == portB ? 0 : (portA < portB ? -1 : 1);
}

int CompareIpText(const char* a, const char* b)
{
    if (!a || !b)
        return (a ? 1 : 0) - (b ? 1 : 0);
    const IpAddr x = ParseIpAddress(a);
    const IpAddr y = ParseIpAddress(b);
    return CompareIp(x.data(), y.data());
}

void LoadNeCredentialDefaults(const std::string& iniFile)
{
    // All three values are gathered first and stored in one call, so a reader gets the old set or
    // the new one, never a mixture, and the settings are read without holding the lock.
    NeCredentialDefaults d;
    d.ftpUser = ReadSettingText(Setting::NeFtpUser, iniFile);
    d.ftpPassword = ReadSettingText(Setting::NeFtpPassword, iniFile);
    d.community = ReadSettingText(Setting::NeCommunity, iniFile);
    SetNeCredentialDefaults(d);
}

} // namespace ovram
