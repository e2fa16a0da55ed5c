#pragma once
// What the notification dispatcher asks of the program around the data store:
// the windows (mail, forced logout, the trap ring) and the current driver
// (the keep-alive answer). The application implements it; until it is set,
// the dispatcher only updates the data store.

#include <cstdint>
#include <string>

namespace ovram {

struct EntityAlarmRecord;

class IDispatchHost {
public:
    virtual ~IDispatchHost() = default;

    // 1 in direct-control mode (the NE's traps and alarm rows), 0 in server mode.
    virtual int IsDirectControl() const = 0;
    // Shows one incoming mail in its own window. Called on the main thread only.
    virtual void ShowIncomingMail(const std::string& sender, const std::string& senderAddress,
                                  const std::string& text) = 0;
    // Arms the forced-logout watchdog of the main frame.
    virtual void ArmLogoutWatchdog(std::uint32_t milliseconds) = 0;
    // Hands alarm-change records to the main frame's trap ring; false when no
    // frame exists. The frame may rewrite a record's severity in place.
    virtual bool AddTraps(std::uint32_t neId, EntityAlarmRecord* records, std::uint32_t count) = 0;
    // Answers the server's keep-alive (table 5) on the current driver
    // without waiting for a reply.
    virtual void AnswerKeepAlive() = 0;
    // The server driver's notification socket dropped `count` datagrams:
    // the trap log says so where it happened.
    virtual void NotificationsLost(std::uint32_t count) { (void)count; }
};

} // namespace ovram
