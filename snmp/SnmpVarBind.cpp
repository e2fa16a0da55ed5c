/*
 * Encodes and decodes bindings whose name and value are reached through plain pointers, aimed
 * either at an object the caller handed over or at one decoded into the binding's own storage. The
 * list owns its bindings through the chain of next pointers, and its raw tail pointer and count
 * must follow every change to that chain. Sizes are computed before anything is written, so both
 * passes must agree byte for byte.
 */
#include "snmp/SnmpVarBind.h"

namespace ovram {

CSnmpVarBind::CSnmpVarBind(std::unique_ptr<CSnmpOid> name, std::unique_ptr<CSnmpValue> value)
{
    SetName(std::move(name));
    SetValue(std::move(value));
}

void CSnmpVarBind::SetName(std::unique_ptr<CSnmpOid> name)
{
    ownName_ = std::move(name);
    // Discards a name decoded earlier; name_ must then be aimed anew, and becomes null when no
    // name was given.
    heldName_.emplace<std::monostate>();
    name_ = ownName_.get();
}

void CSnmpVarBind::SetValue(std::unique_ptr<CSnmpValue> value)
{
    ownValue_ = std::move(value);
    heldValue_.emplace<std::monostate>();
    value_ = ownValue_.get();
}

bool CSnmpVarBind::Decode(BerReader& in)
{
    if (in.ReadTag() != ber::kObjectId || !in.Ok())
        return false;
    ownName_.reset();
    ownValue_.reset();
    name_ = static_cast<const CSnmpOid*>(DecodeSnmpValueInto(ber::kObjectId, in, heldName_));
    if (!name_)
        return false;
    const std::uint8_t tag = in.ReadTag();
    if (!in.Ok())
        return false;
    value_ = DecodeSnmpValueInto(tag, in, heldValue_);
    return value_ != nullptr && in.AtEnd();
}

std::size_t CSnmpVarBind::ContentSize() const
{
    // A missing part counts 2 bytes, its tag and a zero length, exactly as Encode writes it.
    return (name_ ? name_->EncodedSize() : 2) + (value_ ? value_->EncodedSize() : 2);
}

void CSnmpVarBind::Encode(std::uint8_t*& cursor) const
{
    *cursor++ = ber::kSequence;
    BerWriteLength(cursor, ContentSize());
    if (name_) {
        name_->Encode(cursor);
    } else {
        *cursor++ = ber::kObjectId;
        *cursor++ = 0;
    }
    if (value_) {
        value_->Encode(cursor);
    } else {
        *cursor++ = ber::kNull;
        *cursor++ = 0;
    }
}

CSnmpVarBindList::~CSnmpVarBindList()
{
    // Unlink iteratively: a long chain must not recurse once per binding.
    while (head_)
        head_ = std::move(head_->next_);
}

void CSnmpVarBindList::Append(std::unique_ptr<CSnmpVarBind> bind)
{
    if (!bind)
        return;
    CSnmpVarBind* raw = bind.get();
    if (tail_)
        tail_->next_ = std::move(bind);
    else
        head_ = std::move(bind);
    // The appended binding may carry a chain of its own.
    tail_ = raw;
    ++count_;
    // Appending a binding with two more behind it raises the count by 3 and makes the last of them
    // the tail.
    while (tail_->next_) {
        tail_ = tail_->next_.get();
        ++count_;
    }
}

std::unique_ptr<CSnmpVarBind> CSnmpVarBindList::ReplaceHead(std::unique_ptr<CSnmpVarBind> bind)
{
    if (!head_) {
        Append(std::move(bind));
        return nullptr;
    }
    if (!bind) {
        return nullptr;
    }
    std::unique_ptr<CSnmpVarBind> old = std::move(head_);
    // The successors move to the new head first, so the caller gets back a lone binding and the
    // count stays the same.
    bind->next_ = std::move(old->next_);
    head_ = std::move(bind);
    // Holds only for a list of one, whose tail would otherwise point at the binding handed out.
    if (tail_ == old.get())
        tail_ = head_.get();
    return old;
}

void CSnmpVarBindList::PushFront(std::unique_ptr<CSnmpVarBind> bind)
{
    if (!bind)
        return;
    bind->next_ = std::move(head_);
    head_ = std::move(bind);
    if (!tail_)
        tail_ = head_.get();
    ++count_;
}

CSnmpVarBind* CSnmpVarBindList::At(std::size_t n) const
{
    if (n == 0)
        return nullptr;
    CSnmpVarBind* b = head_.get();
    // At(3) takes two steps from the head; a number past the end stops on null.
    for (std::size_t i = 1; b && i < n; ++i)
        b = b->next_.get();
    return b;
}

std::size_t CSnmpVarBindList::ContentSize() const
{
    std::size_t n = 0;
    for (const CSnmpVarBind* b = head_.get(); b; b = b->next_.get())
        n += b->EncodedSize();
    return n;
}

void CSnmpVarBindList::Encode(std::uint8_t*& cursor) const
{
    *cursor++ = ber::kSequence;
    BerWriteLength(cursor, ContentSize());
    for (const CSnmpVarBind* b = head_.get(); b; b = b->next_.get())
        b->Encode(cursor);
}

} // namespace ovram
