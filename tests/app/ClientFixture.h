#pragma once
// The running client that dialog tests drive, over real sockets on
// loopback, in either mode: the program logged on to the server simulator
// (its sample network, or one of the test's own) or to the simulated NE in
// direct control, its main frame up. The peers wait with a transaction
// time-out no loaded machine reaches (see SimulatedPeers.h); a test of a
// time-out shortens the driver's wait itself before it stops a peer.
//
// Modal dialogs are driven one way: `router.On(template, action)` queues
// an action for the next dialog of that template, run once the dialog's
// first show is over. Message boxes: `Answer` queues the person's answer
// to the next one; `router.AcceptMessages()` lets every other box be read
// and answered instead of failing the test.
//
//   class MyDialog : public test::ClientFixture {};
//   TEST_F(MyDialog, ReadsAndWrites)
//   {
//       LogInDirect();                        // or LogInServer()
//       router.On(IDD_MY_DIALOG, [](ui::Dialog& d) { ... });
//       OpenMyDialog(kDirectNe);
//   }
//
// Starting a peer and logging on is most of a dialog case's time. A suite
// whose cases can share one client derives from SuiteClientFixture instead:
// its first LogInDirect or LogInServer starts the peer and logs on through
// the login dialog, and the cases after it that log on the same way (same
// peer data, same user) go on with that client. Each case still starts
// clean: a router of its own (no queued action, no answer, no message left
// from the case before), the frame's selection as the log-on left it, and,
// with PeerData::FreshEachCase, the simulated NE started again on its port
// from its data, or the server simulator's network loaded again from its
// file (its connections and their log-ons stay), so that what a case wrote
// is gone. A case that leaves a dialog shown fails, naming its template. A
// setting a case changes with SetIniForCase is put back after it. A case
// that logs on another way ends the shared client and logs on afresh, in
// the working directory the suite's cases share (the settings an earlier
// case wrote stay). Rights a case gives with SetRightsForCase, and the
// user class it acts as with SetUserClassForCase, are put back after it
// too. The case
// after a failed one, after one that stopped the NE, or after one that
// called LogOnAfreshNextCase (it changed the client, a peer or a setting
// in a way the cases after it must not see) logs on afresh in a working
// directory made afresh; so does the case after one that stopped the server
// simulator. A log-on to the server is shared by the cases that log on as
// the same user to a data file of the same text.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "app/ManagerApp.h"
#include "comm/EmsNetDrv.h"
#include "core/StoreLock.h"
#include "platform/FileDialog.h"
#include "platform/Menu.h"
#include "platform/TestDriver.h"
#include "tests/app/AppFixture.h"
#include "tests/app/SimulatedPeers.h"
#include "tests/support/TestSupport.h"
#include "tools/ne_sim/SimulatedNe.h"
#include "tools/server_sim/SimServer.h"

namespace ovram::test {

// What a suite that logs on once does with the simulated NE between cases.
enum class PeerData {
    // Kept: the suite's cases leave the NE's data as they found it, or read
    // none of what an earlier case changed.
    Kept,
    // The NE started again from its data, or the server simulator's network
    // loaded again from its file, before each case after the first. What
    // the log-on read into the client (the network's tree, the NE's cards
    // and ports) is not read again: a case that changes that asks for a
    // log-on afresh.
    FreshEachCase,
    // As FreshEachCase, from its data and the rows the case logs on with,
    // so cases with rows of their own share the log-on too. Only for rows
    // of tables the dialogs read, not of the cards and ports the log-on
    // reads into the client.
    FreshEachCaseWithItsRows,
};

class ClientFixture : public AppFixture {
protected:
    // The one NE of a direct-control log-on.
    static constexpr std::uint32_t kDirectNe = 1;
    // How the client of a direct-control log-on waits for the simulated NE;
    // a suite that reads far more than a page sets a longer wait before it
    // logs on.
    DirectNeWait directWait;

    void TearDown() override
    {
        ui::SetPopupMenuAnswerer({});
        ui::SetFileDialogAnswerer({});
        if (SuiteShared()) {
            EndCaseOnSharedClient();
            AppFixture::TearDown();
            return;
        }
        app.reset();
        AppFixture::TearDown();
        ne.Stop();
    }

