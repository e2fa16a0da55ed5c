// The traceroute worker's rows, from crafted hop results of a stand-in
// engine and from a real trace to 127.0.0.1; the ping dialog's cut of a long
// text; the telnet program's argument vector.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "ne/IcmpDiagnosticDlg.h"
#include "ne/Telnet.h"
#include "ne/TraceRoute.h"

namespace ovram {
namespace {

const icmp::Ipv4 kTarget{10, 0, 0, 9};
const icmp::Ipv4 kRouter{10, 0, 0, 1};

// Answers each hop with what the test gives for its TTL.
class CraftedEngine : public icmp::IPingEngine {
public:
    // With rc 0 the result reaches the request; any other rc is returned as the engine's failure
    // and the result is ignored.
    struct Hop {
        int rc = 0;
        icmp::PingResult result;
    };
    // Must be set before the worker runs: calling an empty std::function throws
    // std::bad_function_call.
    std::function<Hop(unsigned ttl)> hops;
    std::vector<unsigned> ttls;

    int Ping(icmp::PingRequest* request) override
    {
        // Recorded before the hop is looked up, so a hop whose engine call fails still counts as
        // probed.
        ttls.push_back(request->ttl);
        const Hop h = hops(request->ttl);
        if (h.rc == 0)
            request->SetResult(h.result);
        return h.rc;
    }
};

// Only a success status fills replies. A TTL-expired answer therefore has answers 1 and replies 0,
// yet its row must read 1/4, so the worker cannot count by replies alone.
icmp::PingResult Answered(icmp::Ipv4 from, std::uint32_t answers, std::int32_t status, std::uint32_t min,
                          std::uint32_t max, std::uint32_t total)
{
    icmp::PingResult r;
    r.replyAddress = from;
    r.answers = answers;
    r.replies = status == icmp::kIcmpSuccess ? answers : 0;
    r.status = status;
    r.minimumMs = min;
    r.maximumMs = max;
    r.totalMs = total;
    return r;
}

icmp::PingResult Silent()
{
    icmp::PingResult r;
    r.status = icmp::kIcmpTimedOut;
    return r;
}

// The counter starts at 1 because a trace is current while the counter stands one past its session
// number, and Run's default session is 0.
struct Trace {
    CraftedEngine engine;
    icmp::CPingOutput text;
    std::atomic<std::uint8_t> counter{1};
    icmp::CPingSessionCounter hops;

