/*
 * Holds the client's users, locations and NEs in memory, answers look-ups on them, and turns
 * equipment addresses into display text. Each kind of record is owned by one vector of unique_ptr;
 * the location tree, the id map and the address and name indexes hold raw pointers into it, so a
 * record leaves those before its owner drops it. Sorted vectors serve binary searches, so a key
 * changed in place calls for a resort. Scope marks are computed from the location tree and stored
 * in the records. Apart from LoadDefinitionFiles, no method here takes the data lock itself.
 */
#include "core/DataStore.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "core/StoreLock.h"
#include "core/PathUtil.h"
#include "core/TextCompare.h"

namespace ovram {

namespace {

// The order of users_ and nameIndex_. Names for which CompareText gives 0 count as the same name
// throughout the store.
bool NameLess(const char* a, const char* b)
{
    return CompareText(a, b) < 0;
}

bool AddrLess(const CNeRecord* a, const CNeRecord* b)
{
    return CompareIpPort(a->ip, a->port, b->ip, b->port) < 0;
}

uint64_t AddressKey(const uint8_t* ip, uint16_t port)
{
    return uint64_t{ip[0]} << 40 | uint64_t{ip[1]} << 32 | uint64_t{ip[2]} << 24 | uint64_t{ip[3]} << 16 | port;
}

bool NeNameLess(const CNeRecord* a, const CNeRecord* b)
{
    return NameLess(a->name, b->name);
}

// Takes the NE out of an index sorted by `less`. Its entry lies among those
// equal to it; an NE whose key changed without a resort is looked for in
// the whole index.
template <typename Less>
void EraseFromIndex(std::vector<CNeRecord*>& index, CNeRecord* ne, Less less)
{
    // The range narrows the search to entries with an equal key; the find then compares pointers,
    // so another NE with the same key is not taken out by mistake.
    const auto range = std::equal_range(index.begin(), index.end(), ne, less);
    auto it = std::find(range.first, range.second, ne);
    if (it == range.second)
        it = std::find(index.begin(), index.end(), ne);
    // An NE that is in neither the range nor the whole index leaves the index as it was.
    if (it != index.end())
        index.erase(it);
}

} // namespace

// Builds an empty store whose tree has only the top node. locTop_ is not in locations_ and
// survives every deletion, so the tree code can rely on it without a check.
CDataStore::CDataStore()
    : locTop_(CLocationRecord::MakeTop())
{
    ResetEntityLevelMax();
    catalog_.Activate();
    idIndex_.reserve(neCapacity_);
    addrIndex_.reserve(neCapacity_);
    nameIndex_.reserve(neCapacity_);
}

// Goes through DeleteAllNes so that the indexes with raw pointers are emptied before the NEs they
// point to are destroyed.
CDataStore::~CDataStore()
{
    DeleteAllNes();
}

int CDataStore::LoadDefinitionFiles(const DefinitionPaths& paths, bool preloadMaps, bool bmpOnly,
                                    std::string& error)
{
    // All four files are probed before anything is loaded, so a missing one leaves the maps and
    // models already in the store untouched. The error names the first one missing, in the order
    // of this list.
    for (const std::string* p : {&paths.modelFile, &paths.alarmFile, &paths.skinFile, &paths.mapFile}) {
        const std::string native = NativePath(*p);
        std::ifstream probe(native, std::ios::binary);
        if (!probe) {
            error = std::string(kMissingFileText) + native;
            return 0;
        }
    }
    (void)LoadMaps(paths.mapFile, preloadMaps);
    // The models are read again once a new session is logged on, whose
    // driver may already be applying notifications that read them: they are
    // replaced under the data lock, which the dispatcher holds. (Should the
    // lock not come, they are replaced all the same, as before.)
    CStoreLock lock(*this);
    catalog_.LoadEntityModels(NativePath(paths.modelFile), NativePath(paths.alarmFile),
                              NativePath(paths.skinFile), bmpOnly);
    return 1;
}

// --- users -------------------------------------------------------------

CUserRecord* CDataStore::FindUser(const char* name)
{
    // Null asks for the first user in name order; LookupLocation and LookupNe treat null in the
    // same way.
    if (!name)
        return users_.empty() ? nullptr : users_.front().get();
    for (const auto& u : users_) {
        const int c = CompareText(u->name, name);
        if (c == 0)
            return u.get();
        // The users are sorted ascending, so the first one that sorts after the name proves it is
        // absent.
        if (c > 0)
            break;
    }
    return nullptr;
}

// Stores a copy; the caller keeps its own record. A name already present also returns 0 and leaves
// the stored user unchanged, so 0 does not prove that a record was added. Only a null user gives
// -1.
int CDataStore::AddUser(const CUserRecord* user)
{
    if (!user)
        return -1;
    if (FindUser(user->name))
        return 0;
    auto copy = std::make_unique<CUserRecord>(user->name, user->password, user->fullName,
                                              user->telephone, user->division, user->address,
                                              user->locationScope, user->userClass, user->comment);
    // Inserting at the sorted place keeps the order on which the early exits in FindUser and
    // DeleteUserByName depend.
    auto at = std::upper_bound(users_.begin(), users_.end(), copy->name,
                               [](const char* n, const auto& u) { return NameLess(n, u->name); });
    users_.insert(at, std::move(copy));
    return 0;
}

int CDataStore::DeleteUserByName(const char* name)
{
    if (!name)
        return -1;
    for (auto it = users_.begin(); it != users_.end(); ++it) {
        const int c = CompareText((*it)->name, name);
        if (c == 0) {
            users_.erase(it);
            return 0;
        }
        if (c > 0)
            break;
    }
    return -1;
}

// Null deletes every user, so a caller must not pass on the result of a failed look-up unchecked.
void CDataStore::DeleteUser(const CUserRecord* user)
{
    if (!user) {
        users_.clear();
        return;
    }
    // The name is copied because the argument may be the stored record itself, which the deletion
    // destroys.
    const std::string name = user->name;
    (void)DeleteUserByName(name.c_str());
}

// Keeps at most 10 characters and the terminator: "operator1234" is stored as "operator12". Null
// stores an empty name, which SetScopeFromLoginUser takes as no login user.
void CDataStore::SetLoginUser(const char* name)
{
    std::snprintf(loginUser_, sizeof loginUser_, "%s", name ? name : "");
}

void CDataStore::SetLoginPassword(const char* password)
{
    std::snprintf(loginPassword_, sizeof loginPassword_, "%s", password ? password : "");
}

// Gives an empty string for a null user, for scope 0 and for a location the store does not hold.
std::string CDataStore::GetUserLocationName(const CUserRecord* user)
{
    const CLocationRecord* l = user ? FindLocation(user->locationScope) : nullptr;
    return l ? l->name : "";
}

// --- locations ---------------------------------------------------------

CLocationRecord* CDataStore::FindLocation(uint32_t id)
{
    // Id 0 stands for no location: AddLocation refuses it, and as a parent id it marks a location
    // that belongs at the top level.
    if (id == 0)
        return nullptr;
    // Ids are unique in the tree, so the index gives what the search of the
    // tree would; a location whose id was changed in place is still found
    // by the search.
    const auto it = locationIds_.find(id);
    if (it != locationIds_.end() && it->second->id == id)
        return it->second;
    return SearchLocationTree(id);
}

CLocationRecord* CDataStore::SearchLocationTree(uint32_t id)
{
    return locations_.empty() ? nullptr : locTop_->FindInSubtree(id);
}

CLocationRecord* CDataStore::FindLocationByName(const char* name)
{
    return locTop_->FindByNameInSubtree(name);
}

// Leads from a record, which may be a copy held by the caller, to the stored one with the same id.
// Null gives the first location of the top level.
CLocationRecord* CDataStore::LookupLocation(const CLocationRecord* location)
{
    return location ? FindLocation(location->id) : FirstRootLocation();
}

// Hangs the location at the top level whatever its parentId says; ResolveLocationParents moves it
// under its parent later, so locations may arrive in any order.
CLocationRecord* CDataStore::AdoptLocation(std::unique_ptr<CLocationRecord> location)
{
    // Taken before the move, which leaves the unique_ptr empty.
    CLocationRecord* raw = location.get();
    locations_.push_back(std::move(location));
    locationIds_[raw->id] = raw;
    locTop_->AppendChild(raw);
    return raw;
}

// Destroys the record, so it must already be unlinked from the tree. The id map goes first,
// because finding its entry reads the record's id.
void CDataStore::FreeLocation(CLocationRecord* location)
{
    auto at = locationIds_.find(location->id);
    if (at == locationIds_.end() || at->second != location)
        // Its id was changed in place: the entry is under the id it came with.
        at = std::find_if(locationIds_.begin(), locationIds_.end(),
                          [location](const auto& entry) { return entry.second == location; });
    if (at != locationIds_.end())
        locationIds_.erase(at);
    auto it = std::find_if(locations_.begin(), locations_.end(),
                           [location](const auto& p) { return p.get() == location; });
    if (it != locations_.end())
        locations_.erase(it);
}

// Returns 0 both when the copy is added and when its id or name is already taken, in which case
// the stored location stays as it is; -1 is for null or id 0.
int CDataStore::AddLocation(const CLocationRecord* l)
{
    if (!l || l->id == 0)
        return -1;
    if (FindLocation(l->id) || FindLocationByName(l->name))
        return 0;
    auto copy = std::make_unique<CLocationRecord>(l->id, l->name, l->description, l->parentId);
    copy->mapId = l->mapId;
    (void)copy->SetContactName(l->contactName);
    (void)copy->SetTelephone(l->telephone);
    (void)copy->SetMobile(l->mobile);
    (void)copy->SetEmail(l->email);
    AdoptLocation(std::move(copy));
    return 0;
}

int CDataStore::DeleteLocation(uint32_t id)
{
    CLocationRecord* l = FindLocation(id);
    if (!l)
        return -1;
    // Its sub-locations move up to its parent rather than leaving the tree.
    l->Unlink();
    // Only after Unlink, or the parent and siblings would still point to freed memory.
    FreeLocation(l);
    return 0;
}

// Deletes a location with all below it, or with null the whole tree except the top node.
void CDataStore::DeleteLocationTree(CLocationRecord* location)
{
    if (!location) {
        // The first root is asked for anew each time, since the call has just destroyed the
        // previous one and its sibling link with it.
        while (CLocationRecord* root = FirstRootLocation())
            DeleteLocationTree(root);
        return;
    }
    // Children go before their parent. Unlinking the parent first would move them up a level, and
    // they would outlive the deletion.
    while (CLocationRecord* child = location->GetFirstChild())
        DeleteLocationTree(child);
    location->Unlink();
    FreeLocation(location);
}

// Moves at most one location from the top level to under its parent and returns 1, or 0 when none
// can be moved. It stops after one because the move changes the sibling links this loop walks
// along.
int CDataStore::AttachOneOrphanLocation()
{
    for (CLocationRecord* l = FirstRootLocation(); l; l = l->GetNextSibling()) {
        if (l->parentId == 0)
            continue;
        CLocationRecord* parent = FindLocation(l->parentId);
        // A parent inside the location's own subtree is refused; the location
        // keeps waiting at the root level.
        if (parent && l->SetParent(parent) == 0)
            return 1;
    }
    return 0;
}

// Repeats until a pass moves nothing. With A (parent B), B (parent C) and C (parent 0) at the top
// level, the first pass puts A under B, the second B with A under C, and the third returns 0.
// Locations whose parent is not in the store stay at the top level.
void CDataStore::ResolveLocationParents()
{
    while (AttachOneOrphanLocation() != 0) {
    }
}

// --- NEs ---------------------------------------------------------------

int CDataStore::IndexOfNeId(uint32_t id, int exact) const
{
    // The first NE whose id is not below the key. Without exact the result is the place to insert
    // at, up to the size of the index: with ids 3, 7 and 9, id 8 gives 2 and id 10 gives 3. With
    // exact both give -1.
    auto it = std::lower_bound(idIndex_.begin(), idIndex_.end(), id,
                               [](const auto& ne, uint32_t key) { return ne->neId < key; });
    const int pos = static_cast<int>(it - idIndex_.begin());
    if (exact && (it == idIndex_.end() || (*it)->neId != id))
        return -1;
    return pos;
}

int CDataStore::IndexOfNeAddress(const uint8_t* address, uint16_t port, int exact) const
{
    // The searched value 0 is only a placeholder that lower_bound demands; the comparison takes
    // address and port from the captured arguments.
    auto it = std::lower_bound(addrIndex_.begin(), addrIndex_.end(), 0,
                               [&](const CNeRecord* ne, int) {
                                   return CompareIpPort(ne->ip, ne->port, address, port) < 0;
                               });
    const int pos = static_cast<int>(it - addrIndex_.begin());
    if (exact && (it == addrIndex_.end() || CompareIpPort((*it)->ip, (*it)->port, address, port) != 0))
        return -1;
    return pos;
}

CNeRecord* CDataStore::FindNe(uint32_t id)
{
    const int i = IndexOfNeId(id, 1);
    return i < 0 ? nullptr : idIndex_[static_cast<size_t>(i)].get();
}

CNeRecord* CDataStore::FindNeByAddress(const uint8_t* address, uint16_t port)
{
    // The hit is compared with the NE's present address, because that may have changed in place
    // since the NE was entered. If it did, the binary search below decides.
    const auto hit = addrFirst_.find(AddressKey(address, port));
    if (hit != addrFirst_.end() && CompareIpPort(hit->second->ip, hit->second->port, address, port) == 0)
        return hit->second;
    const int i = IndexOfNeAddress(address, port, 1);
    return i < 0 ? nullptr : addrIndex_[static_cast<size_t>(i)];
}

std::vector<CNeRecord*>::iterator CDataStore::FirstNamedFrom(const char* name)
{
    return std::lower_bound(nameIndex_.begin(), nameIndex_.end(), name,
                            [](const CNeRecord* ne, const char* key) { return NameLess(ne->name, key); });
}

// Without exact this gives the first NE at or after the name, which suits a search by the first
// letters; null then means that every name sorts before it.
CNeRecord* CDataStore::SeekNeByName(const char* name, int exact)
{
    const auto it = FirstNamedFrom(name);
    if (it == nameIndex_.end())
        return nullptr;
    return exact && CompareText((*it)->name, name) != 0 ? nullptr : *it;
}

CNeRecord* CDataStore::LookupNe(const CNeRecord* ne)
{
    return ne ? FindNe(ne->neId) : FirstNe();
}

// True if any one of id, name or address is taken, the same three keys that make AddNe refuse a
// record.
int CDataStore::NeExists(const CNeRecord* ne)
{
    if (!ne)
        return 0;
    return (FindNe(ne->neId) || FindNeByName(ne->name) || FindNeByAddress(ne->ip, ne->port)) ? 1 : 0;
}

void CDataStore::InsertNeName(CNeRecord* ne)
{
    // Behind every NE of the same name: before the first that sorts after it.
    InsertNeName(ne, std::upper_bound(nameIndex_.begin(), nameIndex_.end(), ne, NeNameLess));
}

// Inserts into the vector first, then takes the list links from the neighbours there, so that list
// and index run in the same order. `where` must not be used after the insert, which may
// reallocate; the returned iterator replaces it.
void CDataStore::InsertNeName(CNeRecord* ne, std::vector<CNeRecord*>::iterator where)
{
    const auto at = nameIndex_.insert(where, ne);
    ne->prev = at == nameIndex_.begin() ? nullptr : *(at - 1);
    ne->next = at + 1 == nameIndex_.end() ? nullptr : *(at + 1);
    if (ne->prev)
        ne->prev->next = ne;
    if (ne->next)
        ne->next->prev = ne;
}

// The list is mended through the NE's own links, so this works even if its name has changed since
// it was sorted in. Clearing both links keeps stale neighbours out of the next insert.
void CDataStore::UnlinkNeName(CNeRecord* ne)
{
    EraseFromIndex(nameIndex_, ne, NeNameLess);
    if (ne->prev)
        ne->prev->next = ne->next;
    if (ne->next)
        ne->next->prev = ne->prev;
    ne->prev = ne->next = nullptr;
}

void CDataStore::RemoveFromAddressIndex(CNeRecord* ne)
{
    // Taken out of the sorted index first, so that the search for an heir below cannot find the NE
    // itself.
    EraseFromIndex(addrIndex_, ne, AddrLess);
    // Taken out under the key it was put in with, which its address may no
    // longer give (changed in place before the resort).
    const auto indexed = addrKeyOf_.find(ne);
    if (indexed == addrKeyOf_.end())
        return;
    // Copied before the erase, which invalidates the iterator. The key is also unpacked below to
    // get the old address and port back.
    const uint64_t key = indexed->second;
    addrKeyOf_.erase(indexed);
    const auto hit = addrFirst_.find(key);
    // Another NE stands first for this address, so its entry stays.
    if (hit == addrFirst_.end() || hit->second != ne)
        return;
    // Another NE put in under the same address and port takes its place.
    const uint8_t ip[4] = {static_cast<uint8_t>(key >> 40), static_cast<uint8_t>(key >> 32),
                           static_cast<uint8_t>(key >> 24), static_cast<uint8_t>(key >> 16)};
    const auto port = static_cast<uint16_t>(key);
    for (size_t i = static_cast<size_t>(IndexOfNeAddress(ip, port, 0)); i < addrIndex_.size(); ++i) {
        CNeRecord* heir = addrIndex_[i];
        if (CompareIpPort(heir->ip, heir->port, ip, port) != 0)
            break;
        const auto heirKey = addrKeyOf_.find(heir);
        // An NE whose address changed in place may compare equal here yet be entered under another
        // key. It is passed over, so that each addrFirst_ entry points to an NE whose addrKeyOf_
        // key matches.
        if (heirKey != addrKeyOf_.end() && heirKey->second == key) {
            hit->second = heir;
            return;
        }
    }
    addrFirst_.erase(hit);
}

void CDataStore::InsertIntoAddressIndex(CNeRecord* ne)
{
    auto at = std::upper_bound(addrIndex_.begin(), addrIndex_.end(), ne, AddrLess);
    addrIndex_.insert(at, ne);
    // Behind every NE of the same address: the first one keeps its place.
    const uint64_t key = AddressKey(ne->ip, ne->port);
    // Remembered apart from the record, so that RemoveFromAddressIndex can undo this insert after
    // the address has changed.
    addrKeyOf_[ne] = key;
    (void)addrFirst_.emplace(key, ne);
}

int CDataStore::AddNe(const CNeRecord* ne)
{
    if (!ne)
        return -1;
    auto copy = std::make_unique<CNeRecord>();
    copy->Assign(*ne);
    return AddNe(std::move(copy));
}

// Takes ownership in any case: a refused record is destroyed on return. Unlike AddUser and
// AddLocation, a duplicate id, address or name gives -1. All checks come before the first change,
// so a refusal leaves the indexes as they were.
int CDataStore::AddNe(std::unique_ptr<CNeRecord> ne)
{
    if (!ne || FindNe(ne->neId) || FindNeByAddress(ne->ip, ne->port))
        return -1;
    // The name is looked for once: where an NE of that name would be is
    // where the new one goes when there is none.
    const auto named = FirstNamedFrom(ne->name);
    if (named != nameIndex_.end() && CompareText((*named)->name, ne->name) == 0)
        return -1;
    // The record may carry links from elsewhere; they mean nothing in this store's list.
    ne->prev = ne->next = nullptr;
    // The table's capacity grows in steps of 128; its indexes grow as
    // vectors do, by half or more at a time, not to each step, which would
    // copy them all over again every 128 NEs.
    if (idIndex_.size() == neCapacity_)
        neCapacity_ += 128;
    // The raw pointer goes into the other indexes. It stays valid when idIndex_ grows or shifts,
    // since only the unique_ptrs move and not the NEs.
    CNeRecord* raw = ne.get();
    const int at = IndexOfNeId(raw->neId, 0);
    idIndex_.insert(idIndex_.begin() + at, std::move(ne));
    InsertIntoAddressIndex(raw);
    InsertNeName(raw, named);
    return 0;
}

// Both removals read the NE, so the erase from idIndex_, which destroys it, comes last.
int CDataStore::DeleteNe(uint32_t id)
{
    const int i = IndexOfNeId(id, 1);
    if (i < 0)
        return -1;
    CNeRecord* ne = idIndex_[static_cast<size_t>(i)].get();
    RemoveFromAddressIndex(ne);
    UnlinkNeName(ne);
    idIndex_.erase(idIndex_.begin() + i);
    return 0;
}

// The owner idIndex_ is cleared last, so no index is left with pointers to destroyed NEs.
// neCapacity_ keeps the value it has grown to.
void CDataStore::DeleteAllNes()
{
    addrIndex_.clear();
    addrFirst_.clear();
    addrKeyOf_.clear();
    nameIndex_.clear();
    refreshPending_.clear();
    idIndex_.clear();
}

// To be called after an NE's name or address was changed in place; until then the binary searches
// run over an index that is out of order. The id must not be changed this way, as idIndex_ is not
// resorted. Among equal names or addresses the NE ends up last.
void CDataStore::ResortNe(uint32_t id)
{
    CNeRecord* ne = FindNe(id);
    if (!ne)
        return;
    UnlinkNeName(ne);
    InsertNeName(ne);
    RemoveFromAddressIndex(ne);
    InsertIntoAddressIndex(ne);
}

std::string CDataStore::GetNeLocationName(const CNeRecord* ne)
{
    // The id is signed in the NE, and the test keeps a negative one from turning into a large
    // unsigned id: -1 would become 4294967295.
    const CLocationRecord* l = ne && ne->locationId > 0 ? FindLocation(static_cast<uint32_t>(ne->locationId)) : nullptr;
    return l ? l->name : "";
}

// --- scope and counters --------------------------------------------------

int CDataStore::IsLocationIdInScope(uint32_t locationId)
{
    // Tested before the scope id, because scopeNone_ is set together with userScope_ 0, which by
    // itself means that everything is in scope.
    if (scopeNone_)
        return 0;
    if (userScope_ == 0)
        return 1;
    // If the scope's own location is gone, nothing is in scope, rather than everything.
    if (!FindLocation(userScope_))
        return 0;
    if (locationId == userScope_)
        return 1;
    // Only locations below the scope count, not those above. With 1 over 4 over 9 and scope 4,
    // locations 4 and 9 are in scope and 1 is not.
    const CLocationRecord* l = FindLocation(locationId);
    return l && l->HasAncestor(userScope_) ? 1 : 0;
}

void CDataStore::MarkLocationScope(CLocationRecord* location)
{
    CLocationRecord* start = location ? location : locTop_.get();
    // A lambda cannot call itself by name, so it is handed to itself as an argument; the recursion
    // needs the return type spelled out. The top node gets no mark, but its children are visited.
    auto mark = [this](auto& self, CLocationRecord* l) -> void {
        if (!l->IsTop())
            l->inScope = IsLocationIdInScope(l->id);
        for (CLocationRecord* c = l->GetFirstChild(); c; c = c->GetNextSibling())
            self(self, c);
    };
    mark(mark, start);
}

void CDataStore::MarkUserScope(CUserRecord* user)
{
    user->inScope = IsLocationIdInScope(user->locationScope);
}

void CDataStore::MarkNeScope(CNeRecord* ne)
{
    ne->inScope = IsLocationIdInScope(static_cast<uint32_t>(ne->locationId));
}

// Sets the scope before marking, since every mark is computed from it. The marks are stored
// values: a location moved or added later has to be marked again.
void CDataStore::SetUserScope(uint32_t locationId)
{
    scopeNone_ = false;
    userScope_ = locationId;
    MarkLocationScope(nullptr);
    for (auto& u : users_)
        MarkUserScope(u.get());
    for (CNeRecord* ne : nameIndex_)
        MarkNeScope(ne);
}

void CDataStore::SetScopeFromLoginUser()
{
    const CUserRecord* user = loginUser_[0] != '\0' ? FindUser(loginUser_) : nullptr;
    if (user) {
        SetUserScope(user->locationScope);
        return;
    }
    // SetUserScope clears scopeNone_ and marks with scope 0, so the flag can only be set after it.
    // The marks made in between put everything in scope and are all overwritten below.
    SetUserScope(0);
    scopeNone_ = true;
    MarkLocationScope(nullptr);
    for (auto& u : users_)
        u->inScope = 0;
    for (CNeRecord* ne : nameIndex_)
        ne->inScope = 0;
}

// Severities 1 to 5 lie at positions 0 to 4; any other reads as 0, and SetActiveAlarmCount ignores
// it.
int CDataStore::GetActiveAlarmCount(int severity) const
{
    return severity >= 1 && severity <= 5 ? activeAlarms_[severity - 1] : 0;
}

void CDataStore::SetActiveAlarmCount(int severity, int value)
{
    if (severity >= 1 && severity <= 5)
        activeAlarms_[severity - 1] = value;
}

// --- entity names ------------------------------------------------------

const char* CDataStore::FormatEntityLevel(CNeRecord* ne, const EntityAddress& address)
{
    // The returned pointer leads into this buffer, one per thread, and holds only until the
    // thread's next call. FormatEntityName calls this method too, so copy the text before calling
    // either.
    thread_local std::string text;
    const int count = address.count;
    if (count == 1) {
        text = kLevelWordNe;
        return text.c_str();
    }
    if (count < 2 || count > 4) {
        text.clear();
        return text.c_str();
    }
    const uint8_t value = address.Level(count);
    const CEntityModel* model = nullptr;
    if (ne) {
        // The name of a shelf, slot or port comes from the model of the unit that holds it, so the
        // parent is looked up and not the entity itself.
        EntityAddress parentAddr = address.Parent();
        const CEntityNode* parent = FindEntityByAddress(ne, parentAddr);
        if (parent)
            model = FindEntityModel(parent->GetDetectedType());
        // The parent's detected type has no model: the model one level up is asked which type is
        // fixed at the parent's position, and that type's model is used instead.
        if (!model && parent && parent->GetParent()) {
            const CEntityModel* grand = FindEntityModel(parent->GetParent()->GetDetectedType());
            if (grand)
                model = FindEntityModel(grand->GetChildFixed(parent->GetPosition()));
        }
    }
    // Addresses count from 1 and the model's children from 0. Without a model, or with an empty
    // name, the number itself is shown, such as "7".
    const char* name = model ? model->GetChildName(static_cast<uint8_t>(value - 1)) : nullptr;
    text = name && name[0] != '\0' ? std::string(name) : std::to_string(value);
    return text.c_str();
}

const char* CDataStore::FormatEntityName(CNeRecord* ne, const EntityAddress& address, int showAll,
                                         int withWords)
{
    thread_local std::string result;
    EntityAddress a = address;
    a.Normalize();
    const char* words[3] = {kLevelWordShelf, kLevelWordSlot, kLevelWordPort};
    std::string parts[3];
    for (int i = 0; i < 3; ++i) {
        const int level = i + 2;
        const std::string prefix = withWords ? std::string(words[i]) + "-" : std::string();
        if (a.Level(level) != 0) {
            // Cut to the level being named, because FormatEntityLevel names only the last level of
            // an address.
            EntityAddress cut = a;
            while (cut.count > level)
                cut = cut.Parent();
            parts[i] = prefix + FormatEntityLevel(ne, cut);
        } else if (showAll) {
            parts[i] = prefix + kAllEntitiesText;
        }
    }
    const char* separator = withWords ? ", " : "-";
    result.clear();
    // The shelf is left out when the NE uses no more than one; without an NE it is shown. Shelf 1,
    // slot 3, port 2 without model names reads "Shelf-1, Slot-3, Port-2" with words and "1-3-2"
    // without, or "Slot-3, Port-2" on an NE with one shelf.
    if (!parts[0].empty() && (!ne || ne->root.UsedChildren() > 1))
        result = parts[0];
    if (!parts[1].empty()) {
        if (!result.empty())
            result += separator;
        result += parts[1];
        if (!parts[2].empty()) {
            result += separator;
            result += parts[2];
        }
    }
    // Addresses of the NE or of a shelf replace the text joined above. For a shelf with showAll
    // the shelf part stands alone, even where the single-shelf rule dropped it.
    if (a.count == 1 && !showAll)
        result = kLevelWordNe;
    else if (a.count == 2)
        result = showAll ? parts[0] : std::string(kLevelWordNe);
    return result.c_str();
}

const char* CDataStore::FormatEntityNameByIndex(CNeRecord* ne, EntityIndex index, int showAll,
                                                int withWords)
{
    return FormatEntityName(ne, EntityIndexToAddress(index), showAll, withWords);
}

const char* CDataStore::FormatEntityNameByPortNumber(CNeRecord* ne, PortNumber number,
                                                     uint32_t portKind, uint8_t firstPort,
                                                     int showAll, int withWords)
{
    // The type detected at the NE's root takes part in the conversion; without an NE it is passed
    // as 0.
    CEntityRef ref;
    (void)ref.SetFromPortNumber(number, ne ? ne->root.GetDetectedType() : 0, portKind, firstPort);
    return FormatEntityName(ne, ref.Address(), showAll, withWords);
}

// Replaces the slot by the one the shelf's model names as its delegate and leaves the other levels
// alone. An unknown NE gives a default address; addresses that are not of a slot or port come back
// unchanged.
EntityAddress CDataStore::NormalizeEntityAddress(uint32_t neId, const EntityAddress& address)
{
    CNeRecord* ne = FindNe(neId);
    if (!ne)
        return EntityAddress{};
    if (address.count != 3 && address.count != 4)
        return address;
    EntityAddress shelfAddr = address;
    while (shelfAddr.count > 2)
        shelfAddr = shelfAddr.Parent();
    const CEntityModel* shelfModel = FindEntityModel(GetEntityTypeByAddress(ne, shelfAddr));
    // Slot 0 has to return here, as the subtraction below would wrap it to position 255.
    if (!shelfModel || address.slot == 0)
        return address;
    EntityAddress out = address;
    // The model counts positions from 0: slot 5 asks for position 4, and a delegate of 2 gives
    // slot 3.
    out.slot = static_cast<uint8_t>(shelfModel->GetChildDelegate(static_cast<uint8_t>(address.slot - 1)) + 1);
    return out;
}

} // namespace ovram
