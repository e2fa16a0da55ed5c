// The direct-control driver's handling of datagrams from the network: every
// datagram goes through the trap path, and, when it parses, its bindings are
// also offered to the reply forms the way an agent's response is, into a
// small records area.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "snmp/SnmpMessageParser.h"
#include "snmp/SnmpReplyForms.h"
#include "snmp/SnmpTrapListener.h"
#include "snmp/SnmpVarBind.h"
#include "tests/snmp/SnmpNetDrvFixture.h"

using namespace ovram;
using namespace ovram::snmp::drv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    test::FakeHost host;
    TrapEnv env;
    env.host = &host;
    (void)HandleTrapDatagram(env, data, size, host.address);

    CSnmpMessageParser parser;
    if (!parser.Parse(data, size))
        return 0;
    const auto msg = parser.Detach();
    if (!msg)
        return 0;
    BindingList list;
    for (size_t k = 1; k <= msg->GetVarBindCount(); ++k) {
        const CSnmpVarBind* b = msg->GetVarBind(k);
        if (!b || !b->GetName())
            return 0;
        Binding out;
        if (!b->GetName()->GetIds(out.name))
            return 0;
        if (const auto* n = dynamic_cast<const CSnmpNumericValue*>(b->GetValue())) {
            out.value.type = n->Tag();
            out.value.number = n->GetValue();
        } else if (const auto* o = dynamic_cast<const CSnmpOid*>(b->GetValue())) {
            out.value.type = o->Tag();
            (void)o->GetIds(out.value.oid);
        } else if (const auto* s = dynamic_cast<const CSnmpBytesValue*>(b->GetValue())) {
            out.value.type = s->Tag();
            out.value.bytes.assign(s->Bytes().begin(), s->Bytes().end());
        }
        list.push_back(std::move(out));
    }
    // A records area just big enough for two alarm rows: larger records must
    // be refused, never written past its end.
    std::vector<uint8_t> area(2 * 60 + 7);
    Msg request{};
    Msg reply{};
    InitMsg(&reply, 4, 0, 0, area.data(), 0);
    const TranslateEnv tenv{&host, host.address, 161, area.size(), 1700000000};
    for (int pass = 0; pass < 3; ++pass)
        (void)TranslateSnmpReply(tenv, list, &request, &reply, pass, 1);
    return 0;
}
