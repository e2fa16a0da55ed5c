#pragma once
// The context a dialog or view works on: a location (0: all), an NE (0:
// none), an entity inside that NE and a user. The caller sets it before the
// window is made; a tabbed dialog hands it on to its pages.

#include <cstddef>
#include <string>

#include "core/EntityAddress.h"

namespace ovram {

class CWindowContext {
public:
    static constexpr std::size_t kMaxUserName = 10;

    CWindowContext() = default;
    virtual ~CWindowContext() = default;

    virtual int GetLocationId() const { return locationId_; }
    virtual void SetLocationId(int id) { locationId_ = id; }
    virtual int GetNeId() const { return neId_; }
    virtual void SetNeId(int id) { neId_ = id; }
    virtual const CEntityRef& GetEntity() const { return entity_; }
    // The NE, the entity reset to the NE itself (index 1), then the given one (if any).
    virtual void SetNeEntity(int neId, const CEntityRef* entity = nullptr)
    {
        neId_ = neId;
        entity_ = CEntityRef(1);
        if (entity != nullptr)
            entity_ = *entity;
    }
    virtual std::string GetUserName() const { return userName_; }
    // At most 10 characters; null empties the name.
    virtual void SetUserName(const char* name)
    {
        userName_ = name != nullptr ? std::string(name).substr(0, kMaxUserName) : std::string();
    }

private:
    int locationId_ = 0;
    int neId_ = 0;
    CEntityRef entity_{1};
    std::string userName_;
};

} // namespace ovram