    // For the suite's SetUpTestSuite and TearDownTestSuite: the cases that
    // run in between share one client (see SuiteClientFixture).
    static void ShareClientInSuite(PeerData data)
    {
        suiteState_ = std::make_shared<ClientState>();
        freshDataEachCase_ = data != PeerData::Kept;
        rowsEachCase_ = data == PeerData::FreshEachCaseWithItsRows;
    }
    static void EndSuiteClient()
    {
        if (suiteState_ != nullptr) {
            // No case's router is left: a message the program shows while
            // it ends fails the suite instead of waiting for a person.
            ModalRouter router;
            EndHeldClient(*suiteState_);
        }
        suiteState_.reset();
        freshDataEachCase_ = false;
        rowsEachCase_ = false;
    }
    // The case after this one logs on afresh: this one changed the client
    // or a peer in a way the cases after it must not see.
    void LogOnAfreshNextCase() { state_->spoiled = true; }
    // This case logs on afresh, in the working directory as it is now: it
    // changes what a log-on reads (the definition files, say) before its
    // own log-on.
    void LogOnAfreshNow()
    {
        if (SuiteShared() && (app != nullptr || server != nullptr || ne.Pid() > 0))
            EndHeldClient(*state_);
    }
    // On a shared client, at the end of each case: a dialog the case left
    // shown fails it, named by its template (the next case logs on afresh).
    void FailDialogsLeftOpen()
    {
        ClientState& s = *state_;
        for (ui::Dialog* d : ui::test::OpenDialogs()) {
            if (std::find(s.dialogsAtLogOn.begin(), s.dialogsAtLogOn.end(), d) != s.dialogsAtLogOn.end())
                continue;
            ADD_FAILURE() << "the case left dialog template " << d->GetTemplateId() << " \"" << d->GetText()
                          << "\" open";
            s.spoiled = true;
        }
    }

    // The server simulator with the sample network and these lines after it.
    void StartServerWith(const std::string& moreNetwork) { StartServer(SampleNetworkWith(moreNetwork)); }
    // The sample network and these lines after it, in the working
    // directory's network.dat (its path).
    std::string SampleNetworkWith(const std::string& moreNetwork)
    {
        const std::string data = dir.File("network.dat");
        WriteFile(data, ReadFile(SourcePath("tools/server_sim/network.dat")) + "\n" + moreNetwork);
        return data;
    }
    // The simulated NE (ne_direct.dat and rows of the test's own), and the
    // settings of direct control pointing at it.
    void StartDirect(const std::string& extraData = {})
    {
        state_->neOptions = DirectNeOptions(extraData);
        ASSERT_TRUE(StartDirectNe(ne, Ini(), extraData, directWait))
            << "snmpd did not come up: " << ReadFile(ne.LogFile());
    }

    // Logs on through the login dialog as a person would and brings the
    // main frame up.
    void LogIn(const char* user, const char* password)
    {
        WaitNote note(std::string("the log-on of ") + user);
        // Logged on this way, the client is no suite's to share.
        state_->logOn.clear();
        app.reset();
        frame = LogInToFrame(router, user, password);
        ASSERT_NE(frame, nullptr) << "the log-on of " << user << " failed";
        // The dialogs a new frame shows are no case's to close.
        state_->dialogsAtLogOn = ui::test::OpenDialogs();
    }
    // The server simulator's sample network (or the one given), as admin.
    void LogInServer(const std::string& dataFile = SourcePath("tools/server_sim/network.dat"))
    {
        LogInServerAs("admin", "admin", dataFile);
    }
    // The server simulator with that network, as that user.
    void LogInServerAs(const char* user, const char* password, const std::string& dataFile)
    {
        // The file's text, not its name: a case may write its own network
        // into a file another case wrote before it.
        backlogDropsAtLogOn_ = BacklogDrops();
        std::string how = "server " + std::string(user) + " " + dataFile + "\n" + ReadFile(dataFile);
        for (const std::string& command : serverAtStart)
            how += "\n" + command;
        if (GoOnWithSharedClient(how)) {
            RunServerAtStart();
            SettleNotifications();
            return;
        }
        if (!SuiteShared()) {
            // A case of its own log-ons logs on again to a server started afresh.
            app.reset();
            frame = nullptr;
            if (server != nullptr)
                server->Stop();
        }
        StartServer(dataFile);
        RunServerAtStart();
        LogIn(user, password);
        SettleNotifications();
        HoldForSuite(how);
    }
    // The same over the sample network and these lines after it.
    void LogInServerWith(const char* user, const char* password, const std::string& moreNetwork)
    {
        LogInServerAs(user, password, SampleNetworkWith(moreNetwork));
    }
    // The simulated NE with rows of the test's own, as admin.
    void LogInDirect(const std::string& extraData = {})
    {
        const std::string how = "direct " + (rowsEachCase_ ? std::string() : extraData);
        if (GoOnWithSharedClient(how, extraData))
            return;
        StartDirect(extraData);
        LogIn("admin", "private");
        HoldForSuite(how);
    }

    CManagerApp& Client() { return *app; }

