#pragma once
// The trap managers of one NE: the addresses it sends its traps to, each
// with its trap community and version. Managers are added through the
// setting dialog and deleted from the NE's table.

#include <cstdint>

#include "ne/NeSnmpListDlg.h"

namespace ovram {

struct NeSnmpManagerRecord;

class CNeSnmpManagerIpAddressListDlg : public CNeSnmpListDlg {
public:
    explicit CNeSnmpManagerIpAddressListDlg(ui::Window* parent = nullptr);

protected:
    void Fill() override;

private:
    void WriteRow(int row, const NeSnmpManagerRecord& r);
    void OnAdd();
    void OnDelete();
};

} // namespace ovram
