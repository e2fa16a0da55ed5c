#pragma once
// A small equipment family for data-store tests: NE type 2 with one shelf
// (type 20) of three slots, a card (type 100) of four ports (type 64) that a
// board record puts into slot 1 or 2, and a fixed fan unit (type 300) in slot 3.

#include <string>

#include "core/DataStore.h"

namespace ovram::test {

inline const char* kSmallModels = R"(
[SYSTEM]
MAXENTITYLEVEL1=1
MAXENTITYLEVEL2=1
MAXENTITYLEVEL3=24
MAXENTITYLEVEL4=48
MAXENTITYLEVEL5=2
MAXPORT01=8,8,8,8
[ENTITYMODELLIST]
MODELCNT=6
MODEL1=NE
MODEL2=SHELF
MODEL3=CARD
MODEL4=FAN
MODEL5=PORT
MODEL6=NE4
[NE]
VENDORTYPE=2
LEVEL=1
CHILDCNT=1
SUBPROVCLASS1=30
CHILDFIXED1=20
[NE4]
VENDORTYPE=4
LEVEL=1
CHILDCNT=1
SUBPROVCLASS1=30
CHILDFIXED1=20
[SHELF]
VENDORTYPE=20
LEVEL=2
CHILDCNT=3
SUBPROVCLASSDEF=01
SUBPROVCLASS3=10
CHILDFIXED3=300
CHILDNAMELIST=A,B
[CARD]
VENDORTYPE=100
LEVEL=3
PROVCLASS=01
CHILDCNT=4
SUBPROVCLASSDEF=40
CHILDFIXEDDEF=64
[FAN]
VENDORTYPE=300
LEVEL=3
PROVCLASS=10
[PORT]
VENDORTYPE=64
LEVEL=4
PROVCLASS=40
)";

inline const char* kSmallAlarms = R"(
[CARD]
ALARM0=LOST,MJ,SA,Card lost
ALARM1=CARDFAIL,CR,SA,Card failure
[PORT]
ALARM1=LOS,MJ,SA,Loss of signal
)";

// A data store with the small family loaded.
class SmallStore : public CDataStore {
public:
    SmallStore()
    {
        Models().LoadEntityModelsFromText(kSmallModels, kSmallAlarms, "");
    }
    ~SmallStore() override { ResetEntityLevelMax(); }

    // Adds an NE of model 2 (id, name, last address byte) and returns it.
    CNeRecord* AddSmallNe(uint32_t id, const char* name, uint8_t lastByte, int location = 0,
                          uint32_t model = 2)
    {
        const uint8_t ip[4] = {10, 0, 0, lastByte};
        CNeRecord ne(id, location, ip, 161, name, "public", model, model, nullptr);
        if (AddNe(&ne) != 0)
            return nullptr;
        return FindNe(id);
    }
};

} // namespace ovram::test