    // A setting of Ovram.ini for this case alone: the windows read it as
    // they open, and on a shared client it is put back once the case ends.
    void SetIniForCase(const char* section, const char* key, const std::string& value)
    {
        if (SuiteShared())
            iniToRestore_.push_back({section, key, ReadIniString(section, key, nullptr, Ini().c_str())});
        SetIni(section, key, value);
    }

    // The rights of a user class for this case alone: the windows ask them
    // as they act, and on a shared client the log-on's are put back once
    // the case ends.
    void SetRightsForCase(int userClass, const std::string& rights)
    {
        WithStore([&](CDataStore& store) {
            if (SuiteShared() && rightsToRestore_.count(userClass) == 0)
                rightsToRestore_[userClass] = store.Privileges().GetPrivilegeString(userClass).value_or("");
            EXPECT_EQ(store.Privileges().SetPrivilegeString(userClass, rights.c_str()), 0)
                << "the rights of user class " << userClass << " were not taken";
        });
    }

    // The user class the client acts as for this case alone (its rights
    // are the class's); on a shared client the log-on's class is put back
    // once the case ends.
    void SetUserClassForCase(int userClass)
    {
        if (SuiteShared() && !userClassToRestore_)
            userClassToRestore_ = app->UserClass();
        app->SetUserClass(userClass);
    }

    // Control commands the server simulator runs once started, and again
    // each time its data is loaded again, before the case goes on: what the
    // network's file cannot say (an alarm standing, say).
    std::vector<std::string> serverAtStart;

    // Runs what is given on the store under the data lock, as the
    // program's windows read it.
    template <class Action>
    void WithStore(Action act)
    {
        CStoreLock lock(*app);
        ASSERT_TRUE(lock.Held());
        act(static_cast<CDataStore&>(*app));
    }

    // The next message box answered Yes or OK (button 1) or No (button 2),
    // its text kept where asked.
    void Answer(bool yes, std::string* text = nullptr)
    {
        const ModalRouter::Action answer = AnswerBox(yes ? IDC_MESSAGE_BUTTON1 : IDC_MESSAGE_BUTTON2);
        router.On(IDD_MESSAGE_BOX, [answer, text](ui::Dialog& d) {
            if (text != nullptr)
                *text = d.GetDlgItemText(IDC_INFO_TEXT);
            answer(d);
        });
    }

    // Lets the program run until the client has applied every notification
    // the server simulator sent it: those of the log-on (the alarms the
    // network holds) and of a command the case gave. A state the case then
    // puts into the client's store is not undone by one still on its way.
    // A datagram the machine dropped on the way, which the client cannot
    // count, is none to wait for.
    void SettleNotifications()
    {
        auto* driver = app != nullptr ? dynamic_cast<comm::CEmsNetDrv*>(app->GetCommDriver()) : nullptr;
        if (driver == nullptr || server == nullptr)
            return;
        const std::string ask = "notes " + std::to_string(driver->GetUdpPort());
        std::string answer;
        const bool settled = RunUntil(
            [&] {
                answer = server->Control(ask);
                if (answer.rfind("ok ", 0) != 0)
                    return false;
                const std::uint64_t taken = driver->NotificationsApplied() + driver->NotificationsUndecoded() +
                                            driver->DatagramsRefused() + driver->LostNotifications();
                return taken + (BacklogDrops() - backlogDropsAtLogOn_) >= std::stoull(answer.substr(3));
            },
            kFunctionWait, "the client taking the notifications the server simulator sent it");
        EXPECT_TRUE(settled) << "the server simulator says \"" << answer << "\"";
    }

    // Lets the program run until the condition holds; false past the
    // limit. `what` names the wait should the case pass its bound.
    template <class Pred>
    static bool RunUntil(Pred pred, std::chrono::milliseconds limit = kFunctionWait,
                         const char* what = "a condition of the test")
    {
        WaitNote note(what);
        return PumpUntil(pred, limit);
    }

