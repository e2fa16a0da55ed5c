#pragma once
// The users' operation log on the server: CUserOperationLogCriteriaDlg
// picks the operator, the target NE and the time window, and its Query
// opens CUserOperationLogListDlg, which reads the matching entries a page
// (at most 5,000 entries) at a time and moves through the pages.

#include <cstdint>
#include <string>
#include <vector>

#include "core/wire/layouts/LogonRecords.h"
#include "kit/KListDialog.h"
#include "server/users/UserAdminRules.h"

namespace ovram {

class CUserOperationLogCriteriaDlg : public CKDialog {
public:
    struct Fields {
        int fromOn = 1;
        int toOn = 1;
    };
    CUserOperationLogCriteriaDlg();
    Fields& GetFields() { return fields_; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void OnLocationChanged();
    void OnTimeBoxes();
    std::uint32_t PickedTime(int dateId, int timeId) const;

    Fields fields_;
};

class CUserOperationLogListDlg : public CKListDialog {
public:
    CUserOperationLogListDlg();

    // The window of operation times (0: no bound).
    void SetTimeBounds(std::uint32_t from, std::uint32_t to)
    {
        from_ = from;
        to_ = to;
    }
    const std::vector<UserOperationLogRecord>& Records() const { return records_; }
    int Refresh(bool silent) override;

protected:
    bool OnInitDialog() override;

private:
    std::uint32_t from_ = 0;
    std::uint32_t to_ = 0;
    std::vector<UserOperationLogRecord> records_;
};

} // namespace ovram
