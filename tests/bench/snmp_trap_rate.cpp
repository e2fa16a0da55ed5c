// Sustained trap rate of the direct-control trap listener: datagrams are sent
// to it on loopback at a paced rate (those due in each millisecond together)
// for five seconds per rate, and each rate reports what was reached and what
// was lost.
//
//   BM_TrapRate/<rate>/1  the NE's alarm-table trap, counted when the real
//                         dispatcher has applied it to a data store of 1,000
//                         NEs (the server simulator's generated network; the
//                         managed NE is one of them)
//   BM_TrapRate/<rate>/0  the captured v2c trap (tests/bench/data/trap_v2c.bin),
//                         counted when the listener has handled it (parsed,
//                         sender checked, translated or dropped)
//   BM_TrapRateInTurn/<rate>  the alarm trap to the listener and the same
//                         traffic to a plain recv() counter (the anchor), in
//                         turn, three times; "_recv" counters are the
//                         anchor's, ours_over_recv the share of what was sent
//                         that the listener counted over the anchor's share
//   BM_TrapHandled        the listener's work for one alarm trap, without the
//                         socket (the time per trap the rate is bound by)
//   BM_TrapDecodeInHandled/<case>  the decode alone (the message parsed, its
//                         bindings converted, as the listener does it) and
//                         the listener's whole handling of the same trap, in
//                         turn: handled_over_decode is the whole path over
//                         the decode (cases: 1 the alarm trap, 2 the same as
//                         an inform; both applied to the store)
//
// The sender is a process of its own on the cores the benchmark was not
// given: run it under taskset with a few cores, e.g.
//   taskset -c 4-5 build/release/tests/bench_snmp_trap_rate
// and the sender spins on the other cores. On a machine whose other cores
// are busy, name a free core for it instead (a list as taskset takes it):
//   OVRAM_BENCH_SENDER_CPUS=7 taskset -c 6 build/release/tests/bench_snmp_trap_rate
// The sender's `rate` counter shows whether it kept the pace asked for.
//
// Counters:
//   cpu_us_per_trap  the receiving thread's CPU time per datagram counted
//   cpu_over_recv    (BM_TrapRateInTurn) the listener's CPU per trap over the
//             anchor's, over all turns; _min and _max the lowest and highest
//             turn's ratio
//   lost_all_turns, kernel_all_turns  (BM_TrapRateInTurn) the listener's
//             losses over all turns, and the kernel's drops during its runs
//   rate_min  (BM_TrapRateInTurn) the lowest rate the sender reached in any
//             run, the listener's or the anchor's
//   rate      datagrams per second actually sent (a sender that falls more
//             than two milliseconds behind the rate asked for, when the
//             machine is busy, leaves out what it missed)
//   sent, counted, lost = sent - counted
//   kernel    datagrams the kernel dropped for a full receive queue meanwhile
//             (RcvbufErrors of /proc/net/snmp, counted machine-wide)
//   drain_ms  how long the listener still worked after the last datagram
//   pause_max_ms  the longest time the listener handled nothing while the
//             sender ran (every 16th trap looked at), with pause_cpu_ms the
//             listener's own processor time in it and pause_runnable_ms its
//             wait for a core; the rest it slept; pause_queued_kb what the
//             socket held as it ended (little: nothing came, the sender
//             was held up). BM_TrapRateInTurn gives the longest of all
//             turns and pause_turn_lost that turn's loss
//
// The socket's receive queue holds only a fraction of a second of traffic
// at these rates, so a listener slower than the rate shows as loss within
// the sending time. The figure to report is the highest rate reached with
// lost = 0.
#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "snmp/SnmpDataStoreHost.h"
#include "snmp/SnmpTrapListener.h"
#include "snmp/SnmpMessageParser.h"
#include "tests/bench/ScaleNetwork.h"
#include "tests/bench/ThreadCpu.h"
#include "tests/snmp/SnmpNetDrvTrapImage.h"