    // maxHops travels in request.ttl, which the worker takes as the upper limit; the engine sees
    // 1, 2, 3 and so on there instead. The count of 4 is the figure after the slash in the
    // expected rows.
    int Run(std::uint8_t maxHops, std::uint8_t trace = 0)
    {
        TraceRun run;
        run.request.session = trace;
        run.request.address = kTarget;
        run.request.count = 4;
        run.request.timeoutMs = 1000;
        run.request.dataSize = 32;
        run.request.ttl = maxHops;
        run.engine = &engine;
        run.output = &text;
        run.traceCounter = &counter;
        run.hopSessions = &hops;
        return TraceRouteWorker(&run);
    }
};

// The header comes from a function of its own, so the texts expected from the worker below start
// with the first row.
TEST(TraceRoute, HeaderNamesTargetAndHopLimit)
{
    EXPECT_EQ(TraceRouteHeader(kTarget, 30),
              "Tracing route to 10.0.0.9 over a maximum of 30 hops:\r\n\r\n"
              "hop min(ms) avg(ms) max(ms) success    reply IP\r\n"
              "=== ======= ======= ======= ======= ===============\r\n");
}

TEST(TraceRoute, RowOfAHopByWhatItsProbesGot)
{
    // The average is the total divided by the answers, rounded down: 14 / 2 gives 7, and 3 / 2
    // gives 1. A minimum of 0 is printed as "< 1".
    struct Case {
        const char* what;
        CraftedEngine::Hop hop;
        const char* row;
    } const cases[] = {
        {"echo replies, the fastest under a millisecond",
         {0, Answered(kRouter, 2, icmp::kIcmpSuccess, 0, 3, 3)},
         "  1     < 1       1       3   2/4   10.0.0.1\r\n"},
        {"two 'TTL expired in transit' answers", {0, Answered(kRouter, 2, icmp::kIcmpSuccess, 5, 9, 14)},
         "  1       5       7       9   2/4   10.0.0.1\r\n"},
        {"one 'TTL expired in transit'", {0, Answered(kRouter, 1, icmp::kIcmpTtlExpiredTransit, 12, 12, 12)},
         "  1      12      12      12   1/4   10.0.0.1\r\n"},
        {"one 'fragment reassembly time exceeded'",
         {0, Answered(kRouter, 1, icmp::kIcmpTtlExpiredReassembly, 4, 4, 4)},
         "  1       4       4       4   1/4   10.0.0.1\r\n"},
        {"all probes silent", {0, Silent()}, "  1       *       *       *   0/4   request timed out\r\n"},
        {"a router that says the host is unreachable",
         {0, Answered(kRouter, 1, icmp::kIcmpHostUnreachable, 2, 2, 2)},
         "  1       *       *       *   0/4   destination host unreachable\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Trace t;
        t.engine.hops = [&](unsigned) { return c.hop; };
        // A limit of one hop gives exactly one row and the closing line, whatever the hop
        // answered.
        ASSERT_EQ(t.Run(1), 0);
        EXPECT_EQ(t.text.Text(), std::string(c.row) + "\r\n Trace Complete\r\n");
    }
}

TEST(TraceRoute, EndsWhenTheTargetAnswersOrAtTheHopLimit)
{
    Trace reached;
    reached.engine.hops = [](unsigned ttl) {
        return CraftedEngine::Hop{0, ttl < 3 ? Answered({10, 0, static_cast<std::uint8_t>(ttl), 1}, 4,
                                                        icmp::kIcmpTtlExpiredTransit, 1, 1, 4)
                                             : Answered(kTarget, 4, icmp::kIcmpSuccess, 2, 2, 8)};
    };
    ASSERT_EQ(reached.Run(30), 0);
    EXPECT_EQ(reached.engine.ttls, (std::vector<unsigned>{1, 2, 3})) << "one run per hop, the TTL set to the hop";
    EXPECT_EQ(reached.text.Text(),
              "  1       1       1       1   4/4   10.0.1.1\r\n"
              "  2       1       1       1   4/4   10.0.2.1\r\n"
              "  3       2       2       2   4/4   10.0.0.9\r\n"
              "\r\n Trace Complete\r\n");

    Trace silent;
    // Silence does not end a trace: all five hops are probed before the limit stops it.
    silent.engine.hops = [](unsigned) { return CraftedEngine::Hop{0, Silent()}; };
    ASSERT_EQ(silent.Run(5), 0);
    EXPECT_EQ(silent.engine.ttls.size(), 5u);
    EXPECT_NE(silent.text.Text().find("  5       *       *       *   0/4   request timed out\r\n\r\n Trace Complete"),
              std::string::npos)
        << silent.text.Text();
}

TEST(TraceRoute, EngineFailureEndsWithTheInternalErrorRow)
{
    Trace t;
    t.engine.hops = [](unsigned) { return CraftedEngine::Hop{icmp::kPingNoService, {}}; };
    // The worker still returns 0 when the engine fails; the failure shows only in the row's text,
    // and no second hop is tried.
    ASSERT_EQ(t.Run(30), 0);
    EXPECT_EQ(t.text.Text(), "  1       *       *       *   0/  4 internal error -2\r\n\r\n Trace Complete\r\n");
}

TEST(TraceRoute, StoppedTraceWritesNothingMore)
{
    Trace t;
    // The dialog closes while the second hop's probes run.
    t.engine.hops = [&](unsigned ttl) {
        // Moves the counter from 1 to 2, so session 0 is no longer current when Ping returns. The
        // worker has to check again after the probes: the second hop's result is dropped, and
        // neither a third hop nor the closing line follows.
        if (ttl == 2)
            t.counter.fetch_add(1);
        return CraftedEngine::Hop{0, Answered(kRouter, 4, icmp::kIcmpTtlExpiredTransit, 1, 1, 4)};
    };
    ASSERT_EQ(t.Run(30), 0);
    EXPECT_EQ(t.text.Text(), "  1       1       1       1   4/4   10.0.0.1\r\n");
    EXPECT_EQ(t.engine.ttls.size(), 2u);
}

TEST(TraceRoute, TraceNumber255IsCurrentWhileTheCounterReadsZero)
{
    // The comparison wraps at eight bits: 255 + 1 is 0, so trace 255 matches a counter of 0, while
    // trace 0 needs a counter of 1.
    EXPECT_TRUE(IsTraceCurrent(0, 255));
    EXPECT_FALSE(IsTraceCurrent(0, 0));
    Trace t;
    t.counter = 0;
    t.engine.hops = [](unsigned) { return CraftedEngine::Hop{0, Answered(kTarget, 4, icmp::kIcmpSuccess, 1, 1, 4)}; };
    ASSERT_EQ(t.Run(30, 255), 0);
    EXPECT_EQ(t.text.Text(), "  1       1       1       1   4/4   10.0.0.9\r\n\r\n Trace Complete\r\n");
}

TEST(TraceRoute, RefusesARunWithoutProbes)
{
    // A null run, and one whose request and counters keep their defaults, both give -1, before the
    // engine is called or any text is written.
    EXPECT_EQ(TraceRouteWorker(nullptr), -1);
    Trace t;
    t.engine.hops = [](unsigned) { return CraftedEngine::Hop{}; };
    TraceRun run;
    run.engine = &t.engine;
    run.output = &t.text;
    EXPECT_EQ(TraceRouteWorker(&run), -1);
    EXPECT_TRUE(t.engine.ttls.empty());
    EXPECT_TRUE(t.text.Text().empty());
}

TEST(TraceRoute, LoopbackIsOneHop)
{
    icmp::CPingOutput text;
    std::atomic<std::uint8_t> counter{1};
    icmp::CPingSessionCounter hops;
    TraceRun run;
    run.request.address = {127, 0, 0, 1};
    run.request.count = 2;
    run.request.timeoutMs = 5000;
    run.request.dataSize = 32;
    run.request.ttl = 30;
    run.output = &text;
    run.traceCounter = &counter;
    run.hopSessions = &hops;
    ASSERT_EQ(TraceRouteWorker(&run), 0);
    const std::string rows = text.Text();
    // Checked before the rows, since a machine that cannot open the socket also returns 0 and
    // differs only in this text.
    if (rows.find("internal error -2") != std::string::npos)
        GTEST_SKIP() << "no ICMP socket on this machine: " << rows;
    EXPECT_EQ(rows.substr(0, 3), "  1");
    EXPECT_NE(rows.find("   2/2  "), std::string::npos) << "both probes answered: " << rows;
    EXPECT_NE(rows.find(" 127.0.0.1\r\n\r\n Trace Complete\r\n"), std::string::npos) << rows;
    // A second hop's row starts a line; "  2 " alone is also a 2 ms time.
    EXPECT_EQ(rows.find("\r\n  2 "), std::string::npos) << "the target is the first hop: " << rows;
}

TEST(PingText, LongTextIsCutAtALineBreakPastTheMiddle)
{
    // Only a text longer than 8,192 characters is cut. With 9,000 characters and a break at 5,000,
    // the first 5,000 go and 4,000 stay.
    struct Case {
        std::size_t size;
        std::size_t breakAt;  // where the first CR LF at or after 4,096 lies (0: none)
        std::size_t shown;
    } const cases[] = {
        {8192, 5000, 8192},        // not past the limit: whole
        {9000, 5000, 9000 - 5000}, // shown from that CR LF
        {9000, 0, 9000},           // no break to cut at: whole
    };
    for (const Case& c : cases) {
        std::string text(c.size, 'x');
        // Two characters replace two, so the size is unchanged. A search from the start of the
        // text would cut here and leave 8,900 characters.
        text.replace(100, 2, "\r\n");  // a break before 4,096 is not where it cuts
        if (c.breakAt != 0)
            text.replace(c.breakAt, 2, "\r\n");
        CutRunText(text);
        EXPECT_EQ(text.size(), c.shown) << c.size << " characters";
        if (c.breakAt != 0 && c.size > 8192) {
            // The cut falls in front of the break, so the shown text begins with the CR LF itself.
            EXPECT_EQ(text.substr(0, 2), "\r\n");
        }
    }
}

// The program name is trimmed; a blank one or plain telnet is run inside a terminal, and another
// name is started directly with address and port. An empty address drops the port too. Spaces and
// semicolons inside a name stay in the first argument, as nothing splits it.
TEST(TelnetProgram, ArgumentsAreAVectorNeverACommandLine)
{
    struct Case {
        const char* program;
        const char* address;
        unsigned port;
        std::vector<std::string> argv;
    } const cases[] = {
        {"", "127.0.0.11", 23, {"x-terminal-emulator", "-e", "telnet", "127.0.0.11", "23"}},
        {"   ", "127.0.0.11", 2323, {"x-terminal-emulator", "-e", "telnet", "127.0.0.11", "2323"}},
        {" putty ", "10.1.1.1", 23, {"putty", "10.1.1.1", "23"}},
        {"telnet", "", 23, {"x-terminal-emulator", "-e", "telnet"}},
        {"rec; touch /tmp/x", "10.1.1.1", 23, {"rec; touch /tmp/x", "10.1.1.1", "23"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TelnetArguments(c.program, c.address, c.port), c.argv) << "[" << c.program << "]";
}

} // namespace
} // namespace ovram
