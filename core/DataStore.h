#pragma once
// The in-memory data store of the client: users and the login user's scope,
// the location tree, the NEs with their three indexes and equipment trees,
// the entity models, the maps, the privilege strings, and the dispatcher that
// applies every notification to them under the data lock. The application
// object derives from it.

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/EntityAddress.h"
#include "core/LocationRecord.h"
#include "core/MapRecord.h"
#include "core/ModelCatalog.h"
#include "core/NeRecord.h"
#include "core/Privilege.h"
#include "core/ThreadMutex.h"
#include "core/UserRecord.h"
#include "core/wire/EmsMsg.h"

namespace ovram {

class IDispatchHost;

// The text of a mail record by which the server ends a user's session. The
// server side sends exactly these 29 characters.
inline constexpr char kForcedLogoutMarker[] = "<<OVRAM-FORCED-LOGOUT-NOTICE>";
static_assert(sizeof(kForcedLogoutMarker) == 30);

// Texts of the entity names.
inline constexpr char kLevelWordNe[] = "<NE>";
inline constexpr char kLevelWordShelf[] = "Shelf";
inline constexpr char kLevelWordSlot[] = "Slot";
inline constexpr char kLevelWordPort[] = "Port";
inline constexpr char kAllEntitiesText[] = " <ALL>";
inline constexpr char kForcedLogoutText[] = "You will be logged out in 10 seconds";
inline constexpr char kMissingFileText[] = "miss important file : ";

// The definition files, as the settings name them (relative to the working directory).
struct DefinitionPaths {
    std::string modelFile = ".\\EntConf\\EntInfo.dat";
    std::string alarmFile = ".\\EntConf\\EntAlm.dat";
    std::string skinFile = ".\\EntConf\\EntSkin.dat";
    std::string mapFile = ".\\Map\\Map.dat";
};

class CDataStore {
public:
    CDataStore();
    virtual ~CDataStore();
    CDataStore(const CDataStore&) = delete;
    CDataStore& operator=(const CDataStore&) = delete;

    // --- start-up -------------------------------------------------------
    // Checks that the four files exist (a missing one gives "miss important
    // file : " and its path in error and returns 0), then loads the map file
    // and the definition files as far as they can be read. Returns 1.
    [[nodiscard]] int LoadDefinitionFiles(const DefinitionPaths& paths, bool preloadMaps,
                                          bool bmpOnly, std::string& error);
    void SetMainThreadId(uint32_t id) { mainThreadId_ = id; }
    uint32_t MainThreadId() const { return mainThreadId_; }
    void SetDispatchHost(IDispatchHost* host) { host_ = host; }
    // Passes the driver's word on lost notifications to the host.
    void NoteNotificationsLost(uint32_t count);

    // --- data lock ------------------------------------------------------
    [[nodiscard]] int LockData(uint32_t timeoutMs) { return dataLock_.LockData(timeoutMs); }
    void UnlockData() { (void)dataLock_.UnlockData(); }
    CDataLock& DataLock() { return dataLock_; }

    // --- users ----------------------------------------------------------
    CUserRecord* FindUser(const char* name);
    int UserExists(const char* name) { return name && FindUser(name) ? 1 : 0; }
    int AddUser(const CUserRecord* user);
    int DeleteUserByName(const char* name);
    void DeleteUser(const CUserRecord* user);
    size_t UserCount() const { return users_.size(); }
    CUserRecord* UserAt(size_t i) { return i < users_.size() ? users_[i].get() : nullptr; }
    void SetLoginUser(const char* name);
    void SetLoginPassword(const char* password);
    const char* LoginUser() const { return loginUser_; }
    int UserClass() const { return userClass_.load(); }
    void SetUserClass(int cls) { userClass_.store(cls); }
    std::string GetUserLocationName(const CUserRecord* user);

    // --- privileges -----------------------------------------------------
    CPrivilegeTable& Privileges() { return privileges_; }
    // Whether a user of the class may use the function with the access
    // letter; the second form asks for the login user's class.
    [[nodiscard]] bool MayUse(int userClass, PrivilegeFunction function, char access) const
    {
        return privileges_.MayUse(userClass, function, access);
    }
    [[nodiscard]] bool MayUse(PrivilegeFunction function, char access) const
    {
        return privileges_.MayUse(UserClass(), function, access);
    }

