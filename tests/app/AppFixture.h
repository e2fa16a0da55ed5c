#pragma once
// What the tests of the application object share: a working directory made
// from the sample in data/, the application object over it, the system
// message box answered and its texts kept, a stand-in ping that answers (the
// real engine is used where a test says so), and a router that acts on the
// program's modal dialogs by template: the wait dialogs that the log-on's
// requests open run by themselves in between. Actions wait for the
// dialog's first show, as a person would.

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/LoginDlg.h"
#include "app/ManagerApp.h"
#include "core/IniFile.h"
#include "kit/MessageBoxDlg.h"
#include "platform/MessageBox.h"
#include "platform/TestDriver.h"
#include "res/ids/Shell.h"
#include "tests/app/BaseFixture.h"
#include "tests/app/SimulatedPeers.h"
#include "tests/support/TestSupport.h"
#include "tools/server_sim/SimServer.h"

namespace ovram::test {

class ModalRouter {
public:
    using Action = std::function<void(ui::Dialog&)>;
    ModalRouter()
        : observer_(ui::test::AddModalObserver([this](ui::Dialog& d) { Route(d); })),
          enterObserver_(ui::test::AddModalEnterObserver([this](int templateId) { seen_.push_back(templateId); }))
    {
    }
    ~ModalRouter()
    {
        ui::test::RemoveModalObserver(observer_);
        ui::test::RemoveModalEnterObserver(enterObserver_);
    }
    ModalRouter(const ModalRouter&) = delete;
    ModalRouter& operator=(const ModalRouter&) = delete;

