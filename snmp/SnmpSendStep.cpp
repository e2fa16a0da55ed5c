#include "snmp/SnmpSendStep.h"

#include <cstdio>
#include <cstring>

#include "core/wire/NetDrvError.h"
#include "core/wire/TableCodes.h"
#include "snmp/SnmpAlarmPoll.h"
#include "snmp/SnmpReplyForms.h"
#include "snmp/SnmpRequestBuild.h"

namespace ovram::snmp::drv {
namespace {

constexpr int kOk = 0;

struct ErrorStatusText {
    int32_t status;
    const char* text;
};
constexpr ErrorStatusText kErrorTexts[] = {
    {1, "The agent could not place the results of the requested operation into a single SNMP message."},
    {2, "The requested operation identified an unknown variable."},
    {3, "The requested operation tried to change a variable but it specified either a syntax or value error."},
    {4, "The requested operation tried to change a variable that was not allowed to change according to the "
        "community profile of the variable."},
    {5, "A generic error occurred during the requested operation."},
};
constexpr const char* kUnknownErrorText = "A unknown error occurred during the requested operation.";

// True when every answered name lies after the name that was asked for: an
// agent that answers a GetNext with the same or an earlier OID would
// otherwise keep a walk going for ever.
bool AdvancesPastRequest(const BindingList& asked, const BindingList& answer)
{
    if (asked.size() != answer.size())
        return false;
    for (size_t k = 0; k < asked.size(); ++k)
        if (SnmpUtilOidCmp(answer[k].name, asked[k].name) <= 0)
            return false;
    return true;
}

uint32_t RemainingMs(const SendStepEnv& env)
{
    const auto now = std::chrono::steady_clock::now();
    if (now >= env.deadline)
        return 0;
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(env.deadline - now).count());
}

} // namespace

std::string SnmpErrorText(int32_t errorStatus, int32_t errorIndex)
{
    char head[96];
    std::snprintf(head, sizeof head, "SNMP request error\nerror stat: %d\nerror index: %d\n", errorStatus, errorIndex);
    const char* text = kUnknownErrorText;
    for (const ErrorStatusText& e : kErrorTexts)
        if (e.status == errorStatus)
            text = e.text;
    return std::string(head) + text;
}

bool PingNeOnce(icmp::IPingEngine& ping, uint32_t address)
{
    icmp::PingRequest r;
    std::memcpy(r.address.data(), &address, r.address.size());
    r.count = 1;
    r.timeoutMs = 1000;
    r.dataSize = 64;
    r.ttl = 255;
    icmp::NextPingSession(&r);
    return ping.Ping(&r) == 0 && r.Result().replies > 0;
}

