#pragma once
// A driver that keeps the records of every request it is given and answers
// at once: with the rows a test set for the table and message type, or by
// echoing the request's records (a create gets the next NE id in the
// record's first word). Tests compare what a dialog sent byte by byte.

#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "comm/NetDrv.h"
#include "core/wire/EmsMsg.h"
#include "core/wire/NetDrvError.h"
#include "core/wire/TableCodes.h"
#include "tests/comm/SilentDriver.h"

namespace ovram::test {

struct CapturedRequest {
    std::uint8_t type = 0;
    std::uint16_t table = 0;
    std::uint32_t neId = 0;
    std::uint32_t recordSize = 0;
    std::vector<std::uint8_t> records;
};

class CaptureDriver : public SilentDriver {
public:
    CaptureDriver()
    {
        (void)EmsInit(20000, 0);
        const std::uint8_t loopback[4] = {127, 0, 0, 1};
        (void)EmsConnect(loopback, 19460, "", "");
    }
    ~CaptureDriver() override { (void)EmsShutdown(); }

    // The rows a query (type 1) or a change (type 2) of the table answers with.
    template <class Record>
    void Answer(std::uint16_t table, std::uint8_t type, const std::vector<Record>& rows)
    {
        std::lock_guard<std::mutex> lock(m_);
        Canned& c = canned_[{table, type}];
        c.size = sizeof(Record);
        c.bytes.assign(reinterpret_cast<const std::uint8_t*>(rows.data()),
                       reinterpret_cast<const std::uint8_t*>(rows.data()) + rows.size() * sizeof(Record));
        c.count = static_cast<std::uint32_t>(rows.size());
        c.fail = 0;
    }
    // The table and type fail with a driver code.
    void Fail(std::uint16_t table, std::uint8_t type, int code)
    {
        std::lock_guard<std::mutex> lock(m_);
        canned_[{table, type}].fail = code;
    }
    // Only the nth request (1 the first) of the table and type fails with
    // a driver code; the others are answered as before.
    void FailOnly(std::uint16_t table, std::uint8_t type, unsigned nth, int code)
    {
        std::lock_guard<std::mutex> lock(m_);
        failOnly_[{table, type}] = {nth, code};
    }
    void NextCreatedId(std::uint32_t id) { nextId_ = id; }

    std::vector<CapturedRequest> Requests()
    {
        std::lock_guard<std::mutex> lock(m_);
        return requests_;
    }
    // The requests of one table and type, in order.
    std::vector<CapturedRequest> Requests(std::uint16_t table, std::uint8_t type)
    {
        std::vector<CapturedRequest> out;
        for (const CapturedRequest& r : Requests())
            if (r.table == table && r.type == type)
                out.push_back(r);
        return out;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_);
        requests_.clear();
    }

protected:
    void AgentRoutine_Send(comm::NetDrvRequest* slot) override
    {
        const EmsMsg* rq = slot->message;
        CapturedRequest c{rq->type, rq->tableCode, rq->neId, rq->recordSize, {}};
        if (const auto* base = static_cast<const std::uint8_t*>(EmsMsgRecords(rq)); base != nullptr)
            c.records.assign(base, base + std::size_t(rq->recordCount) * rq->recordSize);
        std::lock_guard<std::mutex> lock(m_);
        requests_.push_back(c);
        slot->noReply = 1;
        auto* reply = reinterpret_cast<EmsMsg*>(slot->buffer);
        std::memset(reply, 0, sizeof(EmsMsg));
        reply->type = kEmsReply;
        reply->tableCode = rq->tableCode;
        reply->neId = rq->neId;
        if (const auto only = failOnly_.find({rq->tableCode, rq->type}); only != failOnly_.end()) {
            unsigned seen = 0;
            for (const CapturedRequest& r : requests_)
                seen += r.table == rq->tableCode && r.type == rq->type ? 1 : 0;
            if (seen == only->second.first) {
                slot->status = static_cast<std::uint32_t>(only->second.second);
                return;
            }
        }
        const auto it = canned_.find({rq->tableCode, rq->type});
        if (it != canned_.end() && it->second.fail != 0) {
            slot->status = static_cast<std::uint32_t>(it->second.fail);
            return;
        }
        if (it != canned_.end()) {
            replyBytes_ = it->second.bytes;
            reply->recordSize = it->second.size;
            reply->recordCount = it->second.count;
        } else {
            replyBytes_ = c.records;
            reply->recordSize = rq->recordSize;
            reply->recordCount = rq->recordCount;
            // A created record comes back with the id the peer gave it.
            if (rq->type == kEmsModify && IsCreate(rq->tableCode) && replyBytes_.size() >= 4)
                std::memcpy(replyBytes_.data(), &nextId_, 4);
        }
        reply->totalCount = reply->recordCount;
        SetEmsMsgRecords(reply, replyBytes_.empty() ? nullptr : replyBytes_.data());
        slot->status = 0;
    }

private:
    struct Canned {
        std::vector<std::uint8_t> bytes;
        std::uint32_t size = 0;
        std::uint32_t count = 0;
        int fail = 0;
    };
    static bool IsCreate(std::uint16_t table) { return table == kTableNeCreate; }

    std::mutex m_;
    std::map<std::pair<std::uint16_t, std::uint8_t>, Canned> canned_;
    std::map<std::pair<std::uint16_t, std::uint8_t>, std::pair<unsigned, int>> failOnly_;
    std::vector<CapturedRequest> requests_;
    std::vector<std::uint8_t> replyBytes_;
    std::uint32_t nextId_ = 1;
};

} // namespace ovram::test
