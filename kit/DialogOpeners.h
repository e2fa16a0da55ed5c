#pragma once
// The one registry through which a dialog opens a dialog of another folder.
// A folder cannot name the dialogs of a folder above or beside it, so each
// such dialog is a kind declared here: the folder that owns the dialog
// registers its opener at start-up (its Register function), and a caller
// asks for the kind and finds it empty until then (its command stays
// greyed):
//
//   RegisterOpener<opens::NeShow>([](std::uint32_t neId) { ... });   // ne/
//   if (const auto& open = Opener<opens::NeShow>())                   // anywhere
//       open(neId);

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/EntityAddress.h"
#include "core/wire/layouts/AlarmRecords.h"

namespace ovram {

namespace opens {
// A dialog opened for an NE.
struct ForNe {
    using Fn = void(std::uint32_t neId);
};
// The NE dialog of an NE in show mode.
struct NeShow : ForNe {};
// An NE's ADSL or SHDSL port list.
struct AdslPorts : ForNe {};
struct ShdslPorts : ForNe {};
// An NE's configuration backup and restore (direct control: the NE's own).
struct NeBackupRestore : ForNe {};
// The server's configuration backups of an NE.
struct ServerBackupFiles : ForNe {};
// The alarm and event criteria of a location: active alarms
// (cmd::kCriteriaActive) or the alarm history (cmd::kCriteriaHistory).
struct AlarmCriteria {
    using Fn = void(std::uint32_t locationId, int active);
};
// What a row of the active alarm statistics stands for.
struct AlarmSummaryDetail {
    using Fn = void(int row);
};
// The description of a firmware file.
struct FirmwareFileInformation {
    using Fn = void(const std::string& path);
};
// The boot partition an NE starts from next: the partition chosen, 0 when
// the dialog was left.
struct BootPartition {
    using Fn = int(std::uint32_t neId);
};
// The template download of alarm definitions: the records of each NE model,
// sent to the NEs of that model the person checks. The download dialog
// holds at most kMaxModels NE models.
struct AlarmDefinitionDownload {
    struct Model {
        std::uint32_t neModelType = 0;
        std::vector<AlarmDefinitionRecord> records;
    };
    static constexpr std::size_t kMaxModels = 16;
    using Fn = void(std::uint32_t locationId, std::uint32_t neId, const std::vector<Model>& models);
};
// A user message that arrived for the login user: its own window, with
// the sender, the sender's address and the text shown.
struct IncomingMail {
    using Fn = void(const std::string& sender, const std::string& senderAddress, const std::string& text);
};
// The per-port xDSL functions the port selection opens besides the PM
// windows (rate status, bits allocation, loop monitoring, loop diagnosis,
// single-ended loop test): the selection's mode, whether the port is an
// SHDSL port, the NE and the port.
struct XdslPortFunction {
    using Fn = void(int mode, bool shdsl, std::uint32_t neId, const CEntityRef& port);
};
// The PM counters of a trunk port: the NE and the port (any other entity:
// the window's own choice of port).
struct TrunkPortPm {
    using Fn = void(std::uint32_t neId, const CEntityRef& entity);
};
// The source-MAC access control list of one PVC: the NE, the PVC's port,
// its VPI and VCI.
struct PvcAccessControl {
    using Fn = void(std::uint32_t neId, const CEntityRef& port, std::uint8_t vpi, std::uint16_t vci);
};

// A multicast service profile of an NE, by its name, in show mode.
struct McastServiceProfileShow {
    using Fn = void(std::uint32_t neId, const std::string& name);
};

// The current rate status of an ADSL or an SHDSL line port: the NE and the
// port.
struct AdslRateStatus {
    using Fn = void(std::uint32_t neId, const CEntityRef& port);
};
struct ShdslRateStatus {
    using Fn = void(std::uint32_t neId, const CEntityRef& port);
};
// The subscriber of a line port in the server's register (added when the
// port has none, else modified): whether a change was written.
struct AdslPortSubscriber {
    using Fn = bool(std::uint32_t neId, const CEntityRef& port);
};
// The subscriber selection for an NE and entity: the change flags of what
// its lists changed (kChangeModify, kChangeAdd, kChangeDelete).
struct SubscriberSelection {
    using Fn = std::uint16_t(std::uint32_t neId, const CEntityRef& entity);
};
// Whether the NE runs IGMP snooping or proxy; says why not (or the read's
// failure) itself.
struct IgmpRuns {
    using Fn = bool(std::uint32_t neId);
};
} // namespace opens

template <class Kind>
using OpenerOf = std::function<typename Kind::Fn>;

// The opener of a kind: empty until its folder registered one.
template <class Kind>
OpenerOf<Kind>& Opener()
{
    static OpenerOf<Kind> opener;
    return opener;
}

// Registers (empty: removes) the opener of a kind.
template <class Kind>
void RegisterOpener(OpenerOf<Kind> opener)
{
    Opener<Kind>() = std::move(opener);
}

} // namespace ovram
