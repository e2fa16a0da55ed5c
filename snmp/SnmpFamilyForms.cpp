#include "snmp/SnmpFamilyForms.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "core/EntityAddress.h"

namespace ovram::snmp::drv::fam {
namespace {

constexpr int kParseError = 32020;

bool IsOctets(const Value& v)
{
    return v.type == kTypeOctetString || v.type == kTypeOpaque || v.type == kTypeBitString;
}

void Store(uint8_t* field, uint32_t v, size_t width)
{
    std::memcpy(field, &v, std::min<size_t>(width, 4));
}

uint32_t PortKey(const FormContext& c, uint32_t number, uint32_t kind)
{
    return c.env.host->PortNumberToEntityIndex(number, c.ne.modelType, kind);
}

const SubIds& GroupName(const FormContext& c, size_t group) { return c.list[c.groupStart[group]].name; }

size_t IndexAt(const FormContext& c, size_t group) { return c.form.groups[group].tpl->columnPos + 1u; }

// Fills one field; false when the field rejects its value.
bool Fill(FormContext& c, const XField& f)
{
    uint8_t* field = c.record + f.off;
    const size_t width = f.width;
    uint32_t stored = 0;
    auto put = [&](uint32_t v) {
        stored = v;
        Store(field, v, width);
    };
    switch (f.kind) {
    case Xk::Const:
        put(f.value);
        break;
    case Xk::IndexNum:
        put(GroupIndex(c, f.group, f.sub));
        break;
    case Xk::IndexText: {
        if (width == 0)
            return true;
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
    case Xk::IndexIp:
    case Xk::IndexMac: {
        const size_t n = f.kind == Xk::IndexIp ? 4 : 6;
        for (size_t k = 0; k < n; ++k)
            field[k] = static_cast<uint8_t>(GroupIndex(c, f.group, f.sub + k));
        break;
    }
    case Xk::IndexPortKey:
        put(PortKey(c, GroupIndex(c, f.group, f.sub), f.value));
        break;
    case Xk::IndexPortAuto: {
        // Numbers below the first line port are the uplinks'.
        const uint32_t number = GroupIndex(c, f.group, f.sub);
        const uint32_t firstLine = c.env.host->PortNumberRangeMin(0, c.ne.modelType);
        put(PortKey(c, number, number < firstLine ? kPortKindUplink : kPortKindLine));
        break;
    }
    case Xk::IndexCtrlPort: {
        const EntityAddress a =
            ControllerPortAddress(1, static_cast<int>(GroupIndex(c, f.group, f.sub)), c.ne.modelType);
        put(EntityAddressToIndexByValue(a));
        break;
    }
    case Xk::IntervalEnd: {
        const int64_t now = c.env.now ? c.env.now : static_cast<int64_t>(::time(nullptr));
        const int64_t n = c.record[f.sub];
        put(static_cast<uint32_t>(900 * (now / 900 - n + 1)));
        break;
    }
    case Xk::RequestCopy: {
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
        case Xk::Int:
            put(number);
            break;
        case Xk::Truth:
            put(number == 1 ? 1 : 0);
            break;
        case Xk::NotOne:
            put(number != 1 ? 1 : 0);
            break;
        case Xk::NonZero:
            put(number != 0 ? 1 : 0);
            break;
        case Xk::Low8:
            put(number & 0xFFu);
            break;
        case Xk::Div100:
            put(static_cast<uint32_t>(static_cast<int32_t>(number) / 100));
            break;
        case Xk::ValuePortKey:
            put(PortKey(c, number, f.value));
            break;
        case Xk::RootPort:
            put(MakeEntityIndex(1, 1, 1, static_cast<uint8_t>(number), 0));
            break;
        case Xk::Text: {
            if (width == 0 || !(v.type == kTypeOctetString || v.type == kTypeOpaque))
                break;
            // Cut to the field; a NUL inside the value ends the text.
            const size_t n = std::min<size_t>(
                std::find(v.bytes.begin(), v.bytes.end(), uint8_t{0}) - v.bytes.begin(), width - 1);
            if (n > 0)
                std::memcpy(field, v.bytes.data(), n);
            field[n] = 0;
            break;
        }
        case Xk::Octets:
        case Xk::OctetsFrom: {
            // Cut to the field: a longer value never runs into the next field.
            if (!IsOctets(v))
                break;
            const size_t from = f.kind == Xk::OctetsFrom ? f.sub : 0;
            if (v.bytes.size() > from)
                std::memcpy(field, v.bytes.data() + from, std::min(v.bytes.size() - from, width));
            break;
        }
        case Xk::FirstOctet:
            put(IsOctets(v) && !v.bytes.empty() ? v.bytes[0] : 0);
            break;
        case Xk::Ip:
            if ((v.type == kTypeIpAddress || IsOctets(v)) && v.bytes.size() >= 4)
                std::memcpy(field, v.bytes.data(), 4);
            break;
        case Xk::Mac:
            if (IsOctets(v) && v.bytes.size() >= 6)
                std::memcpy(field, v.bytes.data(), 6);
            break;
        case Xk::Be16: {
            if (!IsOctets(v))
                break;
            for (size_t k = 0; 2 * k + 1 < width + 0 && k < width / 2; ++k) {
                const uint8_t hi = 2 * k < v.bytes.size() ? v.bytes[2 * k] : 0;
                const uint8_t lo = 2 * k + 1 < v.bytes.size() ? v.bytes[2 * k + 1] : 0;
                const uint16_t value = static_cast<uint16_t>(hi * 256 + lo);
                std::memcpy(field + 2 * k, &value, 2);
            }
            break;
        }
        case Xk::Be16First: {
            const uint8_t hi = IsOctets(v) && v.bytes.size() > 0 ? v.bytes[0] : 0;
            const uint8_t lo = IsOctets(v) && v.bytes.size() > 1 ? v.bytes[1] : 0;
            put(static_cast<uint32_t>(hi * 256 + lo));
            break;
        }
        case Xk::OctetCount8:
            put(static_cast<uint16_t>(8 * (IsOctets(v) ? v.bytes.size() : 0) - 8));
            break;
        default:
            break;
        }
    }
    }
    return !(f.nonZero && stored == 0);
}

const XForm* FindXForm(const FormSpec& form)
{
    for (auto table : {XdslForms(), ServiceForms(), BridgeForms(), TrunkForms()})
        for (const XForm& x : table)
            if (x.groups.data() == form.groups.data() && x.code == form.code && x.type == form.type)
                return &x;
    return nullptr;
}

int FillFamily(FormContext& c)
{
    const XForm* x = FindXForm(c.form);
    if (!x)
        return kParseError;
    const int rc = FillFields(c, x->fields);
    if (rc != 0)
        return rc;
    return x->extra ? x->extra(c) : 0;
}

} // namespace

int EchoOfModify(FormContext& c)
{
    if (c.request && c.request->type == 2)
        c.reply->type = 2;
    return 0;
}

int FillFields(FormContext& c, std::span<const XField> fields)
{
    for (const XField& f : fields)
        if (!Fill(c, f))
            return kParseError;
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

const std::vector<FormSpec>& FamilyReplyForms()
{
    // The families' forms in their order of testing; none repeats another's
    // tests, so their place after the NE system forms changes no answer.
    static const std::vector<FormSpec> forms = [] {
        std::vector<FormSpec> v;
        for (auto table : {XdslForms(), ServiceForms(), BridgeForms(), TrunkForms()})
            for (const XForm& x : table)
                v.push_back(FormSpec{x.code, x.type, x.recordSize, x.accumulating, x.groups, {}, FillFamily});
        return v;
    }();
    return forms;
}

} // namespace ovram::snmp::drv::fam