int RunSendStep(SendStepEnv& env, Msg* request, Msg* reply, uint8_t* records)
{
    if (!env.host || !env.link || !request || !reply || !records)
        return kNetDrvParseFailed;
    const uint32_t invokeId = request->invokeId;
    InitMsg(reply, kEmsReply, 0, 0, records, 0);
    reply->invokeId = invokeId;

    const int savedTrace = env.host->PduTrace();
    if (savedTrace == 1 && env.fromUserInterface)
        env.host->ClearPduLogDetail();

    const BuildEnv buildEnv{env.host, env.neAddress, env.nePort};
    const TranslateEnv translateEnv{env.host, env.neAddress, env.nePort, env.capacity, 0};
    auto log = [&](uint8_t type, const BindingList& l, int32_t es, int32_t ei) {
        if (env.log)
            env.log(type, l, es, ei);
    };
    auto finish = [&](int status) {
        env.host->SetPduTrace(savedTrace);
        return status;
    };

    BindingList list;
    BindingList asked;
    bool firstPass = true;
    bool multiStep = false;
    int32_t multiState = 0;
    for (;;) {
        if (env.cancelled && env.cancelled())
            return finish(kNetDrvCancelled);
        // The caller has stopped waiting once the deadline has passed; the
        // receive buffer is then no longer this transaction's.
        if (RemainingMs(env) == 0)
            return finish(kNetDrvTimeout);

        uint8_t pdu = 0;
        uint32_t tolerated = 0;
        if ((firstPass || multiStep) && env.multiStepBuild) {
            const int rc = env.multiStepBuild(multiState, request, reply, list, pdu, tolerated);
            if (rc == 0 && (pdu == kPduAnswered || pdu == kPduWalkDone))
                return finish(kOk);  // the reply is as the builder left it
            if (rc == 0)
                multiStep = true;
            else if (rc != kNetDrvParseFailed)
                return finish(rc);
        }
        firstPass = false;
        if (!multiStep) {
            const int built = BuildSnmpRequest(buildEnv, request, reply, &list, &pdu, &tolerated);
            if (built != 0)
                return finish(built);
        }
        if (pdu == kPduGetNext)
            env.host->SetPduTrace(0);  // the log's detail keeps every step of a walk
        if (pdu == kPduWalkDone) {
            reply->type = 4;
            return finish(kOk);
        }
        log(pdu, list, 0, 0);
        asked = list;

        int32_t es = 0, ei = 0;
        const uint32_t budget = RemainingMs(env);
        if (budget == 0 || !env.link->Request(pdu, list, es, ei, budget)) {
            if (env.cancelled && env.cancelled())
                return finish(kNetDrvCancelled);
            if (!PingNeOnce(*env.ping, env.neAddress)) {
                env.disconnect = true;
                return finish(kNetDrvNotConnected);
            }
            env.unanswered = budget != 0;
            env.unansweredWaitMs = budget;
            return finish(kNetDrvTimeout);
        }
        env.answered = true;

        if (es != 0 && !tolerated) {
            log(kPduResponse, list, es, ei);
            if (reply->tableCode != 0) {
                // A later step of a walk: what was collected is the answer.
                reply->type = 4;
                reply->tableCode = request->tableCode;
                return finish(kOk);
            }
            const std::string text = SnmpErrorText(es, ei);
            BuildErrorMsg(reply, request->tableCode, records, env.capacity, text.c_str(), 0);
            return finish(kOk);
        }

        log(kPduResponse, list, es, ei);
        // An answer without error whose names do not lie after the names
        // asked is no step of a walk: taken as the end of the table it would
        // show an NE's table as empty, taken as a row it would ask the same
        // again until the deadline. The read fails instead. (An error answer
        // names what was asked: the end of the agent's tree.)
        if (pdu == kPduGetNext && es == 0 && !AdvancesPastRequest(asked, list))
            return finish(kNetDrvParseFailed);
        const bool walking = pdu == kPduGetNext && request->type != 5;
        int rc = kNetDrvParseFailed;
        if (multiStep)
            rc = env.multiStepTranslate ? env.multiStepTranslate(multiState, list, request, reply, es, ei)
                                        : kNetDrvParseFailed;
        else if (pdu != kPduGetNext || AdvancesPastRequest(asked, list))
            rc = TranslateSnmpReply(translateEnv, list, request, reply, es, ei);

        if (rc == kNetDrvNoMemory) {
            if (walking && reply->recordCount > 0) {
                // The buffer is full: hand over what fits and say there is more.
                reply->type = 4;
                reply->tableCode = request->tableCode;
                reply->more = 1;
                return finish(kOk);
            }
            return finish(kNetDrvNoMemory);
        }
        if (rc != 0) {
            if (!walking)
                return finish(kNetDrvParseFailed);
            // The walk has run past its table.
            reply->type = 4;
            reply->tableCode = request->tableCode;
            if (request->tableCode == kTableAlarmSync) {
                env.host->ApplyNotification(reply);
                SummarizeNeAlarms(*env.host, env.neAddress, env.nePort);
            }
            return finish(kOk);
        }
        if ((multiStep || walking) && request->type != 5 && IsSameKind(reply, request))
            continue;
        if (reply->type != 6) {
            reply->type = 4;
            // Answers recognised by another table's form (the erase command
            // answers like write-to-flash) still carry the request's code.
            reply->tableCode = request->tableCode;
        }
        return finish(kOk);
    }
}

} // namespace ovram::snmp::drv
