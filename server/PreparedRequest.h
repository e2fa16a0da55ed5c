#pragma once
// A change request made once and sent unchanged to one NE after another:
// the table and a copy of its records. Only the NE differs between sends.

#include <cstdint>
#include <functional>
#include <span>
#include <utility>
#include <vector>

#include "comm/TypedRequest.h"

namespace ovram {

class CPreparedRequest {
public:
    CPreparedRequest() = default;

    // A modify (type 2) of the table carrying the records.
    template <class Record>
    static CPreparedRequest Of(TableCode table, std::span<const Record> records)
    {
        CPreparedRequest p;
        p.table_ = table;
        p.count_ = records.size();
        p.recordSize_ = sizeof(Record);
        p.send_ = [table, copy = std::vector<Record>(records.begin(), records.end())](
                      const comm::WritePass& pass, comm::CNetDrv& driver, const comm::RequestOptions& options) {
            std::vector<std::uint8_t> replies;
            return comm::RequestRecords(pass, driver, comm::RecordAction::Modify, table,
                                        std::span<const Record>(copy), replies, options);
        };
        return p;
    }
    template <class Record>
    static CPreparedRequest Of(TableCode table, const Record& record)
    {
        return Of(table, std::span<const Record>(&record, 1));
    }

    bool HasRecords() const { return count_ != 0 && send_ != nullptr; }
    TableCode Table() const { return table_; }
    std::size_t RecordCount() const { return count_; }
    std::size_t RecordSize() const { return recordSize_; }
    // Sends it for the NE of the options under the write gate's pass; 0,
    // or a driver code.
    [[nodiscard]] int Send(const comm::WritePass& pass, comm::CNetDrv& driver,
                           const comm::RequestOptions& options) const
    {
        return send_ ? send_(pass, driver, options) : kNetDrvBadParameter;
    }

private:
    TableCode table_{};
    std::size_t count_ = 0;
    std::size_t recordSize_ = 0;
    std::function<int(const comm::WritePass&, comm::CNetDrv&, const comm::RequestOptions&)> send_;
};

} // namespace ovram
