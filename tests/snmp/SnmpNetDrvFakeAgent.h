#pragma once
// An in-process agent for the driver's send step: a sorted object store that
// answers Get, GetNext and Set, with knobs for the failures the driver must
// survive (silence, error status, an agent that does not advance).

#include <functional>
#include <map>

#include "core/icmp/PingHost.h"
#include "snmp/SnmpAgentLink.h"

namespace ovram::snmp::drv::test {

struct OidLess {
    bool operator()(const SubIds& a, const SubIds& b) const { return SnmpUtilOidCmp(a, b) < 0; }
};

class FakeAgent : public ISnmpAgentLink {
public:
    std::map<SubIds, Value, OidLess> objects;
    bool open = true;
    int requests = 0;
    int silentFrom = -1;          // requests from this number on get no answer
    int errorAt = -1;             // this request number answers with errorStatus
    int32_t errorStatus = 5;
    bool stuck = false;           // GetNext answers with the name it was asked for
    // From this request number on, a GetNext answers with the name it was
    // asked for (Misorder::Same) or with one before it (Misorder::Before).
    enum class Misorder { Same, Before };
    int misorderFrom = -1;
    Misorder misorder = Misorder::Same;
    std::vector<uint32_t> budgets;
    std::function<void()> onRequest;

    void Put(const SubIds& name, uint32_t v, uint8_t type = 0x02)
    {
        Value val;
        val.type = type;
        val.number = v;
        objects[name] = val;
    }
    void PutText(const SubIds& name, const std::string& t)
    {
        Value val;
        val.type = 0x04;
        val.bytes.assign(t.begin(), t.end());
        objects[name] = val;
    }

    bool Open(const std::string&, uint16_t, const std::string&, uint32_t, uint32_t) override { return open = true; }
    void Close() override { open = false; }
    bool IsOpen() const override { return open; }
    bool Request(uint8_t pdu, BindingList& list, int32_t& es, int32_t& ei, uint32_t budgetMs) override
    {
        const int n = ++requests;
        budgets.push_back(budgetMs);
        if (onRequest)
            onRequest();
        if (silentFrom >= 0 && n >= silentFrom)
            return false;
        es = ei = 0;
        if (n == errorAt) {
            es = errorStatus;
            ei = 1;
            return true;
        }
        for (size_t k = 0; k < list.size(); ++k) {
            Binding& b = list[k];
            if (pdu == 0xA0) {
                auto it = objects.find(b.name);
                if (it == objects.end()) { es = 2; ei = static_cast<int32_t>(k + 1); return true; }
                b.value = it->second;
            } else if (pdu == 0xA1) {
                if (stuck || (misorderFrom >= 0 && n >= misorderFrom)) {
                    b.value.type = 0x02;
                    if (!stuck && misorder == Misorder::Before && !b.name.empty()) {
                        if (b.name.back() == 0)
                            b.name.pop_back();
                        else
                            --b.name.back();
                    }
                    continue;
                }
                auto it = objects.upper_bound(b.name);
                if (it == objects.end()) { es = 2; ei = static_cast<int32_t>(k + 1); return true; }
                b.name = it->first;
                b.value = it->second;
            } else {
                objects[b.name] = b.value;
            }
        }
        return true;
    }
};

class FakePing : public icmp::IPingEngine {
public:
    bool answers = true;
    int pings = 0;
    int Ping(icmp::PingRequest* r) override
    {
        ++pings;
        icmp::PingResult result;
        result.replies = result.answers = answers ? r->count : 0;
        r->SetResult(result);
        return 0;
    }
};

} // namespace ovram::snmp::drv::test
