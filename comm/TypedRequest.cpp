#include "comm/TypedRequest.h"

#include <cstring>
#include <functional>

#include "core/wire/EmsMsg.h"
#include "core/wire/NetDrvError.h"

namespace ovram::comm {
namespace detail {

namespace {

// The one exchange of the typed calls: `type` is the wire's query or change.
int Exchange(int type, TableCode table, const void* records, std::size_t count, std::size_t size,
             const RequestOptions& options, const ReplyRecords& out,
             const std::function<int(EmsMsg&, const CNetDrv::ReplyReader&)>& send)
{
    // Every request carries at least one record; the send area bounds the rest.
    if (records == nullptr || count == 0 || size == 0 || count > kSendAreaRecordBytes / size)
        return kNetDrvBadParameter;
    EmsMsg request{};
    (void)InitEmsMsg(&request, type, table, static_cast<std::uint32_t>(size), records, options.neId);
    request.recordCount = static_cast<std::uint32_t>(count);
    request.totalCount = request.recordCount;

    const CNetDrv::ReplyReader read = [&out, &options, table](const EmsMsg& reply) {
        if (options.header != nullptr)
            *options.header = ReplyHeader{reply.type, reply.tableCode, reply.totalCount, reply.recordCount};
        // A reply of another table carries another layout, whatever its
        // size: its records are never taken for the request's. (The log-on
        // and a sent message are answered as pushed messages, type 3.)
        if (reply.tableCode != table || (reply.type != kEmsReply && reply.type != kEmsNotify))
            return int(kNetDrvParseFailed);
        if (reply.recordCount == 0) {
            (void)out.reserve(out.target, 0);
            return 0;
        }
        const auto* base = static_cast<const std::uint8_t*>(EmsMsgRecords(&reply));
        // A record smaller than the caller's type does not carry its layout;
        // nothing of such a reply is read.
        if (base == nullptr || reply.recordSize < out.recordSize)
            return int(kNetDrvParseFailed);
        // The records lie in the driver's receive buffer; counts that say
        // otherwise are not believed.
        if (std::uint64_t{reply.recordCount} * reply.recordSize > kReceiveAreaSize)
            return int(kNetDrvParseFailed);
        auto* to = static_cast<std::uint8_t*>(out.reserve(out.target, reply.recordCount));
        for (std::uint32_t i = 0; i < reply.recordCount; ++i)
            std::memcpy(to + i * out.recordSize, base + std::size_t(i) * reply.recordSize, out.recordSize);
        return 0;
    };
    return send(request, read);
}

} // namespace

int RecordExchange::Query(CNetDrv& driver, TableCode table, const void* records, std::size_t count,
                          std::size_t size, const RequestOptions& options, const ReplyRecords& out)
{
    return Exchange(kEmsQuery, table, records, count, size, options, out,
                    [&](EmsMsg& request, const CNetDrv::ReplyReader& read) {
                        return driver.RequestAndRead(&request, options.failureTitle, options.timeoutMs,
                                                     options.wait, read, options.errorText);
                    });
}

int RecordExchange::Command(CNetDrv& driver, CommandTable table, const void* records, std::size_t count,
                            std::size_t size, const RequestOptions& options, const ReplyRecords& out)
{
    // A command goes as a change on the wire; its table alone says it stores nothing.
    return Exchange(kEmsModify, table.Code(), records, count, size, options, out,
                    [&](EmsMsg& request, const CNetDrv::ReplyReader& read) {
                        return driver.RequestAndRead(&request, options.failureTitle, options.timeoutMs,
                                                     options.wait, read, options.errorText);
                    });
}

int RecordExchange::Change(const WritePass& pass, CNetDrv& driver, RecordAction action, TableCode table,
                           const void* records, std::size_t count, std::size_t size, const RequestOptions& options,
                           const ReplyRecords& out)
{
    const int type = action == RecordAction::Query ? kEmsQuery : kEmsModify;
    return Exchange(type, table, records, count, size, options, out,
                    [&](EmsMsg& request, const CNetDrv::ReplyReader& read) {
                        return driver.RequestAndRead(pass, &request, options.failureTitle, options.timeoutMs,
                                                     options.wait, read, options.errorText);
                    });
}

} // namespace detail
} // namespace ovram::comm
