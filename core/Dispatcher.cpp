// The notification dispatcher of the data store: every message from the
// server, a driver or an NE goes through CDataStore::ApplyServerNotification,
// which applies it by table code under the data lock.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/DataStore.h"
#include "core/DispatchHost.h"
#include "core/EntityAlarmRecord.h"
#include "core/TextCompare.h"
#include "core/TextFields.h"
#include "core/wire/EmsMsg.h"
#include "core/wire/NetDrvError.h"
#include "core/wire/TableCodes.h"
#include "core/wire/layouts/AlarmRecords.h"
#include "core/wire/layouts/LocationRecords.h"
#include "core/wire/layouts/LogonRecords.h"
#include "core/wire/layouts/NeSystemRecords.h"

namespace ovram {

namespace {

constexpr int kNotApplied = 0;
constexpr int kApplied = 1;
constexpr uint16_t kNeLookupPort = 161;
constexpr uint16_t kShortListComparePort = 19460;
// A deferred copy larger than this is not kept (no driver delivers one).
constexpr uint64_t kMaxQueuedBytes = 16u * 1024 * 1024;
// How long a forced logout leaves the person to read its notice.
constexpr uint32_t kForcedLogoutDelayMs = 10000;

const uint8_t* RecordBase(const EmsMsg* msg)
{
    return static_cast<const uint8_t*>(EmsMsgRecords(msg));
}

// Visits each record of the message as a copy of T; records smaller than T
// (a peer that does not carry the layout) are not read at all.
template <typename T, typename F>
void ForEachRecord(const EmsMsg* msg, F&& f)
{
    const uint8_t* base = RecordBase(msg);
    if (!base || msg->recordSize < sizeof(T))
        return;
    for (uint32_t i = 0; i < msg->recordCount; ++i) {
        T rec;
        std::memcpy(&rec, base + static_cast<size_t>(i) * msg->recordSize, sizeof(T));
        if (!f(rec, i))
            break;
    }
}

// The most characters of a user's name: the name field's last byte is its NUL.
constexpr std::size_t kUserNameChars = 10;

} // namespace

bool CDataStore::IsMainThread() const
{
    return mainThreadId_ != 0 && GetCurrentThreadId() == mainThreadId_;
}

bool CDataStore::IsDirectControl() const
{
    return host_ && host_->IsDirectControl();
}

int CDataStore::ApplyServerNotification(EmsMsg* msg)
{
    if (draining_.load() == 0 && IsMainThread() && QueuedNotificationCount() > 0) {
        draining_.store(1);
        if (dataLock_.Lock(0)) {
            std::deque<std::unique_ptr<QueuedMessage>> batch;
            {
                std::lock_guard<std::mutex> g(queueMutex_);
                batch.swap(queue_);
            }
            for (auto& q : batch) {
                EmsMsg copy = q->header;
                SetEmsMsgRecords(&copy, q->records.empty() ? nullptr : q->records.data());
                copy.applied = 0;
                (void)ApplyLocked(&copy);
            }
            (void)dataLock_.Unlock();
        }
        draining_.store(0);
    }
    if (!msg)
        return -1;
    if ((msg->type != kEmsNotify && msg->type != kEmsReply) || msg->applied != 0)
        return kNotApplied;
    if (!dataLock_.Lock(kInfinite))
        return kNetDrvMutexLockFailed;
    const int result = ApplyLocked(msg);
    (void)dataLock_.Unlock();
    return result;
}

int CDataStore::ApplyHeldNotification(EmsMsg* msg)
{
    if (!msg)
        return -1;
#ifndef NDEBUG
    // The caller's word is checked in the debug and sanitizer builds the
    // tests run; the release build's trap path does not pay for it per trap.
    if (!dataLock_.IsHeldByCaller())
        return kNetDrvMutexLockFailed;
#endif
    inHeldBatch_ = true;
    const int result = ApplyLocked(msg);
    inHeldBatch_ = false;
    return result;
}

void CDataStore::FinishHeldNotifications()
{
    if (!refreshPending_.empty())
        RefreshPass(false);
}

void CDataStore::RefreshChanged()
{
    // Inside a batch the pass waits for the batch's end: each NE's tree is
    // walked once for all its traps, before anyone else can read it.
    if (!inHeldBatch_)
        RefreshPass(false);
}

int CDataStore::ApplyLocked(EmsMsg* msg)
{
    // Which tables change the data store, and how: each code once.
    struct Handler {
        TableCode code;
        void (*apply)(CDataStore& store, EmsMsg* msg);
    };
    static constexpr Handler kHandlers[] = {
        {kTablePingAnswer, [](CDataStore& s, EmsMsg*) {
             if (s.host_)
                 s.host_->AnswerKeepAlive();
         }},
        {kTableMailReceived, [](CDataStore& s, EmsMsg* m) { s.ApplyMail(m); }},
        {kTableUsers, [](CDataStore& s, EmsMsg* m) { s.ApplyUsers(m); }},
        {kTableLogon, [](CDataStore& s, EmsMsg* m) { s.ApplyUsers(m); }},
        {kTableAddUser, [](CDataStore& s, EmsMsg* m) { s.ApplyUsers(m); }},
        {kTableDeleteUser, [](CDataStore& s, EmsMsg* m) { s.ApplyUserDeletion(m); }},
        {kTablePrivileges, [](CDataStore& s, EmsMsg* m) { s.ApplyPrivileges(m); }},
        {kTableLocations, [](CDataStore& s, EmsMsg* m) { s.ApplyLocations(m); }},
        {kTableLocationCreate, [](CDataStore& s, EmsMsg* m) { s.ApplyLocations(m); }},
        {kTableLocationDelete, [](CDataStore& s, EmsMsg* m) { s.ApplyLocationDeletion(m); }},
        {kTableNes, [](CDataStore& s, EmsMsg* m) { s.ApplyNes(m); }},
        {kTableNeCreate, [](CDataStore& s, EmsMsg* m) { s.ApplyNes(m); }},
        {kTableNeDelete, [](CDataStore& s, EmsMsg* m) { s.ApplyNeDeletion(m); }},
        {kTableNeShortList, [](CDataStore& s, EmsMsg* m) { s.ApplyNeShortList(m); }},
        {kTableNeStates, [](CDataStore& s, EmsMsg* m) { s.ApplyNeStates(m); }},
        {kTableAlarmDefinitionTemplates, [](CDataStore& s, EmsMsg* m) { s.ApplyAlarmDefinitions(m); }},
        {kTableAlarmDefinitions, [](CDataStore& s, EmsMsg* m) { s.ApplyAlarmDefinitions(m); }},
        {kTableBoards, [](CDataStore& s, EmsMsg* m) { s.ApplyBoards(m); }},
        {kTableCurrentAlarms, [](CDataStore& s, EmsMsg* m) { s.ApplyEntityAlarms(m); }},
        {kTableAlarmNotification, [](CDataStore& s, EmsMsg* m) { s.ApplyEntityAlarms(m); }},
        {kTableAlarmSync, [](CDataStore& s, EmsMsg* m) { s.ApplyEntityAlarms(m); }},
        {kTableAlarmAck, [](CDataStore& s, EmsMsg* m) { s.ApplyAcknowledgements(m); }},
        // The subscription's answer changes nothing, but it counts as applied.
        {kTableAlarmSubscription, [](CDataStore&, EmsMsg*) {}},
        {kTableAlarmSummary, [](CDataStore& s, EmsMsg* m) { s.ApplyAlarmSummary(m); }},
    };

    if ((msg->type != kEmsNotify && msg->type != kEmsReply) || msg->applied != 0)
        return kNotApplied;
    ++changeGeneration_;
    const auto handler = std::find_if(std::begin(kHandlers), std::end(kHandlers),
                                      [&](const Handler& h) { return h.code == msg->tableCode; });
    if (handler == std::end(kHandlers))
        return kNotApplied;
    msg->applied = 1;
    handler->apply(*this, msg);
    return kApplied;
}

void CDataStore::QueueNotification(const EmsMsg* msg, uint32_t recordSize)
{
    if (!msg || msg->type != kEmsNotify)
        return;
    try {
        auto q = std::make_unique<QueuedMessage>();
        EmsMsg& header = q->header;
        header = *msg;
        const uint8_t* base = RecordBase(msg);
        const uint64_t bytes = uint64_t{msg->recordCount} * recordSize;
        if (recordSize == 0 || !base || msg->recordCount == 0 || bytes > kMaxQueuedBytes) {
            header.recordCount = 0;
            SetEmsMsgRecords(&header, nullptr);
        } else {
            q->records.assign(base, base + bytes);
            header.recordSize = recordSize;
        }
        header.applied = 0;
        std::lock_guard<std::mutex> g(queueMutex_);
        queue_.push_back(std::move(q));
    } catch (const std::bad_alloc&) {
        // The mail is lost; nothing else depends on it.
    }
}

size_t CDataStore::QueuedNotificationCount()
{
    std::lock_guard<std::mutex> g(queueMutex_);
    return queue_.size();
}

// --- mail ----------------------------------------------------------------

bool CDataStore::MayForceLogout(const std::string& sender)
{
    const CUserRecord* user = FindUser(sender.c_str());
    return user != nullptr && privileges_.MayUse(user->userClass, PrivilegeFunction::OnlineUsers, access::kExecute);
}

void CDataStore::ApplyMail(EmsMsg* msg)
{
    const bool mainThread = IsMainThread();
    bool forUs = false;
    ForEachRecord<MailRecord>(msg, [&](const MailRecord& r, uint32_t) {
        const std::string to = FieldText(r.addressee);
        if (!to.empty() && CompareText(to.c_str(), loginUser_) != 0)
            return true;
        forUs = true;
        if (!mainThread)
            return false;
        if (!host_)
            return true;
        char address[20];
        std::snprintf(address, sizeof address, "%d.%d.%d.%d", r.senderIp[0], r.senderIp[1],
                      r.senderIp[2], r.senderIp[3]);
        std::string text = FieldText(r.text);
        // Only the server ends a session, only the session of the user the
        // mail names, and only for a sender whose role may force users off:
        // a mail to everybody, one in direct control, or one from anybody
        // else that carries the marker is shown as it came.
        if (text == kForcedLogoutMarker && !to.empty() && !IsDirectControl() && MayForceLogout(FieldText(r.sender))) {
            text = kForcedLogoutText;
            host_->ArmLogoutWatchdog(kForcedLogoutDelayMs);
        }
        host_->ShowIncomingMail(FieldText(r.sender), address, text);
        return true;
    });
    // Windows belong to the main thread: the whole message waits for it.
    if (!mainThread && forUs)
        QueueNotification(msg, sizeof(MailRecord));
}

bool CDataStore::TreeShowsLocation(uint32_t id)
{
    if (id == 0)
        return true;
    const CLocationRecord* l = FindLocation(id);
    return l && l->inScope;
}

// --- users ---------------------------------------------------------------

void CDataStore::ApplyUsers(const EmsMsg* msg)
{
    ForEachRecord<UserDataRecord>(msg, [&](const UserDataRecord& r, uint32_t) {
        const std::string name = FieldText(r.name, kUserNameChars);
        const int role = ParseUserRole(FieldText(r.role).c_str());
        CUserRecord* user = FindUser(name.c_str());
        if (!user) {
            const CUserRecord fresh(name.c_str(), FieldText(r.digest).c_str(), FieldText(r.fullName).c_str(),
                                    FieldText(r.telephone).c_str(), FieldText(r.division).c_str(),
                                    FieldText(r.address).c_str(), r.scopeId, role,
                                    FieldText(r.comment).c_str());
            (void)AddUser(&fresh);
            user = FindUser(name.c_str());
            if (!user)
                return true;
            user->generation = changeGeneration_;
            MarkUserScope(user);
            if (TreeShowsLocation(r.scopeId))
                locationTreeChanged = 1;
        } else {
            if (r.scopeId != user->locationScope) {
                if (TreeShowsLocation(user->locationScope) || TreeShowsLocation(r.scopeId))
                    locationTreeChanged = 1;
                user->locationScope = r.scopeId;
                MarkUserScope(user);
            }
            user->generation = changeGeneration_;
            user->SetPassword(FieldText(r.digest).c_str());
            user->SetFullName(FieldText(r.fullName).c_str());
            user->SetTelephone(FieldText(r.telephone).c_str());
            user->SetDivision(FieldText(r.division).c_str());
            user->SetAddress(FieldText(r.address).c_str());
            user->userClass = role;
            user->SetComment(FieldText(r.comment).c_str());
        }
        if (CompareText(name.c_str(), loginUser_) == 0)
            userClass_.store(role);
        return true;
    });
}

void CDataStore::ApplyUserDeletion(const EmsMsg* msg)
{
    ForEachRecord<UserDataRecord>(msg, [&](const UserDataRecord& r, uint32_t) {
        const std::string name = FieldText(r.name, kUserNameChars);
        const CUserRecord* user = FindUser(name.c_str());
        // An unknown user is skipped; the others of the message still go.
        if (!user)
            return true;
        if (user->inScope || TreeShowsLocation(r.scopeId))
            locationTreeChanged = 1;
        (void)DeleteUserByName(name.c_str());
        return true;
    });
}

void CDataStore::ApplyPrivileges(const EmsMsg* msg)
{
    ForEachRecord<PrivilegeTableRecord>(msg, [&](const PrivilegeTableRecord& r, uint32_t) {
        (void)privileges_.SetPrivilegeStrings(FieldText(r.admin).c_str(), FieldText(r.manager).c_str(),
                                              FieldText(r.user).c_str());
        return false;
    });
}

// --- locations -----------------------------------------------------------

void CDataStore::MarkAllScope()
{
    if (scopeNone_)
        return;
    SetUserScope(userScope_);
}

void CDataStore::ApplyLocations(const EmsMsg* msg)
{
    bool relink = false;
    ForEachRecord<LocationWireRecord>(msg, [&](const LocationWireRecord& r, uint32_t) {
        CLocationRecord* loc = FindLocation(r.locationId);
        if (!loc) {
            CLocationRecord fresh(r.locationId, FieldText(r.name).c_str(), FieldText(r.description).c_str(), 0);
            fresh.mapId = r.mapId;
            (void)fresh.SetContactName(FieldText(r.contactName).c_str());
            (void)fresh.SetTelephone(FieldText(r.telephone).c_str());
            (void)fresh.SetMobile(FieldText(r.mobile).c_str());
            (void)fresh.SetEmail(FieldText(r.email).c_str());
            (void)AddLocation(&fresh);
            loc = FindLocation(r.locationId);
            if (!loc)
                return true;
            loc->generation = changeGeneration_;
            // A parent inside the location's own subtree is refused.
            (void)loc->SetParentId(r.parentId);
            MarkLocationScope(loc);
            if (loc->inScope)
                locationTreeChanged = 1;
            relink = true;
            return true;
        }
        if (loc->parentId != r.parentId) {
            (void)loc->SetParentId(r.parentId);
            if (loc->inScope)
                locationTreeChanged = 1;
            relink = true;
        }
        const std::string name = FieldText(r.name);
        if (CompareText(loc->name, name.c_str()) != 0) {
            (void)loc->SetName(name.c_str());
            if (loc->inScope)
                locationDataChanged = 1;
        }
        loc->generation = changeGeneration_;
        (void)loc->SetDescription(FieldText(r.description).c_str());
        loc->mapId = r.mapId;
        (void)loc->SetContactName(FieldText(r.contactName).c_str());
        (void)loc->SetTelephone(FieldText(r.telephone).c_str());
        (void)loc->SetMobile(FieldText(r.mobile).c_str());
        (void)loc->SetEmail(FieldText(r.email).c_str());
        return true;
    });
    if (relink) {
        ResolveLocationParents();
        MarkAllScope();
    }
}

void CDataStore::ApplyLocationDeletion(const EmsMsg* msg)
{
    ForEachRecord<LocationWireRecord>(msg, [&](const LocationWireRecord& r, uint32_t) {
        const CLocationRecord* loc = FindLocation(r.locationId);
        if (loc && loc->inScope)
            locationTreeChanged = 1;
        (void)DeleteLocation(r.locationId);
        return true;
    });
    ResolveLocationParents();
    MarkAllScope();
}

// --- NEs -----------------------------------------------------------------

void CDataStore::ApplyMapPosition(CNeRecord* ne, float x, float y)
{
    const CMapRecord& root = rootMap_;
    auto clamp = [](float v, float lo, float hi) {
        if (!(v >= lo))
            return lo;
        if (v >= hi)
            return hi;
        return v;
    };
    x = clamp(x, root.west, root.east);
    y = clamp(y, root.south, root.north);
    ne->mapX = x;
    ne->mapY = y;
    if (x == ne->drawnX && y == ne->drawnY) {
        ne->moved = 0;
    } else {
        ne->moved = 1;
        ne->drawnX = x;
        ne->drawnY = y;
    }
}

// What a list of NEs says of one NE.
struct CDataStore::ListedNe {
    uint32_t neId;
    int locationId;
    std::string name;
    const uint8_t* address;
    uint16_t port; // the port a new or moved NE gets
    const uint8_t* address2;
    const uint8_t* address3; // nullptr: the list does not carry it
    // False for the short list, which carries no port: only the addresses
    // are compared then.
    bool portListed;
};

CNeRecord* CDataStore::MergeListedNe(const ListedNe& r, const std::string& community)
{
    const int location = r.locationId;
    bool addressChanged = false;
    CNeRecord* ne = FindNe(r.neId);
    if (!ne) {
        auto fresh = std::make_unique<CNeRecord>(kTypeUnknown, kTypeUnknown);
        fresh->Set(r.neId, location, r.address, r.port, r.address2, r.address3, r.name.c_str(), kTypeUnknown,
                   kTypeUnknown, nullptr, nullptr, community.c_str(), 0, 0, 2);
        ne = fresh.get();
        if (AddNe(std::move(fresh)) != 0)
            return nullptr;
        MarkNeScope(ne);
        if (TreeShowsLocation(static_cast<uint32_t>(location)))
            locationTreeChanged = 1;
        ne->root.flags |= kNodeFlagNewNe;
    } else {
        if (ne->locationId != location) {
            if (TreeShowsLocation(static_cast<uint32_t>(ne->locationId)) ||
                TreeShowsLocation(static_cast<uint32_t>(location)))
                locationTreeChanged = 1;
            ne->SetLocationId(location);
            MarkNeScope(ne);
        }
        const uint16_t heldPort = r.portListed ? ne->port : kShortListComparePort;
        const uint16_t listedPort = r.portListed ? r.port : kShortListComparePort;
        if (CompareIpPort(ne->ip, heldPort, r.address, listedPort) != 0) {
            neAddressChanged = 1;
            ne->SetIp(r.address, r.port);
            addressChanged = true;
        }
        if (CompareText(ne->name, r.name.c_str()) != 0) {
            neDataChanged = 1;
            ne->SetName(r.name.c_str());
            ResortNe(ne->neId);
        } else if (addressChanged) {
            ResortNe(ne->neId);
        }
    }
    ne->generation = changeGeneration_;
    return ne;
}

void CDataStore::ApplyNes(const EmsMsg* msg)
{
    const NeCredentialDefaults defaults = GetNeCredentialDefaults();
    ForEachRecord<NeWireRecord>(msg, [&](const NeWireRecord& r, uint32_t) {
        CNeRecord* ne = MergeListedNe({r.neId, static_cast<int>(r.locationId), FieldText(r.name, 20), r.address, r.port,
                                       r.address2, r.address3, true},
                                      defaults.community);
        if (!ne)
            return true;
        ne->SetIp2(r.address2);
        ne->SetIp3(r.address3);
        const uint32_t provisioned = IsDirectControl() ? r.model : ne->root.GetProvisionedTypeRaw();
        SetEntityType(ne, 1, r.model, provisioned);
        ne->SetFtpUser(FieldText(r.ftpUser).c_str());
        ne->SetFtpPassword(FieldText(r.ftpPassword).c_str());
        ne->SetCommunity(FieldText(r.community).c_str());
        ne->SetSnmpVersion(static_cast<int>(r.snmpVersion));
        ne->SetAutoSyncMode(static_cast<int>(r.reserved120));
        ApplyMapPosition(ne, r.mapX, r.mapY);
        ne->SetConnState(static_cast<int>(r.state));
        return true;
    });
}

void CDataStore::ApplyNeShortList(const EmsMsg* msg)
{
    ForEachRecord<NeShortRecord>(msg, [&](const NeShortRecord& r, uint32_t) {
        // A new or moved NE gets the port the lookups that search this list use,
        // so they still find it.
        // The short list names no community: an NE known only from it has
        // none until its own record comes, rather than one it may not have.
        CNeRecord* ne = MergeListedNe({r.neId, static_cast<int>(r.locationId), FieldText(r.name, 20), r.address,
                                       kNeLookupPort, r.address2, nullptr, false},
                                      std::string());
        if (!ne)
            return true;
        ne->SetIp2(r.address2);
        SetEntityType(ne, 1, r.model, ne->root.GetProvisionedTypeRaw());
        ApplyMapPosition(ne, r.mapX, r.mapY);
        ne->SetConnState(static_cast<int>(r.state));
        return true;
    });
}

void CDataStore::ApplyNeDeletion(const EmsMsg* msg)
{
    ForEachRecord<NeWireRecord>(msg, [&](const NeWireRecord& r, uint32_t) {
        const CNeRecord* ne = FindNe(r.neId);
        if (!ne)
            return true;
        const CLocationRecord* l = ne->locationId > 0 ? FindLocation(static_cast<uint32_t>(ne->locationId)) : nullptr;
        if (ne->inScope || ne->locationId == 0 || (l && l->inScope))
            locationTreeChanged = 1;
        (void)DeleteNe(r.neId);
        return true;
    });
}

// --- alarm states ----------------------------------------------------------

void CDataStore::MarkForRefresh(CNeRecord* ne)
{
    ne->root.flags |= kNodeFlagRefreshSeverity;
    // A message's records mostly name one NE after another.
    if (refreshPending_.empty() || refreshPending_.back() != ne->neId)
        refreshPending_.push_back(ne->neId);
}

void CDataStore::RefreshPass(bool everyNe)
{
    auto refresh = [](CNeRecord* ne) {
        (void)ne->GetWorstSeverity(1);
        (void)ne->GetEntityServiceEffect(1);
        ne->root.flags &= ~kNodeFlagRefreshSeverity;
    };
    if (everyNe) {
        for (CNeRecord* ne : nameIndex_)
            refresh(ne);
    } else {
        // The NEs marked since the last pass, each refreshed once; one
        // deleted meanwhile is no longer found.
        for (uint32_t id : refreshPending_) {
            CNeRecord* ne = FindNe(id);
            if (ne && (ne->root.flags & kNodeFlagRefreshSeverity))
                refresh(ne);
        }
    }
    refreshPending_.clear();
}

void CDataStore::ApplyEntityAlarms(EmsMsg* msg)
{
    CNeRecord* ne = FindNe(msg->neId);
    if (!ne)
        return;
    ne->generation = changeGeneration_;
    const bool direct = IsDirectControl();
    bool reached = false;
    std::vector<EntityAlarmRecord> unplaced;
    const auto apply = [&](const EntityAlarmRecord& r) {
        CEntityNode* node = FindEntityByIndex(ne, r.entityIndex);
        if (!node) {
            unplaced.push_back(r);
            return true;
        }
        const int level = node->GetLevel();
        const int provision = ne->root.GetProvisionState();
        if ((level == 3 || level == 4) && (provision == 1 || provision == 3))
            return true;
        MarkForRefresh(ne);
        reached = true;
        if (node->GetAlarmBits() != r.alarmBits)
            node->SetReceiveTime(r.receiveTime);
        node->SetOccurTime(r.occurTime);
        const std::string ackUser = FieldText(r.ackUser, 10);
        auto detected = static_cast<uint32_t>(r.detectedType);
        auto provisioned = static_cast<uint32_t>(r.provisionedType);
        // A port is fitted with its card: a record that names no type for it
        // tells only of its alarms and leaves the port in the rack.
        if (level == 4 && detected == 0 && provisioned == 0) {
            detected = node->GetDetectedType();
            provisioned = node->GetProvisionedTypeRaw();
        }
        const bool isNe = node == &ne->root;
        // No alarm bits is every alarm of the entity cleared, whatever
        // severity came with them: the entity is drawn and counted as one
        // without an alarm.
        const int32_t severity = r.alarmBits == 0 ? 0 : r.severity;
        if (direct) {
            SetEntityInService(ne, 1, 1);
            node->SetType(detected, provisioned);
            node->SetAcknowledged(static_cast<int>(r.acknowledged));
            node->SetAckTime(r.ackTime);
            node->SetAckUser(ackUser.c_str());
            node->SetSuppressed(static_cast<int>(r.suppressed));
            node->SetAlarmBits(r.alarmBits);
            node->SetSeverity(severity);
            node->SetServiceEffect(r.serviceEffect);
            node->SetAlarmCategory(r.category);
        } else if (isNe) {
            node->SetType(detected, provisioned);
            node->SetAcknowledged(static_cast<int>(r.acknowledged));
            node->SetAckTime(r.ackTime);
            node->SetAckUser(ackUser.c_str());
            node->SetAlarmBits(r.alarmBits);
            node->SetSeverity(severity);
            node->SetServiceEffect(r.serviceEffect);
            node->SetAlarmCategory(r.category);
        } else {
            node->SetType(detected, provisioned);
            node->SetAcknowledged(static_cast<int>(r.acknowledged));
            node->SetAckTime(r.ackTime);
            node->SetAckUser(ackUser.c_str());
            node->SetAlarmBits(r.alarmBits);
            node->SetServiceEffect(0);
            node->SetReceiveTime(r.receiveTime);
            node->SetOccurTime(r.occurTime);
            node->SetAlarmCategory(r.category);
        }
        if (isNe) {
            ne->SetNeSeverity(severity);
            ne->SetNeServiceEffect(r.serviceEffect);
        }
        node->SetSeverity(severity);
        // In direct control the NE's node holds the worst of its own alarm
        // and its equipment's, as the NE's row of the alarm list shows it.
        if (isNe && direct)
            ne->SettleSeverity();
        // The server tells of one NE a message: a record that takes the NE
        // out of service is the last of it the NE's tree takes (what follows
        // would describe equipment the NE no longer answers for).
        return direct || !isNe || node->IsInService() != 0;
    };
    ForEachRecord<EntityAlarmRecord>(msg, [&](const EntityAlarmRecord& r, uint32_t) { return apply(r); });
    // A port's record may come before its card's, whose type is what puts
    // the port in the tree: a record whose entity was not there yet is
    // applied again once a pass placed another (a level per pass at most).
    for (std::size_t before = unplaced.size() + 1; !unplaced.empty() && unplaced.size() < before;) {
        before = unplaced.size();
        std::vector<EntityAlarmRecord> again;
        again.swap(unplaced);
        for (const EntityAlarmRecord& r : again)
            (void)apply(r);
    }
    // The trap ring reads the records at their own stride.
    if (msg->tableCode == kTableAlarmNotification && host_ && msg->recordSize == sizeof(EntityAlarmRecord)) {
        auto* records = static_cast<EntityAlarmRecord*>(EmsMsgRecords(msg));
        if (records)
            (void)host_->AddTraps(msg->neId, records, msg->recordCount);
    }
    if (msg->tableCode == kTableAlarmSync && direct)
        ne->SettleSeverity();
    if (reached)
        RefreshChanged();
}

void CDataStore::ApplyNeStates(const EmsMsg* msg)
{
    bool any = false;
    ForEachRecord<EntityStateRecord>(msg, [&](const EntityStateRecord& r, uint32_t) {
        CNeRecord* ne = FindNe(r.neId);
        if (!ne)
            return true;
        any = true;
        ne->generation = changeGeneration_;
        MarkForRefresh(ne);
        CEntityNode& node = ne->root;
        if (node.GetAlarmBits() != r.alarmBits)
            node.SetReceiveTime(r.receiveTime);
        node.SetOccurTime(r.occurTime);
        node.SetType(r.detectedType, r.provisionedType);
        node.SetAcknowledged(static_cast<int>(r.acknowledged));
        node.SetAlarmBits(r.alarmBits);
        // As for an alarm record: no alarm bits, no alarm, whatever severity
        // the state carries.
        const int severity = r.alarmBits == 0 ? 0 : static_cast<int>(r.severity);
        node.SetSeverity(severity);
        node.SetServiceEffect(static_cast<int>(r.serviceEffect));
        ne->SetNeSeverity(severity);
        ne->SetNeServiceEffect(static_cast<int>(r.serviceEffect));
        return true;
    });
    if (any)
        RefreshChanged();
}

void CDataStore::ApplyAlarmDefinitions(const EmsMsg* msg)
{
    bool changed = false;
    ForEachRecord<AlarmDefinitionRecord>(msg, [&](const AlarmDefinitionRecord& r, uint32_t) {
        CEntityModel* model = FindEntityModel(r.entityModel);
        CEntityAlarmDef* def = model ? model->GetAlarmDef(r.alarmNumber) : nullptr;
        if (def && def->defined == 1) {
            def->severity = static_cast<int>(r.severity);
            def->reportingEnabled = static_cast<int>(r.reporting);
            def->suppressedBy = r.suppressedBy;
            changed = true;
        }
        return true;
    });
    if (changed)
        RefreshPass(true);
}

void CDataStore::ApplyBoards(const EmsMsg* msg)
{
    CNeRecord* ne = FindNe(msg->neId);
    if (!ne)
        return;
    ForEachRecord<BoardRecord>(msg, [&](const BoardRecord& r, uint32_t) {
        CEntityNode* node = FindEntityByIndex(ne, r.entityIndex);
        if (!node)
            return true;
        const int level = node->GetLevel();
        if (level == 3) {
            uint32_t bits = 0;
            if (r.runTimeTagPassThrough == 1) bits |= 0x01;
            if (r.aal5Encapsulation != 1) bits |= 0x02;
            if (r.runTimeTaggedMode == 1) bits |= 0x04;
            if (r.runTimeTaggedMode == 2) bits |= 0x08;
            if (r.statusFlag != 1) bits |= 0x10;
            node->flags = (node->flags & ~kNodeBoardBits) | bits;
        }
        const int provision = ne->root.GetProvisionState();
        if ((level == 3 || level == 4) && (provision == 1 || provision == 3))
            return true;
        ne->generation = changeGeneration_;
        const uint32_t t = r.plannedType;
        if (ne->state == 1 && node != &ne->root)
            node->SetType(t, t);
        else
            node->SetType(t, node->GetProvisionedTypeRaw());
        node->SetDefinitionType(t);
        return true;
    });
}

void CDataStore::ApplyAcknowledgements(const EmsMsg* msg)
{
    CNeRecord* ne = FindNe(msg->neId);
    if (!ne)
        return;
    ForEachRecord<AlarmAckRecord>(msg, [&](const AlarmAckRecord& r, uint32_t) {
        if (CEntityNode* node = FindEntityByIndex(ne, r.entityIndex)) {
            node->SetAcknowledged(1);
            node->SetAckTime(r.ackTime);
            node->SetAckUser(FieldText(r.ackUser, 10).c_str());
        }
        return true;
    });
}

void CDataStore::NoteNotificationsLost(uint32_t count)
{
    if (host_ != nullptr && count != 0)
        host_->NotificationsLost(count);
}

void CDataStore::ApplyAlarmSummary(const EmsMsg* msg)
{
    ForEachRecord<AlarmSummaryRecord>(msg, [&](const AlarmSummaryRecord& r, uint32_t) {
        SetActiveAlarmCount(1, static_cast<int>(r.critical));
        SetActiveAlarmCount(2, static_cast<int>(r.major));
        SetActiveAlarmCount(3, static_cast<int>(r.minor));
        return false;
    });
}

} // namespace ovram