    // --- locations ------------------------------------------------------
    CLocationRecord* FirstRootLocation() const { return locTop_->GetFirstChild(); }
    CLocationRecord* FindLocation(uint32_t id);
    CLocationRecord* FindLocationByName(const char* name);
    CLocationRecord* LookupLocation(const CLocationRecord* location);
    int LocationExists(uint32_t id) { return FindLocation(id) ? 1 : 0; }
    int LocationNameExists(const char* name) { return FindLocationByName(name) ? 1 : 0; }
    int AddLocation(const CLocationRecord* location);
    int DeleteLocation(uint32_t id);
    void DeleteLocationTree(CLocationRecord* location);
    void ResolveLocationParents();
    int AttachOneOrphanLocation();

    // --- NEs ------------------------------------------------------------
    CNeRecord* FindNe(uint32_t id);
    CNeRecord* FindNeByAddress(const uint8_t* address, uint16_t port);
    CNeRecord* FindNeByName(const char* name) { return SeekNeByName(name, 1); }
    CNeRecord* SeekNeByName(const char* name, int exact);
    CNeRecord* LookupNe(const CNeRecord* ne);
    CNeRecord* FirstNe() const { return nameIndex_.empty() ? nullptr : nameIndex_.front(); }
    int IndexOfNeId(uint32_t id, int exact) const;
    int IndexOfNeAddress(const uint8_t* address, uint16_t port, int exact) const;
    int NeExists(const CNeRecord* ne);
    int NeIdExists(uint32_t id) { return FindNe(id) ? 1 : 0; }
    int NeNameExists(const char* name) { return FindNeByName(name) ? 1 : 0; }
    int NeAddressExists(const uint8_t* address, uint16_t port)
    {
        return FindNeByAddress(address, port) ? 1 : 0;
    }
    int AddNe(const CNeRecord* ne);
    // Takes the record itself in, rather than a copy of it.
    int AddNe(std::unique_ptr<CNeRecord> ne);
    int DeleteNe(uint32_t id);
    void DeleteAllNes();
    void ResortNe(uint32_t id);
    size_t NeCount() const { return idIndex_.size(); }
    size_t NeCapacity() const { return neCapacity_; }
    CNeRecord* NeAtIdIndex(size_t i) { return i < idIndex_.size() ? idIndex_[i].get() : nullptr; }
    CNeRecord* NeAtAddressIndex(size_t i) { return i < addrIndex_.size() ? addrIndex_[i] : nullptr; }
    std::string GetNeLocationName(const CNeRecord* ne);

    // --- scope and counters ---------------------------------------------
    void SetUserScope(uint32_t locationId);
    // The scope of the login user's account; without that account nothing is
    // in scope, since rights must not widen because a record is missing.
    void SetScopeFromLoginUser();
    uint32_t UserScope() const { return userScope_; }
    void MarkLocationScope(CLocationRecord* location);
    int IsLocationIdInScope(uint32_t locationId);
    int GetActiveAlarmCount(int severity) const;
    void SetActiveAlarmCount(int severity, int value);

    // --- entity models --------------------------------------------------
    CModelCatalog& Models() { return catalog_; }
    CEntityModel* FindEntityModel(uint32_t vendorType) { return catalog_.FindEntityModel(vendorType); }
    uint8_t GetMaxEntityLevel(uint8_t level) const { return catalog_.GetMaxEntityLevel(level); }
    void SetMaxEntityLevel(uint8_t level, uint8_t value) { catalog_.SetMaxEntityLevel(level, value); }
    uint8_t GetMaxPort(uint8_t provClass, uint8_t column) const { return catalog_.GetMaxPort(provClass, column); }
    CEntityAlarmDef* GetAlarmDefinition(uint32_t vendorType, uint8_t code)
    {
        return catalog_.GetAlarmDefinition(vendorType, code);
    }
    void LoadEntityModels(const std::string& modelFile, const std::string& alarmFile,
                          const std::string& skinFile, bool bmpOnly = false)
    {
        catalog_.LoadEntityModels(modelFile, alarmFile, skinFile, bmpOnly);
    }

