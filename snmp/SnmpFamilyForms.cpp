#include "snmp/SnmpFamilyForms.h"

namespace ovram::snmp::drv::fam {

int EchoOfModify(FormContext& c)
{
    if (c.request && c.request->type == kEmsModify)
        c.reply->type = kEmsModify;
    return 0;
}

const std::vector<FormSpec>& FamilyReplyForms()
{
    // The families' forms in their order of testing; none repeats another's
    // tests, so their place after the NE system forms changes no answer.
    static const std::vector<FormSpec> forms = [] {
        std::vector<FormSpec> v;
        for (auto table : {XdslForms(), ServiceForms(), BridgeForms(), TrunkForms()})
            v.insert(v.end(), table.begin(), table.end());
        return v;
    }();
    return forms;
}

} // namespace ovram::snmp::drv::fam
