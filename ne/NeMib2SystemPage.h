#pragma once
// The NE's MIB-2 system group as texts: description, object id, up time and
// services are read-only; contact, name and place may be edited where the
// host allows it.

#include <string>

#include "kit/KDialog.h"

namespace ovram {

struct NeMib2Texts {
    std::string description;
    std::string objectId;
    std::string upTime;
    std::string contact;
    std::string name;
    std::string location;
    std::string services;
};

class CNeMib2SystemPage : public CKDialog {
public:
    CNeMib2SystemPage();

    NeMib2Texts texts;

    void OnFirstShowHook() override;
};

} // namespace ovram
