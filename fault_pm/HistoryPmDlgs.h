#pragma once
// The 15-minute history records of one line port, CO side first and RT side
// second, as a list and a chart:
//  - CAdslHistoryPmDlg ("ADSL History PM", tables 616 and 617);
//  - CShdslHistoryPmDlg ("SHDSL History PM", table 811 for each side);
//  - CXdslLongTermPmDlg ("xDSL Long-Term PM", the records collected for the
//    port between a start and a stop time, tables 110 and 111).
//
//   CAdslHistoryPmDlg dlg;
//   dlg.SetNeEntity(neId, &port);
//   dlg.DoModal();

#include <cstdint>

#include "fault_pm/PmIntervalListDlg.h"

namespace ovram {

class CAdslHistoryPmDlg : public CPmIntervalListDlg {
public:
    explicit CAdslHistoryPmDlg(ui::Window* parent = nullptr);
    // Loads the list: the CO records, then the RT records. 0, or the code
    // of the request that failed (the rows received before it stay).
    int Refresh(bool silent) override;
};

class CShdslHistoryPmDlg : public CPmIntervalListDlg {
public:
    explicit CShdslHistoryPmDlg(ui::Window* parent = nullptr);
    int Refresh(bool silent) override;
};

class CXdslLongTermPmDlg : public CPmIntervalListDlg {
public:
    explicit CXdslLongTermPmDlg(ui::Window* parent = nullptr);
    // The window of collection shown (seconds since 1970).
    void SetInterval(std::uint32_t start, std::uint32_t stop)
    {
        start_ = start;
        stop_ = stop;
    }
    int Refresh(bool silent) override;

private:
    std::uint32_t start_ = 0;
    std::uint32_t stop_ = 0;
};

} // namespace ovram
