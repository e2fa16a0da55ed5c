#pragma once
// Variable bindings of a message: a name (an OID) and a value, chained in a
// list that encodes as one SEQUENCE.

#include "snmp/SnmpValue.h"

#include <memory>

namespace ovram {

class CSnmpVarBind : public CSnmpObject {
public:
    CSnmpVarBind() = default;
    CSnmpVarBind(std::unique_ptr<CSnmpOid> name, std::unique_ptr<CSnmpValue> value);
    CSnmpVarBind(const CSnmpVarBind&) = delete;
    CSnmpVarBind& operator=(const CSnmpVarBind&) = delete;

    void SetName(std::unique_ptr<CSnmpOid> name);
    void SetValue(std::unique_ptr<CSnmpValue> value);
    const CSnmpOid* GetName() const { return name_; }
    const CSnmpValue* GetValue() const { return value_; }
    CSnmpVarBind* Next() const { return next_.get(); }

    // Reads one binding's content: an OID name and one value, nothing else.
    // False (the binding then unusable) when it is malformed.
    bool Decode(BerReader& in);

    // SEQUENCE of name and value; a binding without a value sends NULL.
    void Encode(std::uint8_t*& cursor) const override;
    std::size_t EncodedSize() const override { return BerTlvSize(ContentSize()); }

private:
    friend class CSnmpVarBindList;
    std::size_t ContentSize() const;

    // Name and value point either at a decoded value held in place or at
    // one given by the caller.
    const CSnmpOid* name_ = nullptr;
    const CSnmpValue* value_ = nullptr;
    std::unique_ptr<CSnmpOid> ownName_;
    std::unique_ptr<CSnmpValue> ownValue_;
    SnmpValueHolder heldName_;
    SnmpValueHolder heldValue_;
    std::unique_ptr<CSnmpVarBind> next_;
};

class CSnmpVarBindList : public CSnmpObject {
public:
    CSnmpVarBindList() = default;
    ~CSnmpVarBindList() override;
    CSnmpVarBindList(const CSnmpVarBindList&) = delete;
    CSnmpVarBindList& operator=(const CSnmpVarBindList&) = delete;

    void Append(std::unique_ptr<CSnmpVarBind> bind);
    // Puts `bind` in place of the first binding and returns the old one.
    std::unique_ptr<CSnmpVarBind> ReplaceHead(std::unique_ptr<CSnmpVarBind> bind);
    void PushFront(std::unique_ptr<CSnmpVarBind> bind);
    CSnmpVarBind* GetHead() const { return head_.get(); }
    std::size_t Count() const { return count_; }
    // 1-based; null outside the list.
    CSnmpVarBind* At(std::size_t n) const;

    void Encode(std::uint8_t*& cursor) const override;
    std::size_t EncodedSize() const override { return BerTlvSize(ContentSize()); }
    std::size_t ContentSize() const;

private:
    std::unique_ptr<CSnmpVarBind> head_;
    CSnmpVarBind* tail_ = nullptr;
    std::size_t count_ = 0;
};

} // namespace ovram
