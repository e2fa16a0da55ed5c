// Log-on, user accounts and server administration tables of the simulator.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "comm/EmsCatalogue.h"
#include "comm/EmsText.h"
#include "core/Md5.h"
#include "tools/server_sim/SimRecordStore.h"
#include "tools/server_sim/SimServer.h"
#include "tools/server_sim/SimTables.h"

namespace ovram::sim {
namespace {

using comm::kFidCreate;
using comm::kFidDelete;
using comm::kFidModify;
using comm::kFidQuery;
using comm::kFidQueryReply;

constexpr uint32_t kAccountUnit = 282;

std::string Lower(std::string s)
{
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The digest the server keeps for a user: from "digest=" or from "password=".
std::string DigestOf(const SimItem& u)
{
    const std::string d = u.Get("digest");
    if (!d.empty())
        return Lower(d);
    return Md5Hex(u.Get("password")).substr(0, 10);
}

// A user as its account text record; the digest never leaves the server.
TextRecord AccountRecord(const SimItem& u)
{
    TextRecord r(kAccountUnit, 0);
    PutText(r, 0, 6, u.Get("scope", "0"));
    PutText(r, 6, 11, u.Get("name"));
    PutText(r, 28, 3, u.Get("role", "C"));
    PutText(r, 31, 21, u.Get("fullname"));
    PutText(r, 52, 21, u.Get("phone"));
    PutText(r, 73, 21, u.Get("division"));
    PutText(r, 94, 61, u.Get("address"));
    PutText(r, 155, 61, u.Get("comment"));
    return r;
}

void ApplyAccount(SimItem& u, const uint8_t* r)
{
    auto t = [&](std::size_t off, std::size_t w) { return GetText(r, kAccountUnit, off, w); };
    u.fields["scope"] = t(0, 6);
    u.fields["name"] = t(6, 11);
    const std::string digest = t(17, 11);
    if (!digest.empty()) {
        u.fields["digest"] = Lower(digest);
        u.fields.erase("password");
    }
    u.fields["role"] = t(28, 3);
    u.fields["fullname"] = t(31, 21);
    u.fields["phone"] = t(52, 21);
    u.fields["division"] = t(73, 21);
    u.fields["address"] = t(94, 61);
    u.fields["comment"] = t(155, 61);
}

void Logon(SimContext& ctx)
{
    const comm::CEmsPdu& rq = ctx.Request();
    if (rq.RecordCount() < 1 || rq.RecordSize() < kAccountUnit) {
        ctx.ReplyError("invalid log-on record");
        return;
    }
    const uint8_t* r = rq.GetRecord(0);
    const std::string name = GetText(r, kAccountUnit, 6, 11);
    const std::string digest = Lower(GetText(r, kAccountUnit, 17, 11));
    SimItem* u = ctx.Network().Find("user", "name", name);
    if (u == nullptr || digest.size() != 10 || DigestOf(*u) != digest) {
        ctx.ReplyError("invalid user name or password");
        return;
    }
    SimSessionInfo& s = ctx.Session();
    s.loggedOn = true;
    s.userName = name;
    s.udpPort = uint16_t(std::strtoul(GetText(r, kAccountUnit, 276, 6).c_str(), nullptr, 10));
    s.logonTime = NowSeconds();
    ctx.Reply(comm::kFidLogon, {AccountRecord(*u)}, kAccountUnit);
}

void Logoff(SimContext& ctx)
{
    ctx.Session().loggedOn = false;
    ctx.ReplyEmpty(comm::kFidLogoff);
}

bool IsAdministrator(SimContext& ctx)
{
    const SimItem* me = ctx.Network().Find("user", "name", ctx.Session().userName);
    return me != nullptr && me->Get("role") == "A";
}

// Whether the logged-on user may make this account change, as the server
// rules it: an administrator any; anybody else only inside his own scope (a
// user's scope, before and after, at or below his), a manager his own
// account (as manager or user) and accounts of role User, a user his own
// account as a user. `u` is the account as it stands (null for a create).
bool MayChangeAccount(SimContext& ctx, uint16_t fid, const SimItem* u, const uint8_t* r)
{
    SimNetwork& net = ctx.Network();
    const SimItem* me = net.Find("user", "name", ctx.Session().userName);
    if (me == nullptr)
        return false;
    const std::string myRole = me->Get("role");
    if (myRole == "A")
        return true;
    const auto myScope = uint32_t(me->GetUint("scope"));
    const auto within = [&](uint32_t scope) { return myScope == 0 || net.InLocation(scope, myScope); };
    const bool self = u != nullptr && u->Get("name") == me->Get("name");
    if (u != nullptr && !within(uint32_t(u->GetUint("scope"))))
        return false;
    if (u != nullptr && !self && u->Get("role") != "C")
        return false;
    if (fid == kFidDelete)
        return myRole == "B" && !self;
    const auto scope = uint32_t(std::strtoul(GetText(r, kAccountUnit, 0, 6).c_str(), nullptr, 10));
    const std::string role = GetText(r, kAccountUnit, 28, 3);
    if (!within(scope))
        return false;
    if (myRole == "B")
        return role == "C" || (self && role == "B");
    return myRole == "C" && self && role == "C";
}

void Accounts(SimContext& ctx)
{
    const comm::CEmsPdu& rq = ctx.Request();
    const uint16_t fid = uint16_t(rq.Fid());
    SimNetwork& net = ctx.Network();
    if (fid == kFidQuery) {
        std::vector<TextRecord> out;
        for (SimItem* u : net.Items("user"))
            out.push_back(AccountRecord(*u));
        ctx.Reply(kFidQueryReply, out, kAccountUnit);
        return;
    }
    if (rq.RecordSize() < kAccountUnit) {
        ctx.ReplyError("invalid account record");
        return;
    }
    std::vector<TextRecord> echo;
    for (uint32_t i = 0; i < rq.RecordCount(); ++i) {
        const uint8_t* r = rq.GetRecord(i);
        const std::string name = GetText(r, kAccountUnit, 6, 11);
        SimItem* u = net.Find("user", "name", name);
        if (!MayChangeAccount(ctx, fid, u, r)) {
            ctx.ReplyError("permission denied");
            return;
        }
        if (fid == kFidCreate) {
            if (u != nullptr || name.empty()) {
                ctx.ReplyError("user already exists");
                return;
            }
            SimItem fresh;
            fresh.kind = "user";
            ApplyAccount(fresh, r);
            net.items.push_back(fresh);
            echo.push_back(AccountRecord(fresh));
        } else if (u == nullptr) {
            ctx.ReplyError("no such user");
            return;
        } else if (fid == kFidModify) {
            ApplyAccount(*u, r);
            echo.push_back(AccountRecord(*u));
        } else {
            echo.push_back(AccountRecord(*u));
            net.items.erase(net.items.begin() + (u - net.items.data()));
        }
    }
    ctx.Reply(fid, echo, kAccountUnit);
    // Other clients learn of the change as a notification.
    ctx.Notify(comm::kCidAccount, fid, 0, echo, kAccountUnit);
}

void Privileges(SimContext& ctx)
{
    SimNetwork& net = ctx.Network();
    const comm::CEmsPdu& rq = ctx.Request();
    const char* roles[3] = {"A", "B", "C"};
    if (rq.Fid() == kFidModify) {
        if (!IsAdministrator(ctx) || rq.RecordCount() != 1 || rq.RecordSize() < 192) {
            ctx.ReplyError("permission denied");
            return;
        }
        for (int k = 0; k < 3; ++k) {
            SimItem* p = net.Find("privilege", "role", roles[k]);
            if (p == nullptr) {
                net.items.push_back(SimItem{"privilege", {{"role", roles[k]}}});
                p = &net.items.back();
            }
            p->fields["rights"] = GetText(rq.GetRecord(0), rq.RecordSize(), std::size_t(64 * k), 64);
        }
    }
    TextRecord r(192, 0);
    for (int k = 0; k < 3; ++k) {
        const SimItem* p = net.Find("privilege", "role", roles[k]);
        PutText(r, std::size_t(64 * k), 64, p != nullptr ? p->Get("rights") : "");
    }
    ctx.Reply(rq.Fid() == kFidModify ? kFidModify : kFidQueryReply, {r}, 192);
    // Every logged-on client applies the new strings when they are announced.
    if (rq.Fid() == kFidModify)
        ctx.NotifyOthers(53, kFidModify, 0, {r}, 192);
}

void Options(SimContext& ctx)
{
    SimTextTable& t = ctx.Network().Table(44, 296, 0, 0);
    if (t.rows.empty()) {
        TextRecord r(296, 0);
        PutText(r, 0, 3, "3");
        PutText(r, 3, 2, "2");
        PutText(r, 5, 3, "30");
        PutText(r, 8, 3, "7");
        PutText(r, 11, 3, "1");
        PutText(r, 14, 4, "90");
        PutText(r, 18, 6, "5");
        PutText(r, 24, 61, "mail.example.net");
        PutText(r, 85, 61, "ems@example.net");
        PutText(r, 146, 2, "1");
        PutText(r, 148, 7, "3600");
        PutText(r, 155, 6, "161");
        PutText(r, 161, 2, "0");
        PutText(r, 163, 21, "public");
        PutText(r, 184, 2, "0");
        t.rows.push_back({0, r});
    }
    const comm::CEmsPdu& rq = ctx.Request();
    if (rq.Fid() == kFidModify) {
        if (rq.RecordCount() != 1 || rq.RecordSize() < 296) {
            ctx.ReplyError("invalid options record");
            return;
        }
        t.rows[0].record.assign(rq.GetRecord(0), rq.GetRecord(0) + 296);
        ctx.Reply(kFidModify, {t.rows[0].record}, 296);
        return;
    }
    ctx.Reply(kFidQueryReply, {t.rows[0].record}, 296);
}

void Mail(SimContext& ctx)
{
    const comm::CEmsPdu& rq = ctx.Request();
    if (rq.RecordSize() < 1038) {
        ctx.ReplyError("invalid mail record");
        return;
    }
    for (uint32_t i = 0; i < rq.RecordCount(); ++i) {
        TextRecord r(rq.GetRecord(i), rq.GetRecord(i) + 1038);
        // The server vouches for the sender: the session's user and address.
        PutText(r, 1011, 11, ctx.Session().userName);
        PutText(r, 1022, 16, comm::FormatDotted(ctx.Session().peerIp));
        ctx.Notify(32, comm::kFidSend, 0, {r}, 1038, GetText(r.data(), r.size(), 0, 11));
    }
    ctx.ReplyEmpty(comm::kFidSendReply);
}

// The entries of the operation log that match the query (user, NE and time
// window), a page of them from the first number asked; the reply's total
// counts every match.
void OperationLog(SimContext& ctx)
{
    const comm::CEmsPdu& rq = ctx.Request();
    SimTextTable& log = ctx.Network().Table(comm::kCidUserLog, 186, 0, 12);
    std::string user, from, to, ne;
    unsigned long first = 1, count = 0;
    if (rq.RecordCount() == 1 && rq.RecordSize() >= 73) {
        const uint8_t* q = rq.GetRecord(0);
        user = GetText(q, 73, 0, 11);
        from = GetText(q, 73, 11, 20);
        to = GetText(q, 73, 31, 20);
        ne = GetText(q, 73, 51, 6);
        first = std::strtoul(GetText(q, 73, 57, 8).c_str(), nullptr, 10);
        count = std::strtoul(GetText(q, 73, 65, 8).c_str(), nullptr, 10);
    }
    // Wire times are "YYYY-MM-DD HH:MM:SS": they order as their texts.
    std::vector<TextRecord> out;
    unsigned long n = 0;
    for (const auto& row : log.rows) {
        const uint8_t* e = row.record.data();
        const std::string when = GetText(e, 186, 160, 20);
        if ((!user.empty() && GetText(e, 186, 12, 11) != user) || (!ne.empty() && GetText(e, 186, 180, 6) != ne) ||
            (!from.empty() && when < from) || (!to.empty() && when > to))
            continue;
        ++n;
        if (n >= first && (count == 0 || out.size() < count))
            out.push_back(row.record);
    }
    ctx.ReplyPage(kFidQueryReply, out, 186, uint32_t(n));
}

// Every session logged on to the server, with its user's account.
void OnlineUsers(SimContext& ctx)
{
    std::vector<TextRecord> out;
    for (const SimSessionInfo& s : ctx.LoggedOnSessions()) {
        if (const SimItem* u = ctx.Network().Find("user", "name", s.userName)) {
            TextRecord r = AccountRecord(*u);
            r.resize(318, 0);
            PutText(r, 282, 20, comm::FormatWireTime(s.logonTime));
            PutText(r, 302, 16, comm::FormatDotted(s.peerIp));
            out.push_back(r);
        }
    }
    ctx.Reply(kFidQueryReply, out, 318);
}

void Triggers(SimContext& ctx)
{
    // One table for the whole network: each record names its NE, the list
    // asks for every NE's triggers at once and a delete is sent without one.
    SimTextTable& t = ctx.Network().Table(57, 103, 6, 8);
    const comm::CEmsPdu& rq = ctx.Request();
    if (rq.Fid() == kFidCreate && rq.RecordSize() >= 103) {
        // The server numbers new triggers.
        std::vector<TextRecord> recs = RequestRecords(rq);
        static unsigned long next = 1;
        for (TextRecord& r : recs) {
            PutText(r, 6, 8, std::to_string(next++));
            t.Upsert(rq.NeId(), r.data());
        }
        ctx.Reply(kFidCreate, recs, 103, rq.NeId());
        return;
    }
    if (rq.Fid() == kFidQuery) {
        ctx.Reply(kFidQueryReply, t.Rows(rq.NeId()), 103, rq.NeId());
        return;
    }
    ServeTextTable(ctx, t);
}

void Schedules(SimContext& ctx)
{
    SimTextTable& t = ctx.Network().Table(52, 33, 0, 0);
    if (t.rows.empty()) {
        TextRecord r(33, 0);
        for (int k = 0; k < 3; ++k) {
            PutText(r, std::size_t(11 * k), 2, "0");
            PutText(r, std::size_t(11 * k + 2), 3, "0");
            PutText(r, std::size_t(11 * k + 5), 3, "2");
            PutText(r, std::size_t(11 * k + 8), 3, "*");
        }
        t.rows.push_back({0, r});
    }
    const comm::CEmsPdu& rq = ctx.Request();
    if (rq.Fid() == kFidModify && rq.RecordCount() >= 1 && rq.RecordSize() >= 33)
        t.rows[0].record.assign(rq.GetRecord(0), rq.GetRecord(0) + 33);
    ctx.Reply(rq.Fid() == kFidModify ? kFidModify : kFidQueryReply, {t.rows[0].record}, 33);
}

// NE configuration backups: rows keyed by NE address and file name.
void NeBackupFiles(SimContext& ctx)
{
    SimTextTable& t = ctx.Network().Table(46, 77, 16, 61);
    const comm::CEmsPdu& rq = ctx.Request();
    if (rq.Fid() == kFidQuery) {
        const std::string ip = rq.RecordCount() ? GetText(rq.GetRecord(0), rq.RecordSize(), 0, 16) : "";
        std::vector<TextRecord> out;
        for (const auto& row : t.rows)
            if (GetText(row.record.data(), 77, 0, 16) == ip) {
                TextRecord r(77, 0);
                PutText(r, 0, 61, GetText(row.record.data(), 77, 16, 61));
                out.push_back(r);
            }
        ctx.Reply(kFidQueryReply, out, 77, rq.NeId());
        return;
    }
    const std::vector<TextRecord> recs = RequestRecords(rq);
    for (const TextRecord& r : recs) {
        if (rq.Fid() == kFidDelete)
            t.Remove(0, r.data());
        else if (rq.Fid() == comm::kFidBk)
            t.Upsert(0, r.data());
    }
    ctx.Reply(uint16_t(rq.Fid()), recs, 77, rq.NeId());
}

void DbBackupFiles(SimContext& ctx)
{
    SimTextTable& t = ctx.Network().Table(51, 73, 0, 61);
    const comm::CEmsPdu& rq = ctx.Request();
    const uint16_t fid = uint16_t(rq.Fid());
    if (fid == kFidQuery) {
        ctx.Reply(kFidQueryReply, t.Rows(0), 73);
        return;
    }
    std::vector<TextRecord> recs = RequestRecords(rq);
    for (TextRecord& r : recs) {
        if (fid == kFidDelete) {
            t.Remove(0, r.data());
        } else if (fid == comm::kFidBk) {
            PutText(r, 61, 12, "4096");
            t.Upsert(0, r.data());
        }
    }
    ctx.Reply(fid, recs, 73, rq.NeId());
}

// Whether an NE's profiles of each kind are identical to the server's
// templates, per NE address: six flag characters (line, PM threshold, IP
// traffic, alarm definitions, multicast channel, multicast service), from a
// "verify ip=... flags=..." line of the data file, else "110111". A
// synchronisation asked of the server makes the kinds it names identical, so
// the next verification shows what was synchronised.
constexpr uint32_t kVerifySize = 23; // the flags and their terminator
constexpr std::size_t kVerifyFlags = 16;
constexpr std::size_t kVerifyKinds = 6;

TextRecord& VerifyRow(SimNetwork& net, const std::string& ip)
{
    SimTextTable& t = net.Table(50, kVerifySize, 0, 16);
    for (auto& row : t.rows)
        if (GetText(row.record.data(), kVerifySize, 0, 16) == ip)
            return row.record;
    TextRecord r(kVerifySize, 0);
    PutText(r, 0, 16, ip);
    const SimItem* item = net.Find("verify", "ip", ip);
    PutText(r, kVerifyFlags, kVerifyKinds + 1, item != nullptr ? item->Get("flags") : "110111");
    t.rows.push_back({0, r});
    return t.rows.back().record;
}

void ConfigTransfer(SimContext& ctx)
{
    const comm::CEmsPdu& rq = ctx.Request();
    const std::string ip = rq.RecordCount() ? GetText(rq.GetRecord(0), rq.RecordSize(), 0, 16) : "";
    if (rq.Fid() == comm::kFidVerify) {
        const TextRecord& row = VerifyRow(ctx.Network(), ip);
        TextRecord r(16, 0);
        for (std::size_t k = 0; k < kVerifyKinds; ++k)   // flag characters at 0, 2, 4, ...
            PutText(r, 2 * k, 2, std::string(1, char(row[kVerifyFlags + k] ? row[kVerifyFlags + k] : '0')));
        ctx.Reply(comm::kFidVerify, {r}, 16, rq.NeId());
        return;
    }
    if (rq.Fid() == comm::kFidDownload && !ip.empty()) {
        TextRecord& row = VerifyRow(ctx.Network(), ip);
        const uint8_t* q = rq.GetRecord(0);
        for (std::size_t k = 0; k < kVerifyKinds; ++k) {
            // No flags at all: every kind.
            const std::string asked = 22 + 2 * k < rq.RecordSize() ? GetText(q, rq.RecordSize(), 22 + 2 * k, 2) : "";
            if (asked == "1" || asked.empty())
                row[kVerifyFlags + k] = '1';
        }
    }
    ctx.ReplyEmpty(uint16_t(rq.Fid()), rq.NeId());
}

void Subscription(SimContext& ctx)
{
    const comm::CEmsPdu& rq = ctx.Request();
    TextRecord r(2, 0);
    PutText(r, 0, 2, rq.RecordCount() ? GetText(rq.GetRecord(0), rq.RecordSize(), 0, 2) : "1");
    ctx.Reply(comm::kFidTrap, {r}, 2);
    // A new subscriber learns the alarms the network already holds, as the
    // others learnt them with each change: each alarmed NE's current alarms
    // as the log-on's (its NEs are known to the client by now, the
    // subscription being the last request of a log-on), and the summary.
    for (const auto& [ne, rows] : HeldAlarmsByNe(ctx.Network()))
        ctx.Notify(25, comm::kFidLogon, ne, rows, kSimAlarmUnit, ctx.Session().userName);
    const TextRecord summary = ActiveAlarmSummary(ctx.Network());
    ctx.Notify(25, comm::kFidSummary, 0, {summary}, uint32_t(summary.size()), ctx.Session().userName);
}

constexpr SimTableHandler kHandlers[] = {
    {26, comm::kFidLogon, Logon},
    {26, comm::kFidLogoff, Logoff},
    {26, kFidQuery, Accounts},
    {26, kFidModify, Accounts},
    {26, kFidCreate, Accounts},
    {26, kFidDelete, Accounts},
    {53, kFidQuery, Privileges},
    {53, kFidModify, Privileges},
    {44, kFidQuery, Options},
    {44, kFidModify, Options},
    {32, comm::kFidSend, Mail},
    {27, kFidQuery, OperationLog},
    {31, kFidQuery, OnlineUsers},
    {57, kFidQuery, Triggers},
    {57, kFidModify, Triggers},
    {57, kFidCreate, Triggers},
    {57, kFidDelete, Triggers},
    {52, kFidQuery, Schedules},
    {52, kFidModify, Schedules},
    {46, kFidQuery, NeBackupFiles},
    {46, kFidDelete, NeBackupFiles},
    {45, comm::kFidBk, NeBackupFiles},
    {45, comm::kFidRestore, NeBackupFiles},
    {51, kFidQuery, DbBackupFiles},
    {51, kFidDelete, DbBackupFiles},
    {50, comm::kFidBk, DbBackupFiles},
    {50, comm::kFidRestore, DbBackupFiles},
    {50, comm::kFidUpload, ConfigTransfer},
    {50, comm::kFidDownload, ConfigTransfer},
    {50, comm::kFidVerify, ConfigTransfer},
    {25, comm::kFidTrap, Subscription},
};
const SimTableRegistrar kRegistrar(kHandlers);

} // namespace
} // namespace ovram::sim