    // --- entity names ---------------------------------------------------
    const char* FormatEntityLevel(CNeRecord* ne, const EntityAddress& address);
    const char* FormatEntityName(CNeRecord* ne, const EntityAddress& address, int showAll,
                                 int withWords);
    const char* FormatEntityNameByIndex(CNeRecord* ne, EntityIndex index, int showAll, int withWords);
    const char* FormatEntityNameByPortNumber(CNeRecord* ne, PortNumber number, uint32_t portKind,
                                             uint8_t firstPort, int showAll, int withWords);
    EntityAddress NormalizeEntityAddress(uint32_t neId, const EntityAddress& address);

    // --- maps -----------------------------------------------------------
    int LoadMaps(const std::string& mapFile, bool preload);
    int LoadMapsFromText(std::string_view text, bool preload);
    void SaveMaps(const std::string& mapFile);
    void AllocMapTable(uint8_t capacity);
    CMapRecord& RootMap() { return rootMap_; }
    CMapRecord* FindMap(uint32_t id);
    CMapRecord* GetMapForLocation(const CLocationRecord* location);
    CMapRecord* GetMapForLocationId(uint32_t locationId);
    uint8_t MapCount() const { return mapCount_; }
    uint8_t MapCapacity() const { return static_cast<uint8_t>(maps_.size()); }
    CMapRecord* MapAt(size_t i) { return i < maps_.size() ? maps_[i].get() : nullptr; }
    void SetMapCount(uint8_t count) { mapCount_ = count <= maps_.size() ? count : MapCapacity(); }

    // --- notifications --------------------------------------------------
    // Applies one message from a driver or the server by its table code:
    // 1 applied, 0 not applied (wrong type, applied before, code not
    // handled), -1 no message, kNetDrvMutexLockFailed when the data lock
    // could not be taken.
    // On the main thread every call first drains the deferred queue.
    int ApplyServerNotification(EmsMsg* msg);
    // The same for a caller that already holds the data lock (a driver
    // thread applying a batch of notifications under one hold). The debug
    // build refuses a caller without the lock (kNetDrvMutexLockFailed); the
    // release build takes the caller's word. The worst severities of the
    // NEs it changed are refreshed by FinishHeldNotifications, which the
    // caller calls before it gives the lock up.
    int ApplyHeldNotification(EmsMsg* msg);
    void FinishHeldNotifications();
    // Keeps a copy of a notification for the main thread.
    void QueueNotification(const EmsMsg* msg, uint32_t recordSize);
    size_t QueuedNotificationCount();

    // Change signalling for the views: set by the dispatcher, cleared by the
    // main frame after it redrew.
    std::atomic<int> locationTreeChanged{0};
    std::atomic<int> locationDataChanged{0};
    std::atomic<int> neDataChanged{0};
    std::atomic<int> neAddressChanged{0};
    // Set when the client options rebuilt the map table; the map view reloads
    // its map when it sees it, the main frame clears it with the others.
    std::atomic<int> mapsChanged{0};
    uint32_t ChangeGeneration() const { return changeGeneration_; }
    // A new login counts its changes from 0 again.
    void ResetChangeGeneration() { changeGeneration_ = 0; }

private:
    // A deferred notification: its header and a copy of its records.
    struct QueuedMessage {
        EmsMsg header{};
        std::vector<uint8_t> records;
    };

