#include "snmp/SnmpReplyForms.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "core/EntityAddress.h"

namespace ovram::snmp::drv {
namespace {


bool IsIntegerType(uint8_t t)
{
    return t == kTypeInteger || t == kTypeCounter32 || t == kTypeGauge32 || t == kTypeTimeTicks ||
           t == kTypeUInteger32;
}

bool IsOctetType(uint8_t t) { return t == kTypeOctetString || t == kTypeOpaque; }

size_t GroupSize(const GroupSpec& g) { return g.cols.empty() ? 1 : g.cols.size(); }

// Tests binding `b` against column `col` of the group's template, with the
// row index copied from the group's first binding `first`. The template is
// read in place, the column and index put in as each sub-id is compared: a
// trap's every binding is matched, and a copy of the template each time
// would ask the heap.
bool MatchBinding(const GroupSpec& g, uint32_t col, const Binding& first, const Binding& b)
{
    const OidTemplate& t = *g.tpl;
    const size_t length = t.length;
    auto expected = [&](size_t k) -> uint32_t {
        if (!g.cols.empty()) {
            if (k == t.columnPos)
                return col;
            // Index: every sub-id of the first binding after its column, as
            // far as the template has room; past the first's name, 0.
            if (!t.scalar && k > t.columnPos)
                return k < first.name.size() ? first.name[k] : 0;
        }
        return t.ids[k];
    };
    if (g.match == Match::Exact ? b.name.size() != length
                                : b.name.size() < g.minLen || b.name.size() > length)
        return false;
    for (size_t k = 0; k < b.name.size(); ++k)
        if (b.name[k] != expected(k))
            return false;
    // A shorter name matches when what the template has beyond it is 0.
    for (size_t k = b.name.size(); k < length; ++k)
        if (expected(k) != 0)
            return false;
    return true;
}

// True when the whole list is exactly the form's groups, and records where each group starts.
bool MatchForm(const FormSpec& f, const BindingList& list, std::vector<size_t>* starts)
{
    size_t total = 0;
    for (const GroupSpec& g : f.groups)
        total += GroupSize(g);
    if (total != list.size())
        return false;
    starts->clear();
    size_t at = 0;
    for (const GroupSpec& g : f.groups) {
        starts->push_back(at);
        const Binding& first = list[at];
        for (size_t k = 0; k < GroupSize(g); ++k, ++at) {
            const uint32_t col = g.cols.empty() ? 0 : g.cols[k];
            if (!MatchBinding(g, col, first, list[at]))
                return false;
        }
    }
    return true;
}

void Store(uint8_t* field, uint32_t v, size_t width)
{
    // Little-endian: narrow fields keep the low bits.
    std::memcpy(field, &v, std::min<size_t>(width, 4));
}

uint32_t ParseLocalDateTime(const std::string& text)
{
    const std::time_t t = ovram::ParseDateTime(text.c_str());
    return t < 0 ? 0 : static_cast<uint32_t>(t);
}

std::string OctetText(const Binding& b, size_t maxLen)
{
    if (!IsOctetType(b.value.type))
        return {};
    const size_t n = std::min(b.value.bytes.size(), maxLen);
    std::string s(b.value.bytes.begin(), b.value.bytes.begin() + static_cast<ptrdiff_t>(n));
    // A NUL inside the value ends the text as the record will show it.
    s.resize(strnlen(s.c_str(), s.size()));
    return s;
}

bool IsOctetsOrBits(const Value& v) { return IsOctetType(v.type) || v.type == kTypeBitString; }

uint32_t PortKey(const FormContext& c, uint32_t number, uint32_t kind)
{
    return c.env.host->PortNumberToEntityIndex(number, c.ne.modelType, kind);
}

const SubIds& GroupName(const FormContext& c, size_t group) { return c.list[c.groupStart[group]].name; }

size_t IndexAt(const FormContext& c, size_t group) { return c.form.groups[group].tpl->columnPos + 1u; }

// Fills one field; false when the field rejects its value.
bool FillField(FormContext& c, const FieldSpec& f)
{
    uint8_t* field = c.record + f.at.off;
    const size_t width = f.at.size;
    uint32_t stored = 0;
    auto put = [&](uint32_t v) {
        stored = v;
        Store(field, v, width);
    };
    switch (f.kind) {
    case FieldKind::Const:
        put(f.value);
        break;
    case FieldKind::IndexNum:
        put(GroupIndex(c, f.group, f.sub));
        break;
    case FieldKind::IndexText: {
        if (width == 0)
            return true;
        // Cut to the field: a longer index never runs into the next field.
        const SubIds& name = GroupName(c, f.group);
        size_t n = 0;
        for (size_t at = IndexAt(c, f.group) + f.sub; at < name.size() && n + 1 < width; ++at) {
            if (name[at] > 255)
                break;
            field[n++] = static_cast<uint8_t>(name[at]);
        }
        field[n] = 0;
        stored = static_cast<uint32_t>(n);
        break;
    }
    case FieldKind::IndexIp:
    case FieldKind::IndexMac: {
        const size_t n = f.kind == FieldKind::IndexIp ? 4 : 6;
        for (size_t k = 0; k < n; ++k)
            field[k] = static_cast<uint8_t>(GroupIndex(c, f.group, f.sub + k));
        break;
    }
    case FieldKind::IndexPortKey:
        put(PortKey(c, GroupIndex(c, f.group, f.sub), f.value));
        break;
    case FieldKind::IndexPortAuto: {
        // Numbers below the first line port are the uplinks'.
        const uint32_t number = GroupIndex(c, f.group, f.sub);
        const uint32_t firstLine = c.env.host->PortNumberRangeMin(0, c.ne.modelType);
        put(PortKey(c, number, number < firstLine ? kPortKindUplink : kPortKindLine));
        break;
    }
    case FieldKind::IndexCtrlPort: {
        const EntityAddress a =
            ControllerPortAddress(1, static_cast<int>(GroupIndex(c, f.group, f.sub)), c.ne.modelType);
        put(EntityAddressToIndexByValue(a));
        break;
    }
    case FieldKind::IntervalEnd: {
        const int64_t now = c.env.now ? c.env.now : static_cast<int64_t>(::time(nullptr));
        const int64_t n = c.record[f.sub];
        put(static_cast<uint32_t>(900 * (now / 900 - n + 1)));
        break;
    }
    case FieldKind::RequestCopy: {
        if (!c.request || !Records(c.request) || c.request->recordCount < 1)
            return true;
        std::memcpy(field, Records(c.request), std::min<size_t>(width, c.request->recordSize));
        break;
    }
    default: {
        const Binding* b = GroupColumn(c, f.group, f.col);
        if (!b)
            return true;
        const Value& v = b->value;
        const uint32_t number = BindingInteger(*b);
        switch (f.kind) {
        case FieldKind::Int:
        case FieldKind::Uns:
            put(number);
            break;
        case FieldKind::Truth:
            put(number == 1 ? 1 : 0);
            break;
        case FieldKind::NotOne:
            put(number != 1 ? 1 : 0);
            break;
        case FieldKind::IsTwo:
            put(number == 2 ? 1 : 0);
            break;
        case FieldKind::NotTwo:
            put(number != 2 ? 1 : 0);
            break;
        case FieldKind::NonZero:
            put(number != 0 ? 1 : 0);
            break;
        case FieldKind::Low8:
            put(number & 0xFFu);
            break;
        case FieldKind::Div100:
            put(static_cast<uint32_t>(static_cast<int32_t>(number) / 100));
            break;
        case FieldKind::Uptime:
            put(IsIntegerType(v.type) ? v.number / 100 : static_cast<uint32_t>(kNetDrvParseFailed));
            break;
        case FieldKind::AlarmBit:
            put(1u << (number % 32));
            break;
        case FieldKind::PortKey:
            put(PortKey(c, number, kPortKindLine));
            break;
        case FieldKind::ValuePortKey:
            put(PortKey(c, number, f.value));
            break;
        case FieldKind::RootPort:
            put(MakeEntityIndex(1, 1, 1, static_cast<uint8_t>(number), 0));
            break;
        case FieldKind::Text: {
            if (width == 0)
                break;
            // Cut to the field; a NUL inside the value ends the text.
            const std::string t = OctetText(*b, width - 1u);
            std::memcpy(field, t.data(), t.size());
            field[t.size()] = 0;
            break;
        }
        case FieldKind::DateTime:
            put(ParseLocalDateTime(OctetText(*b, 31)));
            break;
        case FieldKind::OidText: {
            if (v.type != kTypeObjectId || width == 0)
                break;
            const std::string t = FormatOid(v.oid).substr(0, width - 1u);
            std::memcpy(field, t.data(), t.size());
            field[t.size()] = 0;
            break;
        }
        case FieldKind::Octets:
        case FieldKind::OctetsFrom: {
            // Cut to the field: a longer value never runs into the next field.
            if (!IsOctetsOrBits(v))
                break;
            const size_t from = f.kind == FieldKind::OctetsFrom ? f.sub : 0;
            if (v.bytes.size() > from)
                std::memcpy(field, v.bytes.data() + from, std::min(v.bytes.size() - from, width));
            break;
        }
        case FieldKind::FirstOctet:
            put(IsOctetsOrBits(v) && !v.bytes.empty() ? v.bytes[0] : 0);
            break;
        case FieldKind::Ip:
        case FieldKind::IpOrBits: {
            const bool octets = f.kind == FieldKind::Ip ? IsOctetType(v.type) : IsOctetsOrBits(v);
            if ((v.type == kTypeIpAddress || octets) && v.bytes.size() >= 4)
                std::memcpy(field, v.bytes.data(), 4);
            break;
        }
        case FieldKind::Mac:
        case FieldKind::MacOrBits: {
            const bool octets = f.kind == FieldKind::Mac ? IsOctetType(v.type) : IsOctetsOrBits(v);
            if (octets && v.bytes.size() >= 6)
                std::memcpy(field, v.bytes.data(), 6);
            break;
        }
        case FieldKind::Be16: {
            if (!IsOctetsOrBits(v))
                break;
            for (size_t k = 0; k < width / 2; ++k) {
                const uint8_t hi = 2 * k < v.bytes.size() ? v.bytes[2 * k] : 0;
                const uint8_t lo = 2 * k + 1 < v.bytes.size() ? v.bytes[2 * k + 1] : 0;
                const uint16_t value = static_cast<uint16_t>(hi * 256 + lo);
                std::memcpy(field + 2 * k, &value, 2);
            }
            break;
        }
        case FieldKind::Be16First: {
            const uint8_t hi = IsOctetsOrBits(v) && v.bytes.size() > 0 ? v.bytes[0] : 0;
            const uint8_t lo = IsOctetsOrBits(v) && v.bytes.size() > 1 ? v.bytes[1] : 0;
            put(static_cast<uint32_t>(hi * 256 + lo));
            break;
        }
        case FieldKind::OctetCount8:
            put(static_cast<uint16_t>(8 * (IsOctetsOrBits(v) ? v.bytes.size() : 0) - 8));
            break;
        default:
            break;
        }
    }
    }
    return !(f.nonZero && stored == 0);
}

} // namespace

int FillFields(FormContext& c, std::span<const FieldSpec> fields)
{
    for (const FieldSpec& f : fields)
        if (!FillField(c, f))
            return kNetDrvParseFailed;
    return 0;
}

const Binding* GroupColumn(const FormContext& c, size_t group, uint8_t col)
{
    const GroupSpec& g = c.form.groups[group];
    const size_t start = c.groupStart[group];
    if (g.cols.empty())
        return &c.list[start];
    for (size_t k = 0; k < g.cols.size(); ++k)
        if (g.cols[k] == col)
            return &c.list[start + k];
    return nullptr;
}

uint32_t GroupIndex(const FormContext& c, size_t group, size_t sub)
{
    const SubIds& name = GroupName(c, group);
    const size_t at = IndexAt(c, group) + sub;
    return at < name.size() ? name[at] : 0;
}

uint32_t BindingInteger(const Binding& b)
{
    return IsIntegerType(b.value.type) ? b.value.number : static_cast<uint32_t>(kNetDrvParseFailed);
}

uint32_t AlarmCategory(ISnmpDrvHost& host, uint32_t entityIndex, uint32_t activeBits)
{
    if (host.EntityLevelCount(entityIndex) != 4)
        return 1;
    uint32_t offline = 0, missing = 0, disabled = 0;
    host.SpecialAlarmBits(&offline, &missing, &disabled);
    for (uint32_t bit : {offline, missing, disabled})
        if (activeBits == (1u << (bit % 32)))
            return 1;
    return 2;
}

int TranslateSnmpReply(const TranslateEnv& env, const BindingList& list, const Msg* request, Msg* reply,
                       int32_t errorStatus, int32_t errorIndex)
{
    if (list.empty() || !reply || !Records(reply) || !env.host)
        return kNetDrvParseFailed;
    NeView ne;
    if (!env.host->FindNe(env.neAddress, env.nePort, &ne))
        return kNetDrvParseFailed;
    const size_t used = static_cast<size_t>(reply->recordSize) * reply->recordCount;
    uint8_t* slot = Records(reply) + used;

    std::vector<size_t> starts;
    for (const FormSpec& f : ReplyForms()) {
        if (env.trapFormsOnly && !(f.code == kTableAlarmNotification && f.type == kEmsNotify))
            continue;
        if (!MatchForm(f, list, &starts))
            continue;
        // A later step of a walk that has left its table may land on objects
        // another table's one-record answer is made of (two reads of one
        // scalar after a mode table's last row): they are no row of the walk,
        // and must not replace the rows it has collected.
        if (!f.accumulating && reply->tableCode != 0 && reply->recordCount > 0)
            continue;
        if (f.accumulating && reply->tableCode != 0) {
            if (!IsKind(reply, f.type, f.code))
                return kNetDrvParseFailed;
        } else {
            InitMsg(reply, f.type, f.code, f.recordSize, Records(reply), ne.neId);
            slot = Records(reply);
        }
        // Never write past the records area: a walk ends here instead.
        const size_t offset = static_cast<size_t>(slot - Records(reply));
        if (offset + f.recordSize > env.capacity)
            return kNetDrvNoMemory;
        std::memset(slot, 0, f.recordSize);
        FormContext ctx{env, list, request, reply, slot, env.capacity - offset, f, starts, ne, errorStatus, errorIndex};
        if (const int rc = FillFields(ctx, f.fields); rc != 0)
            return rc;
        if (f.hook) {
            const int rc = f.hook(ctx);
            if (rc != 0)
                return rc;
            // A hook may have turned the reply into something else (an error text).
            if (reply->type == kEmsError)
                return 0;
        }
        AddRecord(reply);
        return 0;
    }
    return kNetDrvParseFailed;
}

} // namespace ovram::snmp::drv
