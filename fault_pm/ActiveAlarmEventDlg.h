#pragma once
// CActiveAlarmEventDlg: the alarms active now on one NE, or on one shelf,
// slot or port and everything below it, read from the equipment tree that
// the notifications of both modes keep current (no query). Rows are filtered
// by severity, by acknowledged or not and by alarm name, and counted per
// severity; a row opens the detailed dialog or the acknowledgement. The
// caller sets the NE and entity (SetNeEntity) before DoModal.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/EntityAddress.h"
#include "fault_pm/AlarmPresentation.h"
#include "kit/KListDialog.h"

namespace ovram {

class CEntityNode;

class CActiveAlarmEventDlg : public CKListDialog {
public:
    using Display = AlarmDisplay;
    // Counters of the latest pass, shared by every instance: total, then
    // critical .. info.
    enum Counter : int { kTotal = 0, kCritical, kMajor, kMinor, kWarning, kInfo, kCounterCount };
    static const std::array<std::uint32_t, kCounterCount>& Counters();

    explicit CActiveAlarmEventDlg(ui::Window* parent = nullptr);

    Display& GetDisplay() { return display_; }
    // Clears every severity box but that of the severity (1..5).
    void ShowOnlySeverity(int severity);

    // The filter mask of the display boxes: severity bits 0x80 critical ..
    // 0x08 info, 0x1000 not acknowledged, 0x2000 acknowledged, and always
    // both service-effect bits.
    std::uint32_t FilterMask() const;

    void OnRefresh();
    void ApplyFilter();
    void OnDetail();
    void OnAcknowledge();

protected:
    void OnFirstShowHook() override;
    void OnDrawHook(ui::DeviceContext& dc) override;
    void OnOK() override;

private:
    // What the list sorts an entity's row by.
    struct EntityAlarmFacts {
        int severity = 0;
        std::string modelNote;
        std::uint32_t occurTime = 0;
        std::uint32_t receiveTime = 0;
        std::string ackUser;
        std::uint32_t ackTime = 0;
    };
    // The facts of the NE's entities now, in the indexes' order, read under
    // one hold of the data lock; none for an entity that has gone.
    std::vector<std::optional<EntityAlarmFacts>> FactsOf(const std::vector<std::intptr_t>& indexes);
    // The list again from the data store, the rows the severity mask lets through.
    void ShowRows(std::uint32_t mask);
    // 1 when a row was added, 0 when the filter left it out, -1 when data is missing.
    int AddEntityRow(CEntityNode* node, const EntityAddress& address, std::uint32_t mask);
    void WriteCounters();
    void OnRowOpen(int /*row*/) override { OnDetail(); }

    Display display_;
};

} // namespace ovram
