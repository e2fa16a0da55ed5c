// Runs stop only when a newer run of their own owner starts (or the owner
// closes): a ping dialog's worker, the SNMP driver's re-ping and a login
// check run on different threads and must not stop one another. Also the
// output text and the results, read by another thread while a run writes.

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "core/icmp/PingHost.h"
#include "tests/core/icmp/FakeIcmpSocket.h"

namespace ovram::icmp {
namespace {

using namespace ovram::icmp::test;

// Runs a four-echo ping on a worker thread; while the worker waits for the
// second answer, `meanwhile` runs on the test thread; then the answer comes.
struct InterruptedRun {
    CPingOutput out;
    PingRequest request;
    PingResult seenDuringRun;
    // Starts at a value other than the 0 the tests expect, so a 0 must have come from Ping's
    // return.
    int rc = -99;
    size_t echoesSent = 0;

    // The whole run happens inside this constructor, which ends only after the worker is joined,
    // so the tests read the fields without a lock. `meanwhile` must not wait for the run to end,
    // because the worker is let go only after it returns.
    InterruptedRun(CPingSessionCounter* owner, const std::function<void()>& meanwhile)
    {
        FakeIcmpNet net;
        std::mutex m;
        std::condition_variable cv;
        enum { Running, Waiting, Released } phase = Running;
        net.onWait = [&](size_t index) {
            // The index counts from 0, so 1 is the wait for the second echo; the other waits pass
            // straight through.
            if (index != 1)
                return;
            std::unique_lock<std::mutex> g(m);
            phase = Waiting;
            cv.notify_all();
            // Waiting gives up m, which the test thread needs to see Waiting and later to set
            // Released. The predicate keeps a spurious wake-up from letting the answer through
            // early.
            cv.wait(g, [&] { return phase == Released; });
        };
        CIcmpPingEngine engine(net.Opener());
        request.address = {192, 168, 7, 9};
        request.count = 4;
        request.timeoutMs = 1000;
        request.dataSize = 64;
        request.ttl = 255;
        request.owner = owner;
        request.output = &out;
        // Stamped before the worker starts, so whatever `meanwhile` does to the owner's counter
        // comes after this run took its number.
        NextPingSession(&request);
        std::thread worker([&] { rc = engine.Ping(&request); });
        {
            std::unique_lock<std::mutex> g(m);
            cv.wait(g, [&] { return phase == Waiting; });
        }
        seenDuringRun = request.Result();
        meanwhile();
        {
            std::lock_guard<std::mutex> g(m);
            phase = Released;
        }
        cv.notify_all();
        // The worker uses net, engine, m and cv by reference, so it must end before they go out of
        // scope. The join also makes its write to rc visible here.
        worker.join();
        echoesSent = net.Sends().size();
    }
};

// Stands for the start of another run without pinging: taking a number from the owner's counter is
// what outdates the earlier one.
PingRequest Fresh(CPingSessionCounter* owner)
{
    PingRequest r;
    r.owner = owner;
    NextPingSession(&r);
    return r;
}

TEST(IcmpPingSupersession, ANewerRunOfTheSameOwnerStopsTheFirstAfterItsWait)
{
    CPingSessionCounter dialog;
    // The first echo is answered; the second is sent, and the owner's number moves during its
    // wait. That makes two sends but one counted reply, and Ping still returns 0.
    InterruptedRun run(&dialog, [&] { (void)Fresh(&dialog); });
    EXPECT_EQ(run.rc, 0);
    EXPECT_EQ(run.echoesSent, 2u) << "no echo after the wait";
    const PingResult r = run.request.Result();
    EXPECT_EQ(r.replies, 1u) << "the answer to the second echo is not counted";
    EXPECT_EQ(r.answers, 1u);
    EXPECT_EQ(r.status, 0) << "what the caller saw while the run went on";
    const std::string text = run.out.Text();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
}

TEST(IcmpPingSupersession, TheOwnerClosingOrReopeningStopsItsRun)
{
    struct Case {
        const char* name;
        void (*act)(CPingSessionCounter&);
    };
    const Case cases[] = {
        {"advance (a dialog closes)", [](CPingSessionCounter& c) { c.Advance(); }},
        {"reset (a dialog opens)", [](CPingSessionCounter& c) { c.Reset(); }},
    };
    for (const Case& c : cases) {
        CPingSessionCounter dialog;
        // These takes return 0 to 6, so the run gets number 7 and leaves the counter at 8.
        for (int k = 0; k < 7; ++k)
            (void)dialog.Take();
        InterruptedRun run(&dialog, [&] { c.act(dialog); });
        EXPECT_EQ(run.echoesSent, 2u) << c.name;
        EXPECT_EQ(run.request.Result().replies, 1u) << c.name;
    }
}

TEST(IcmpPingSupersession, RunsOfOtherOwnersAndOwnerlessRunsGoOn)
{
    // Both counters carry on from case to case. Each run takes a new number, so what an earlier
    // case did to the dialog's counter cannot stop it.
    CPingSessionCounter dialog;
    CPingSessionCounter traceroute;
    struct Case {
        const char* name;
        CPingSessionCounter* owner;
        std::function<void()> meanwhile;
    };
    const Case cases[] = {
        {"a reachability check (no owner) while the dialog pings", &dialog,
         [&] { (void)Fresh(nullptr); }},
        {"the traceroute starts and closes while the dialog pings", &dialog,
         [&] {
             (void)Fresh(&traceroute);
             traceroute.Advance();
         }},
        {"the dialog starts, reopens and closes while a reachability check runs", nullptr,
         [&] {
             (void)Fresh(&dialog);
             dialog.Reset();
             dialog.Advance();
         }},
    };
    for (const Case& c : cases) {
        InterruptedRun run(c.owner, c.meanwhile);
        EXPECT_EQ(run.rc, 0) << c.name;
        EXPECT_EQ(run.echoesSent, 4u) << c.name;
        EXPECT_EQ(run.request.Result().replies, 4u) << c.name;
    }
}

TEST(IcmpPingSupersession, TheCallerSeesStatusZeroAndNoFiguresWhileTheRunGoesOn)
{
    CPingSessionCounter dialog;
    InterruptedRun run(&dialog, [] {});
    EXPECT_EQ(run.seenDuringRun.status, 0);
    // The first echo has been answered by now, yet the figures still read zero; they are there
    // once Ping has returned.
    EXPECT_EQ(run.seenDuringRun.replies, 0u);
    EXPECT_EQ(run.seenDuringRun.totalMs, 0u);
    EXPECT_EQ(run.request.Result().replies, 4u);
}

TEST(IcmpPingSessionCounter, NumbersWrapAndOnlyTheNewestIsCurrent)
{
    CPingSessionCounter c;
    EXPECT_TRUE(c.IsCurrent(255)) << "session 255 is current while the counter reads 0";
    const uint8_t a = c.Take();
    const uint8_t b = c.Take();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_TRUE(c.IsCurrent(b));
    EXPECT_FALSE(c.IsCurrent(a));
    // Two takes and these 254 make 256, a full turn of the 8-bit counter. The current number is
    // the one before the counter's value, so at 0 it is 255, and after Advance it is 0.
    for (int k = 0; k < 254; ++k)
        (void)c.Take();
    EXPECT_EQ(c.Value(), 0) << "wraps from 255 to 0";
    EXPECT_TRUE(c.IsCurrent(255));
    c.Advance();
    EXPECT_FALSE(c.IsCurrent(255));

    // A request stamped from its owner; an ownerless one is always current.
    PingRequest r;
    r.owner = &c;
    NextPingSession(&r);
    EXPECT_EQ(r.session, 1);
    EXPECT_TRUE(IsPingRunCurrent(&c, r.session));
    EXPECT_TRUE(IsPingRunCurrent(nullptr, r.session));
    NextPingSession(nullptr);  // nothing happens
}

TEST(IcmpPingOutput, ADialogReadsAndCutsTheTextWhileAWorkerAppends)
{
    FakeIcmpNet net;
    CIcmpPingEngine engine(net.Opener());
    CPingOutput out;
    PingRequest r;
    r.address = {127, 0, 0, 1};
    r.count = 99;
    r.output = &out;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        (void)engine.Ping(&r);
        done = true;
    });
    while (!done) {
        // The dialog's timer: show the text, keep it short.
        (void)out.Text();
        (void)r.Result();
        out.Edit([&](std::string& text) {
            // The search for a line end starts at 300, and the 2 takes the line end itself along.
            // With one at 330, 332 characters go and the text begins with the next line.
            if (text.size() > 600)
                text.erase(0, text.find("\r\n", 300) + 2);
        });
    }
    worker.join();
    EXPECT_EQ(r.Result().replies, 99u);
    const std::string text = out.Text();
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    EXPECT_EQ(text.find("Reply"), 0u) << "cuts fall on line ends";
}

} // namespace
} // namespace ovram::icmp
