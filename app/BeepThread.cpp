#include "app/BeepThread.h"

#include <algorithm>

#include "app/ManagerApp.h"
#include "core/DataStore.h"
#include "core/EntityNode.h"
#include "core/NeRecord.h"
#include "core/PathUtil.h"
#include "platform/Sound.h"

namespace ovram {

namespace {

// The NE's own entity.
constexpr EntityIndex kNeEntity = 1;
// The service effect that makes an alarm service-affecting.
constexpr int kServiceAffecting = 1;

} // namespace

CBeepThread::CBeepThread(CDataStore& store, std::function<BeepSettings()> settings)
    : store_(store), settings_(std::move(settings))
{
}

CBeepThread::~CBeepThread() { Stop(); }

bool CBeepThread::Start()
{
    return thread_.Start([this](ui::MessageQueue& queue) { Body(queue); });
}

void CBeepThread::Stop()
{
    if (!thread_.IsRunning())
        return;
    (void)thread_.PostQuit();
    (void)thread_.Join();
}

bool CBeepThread::AnyNeMatches(CDataStore& store, int severity, int serviceAffecting)
{
    const bool bySeverity = severity >= 1 && severity <= 5;
    for (CNeRecord* ne = store.FirstNe(); ne != nullptr; ne = ne->next) {
        if (bySeverity && CompareSeverity(ne->GetEntitySeverity(kNeEntity), severity) >= 0)
            return true;
        // The NE node's own service effect: the record-level look-up knows
        // no service effect at all, so it could never make the beep sound.
        if (serviceAffecting != 0 && CompareServiceEffect(ne->root.StoredServiceEffect(), kServiceAffecting) >= 0)
            return true;
    }
    return false;
}

void CBeepThread::Body(ui::MessageQueue& queue)
{
    int busy = 0;
    ui::ThreadMessage m;
    // A message ends a wait at once; the quit message ends the thread.
    auto waitFor = [&](int ms) {
        if (queue.Peek(m, ms) && m.msg == ui::WM_QUIT)
            return false;
        return true;
    };
    for (;;) {
        if (!waitFor(0))
            return;
        BeepSettings s = settings_();
        const std::uint32_t pause = std::min(s.pauseSeconds, kMaxPauseSeconds);
        const bool bySeverity = s.beep.severity >= 1 && s.beep.severity <= 5;
        if (s.file.empty() || (!bySeverity && s.beep.serviceAffecting == 0)) {
            if (!waitFor(kPollMs))
                return;
            continue;
        }
        if (store_.LockData(0) != 1) {
            if (++busy < kBusyTriesBeforeWait) {
                if (!waitFor(kPollMs))
                    return;
                continue;
            }
            // Waiting takes over a lock whose holder has ended.
            if (store_.LockData(kInfinite) != 1) {
                busy = 0;
                continue;
            }
        }
        const bool match = AnyNeMatches(store_, s.beep.severity, s.beep.serviceAffecting);
        store_.UnlockData();
        if (match) {
            ui::StopSound();
            (void)ui::PlaySoundFile(NativePath(s.file));
            if (!waitFor(0))
                return;
        }
        if (pause > 0 && !waitFor(static_cast<int>(pause * 1000)))
            return;
        busy = 0;
    }
}

} // namespace ovram
