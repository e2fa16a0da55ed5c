/*
 * Gives a test both ends of the dispatcher. Message copies typed records into its own byte buffer
 * and points an EmsMsg at it for the store to apply; FakeHost takes the calls that result and
 * keeps their arguments for the test to compare. Put fills the fixed-size text fields of the
 * records beforehand.
 */
#pragma once
// Helpers for dispatcher tests: a host that records what the dispatcher asked
// of the windows, and messages built from client records.

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "core/DispatchHost.h"
#include "core/EntityAlarmRecord.h"
#include "core/wire/EmsMsg.h"

namespace ovram::test {

class FakeHost : public IDispatchHost {
public:
    struct Mail { std::string sender, address, text; };

    int IsDirectControl() const override { return direct; }
    void ShowIncomingMail(const std::string& s, const std::string& a, const std::string& t) override
    {
        std::lock_guard<std::mutex> g(m);
        mails.push_back({s, a, t});
    }
    void ArmLogoutWatchdog(std::uint32_t ms) override { watchdogMs = ms; }
    bool AddTraps(std::uint32_t neId, EntityAlarmRecord* records, std::uint32_t count) override
    {
        std::lock_guard<std::mutex> g(m);
        for (std::uint32_t i = 0; i < count; ++i)
            traps.push_back({neId, records[i]});
        return true;
    }
    void AnswerKeepAlive() override { ++keepAlives; }

    int direct = 0;
    std::mutex m;
    std::vector<Mail> mails;
    std::vector<std::pair<std::uint32_t, EntityAlarmRecord>> traps;
    std::uint32_t watchdogMs = 0;
    int keepAlives = 0;
};

// A message that owns its records.
struct Message {
    EmsMsg msg{};
    // msg points into this buffer, so it must keep its size and outlive the use of msg. Changing
    // its contents before the message is applied changes the records.
    std::vector<unsigned char> bytes;

    template <typename T>
    Message(int type, int table, std::uint32_t neId, const std::vector<T>& records)
    {
        bytes.resize(records.size() * sizeof(T));
        if (!records.empty())
            std::memcpy(bytes.data(), records.data(), bytes.size());
        (void)InitEmsMsg(&msg, type, table, sizeof(T), bytes.empty() ? nullptr : bytes.data(), neId);
        msg.recordCount = msg.totalCount = static_cast<std::uint32_t>(records.size());
    }
    EmsMsg* operator->() { return &msg; }
    EmsMsg* get() { return &msg; }
};

template <size_t N>
void Put(char (&field)[N], const char* text)
{
    // The last byte stays zero, so a text longer than N - 1 is cut: in a field of 4, abcdef
    // becomes abc.
    std::memset(field, 0, N);
    std::memcpy(field, text, std::min(std::strlen(text), N - 1));
}

} // namespace ovram::test
