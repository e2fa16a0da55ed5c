#include "snmp/SnmpReplyForms.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "core/ValueHelpers.h"

namespace ovram::snmp::drv {
namespace {

constexpr int kParseError = 32020;

bool IsIntegerType(uint8_t t)
{
    return t == kTypeInteger || t == kTypeCounter32 || t == kTypeGauge32 || t == kTypeTimeTicks ||
           t == kTypeUInteger32;
}

bool IsOctetType(uint8_t t) { return t == kTypeOctetString || t == kTypeOpaque; }

size_t GroupSize(const GroupSpec& g) { return g.cols.empty() ? 1 : g.cols.size(); }

// Tests binding `b` against column `col` of the group's template, with the
// row index copied from the group's first binding `first`.
bool MatchBinding(const GroupSpec& g, uint32_t col, const Binding& first, const Binding& b)
{
    const OidTemplate& t = *g.tpl;
    SubIds copy = TemplateCopy(t);
    if (!g.cols.empty()) {
        copy[t.columnPos] = col;
        if (!t.scalar) {
            // Index: every sub-id of the first binding after its column, as far
            // as the template has room; the rest of the copy stays 0.
            const size_t from = t.columnPos + 1u;
            for (size_t k = from; k < copy.size(); ++k)
                copy[k] = k < first.name.size() ? first.name[k] : 0;
        }
    }
    if (g.match == Match::Exact)
        return b.name == copy;
    if (b.name.size() < g.minLen || b.name.size() > copy.size())
        return false;
    if (!std::equal(b.name.begin(), b.name.end(), copy.begin()))
        return false;
    return std::all_of(copy.begin() + static_cast<ptrdiff_t>(b.name.size()), copy.end(),
                       [](uint32_t v) { return v == 0; });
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

const Binding* ColumnBinding(const FormContext& c, const FieldSpec& fs)
{
    const GroupSpec& g = c.form.groups[fs.group];
    const size_t start = c.groupStart[fs.group];
    if (g.cols.empty())
        return &c.list[start];
    for (size_t k = 0; k < g.cols.size(); ++k)
        if (g.cols[k] == fs.col)
            return &c.list[start + k];
    return nullptr;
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

void FillField(FormContext& c, const FieldSpec& fs)
{
    uint8_t* field = c.record + fs.off;
    const size_t width = fs.width;
    if (fs.kind == FieldKind::Const) {
        Store(field, fs.value, width);
        return;
    }
    // Index reads take the row index from the group's first binding.
    const GroupSpec& g = c.form.groups[fs.group];
    const size_t indexAt = g.tpl->columnPos + 1u;
    const SubIds& indexName = c.list[c.groupStart[fs.group]].name;
    switch (fs.kind) {
    case FieldKind::IndexNum: {
        const size_t at = indexAt + fs.sub;
        Store(field, at < indexName.size() ? indexName[at] : 0, width);
        return;
    }
    case FieldKind::IndexText: {
        if (width == 0)
            return;
        // Cut to the field: a longer index never runs into the next field.
        size_t n = 0;
        for (size_t at = indexAt + fs.sub; at < indexName.size() && n + 1 < width; ++at) {
            if (indexName[at] > 255)
                break;
            field[n++] = static_cast<uint8_t>(indexName[at]);
        }
        field[n] = 0;
        return;
    }
    case FieldKind::IndexIp:
        for (size_t k = 0; k < 4; ++k) {
            const size_t at = indexAt + fs.sub + k;
            field[k] = static_cast<uint8_t>(at < indexName.size() ? indexName[at] : 0);
        }
        return;
    default:
        break;
    }
    const Binding* b = ColumnBinding(c, fs);
    if (!b)
        return;
    switch (fs.kind) {
    case FieldKind::Int:
    case FieldKind::Uns:
        Store(field, BindingInteger(*b), width);
        return;
    case FieldKind::Truth:
        Store(field, BindingInteger(*b) == 1 ? 1 : 0, width);
        return;
    case FieldKind::NotOne:
        Store(field, BindingInteger(*b) != 1 ? 1 : 0, width);
        return;
    case FieldKind::IsTwo:
        Store(field, BindingInteger(*b) == 2 ? 1 : 0, width);
        return;
    case FieldKind::NotTwo:
        Store(field, BindingInteger(*b) != 2 ? 1 : 0, width);
        return;
    case FieldKind::Uptime:
        Store(field, IsIntegerType(b->value.type) ? b->value.number / 100 : kParseError, width);
        return;
    case FieldKind::AlarmBit:
        Store(field, 1u << (BindingInteger(*b) % 32), width);
        return;
    case FieldKind::PortKey:
        Store(field, c.env.host->PortNumberToEntityIndex(BindingInteger(*b), c.ne.modelType, kPortKindLine), width);
        return;
    case FieldKind::Text: {
        if (width == 0)
            return;
        const std::string s = OctetText(*b, width - 1u);
        std::memcpy(field, s.data(), s.size());
        field[s.size()] = 0;
        return;
    }
    case FieldKind::DateTime:
        Store(field, ParseLocalDateTime(OctetText(*b, 31)), width);
        return;
    case FieldKind::FirstOctet: {
        const bool octets = IsOctetType(b->value.type) || b->value.type == kTypeBitString;
        Store(field, octets && !b->value.bytes.empty() ? b->value.bytes[0] : 0, width);
        return;
    }
    case FieldKind::Ip:
        if ((b->value.type == kTypeIpAddress || IsOctetType(b->value.type)) && b->value.bytes.size() >= 4)
            std::memcpy(field, b->value.bytes.data(), 4);
        return;
    case FieldKind::Mac:
        if (IsOctetType(b->value.type) && b->value.bytes.size() >= 6)
            std::memcpy(field, b->value.bytes.data(), 6);
        return;
    case FieldKind::OidText: {
        if (b->value.type != kTypeObjectId || width == 0)
            return;
        const std::string s = FormatOid(b->value.oid).substr(0, width - 1u);
        std::memcpy(field, s.data(), s.size());
        field[s.size()] = 0;
        return;
    }
    case FieldKind::IndexNum:
    case FieldKind::IndexText:
    case FieldKind::IndexIp:
    case FieldKind::Const:
        return;
    }
}

} // namespace

uint32_t BindingInteger(const Binding& b)
{
    return IsIntegerType(b.value.type) ? b.value.number : static_cast<uint32_t>(kParseError);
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
        return kParseError;
    NeView ne;
    if (!env.host->FindNe(env.neAddress, env.nePort, &ne))
        return kParseError;
    const size_t used = static_cast<size_t>(reply->recordSize) * reply->recordCount;
    uint8_t* slot = Records(reply) + used;

    std::vector<size_t> starts;
    for (const FormSpec& f : ReplyForms()) {
        if (env.trapFormsOnly && !(f.code == 330 && f.type == 3))
            continue;
        if (!MatchForm(f, list, &starts))
            continue;
        if (f.accumulating && reply->tableCode != 0) {
            if (!IsKind(reply, f.type, f.code))
                return kParseError;
        } else {
            InitMsg(reply, f.type, f.code, f.recordSize, Records(reply), ne.neId);
            slot = Records(reply);
        }
        // Never write past the records area: a walk ends here instead.
        const size_t offset = static_cast<size_t>(slot - Records(reply));
        if (offset + f.recordSize > env.capacity)
            return kReplyFull;
        std::memset(slot, 0, f.recordSize);
        FormContext ctx{env, list, request, reply, slot, env.capacity - offset, f, starts, ne, errorStatus, errorIndex};
        for (const FieldSpec& fs : f.fields)
            FillField(ctx, fs);
        if (f.hook) {
            const int rc = f.hook(ctx);
            if (rc != 0)
                return rc;
            // A hook may have turned the reply into something else (an error text).
            if (reply->type == 6)
                return 0;
        }
        AddRecord(reply);
        return 0;
    }
    return kParseError;
}

} // namespace ovram::snmp::drv
