#pragma once
// "xDSL Forwarding Broadcast VLANs": the VLANs whose broadcasts one ADSL
// line card forwards, read-only, five a row. The card is chosen by shelf
// and slot; the list is read at opening and again only on Refresh.
//
//   OpenBroadcastVlanDialog(neId, entity);   // the NE itself: its first card

#include <cstdint>

#include "bridge/VlanBitmapDlgs.h"

namespace ovram {

class CXdslForwardingBroadcastVlansDlg : public CVlanNumberListDlg {
public:
    explicit CXdslForwardingBroadcastVlansDlg(ui::Window* parent = nullptr);

protected:
    void OnFirstShowHook() override;
    int ReadBitmap(VlanBitmapRecord& bitmap, bool& found) override;

private:
    void FillSlots();
};

void OpenBroadcastVlanDialog(std::uint32_t neId, const CEntityRef& entity);

} // namespace ovram