    ModalRouter router;
    TempDir& neDir = state_->neDir;
    nesim::SimulatedNe& ne = state_->ne;
    CMainFrame*& frame = state_->frame;

private:
    // True when this case goes on with the client its suite holds, logged
    // on as `how` says; else any client held is ended, for the case's own
    // log-on.
    bool GoOnWithSharedClient(const std::string& how, const std::string& neRows = {})
    {
        if (!SuiteShared())
            return false;
        ClientState& s = *state_;
        if (!s.logOn.empty() && s.logOn == how && app != nullptr && frame != nullptr && PeerRunning(s)) {
            WaitNote note("the shared client's next case");
            if (freshDataEachCase_ && !IsDirect(s)) {
                EXPECT_EQ(server->Control("reset"), "ok") << "the server simulator's network was not loaded again";
            }
            if (freshDataEachCase_ && IsDirect(s)) {
                nesim::SimulatedNeOptions again = s.neOptions;
                if (rowsEachCase_)
                    again.extraData = neRows;
                again.port = ne.Port();
                EXPECT_TRUE(ne.Start(again)) << "snmpd did not come up again on its port: " << ReadFile(ne.LogFile());
            }
            s.restoreSelection();
            return true;
        }
        // The working directory stays: the case may have written its
        // settings before its log-on.
        if (app != nullptr || server != nullptr || ne.Pid() > 0)
            EndHeldClient(s);
        return false;
    }
    // Keeps the client just logged on for the suite's next cases.
    void HoldForSuite(const std::string& how)
    {
        if (!SuiteShared() || frame == nullptr)
            return;
        ClientState& s = *state_;
        s.logOn = how;
        CMainFrame* f = frame;
        const std::uint32_t location = f->GetSelectedLocation();
        const std::uint32_t neId = f->GetSelectedNe();
        const EntityAddress address = f->GetSelectedAddress();
        s.restoreSelection = [f, location, neId, address] {
            f->SetSelectedLocation(location);
            f->SetSelectedNe(neId, &address);
        };
    }
    // The next case logs on afresh after a failure, or when this one asked
    // for it or stopped the NE.
    void EndCaseOnSharedClient()
    {
        ClientState& s = *state_;
        FailDialogsLeftOpen();
        // Put back last first: a key set twice gets its first value again.
        for (auto it = iniToRestore_.rbegin(); it != iniToRestore_.rend(); ++it) {
            const char* before = it->before ? it->before->c_str() : nullptr;
            EXPECT_TRUE(WriteIniString(it->section.c_str(), it->key.c_str(), before, Ini().c_str()))
                << "the setting " << it->section << "/" << it->key << " was not put back";
        }
        iniToRestore_.clear();
        if (app != nullptr && !rightsToRestore_.empty()) {
            WithStore([&](CDataStore& store) {
                for (const auto& [userClass, rights] : rightsToRestore_)
                    EXPECT_EQ(store.Privileges().SetPrivilegeString(userClass, rights.c_str()), 0)
                        << "the rights of user class " << userClass << " were not put back";
            });
        }
        rightsToRestore_.clear();
        if (app != nullptr && userClassToRestore_)
            app->SetUserClass(*userClassToRestore_);
        userClassToRestore_.reset();
        // A case that stopped its peer left the client finding it gone.
        if (!s.logOn.empty() && !PeerRunning(s))
            s.spoiled = true;
        if (s.spoiled || ::testing::Test::HasFailure()) {
            EndHeldClient(s);
            s.prepared = false;
        }
    }
    void RunServerAtStart()
    {
        for (const std::string& command : serverAtStart)
            ASSERT_EQ(server->Control(command).rfind("ok", 0), 0u) << "the server simulator refused " << command;
    }
    static bool IsDirect(const ClientState& s) { return s.logOn.rfind("direct ", 0) == 0; }
    static bool PeerRunning(ClientState& s)
    {
        return IsDirect(s) ? s.ne.Running() : s.server != nullptr && s.server->Running();
    }
    static void EndHeldClient(ClientState& s)
    {
        s.app.reset();
        s.frame = nullptr;
        if (s.server != nullptr)
            s.server->Stop();
        s.server.reset();
        s.ne.Stop();
        s.logOn.clear();
        s.restoreSelection = nullptr;
        s.dialogsAtLogOn.clear();
        s.spoiled = false;
    }

    static inline bool freshDataEachCase_ = false;
    struct IniSetting {
        std::string section;
        std::string key;
        std::optional<std::string> before;
    };
    static inline std::vector<IniSetting> iniToRestore_;
    static inline bool rowsEachCase_ = false;
    std::map<int, std::string> rightsToRestore_;
    std::optional<int> userClassToRestore_;
    // The machine's backlog drops as the case's server log-on began.
    std::uint64_t backlogDropsAtLogOn_ = 0;
};

// A suite whose cases share one log-on (see the top of this file), over
// ClientFixture or a folder's fixture built on it:
//   class MyDialogs : public test::SuiteClientFixture<> {};
//   class MyWrites : public test::SuiteClientFixture<test::PeerData::FreshEachCase, test::PvcNeClient> {};
template <PeerData data = PeerData::Kept, class Base = ClientFixture>
class SuiteClientFixture : public Base {
protected:
    static void SetUpTestSuite() { Base::ShareClientInSuite(data); }
    static void TearDownTestSuite() { Base::EndSuiteClient(); }
};

} // namespace ovram::test