    // The next modal dialog of that template gets the action.
    void On(int templateId, Action action) { actions_[templateId].push_back({std::move(action), false}); }
    // The same, run as the dialog's modal loop starts, before its first show
    // is over: for tests of what the first show itself does.
    void OnOpen(int templateId, Action action) { actions_[templateId].push_back({std::move(action), true}); }
    // Runs the program until every action queued for that template has been
    // taken by a dialog; past the limit the case fails naming the template.
    bool WaitTaken(int templateId, std::chrono::milliseconds limit = kFunctionWait)
    {
        WaitNote note("a dialog of template " + std::to_string(templateId));
        const bool taken = PumpUntil([&] { return Pending(templateId) == 0; }, limit);
        EXPECT_TRUE(taken) << "no dialog of template " << templateId << " opened for its " << Pending(templateId)
                           << " queued action(s)";
        return taken;
    }
    // A dialog no action waits for goes to this one, once shown, instead of
    // failing the test when it is a message box.
    void OnUnexpected(Action action) { unexpected_ = std::move(action); }
    std::size_t Pending(int templateId) { return actions_[templateId].size(); }
    // Drops the actions still queued for that template: the answer to a
    // message that did not come is not left for the next one.
    void Drop(int templateId) { actions_.erase(templateId); }
    // Message boxes no action waits for are read into `messages` and
    // answered, instead of failing the test: with the button given to
    // Answer (IDC_MESSAGE_BUTTON1: Yes or OK, IDC_MESSAGE_BUTTON2: No), in
    // order, else with the first.
    void AcceptMessages()
    {
        OnUnexpected([this](ui::Dialog& d) {
            if (d.GetTemplateId() != IDD_MESSAGE_BOX)
                return;
            messages.push_back(d.GetDlgItemText(IDC_INFO_TEXT));
            int button = IDC_MESSAGE_BUTTON1;
            if (!answers_.empty()) {
                button = answers_.front();
                answers_.pop_front();
            }
            EXPECT_TRUE(ui::test::Click(d, button));
        });
    }
    void Answer(int button) { answers_.push_back(button); }
    // Texts of the message boxes AcceptMessages took, in order.
    std::vector<std::string> messages;
    // Templates of the modal dialogs opened, in order: every one whose loop
    // started, though it closed before its first show.
    const std::vector<int>& Seen() const { return seen_; }

private:
    void Route(ui::Dialog& d)
    {
        auto& queue = actions_[d.GetTemplateId()];
        // Should the case outlive its bound, this names the dialog it hung in.
        NoteLast("the last modal dialog", Describe(d) + (queue.empty() ? ", no action queued for it" : ""));
        if (queue.empty() && unexpected_) {
            if (auto* k = dynamic_cast<CKDialog*>(&d)) {
                EXPECT_TRUE(WaitFirstShow(*k));
            }
            unexpected_(d);
            return;
        }
        if (queue.empty()) {
            // A message nobody expected (a time-out on a loaded
            // machine, say) fails the test instead of waiting forever
            // for a person.
            if (auto* box = dynamic_cast<CMessageBoxDlg*>(&d)) {
                ADD_FAILURE() << "unexpected message: " << box->GetMessageText();
                EXPECT_TRUE(WaitFirstShow(*box));
                box->EndDialog(ui::IDOK);
            }
            return;
        }
        Queued next = std::move(queue.front());
        queue.pop_front();
        // The program's dialogs report into their hint line once shown.
        if (auto* k = dynamic_cast<CKDialog*>(&d); k != nullptr && !next.atOpen) {
            EXPECT_TRUE(WaitFirstShow(*k));
        }
        next.action(d);
        // A failed assertion returned from the action before it closed
        // its dialog: closed here, the test reports it instead of
        // waiting forever.
        if (::testing::Test::HasFatalFailure() && !d.IsEnded())
            d.EndDialog(ui::IDCANCEL);
        if (!d.IsEnded())
            NoteLast("the last modal dialog", Describe(d) + ", left open by its action");
    }
    static std::string Describe(ui::Dialog& d)
    {
        std::string text = "template " + std::to_string(d.GetTemplateId()) + " \"" + d.GetText() + "\"";
        if (auto* box = dynamic_cast<CMessageBoxDlg*>(&d))
            text += " saying \"" + box->GetMessageText() + "\"";
        return text;
    }
    struct Queued {
        Action action;
        bool atOpen = false;
    };
    std::map<int, std::deque<Queued>> actions_;
    std::vector<int> seen_;
    Action unexpected_;
    std::deque<int> answers_;
    int observer_ = 0;
    int enterObserver_ = 0;
};

// What a case's client stands on: its working directory, its peers and the
// program with its main frame. Each case has its own, unless its suite logs
// on once (see ClientFixture's SuiteClientFixture): then the suite's cases
// share one, and it outlives each case.
struct ClientState {
    TempDir dir;
    TempDir neDir;
    nesim::SimulatedNe ne{neDir.Path()};
    // What the simulated NE was last started from.
    nesim::SimulatedNeOptions neOptions;
    std::unique_ptr<sim::SimServer> server;
    std::unique_ptr<CManagerApp> app;
    CMainFrame* frame = nullptr;
    // The working directory holds the sample of data/.
    bool prepared = false;
    // How the client held was logged on (peer, its data, user); empty while
    // none is held for the next case.
    std::string logOn;
    // Puts the frame's selection back as the log-on left it.
    std::function<void()> restoreSelection;
    // The dialogs the log-on left shown (none a case may be blamed for).
    std::vector<ui::Dialog*> dialogsAtLogOn;
    // A case asked that the next one log on afresh.
    bool spoiled = false;
};

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!state_->prepared)
            PrepareDirectory();
        ui::SetMessageBoxAnswerer([this](const std::string& text, const std::string&, unsigned) {
            std::lock_guard<std::mutex> lock(m);
            boxes.push_back(text);
            return ui::IDOK;
        });
        CLoginDlg::SetPingFunction([this](icmp::PingRequest* r) {
            pings.push_back(*r);
            r->SetAnswerCounts(pingReplies, pingAnswers);
            return pingResult;
        });
    }
    void TearDown() override
    {
        if (!SuiteShared())
            app.reset();
        CLoginDlg::SetPingFunction(nullptr);
        ui::SetMessageBoxAnswerer(nullptr);
        if (server && !SuiteShared())
            server->Stop();
    }

    // The working directory emptied and filled again from data/.
    void PrepareDirectory()
    {
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            std::filesystem::remove_all(entry.path());
        for (const auto& entry : std::filesystem::directory_iterator(SourcePath("data")))
            dir.CopyFromSource("data/" + entry.path().filename().string());
        state_->prepared = true;
    }
    // True while this case runs on its suite's shared client.
    bool SuiteShared() const { return state_ == suiteState_; }

    // The server simulator with the sample network (or the network file
    // given) on a free loopback port, and the working directory's settings
    // pointing at it in server mode; the frame keeps the sample's refresh
    // period.
    void StartServer(const std::string& dataFile = SourcePath("tools/server_sim/network.dat"))
    {
        std::string error;
        server = StartSimulatedServer(Ini(), &error, dataFile, false);
        ASSERT_NE(server, nullptr) << error;
    }

    CManagerApp& MakeApp()
    {
        app = std::make_unique<CManagerApp>();
        app->SetWorkingDirectory(dir.Path());
        return *app;
    }
    std::string Ini() const { return dir.File("Ovram.ini"); }
    void SetIni(const char* section, const char* key, const std::string& value)
    {
        ASSERT_TRUE(WriteIniString(section, key, value.c_str(), Ini().c_str()));
    }
    std::string IniValue(const char* section, const char* key)
    {
        return ReadIniString(section, key, "<absent>", Ini().c_str()).value_or("");
    }
    std::vector<std::string> Boxes()
    {
        std::lock_guard<std::mutex> lock(m);
        return boxes;
    }

    // Logs on through the login dialog as a person would and brings the
    // main frame up; null when either fails.
    CMainFrame* LogInToFrame(ModalRouter& router, const char* user, const char* password)
    {
        CManagerApp& a = MakeApp();
        EXPECT_EQ(a.LoadSettings(1), 1);
        router.On(IDD_LOGIN, TypeLogin(user, password));
        if (a.Login(user) != 1 || a.CreateMainFrame() != 1)
            return nullptr;
        return a.GetMainFrame();
    }
    // Types into the login dialog and presses "&Login".
    static ModalRouter::Action TypeLogin(const std::string& user, const std::string& password)
    {
        return [user, password](ui::Dialog& d) {
            EXPECT_TRUE(ui::test::Type(d, IDC_LOGIN_USER, user));
            EXPECT_TRUE(ui::test::Type(d, IDC_LOGIN_PASSWORD, password));
            EXPECT_TRUE(ui::test::Click(d, IDC_LOGIN));
        };
    }
    static ModalRouter::Action Press(int button)
    {
        return [button](ui::Dialog& d) { EXPECT_TRUE(ui::test::Click(d, button)); };
    }
    // A message box read (its text added to texts) and answered with the
    // button (IDC_MESSAGE_BUTTON1: Yes or OK, IDC_MESSAGE_BUTTON2: No).
    static ModalRouter::Action AnswerBox(int button, std::vector<std::string>* texts = nullptr)
    {
        return [button, texts](ui::Dialog& box) {
            if (texts != nullptr)
                texts->push_back(box.GetDlgItemText(IDC_INFO_TEXT));
            EXPECT_TRUE(ui::test::Click(box, button));
        };
    }

    // Set while a suite that logs on once runs: its cases' shared client.
    static inline std::shared_ptr<ClientState> suiteState_;
    std::shared_ptr<ClientState> state_ = suiteState_ != nullptr ? suiteState_ : std::make_shared<ClientState>();
    TempDir& dir = state_->dir;
    std::unique_ptr<sim::SimServer>& server = state_->server;
    std::unique_ptr<CManagerApp>& app = state_->app;
    std::mutex m;
    std::vector<std::string> boxes;
    std::vector<icmp::PingRequest> pings;
    std::uint32_t pingReplies = 1;
    // Echo replies and ICMP errors about the echo.
    std::uint32_t pingAnswers = 1;
    int pingResult = 0;
};

} // namespace ovram::test