    int ApplyLocked(EmsMsg* msg);
    void ApplyMail(EmsMsg* msg);
    // True when a change under this location shows in the location tree: the
    // top level (0) or a location in the login user's scope.
    bool TreeShowsLocation(uint32_t id);
    void ApplyUsers(const EmsMsg* msg);
    // Whether a user of the data store may send the forced-logout marker
    // (holds the execute right of the online users).
    bool MayForceLogout(const std::string& sender);
    void ApplyUserDeletion(const EmsMsg* msg);
    void ApplyPrivileges(const EmsMsg* msg);
    void ApplyLocations(const EmsMsg* msg);
    void ApplyLocationDeletion(const EmsMsg* msg);
    struct ListedNe;
    // Adds a listed NE the store does not hold, or brings the location, address
    // and name of a held one up to date; nullptr when it cannot be added.
    CNeRecord* MergeListedNe(const ListedNe& listed, const std::string& community);
    void ApplyNes(const EmsMsg* msg);
    void ApplyNeShortList(const EmsMsg* msg);
    void ApplyNeDeletion(const EmsMsg* msg);
    void ApplyEntityAlarms(EmsMsg* msg);
    void ApplyNeStates(const EmsMsg* msg);
    void ApplyAlarmDefinitions(const EmsMsg* msg);
    void ApplyBoards(const EmsMsg* msg);
    void ApplyAcknowledgements(const EmsMsg* msg);
    void ApplyAlarmSummary(const EmsMsg* msg);
    // Marks the NE's worst severity for the refresh pass that ends the message.
    void MarkForRefresh(CNeRecord* ne);
    void RefreshPass(bool everyNe);
    // The refresh pass that ends a message, or nothing inside a held batch.
    void RefreshChanged();
    int LoadMapsFrom(const CSkinFile& file, bool preload);
    void MarkAllScope();
    void ApplyMapPosition(CNeRecord* ne, float x, float y);
    bool IsMainThread() const;
    bool IsDirectControl() const;
    CLocationRecord* AdoptLocation(std::unique_ptr<CLocationRecord> location);
    void FreeLocation(CLocationRecord* location);
    void MarkNeScope(CNeRecord* ne);
    void MarkUserScope(CUserRecord* user);
    void UnlinkNeName(CNeRecord* ne);
    // The first NE in the name index whose name does not sort before `name`.
    std::vector<CNeRecord*>::iterator FirstNamedFrom(const char* name);
    void InsertNeName(CNeRecord* ne);
    // At `where`, the place in the name index its name sorts to.
    void InsertNeName(CNeRecord* ne, std::vector<CNeRecord*>::iterator where);
    void RemoveFromAddressIndex(CNeRecord* ne);
    void InsertIntoAddressIndex(CNeRecord* ne);
    CLocationRecord* SearchLocationTree(uint32_t id);

    CDataLock dataLock_;
    CModelCatalog catalog_;
    CPrivilegeTable privileges_;
    IDispatchHost* host_ = nullptr;
    uint32_t mainThreadId_ = 0;

    std::vector<std::unique_ptr<CUserRecord>> users_; // ascending by name
    char loginUser_[11] = {};
    char loginPassword_[11] = {};
    std::atomic<int> userClass_{-1};

    std::unique_ptr<CLocationRecord> locTop_;
    std::vector<std::unique_ptr<CLocationRecord>> locations_; // owner of every location
    std::unordered_map<uint32_t, CLocationRecord*> locationIds_;

    std::vector<std::unique_ptr<CNeRecord>> idIndex_; // ascending by NE id; owns the NEs
    std::vector<CNeRecord*> addrIndex_;               // ascending by address and port
    // The first NE of addrIndex_ for each address and port: a trap's sender
    // is found in one step however many NEs there are. Every add, delete and
    // resort keeps it in step. An NE whose address changed in place is no
    // longer found under the old key; until its resort the look-up searches
    // addrIndex_ as before.
    std::unordered_map<uint64_t, CNeRecord*> addrFirst_;
    // The key each NE was put into addrFirst_ under, for taking it out in
    // one step even after its address changed in place.
    std::unordered_map<const CNeRecord*, uint64_t> addrKeyOf_;
    // Ascending by name, in the order of the name list the NE records link:
    // a carrier's network holds thousands of NEs, and a walk of the list per
    // insert or look-up costs a second at log-on.
    std::vector<CNeRecord*> nameIndex_;
    size_t neCapacity_ = 128;
    // NEs whose worst severity the refresh pass at the end of the message
    // recomputes: only those the message touched, not every NE.
    std::vector<uint32_t> refreshPending_;
    bool inHeldBatch_ = false;  // within ApplyHeldNotification

    uint32_t userScope_ = 0;
    bool scopeNone_ = false;
    int activeAlarms_[5] = {};
    // Counted under the data lock by the dispatcher, and set back to 0 by a
    // new log-on while the listener may still apply a late notification.
    std::atomic<uint32_t> changeGeneration_{0};

    CMapRecord rootMap_{0, nullptr, -180.0f, 180.0f, 90.0f, -90.0f};
    std::vector<std::unique_ptr<CMapRecord>> maps_;
    uint8_t mapCount_ = 0;

    std::mutex queueMutex_;
    std::deque<std::unique_ptr<QueuedMessage>> queue_;
    std::atomic<int> draining_{0};
};

} // namespace ovram
