/*
 * Turns one field of a fixed-layout request record into a typed SNMP value. The binding's kind
 * selects the case, which sets both how many bytes are read at the field's offset and which type
 * the value gets. Each case that reads the record checks the length first, because the record's
 * read helpers for numbers do no checking themselves. FillBindings empties its whole list when the
 * value callback it is given returns false, so one short field can fail a complete request.
 */
#include "snmp/SnmpRequestFrame.h"

#include <ctime>

#include "core/DateTime.h"

namespace ovram::snmp::drv::frame {

// On false, v is left as it was, since each length check comes before the first write to v.
bool MakeValue(const Bind& b, const RecordRef& rec, const BuildEnv& env, const NeView& ne, Value* v)
{
    const size_t off = b.field.off;
    // Also false for a record with null data, so with such a record only Null and Const succeed.
    auto need = [&](size_t n) { return rec.Has(off, n); };
    switch (b.kind) {
    case Vk::Null:
        v->type = kTypeNull;
        return true;
    case Vk::U8:
        if (!need(1)) return false;
        SetInteger(v, rec.U8(off));
        return true;
    case Vk::I8:
        if (!need(1)) return false;
        // The int8_t cast makes the widening carry the sign: 0xFF becomes 0xFFFFFFFF (-1), not
        // 255.
        SetInteger(v, static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(rec.U8(off)))));
        return true;
    case Vk::U16:
        if (!need(2)) return false;
        SetInteger(v, rec.U16(off));
        return true;
    case Vk::I16:
        if (!need(2)) return false;
        SetInteger(v, static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(rec.U16(off)))));
        return true;
    case Vk::U32:
        if (!need(4)) return false;
        SetInteger(v, rec.U32(off));
        return true;
    case Vk::Gauge:
        if (!need(4)) return false;
        v->type = kTypeGauge32;
        v->number = rec.U32(off);
        return true;
    case Vk::GaugeU16:
        if (!need(2)) return false;
        v->type = kTypeGauge32;
        v->number = rec.U16(off);
        return true;
    case Vk::Text: {
        if (!need(1)) return false;
        std::string t = rec.Text(off);
        // For text, b.value is a maximum length in bytes, and 0 means no limit.
        if (b.value && t.size() > b.value)
            t.resize(b.value);
        SetOctets(v, kTypeOctetString, reinterpret_cast<const uint8_t*>(t.data()), t.size());
        return true;
    }
    case Vk::Ip:
        if (!need(4)) return false;
        // The four bytes are copied in record order, with no byte swapping.
        SetOctets(v, kTypeIpAddress, rec.data + off, 4);
        return true;
    case Vk::Mac:
        if (!need(6)) return false;
        SetOctets(v, kTypeOctetString, rec.data + off, 6);
        return true;
    case Vk::Octets:
        if (!need(b.field.size)) return false;
        SetOctets(v, kTypeOctetString, rec.data + off, b.field.size);
        return true;
    case Vk::OneOctet:
        if (!need(1)) return false;
        SetOctets(v, kTypeOctetString, rec.data + off, 1);
        return true;
    case Vk::TwoWhenTwo:
        if (!need(4)) return false;
        SetInteger(v, rec.U32(off) == 2 ? 2 : 1);
        return true;
    case Vk::TwoWhenNonZero:
        if (!need(4)) return false;
        SetInteger(v, rec.U32(off) != 0 ? 2 : 1);
        return true;
    case Vk::DateTime: {
        if (!need(4)) return false;
        const std::string t = ovram::FormatDateTime(static_cast<std::time_t>(rec.U32(off)));
        SetOctets(v, kTypeOctetString, t.data(), t.size());
        return true;
    }
    case Vk::Const:
        SetInteger(v, b.value);
        return true;
    case Vk::OneTwo:
        if (!need(4)) return false;
        // Anything but 1 gives 2, so 0 does too; TwoOne below is the mirror image.
        SetInteger(v, rec.U32(off) == 1 ? 1 : 2);
        return true;
    case Vk::TwoOne:
        if (!need(4)) return false;
        SetInteger(v, rec.U32(off) == 1 ? 2 : 1);
        return true;
    case Vk::OneZero:
        if (!need(4)) return false;
        SetInteger(v, rec.U32(off) == 1 ? 1 : 0);
        return true;
    case Vk::NonZeroOne:
        if (!need(4)) return false;
        SetInteger(v, rec.U32(off) != 0 ? 1 : 0);
        return true;
    case Vk::Port:
        if (!need(4)) return false;
        // Needs env.host non-null and ne already filled in, both of which BeginRequest takes care
        // of.
        SetInteger(v, env.host->EntityIndexToPortNumber(rec.U32(off), ne.modelType, kPortKindLine));
        return true;
    case Vk::Hundredths:
        if (!need(1)) return false;
        // The largest result is 255 * 100 = 25500.
        SetInteger(v, rec.U8(off) * 100u);
        return true;
    }
    // Reached only by a kind that has no case above.
    return false;
}

} // namespace ovram::snmp::drv::frame
