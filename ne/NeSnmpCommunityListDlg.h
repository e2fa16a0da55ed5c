#pragma once
// The SNMP communities of one NE, with their permissions. Modify, add and
// delete go to the NE's community table through the setting dialog; in
// show mode the list is read-only. A user whose class may not change the
// communities sees the read / write ones only when the community the client
// itself uses is read / write.

#include <cstdint>
#include <map>
#include <vector>

#include "core/wire/layouts/CommandRecords.h"
#include "ne/NeSnmpListDlg.h"

namespace ovram {

class CNeSnmpCommunityListDlg : public CNeSnmpListDlg {
public:
    explicit CNeSnmpCommunityListDlg(ui::Window* parent = nullptr);

protected:
    void Fill() override;
    void OnRowOpen(int /*row*/) override { OnModify(); }

private:
    // The row's texts and the record they show, kept by the row's number.
    void WriteRow(int row, const NeSnmpCommunityRecord& r);
    void OnModify();
    void OnAdd();
    void OnDelete();

    std::map<std::intptr_t, NeSnmpCommunityRecord> records_;
};

} // namespace ovram
