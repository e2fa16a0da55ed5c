#pragma once
// "xDSL Forwarding Broadcast VLANs": the VLANs whose broadcasts one ADSL
// line card forwards, read-only, five a row. The card is chosen by shelf
// and slot; the list is read at opening and again only on Refresh.
//
//   CXdslForwardingBroadcastVlansDlg dlg;
//   dlg.SetNeEntity(neId, &entity);   // the NE itself: its first card
//   dlg.DoModal();

#include <cstdint>

#include "xdsl/VlanBitmapDlgs.h"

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

} // namespace ovram