namespace {

using namespace ovram;
using namespace ovram::snmp::drv;
using Clock = std::chrono::steady_clock;

constexpr auto kSendTime = std::chrono::seconds(5);
constexpr uint32_t kStoreNes = 1000;
constexpr uint16_t kNePort = 161;

// A data store of 1,000 NEs whose first NE is the managed one, at 127.0.0.1.
struct Store {
    CDataStore store;
    bench::CountingDispatchHost dispatch{1};
    std::unique_ptr<CDataStoreSnmpHost> host;

    Store()
    {
        store.SetDispatchHost(&dispatch);
        bench::LoadSampleModels(store);
        bench::GeneratedNetwork net = bench::GenerateNetwork(kStoreNes);
        const uint8_t loopback[4] = {127, 0, 0, 1};
        std::memcpy(net.nes.front().ip, loopback, 4);
        bench::BuildLists(net);
        bench::Message<LocationWireRecord> locations(kTableLocations, 0, net.locations);
        bench::Message<NeShortRecord> list(kTableNeShortList, 0, net.list);
        bench::Message<EntityStateRecord> states(kTableNeStates, 0, net.states);
        (void)store.ApplyServerNotification(&locations.msg);
        (void)store.ApplyServerNotification(&list.msg);
        (void)store.ApplyServerNotification(&states.msg);
        for (const bench::GeneratedNe& ne : net.nes) {
            bench::Message<BoardRecord> cards(kTableBoards, ne.id, bench::Cards(ne.model));
            (void)store.ApplyServerNotification(&cards.msg);
        }
        host = std::make_unique<CDataStoreSnmpHost>(store, "");
    }
};

int FreePort()
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

std::vector<uint8_t> Captured()
{
    std::ifstream f(std::string(OVRAM_SOURCE_DIR) + "/tests/bench/data/trap_v2c.bin", std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

// The kernel's count of UDP datagrams dropped for a full receive queue.
uint64_t UdpReceiveBufferErrors()
{
    std::ifstream f("/proc/net/snmp");
    std::string names, values, line;
    while (std::getline(f, line)) {
        if (line.rfind("Udp:", 0) != 0)
            continue;
        if (names.empty())
            names = line;
        else
            values = line;
    }
    std::istringstream n(names), v(values);
    std::string name, value;
    while (n >> name && v >> value)
        if (name == "RcvbufErrors")
            return std::stoull(value);
    return 0;
}

// What one paced run of the sender gave.
struct Run {
    uint64_t sent = 0, counted = 0, kernel = 0;
    double sendSeconds = 0, drainMs = 0;
    double cpuSeconds = 0; // the receiving thread's CPU time over the run
    // The listener's longest pause while the sender ran, and in it its own
    // processor time and its wait for a core.
    double pauseMs = 0, pauseCpuMs = 0, pauseRunnableMs = 0, pauseQueuedKb = -1;
};

// The paced sending itself: `trap` to 127.0.0.1:port at `rate` datagrams
// per second for the send time. Returns the datagrams sent.
uint64_t SendLoop(int port, const std::vector<uint8_t>& trap, uint64_t rate)
{
    uint64_t sent = 0;
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The datagrams due in each millisecond leave together (one sendmmsg), so
    // the sender's own system calls do not set the pace it can reach.
    constexpr size_t kBatch = 1024;
    iovec iov{const_cast<uint8_t*>(trap.data()), trap.size()};
    // On the stack: this runs in a forked child of a threaded process,
    // where the heap may be locked by a thread that no longer exists.
    mmsghdr batch[kBatch];
    for (mmsghdr& m : batch) {
        m.msg_hdr = {};
        m.msg_hdr.msg_name = &to;
        m.msg_hdr.msg_namelen = sizeof to;
        m.msg_hdr.msg_iov = &iov;
        m.msg_hdr.msg_iovlen = 1;
    }
    const auto start = Clock::now();
    const uint64_t total = rate * uint64_t(std::chrono::duration_cast<std::chrono::seconds>(kSendTime).count());
    uint64_t due = 0;
    auto tick = start;
    while (due < total) {
        tick += std::chrono::milliseconds(1);
        while (Clock::now() < tick) {
        }
        const auto now = Clock::now();
        const uint64_t dueNow =
            std::min<uint64_t>(total, uint64_t(std::chrono::duration<double>(now - start).count() * double(rate)));
        // A sender that fell behind (descheduled) does not catch up in a
        // burst larger than two milliseconds' worth: the rest is not sent.
        const uint64_t lag = dueNow - due;
        const uint64_t allowed = std::max<uint64_t>(1, rate / 500);
        uint64_t n = std::min(lag, allowed);
        due = dueNow;
        while (n > 0) {
            const int k = ::sendmmsg(fd, batch, unsigned(std::min<uint64_t>(n, kBatch)), 0);
            if (k <= 0)
                break;
            sent += uint64_t(k);
            n -= uint64_t(k);
        }
    }
    ::close(fd);
    return sent;
}

// The sender runs in a process of its own, on the cores this process was not
// given (taskset the benchmark to a few cores; the sender takes the rest), so
// its spinning pace neither shares a core nor a scheduler queue with the
// receiver it measures. It reports what it sent through a pipe.
struct SenderReport {
    uint64_t sent = 0;
    double seconds = 0;
};

// The cores named in OVRAM_BENCH_SENDER_CPUS ("7", "2,3", "4-5"); false
// when it is not set. A list that names no core is refused, not ignored.
bool NamedSenderCores(cpu_set_t* cores)
{
    const char* text = std::getenv("OVRAM_BENCH_SENDER_CPUS");
    if (text == nullptr)
        return false;
    CPU_ZERO(cores);
    std::istringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        int first = -1, last = -1;
        char dash = 0;
        std::istringstream range(item);
        if (!(range >> first))
            throw std::invalid_argument("OVRAM_BENCH_SENDER_CPUS: not a core list");
        last = first;
        if (range >> dash && (dash != '-' || !(range >> last)))
            throw std::invalid_argument("OVRAM_BENCH_SENDER_CPUS: not a core list");
        for (int c = first; c <= last && c >= 0 && c < CPU_SETSIZE; ++c)
            CPU_SET(c, cores);
    }
    if (CPU_COUNT(cores) == 0)
        throw std::invalid_argument("OVRAM_BENCH_SENDER_CPUS names no core");
    return true;
}

// The sender's cores: those named, else the ones this process was not given.
cpu_set_t SenderCores()
{
    cpu_set_t cores;
    if (NamedSenderCores(&cores))
        return cores;
    cpu_set_t mine;
    CPU_ZERO(&cores);
    if (::sched_getaffinity(0, sizeof mine, &mine) == 0) {
        const int cpus = static_cast<int>(std::thread::hardware_concurrency());
        for (int c = 0; c < cpus && c < CPU_SETSIZE; ++c)
            if (!CPU_ISSET(c, &mine))
                CPU_SET(c, &cores);
    }
    return cores;
}

SenderReport SendFromOwnProcess(int port, const std::vector<uint8_t>& trap, uint64_t rate)
{
    // Worked out before the fork: the child does nothing that may allocate.
    static const cpu_set_t senderCores = SenderCores();
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        if (CPU_COUNT(&senderCores) > 0)
            (void)::sched_setaffinity(0, sizeof senderCores, &senderCores);
        const auto start = Clock::now();
        SenderReport r;
        r.sent = SendLoop(port, trap, rate);
        r.seconds = std::chrono::duration<double>(Clock::now() - start).count();
        (void)!::write(fds[1], &r, sizeof r);
        ::_exit(0);
    }
    ::close(fds[1]);
    SenderReport r;
    if (child > 0) {
        size_t got = 0;
        while (got < sizeof r) {
            const ssize_t n = ::read(fds[0], reinterpret_cast<char*>(&r) + got, sizeof r - got);
            if (n <= 0)
                break;
            got += size_t(n);
        }
        int status = 0;
        (void)::waitpid(child, &status, 0);
    }
    ::close(fds[0]);
    return r;
}

// The CPU time a thread of this process has used so far.
double ThreadCpuOf(std::thread& t)
{
    clockid_t clock{};
    if (::pthread_getcpuclockid(t.native_handle(), &clock) != 0)
        return 0;
    timespec ts{};
    (void)::clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

// Sends at the paced rate from the sender process and waits until `counter`
// stops moving; `receiver` is the thread whose CPU time the traffic cost.
Run SendPaced(int port, const std::vector<uint8_t>& trap, uint64_t rate, const std::atomic<uint64_t>& counter,
              std::thread& receiver, const std::function<void(bool sending)>& onSending = {})
{
    Run run;
    const uint64_t counted0 = counter.load();
    const uint64_t kernel0 = UdpReceiveBufferErrors();
    const double cpu0 = ThreadCpuOf(receiver);
    if (onSending)
        onSending(true);
    const SenderReport sender = SendFromOwnProcess(port, trap, rate);
    if (onSending)
        onSending(false);
    run.sent = sender.sent;
    run.sendSeconds = sender.seconds;
    const auto sentAt = Clock::now();
    // What is still queued is worked off; the receiver is done once its
    // count stops moving.
    uint64_t last = counter.load();
    auto quietSince = Clock::now();
    while (counter.load() - counted0 < run.sent && Clock::now() - quietSince < std::chrono::milliseconds(300)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const uint64_t now = counter.load();
        if (now != last) {
            last = now;
            quietSince = Clock::now();
        }
    }
    run.drainMs = std::max(0.0, std::chrono::duration<double, std::milli>(quietSince - sentAt).count());
    run.counted = counter.load() - counted0;
    run.kernel = UdpReceiveBufferErrors() - kernel0;
    run.cpuSeconds = ThreadCpuOf(receiver) - cpu0;
    return run;
}

// The longest time the listener handled nothing while traps were being
// sent, and what the listener's thread did meanwhile: its own processor
// time (work of its own: page faults, a lock it spins on) and the time it
// waited runnable for a core (other programs had it); the rest it slept
// (a lock held by another thread, the socket, a fault waiting on I/O).
// Looked at every 16th trap for the clock and every 256th for the thread's
// times, which costs the listener a few nanoseconds a trap.
class PauseWatch {
public:
    explicit PauseWatch(int port) : port_(port), schedstat_(::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC))
    {
    }
    ~PauseWatch()
    {
        if (schedstat_ >= 0)
            ::close(schedstat_);
    }
    PauseWatch(const PauseWatch&) = delete;
    PauseWatch& operator=(const PauseWatch&) = delete;

    // The sender runs: gaps count from now on.
    void Arm() { armed_.store(true); }
    void Disarm() { armed_.store(false); }

    // On the listener's thread, once a trap.
    void OnTrap()
    {
        if ((++traps_ & 15) != 0)
            return;
        const Clock::time_point now = Clock::now();
        const bool armed = armed_.load(std::memory_order_relaxed);
        if (armed && last_ != Clock::time_point{} && now - last_ > longest_.gap) {
            Times t = ReadTimes();
            longest_ = {now - last_, t.cpu - at_.cpu, t.runDelay - at_.runDelay, ReceiveQueueBytes()};
        }
        last_ = armed ? now : Clock::time_point{};
        if ((traps_ & 255) == 0 || !armed)
            at_ = ReadTimes();
    }

    struct Pause {
        Clock::duration gap{};
        double cpuSeconds = 0;
        double runnableSeconds = 0;
        // What the socket held when the pause ended: what came meanwhile. A
        // listener asleep with nothing queued had nothing to read (the
        // sender was kept from its core).
        long queuedBytes = -1;
    };
    // The longest since the last call, read by another thread once the
    // listener is idle.
    Pause Take()
    {
        const Pause p = longest_;
        longest_ = {};
        last_ = {};
        return p;
    }

private:
    struct Times {
        double cpu = 0;
        double runDelay = 0;
    };
    Times ReadTimes() const
    {
        Times t;
        timespec ts{};
        (void)clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        t.cpu = static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
        // The second field: nanoseconds spent waiting on a run queue.
        char text[96];
        const ssize_t n = schedstat_ >= 0 ? ::pread(schedstat_, text, sizeof text - 1, 0) : -1;
        if (n > 0) {
            text[n] = '\0';
            unsigned long long run = 0, wait = 0;
            if (std::sscanf(text, "%llu %llu", &run, &wait) == 2)
                t.runDelay = 1e-9 * static_cast<double>(wait);
        }
        return t;
    }

    // The receive queue of the listener's port, from the kernel's table.
    long ReceiveQueueBytes() const
    {
        std::ifstream udp("/proc/net/udp");
        std::string line;
        std::getline(udp, line);
        while (std::getline(udp, line)) {
            std::istringstream in(line);
            std::string slot, local, remote, state, queues;
            if (!(in >> slot >> local >> remote >> state >> queues))
                continue;
            const std::size_t colon = local.find(':');
            if (colon == std::string::npos || std::stoi(local.substr(colon + 1), nullptr, 16) != port_)
                continue;
            const std::size_t split = queues.find(':');
            return split == std::string::npos ? -1 : std::stol(queues.substr(split + 1), nullptr, 16);
        }
        return -1;
    }

    const int port_;
    const int schedstat_;
    std::atomic<bool> armed_{false};
    std::uint64_t traps_ = 0;
    Clock::time_point last_{};
    Times at_;
    Pause longest_;
};

// The trap listener on a port of its own, counting what it handled.
class Listener {
public:
    explicit Listener(Store& store)
    {
        env_.host = store.host.get();
        env_.nePort = kNePort;
        env_.onResult = [this](TrapResult) {
            handled.fetch_add(1, std::memory_order_relaxed);
            if (pauses_)
                pauses_->OnTrap();
        };
        thread_ = std::thread([this] {
            // Opened on the listener's own thread: the file is that thread's.
            pauses_ = std::make_unique<PauseWatch>(port);
            (void)RunTrapListener(env_, port, stop_, {}, [this] { bound_ = true; });
        });
        while (!bound_.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~Listener()
    {
        stop_ = true;
        thread_.join();
    }

    const int port = FreePort();
    std::atomic<uint64_t> handled{0};
    std::thread& Thread() { return thread_; }
    // For SendPaced: the pause watch armed while the sender runs.
    std::function<void(bool)> Watching()
    {
        return [this](bool sending) {
            if (sending)
                pauses_->Arm();
            else
                pauses_->Disarm();
        };
    }
    // The longest pause of the last run (the listener idle).
    void TakePause(Run& run)
    {
        const PauseWatch::Pause p = pauses_->Take();
        run.pauseMs = std::chrono::duration<double, std::milli>(p.gap).count();
        run.pauseCpuMs = 1000.0 * p.cpuSeconds;
        run.pauseRunnableMs = 1000.0 * p.runnableSeconds;
        run.pauseQueuedKb = p.queuedBytes < 0 ? -1 : static_cast<double>(p.queuedBytes) / 1024.0;
    }

private:
    TrapEnv env_;
    std::unique_ptr<PauseWatch> pauses_;
    std::atomic<bool> stop_{false}, bound_{false};
    std::thread thread_;
};

// The anchor: a plain recv() loop that only counts, on a socket with the
// same receive queue as the listener's. It is the most any listener on this
// machine can take in.
class RecvCounter {
public:
    RecvCounter()
    {
        fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        const int size = kTrapKernelBufferBytes;
        // Asked for the way the listener asks (past net.core.rmem_max when
        // the process may), so both queues are alike.
        if (::setsockopt(fd_, SOL_SOCKET, SO_RCVBUFFORCE, &size, sizeof size) != 0)
            (void)::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
        const timeval wait{0, 50'000}; // the stop flag is seen within 50 ms
        (void)::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        (void)::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        (void)::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
        thread_ = std::thread([this] {
            uint8_t buffer[2048];
            while (!stop_.load())
                if (::recv(fd_, buffer, sizeof buffer, 0) > 0)
                    counted.fetch_add(1, std::memory_order_relaxed);
        });
    }
    ~RecvCounter()
    {
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }

    int port = 0;
    std::atomic<uint64_t> counted{0};
    std::thread& Thread() { return thread_; }

private:
    int fd_ = -1;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

void Report(benchmark::State& state, const Run& run, const char* suffix = "")
{
    const std::string s = suffix;
    state.counters["rate" + s] = run.sendSeconds > 0 ? double(run.sent) / run.sendSeconds : 0;
    state.counters["sent" + s] = static_cast<double>(run.sent);
    state.counters["counted" + s] = static_cast<double>(run.counted);
    state.counters["lost" + s] = static_cast<double>(run.sent - std::min(run.sent, run.counted));
    state.counters["kernel" + s] = static_cast<double>(run.kernel);
    state.counters["drain_ms" + s] = run.drainMs;
    state.counters["cpu_us_per_trap" + s] = run.counted > 0 ? 1e6 * run.cpuSeconds / double(run.counted) : 0;
}

void BM_TrapRate(benchmark::State& state)
{
    const auto rate = static_cast<uint64_t>(state.range(0));
    const bool alarm = state.range(1) == 1;
    static Store store;
    const std::vector<uint8_t> trap =
        alarm ? test::AlarmTrap(10312, std::make_unique<CSnmpV2TrapPdu>(), true) : Captured();
    if (trap.empty()) {
        state.SkipWithError("captured trap not found");
        return;
    }
    Listener listener(store);
    const auto& counter = alarm ? store.dispatch.ring : listener.handled;
    Run run;
    for (auto _ : state) {
        run = SendPaced(listener.port, trap, rate, counter, listener.Thread(), listener.Watching());
        listener.TakePause(run);
    }
    Report(state, run);
    state.counters["pause_max_ms"] = run.pauseMs;
    state.counters["pause_cpu_ms"] = run.pauseCpuMs;
    state.counters["pause_runnable_ms"] = run.pauseRunnableMs;
    state.counters["pause_queued_kb"] = run.pauseQueuedKb;
}

// The listener (alarm traps into the store) and the anchor in turn, one run
// each per iteration, so both meet the machine in the same state; the ratio
// is what the listener takes in of what the anchor does.
void BM_TrapRateInTurn(benchmark::State& state)
{
    const auto rate = static_cast<uint64_t>(state.range(0));
    static Store store;
    const std::vector<uint8_t> trap = test::AlarmTrap(10312, std::make_unique<CSnmpV2TrapPdu>(), true);
    Listener listener(store);
    RecvCounter anchor;
    Run ours, plain, oursTotal, plainTotal;
    double lowest = 0, highest = 0;
    // The lowest rate the sender reached in any turn, for either side.
    double slowest = 0;
    uint64_t lostTotal = 0, kernelTotal = 0;
    // The turn whose listener paused longest.
    Run paused;
    for (auto _ : state) {
        ours = SendPaced(listener.port, trap, rate, store.dispatch.ring, listener.Thread(), listener.Watching());
        listener.TakePause(ours);
        plain = SendPaced(anchor.port, trap, rate, anchor.counted, anchor.Thread());
        kernelTotal += ours.kernel;
        for (const Run* run : {&ours, &plain}) {
            const double reached = run->sendSeconds > 0 ? double(run->sent) / run->sendSeconds : 0;
            slowest = slowest == 0 ? reached : std::min(slowest, reached);
        }
        for (auto [total, run] : {std::pair{&oursTotal, &ours}, std::pair{&plainTotal, &plain}}) {
            total->sent += run->sent;
            total->counted += std::min(run->sent, run->counted);
            total->cpuSeconds += run->cpuSeconds;
        }
        lostTotal += ours.sent - std::min(ours.sent, ours.counted);
        if (ours.pauseMs > paused.pauseMs)
            paused = ours;
        // The CPU ratio of this turn: both runs met the machine in the same state.
        const double oursCpu = ours.counted > 0 ? ours.cpuSeconds / double(ours.counted) : 0;
        const double plainCpu = plain.counted > 0 ? plain.cpuSeconds / double(plain.counted) : 0;
        const double ratio = plainCpu > 0 ? oursCpu / plainCpu : 0;
        lowest = lowest == 0 ? ratio : std::min(lowest, ratio);
        highest = std::max(highest, ratio);
    }
    Report(state, ours);
    Report(state, plain, "_recv");
    const double oursShare = oursTotal.sent > 0 ? double(oursTotal.counted) / double(oursTotal.sent) : 0;
    const double plainShare = plainTotal.sent > 0 ? double(plainTotal.counted) / double(plainTotal.sent) : 0;
    state.counters["ours_over_recv"] = plainShare > 0 ? oursShare / plainShare : 0;
    // CPU per trap over the anchor's, over all turns, and the lowest and
    // highest turn.
    const double oursCpu = oursTotal.counted > 0 ? oursTotal.cpuSeconds / double(oursTotal.counted) : 0;
    const double plainCpu = plainTotal.counted > 0 ? plainTotal.cpuSeconds / double(plainTotal.counted) : 0;
    state.counters["cpu_over_recv"] = plainCpu > 0 ? oursCpu / plainCpu : 0;
    state.counters["cpu_over_recv_min"] = lowest;
    state.counters["cpu_over_recv_max"] = highest;
    state.counters["lost_all_turns"] = static_cast<double>(lostTotal);
    state.counters["kernel_all_turns"] = static_cast<double>(kernelTotal);
    state.counters["rate_min"] = slowest;
    // The longest the listener took in nothing in any turn, its own
    // processor time and its wait for a core meanwhile, and what that turn lost.
    state.counters["pause_max_ms"] = paused.pauseMs;
    state.counters["pause_cpu_ms"] = paused.pauseCpuMs;
    state.counters["pause_runnable_ms"] = paused.pauseRunnableMs;
    state.counters["pause_queued_kb"] = paused.pauseQueuedKb;
    state.counters["pause_turn_lost"] = static_cast<double>(paused.sent - std::min(paused.sent, paused.counted));
}

// The listener's work for one alarm trap without the socket: parse, sender
// check, translation and the dispatcher, into the same store.
void BM_TrapHandled(benchmark::State& state)
{
    static Store store;
    const std::vector<uint8_t> trap = test::AlarmTrap(10312, std::make_unique<CSnmpV2TrapPdu>(), true);
    TrapEnv env;
    env.host = store.host.get();
    env.nePort = kNePort;
    const uint32_t sender = htonl(INADDR_LOOPBACK);
    const uint64_t counted0 = store.dispatch.ring.load();
    for (auto _ : state) {
        if (HandleTrapDatagram(env, trap.data(), trap.size(), sender) != TrapResult::Applied)
            state.SkipWithError("trap not applied");
    }
    if (store.dispatch.ring.load() - counted0 != uint64_t(state.iterations()))
        state.SkipWithError("the dispatcher did not count every trap");
}
BENCHMARK(BM_TrapHandled);

// The decode against the whole listener path for one trap, alternating
// batches in one thread, CPU time on both sides.
void BM_TrapDecodeInHandled(benchmark::State& state)
{
    static Store store;
    std::unique_ptr<CSnmpPdu> pdu;
    if (state.range(0) == 2)
        pdu = std::make_unique<CSnmpInformPdu>();
    else
        pdu = std::make_unique<CSnmpV2TrapPdu>();
    const std::vector<uint8_t> trap = test::AlarmTrap(10312, std::move(pdu), true);
    TrapEnv env;
    env.host = store.host.get();
    env.nePort = kNePort;
    const uint32_t sender = htonl(INADDR_LOOPBACK);
    // The listener decodes into storage kept from trap to trap.
    BindingList list;
    bench::CpuInTurn(
        state, "handled",
        [&] { return HandleTrapDatagram(env, trap.data(), trap.size(), sender) == TrapResult::Applied; }, "decode",
        [&] {
            DecodedTrap decoded;
            const bool ok = DecodeTrap(trap.data(), trap.size(), &decoded, &list) && TakeTrapBindings(decoded, &list);
            benchmark::DoNotOptimize(list.data());
            return ok;
        });
}
BENCHMARK(BM_TrapDecodeInHandled)->DenseRange(1, 2)->Iterations(200)->UseManualTime();

BENCHMARK(BM_TrapRate)
    ->ArgsProduct({{10000, 20000, 50000, 80000, 120000, 160000}, {1, 0}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_TrapRateInTurn)->Arg(50000)->Arg(150000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
