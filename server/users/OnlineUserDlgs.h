#pragma once
// Who is logged on to the server and what passes between them:
// CUserOnlineListDlg lists the server's sessions (refreshing itself once a
// period when asked to), and from it the operator shows a user, opens the
// user's operation log, writes a message (CInstantPopupMailDlg) or forces a
// user off. CIncomingMailDlg shows a message that arrived, with a reply.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/KListDialog.h"

namespace ovram {

class CUserOnlineListDlg : public CKListDialog {
public:
    static constexpr int kRefreshTimer = 21623;

    struct Row {
        std::uint32_t number = 0;
        int role = -1;
        char name[11] = {};
        std::string location;
        std::uint8_t address[4] = {};
        std::uint32_t loginTime = 0;
    };

    CUserOnlineListDlg();
    const std::vector<Row>& Rows() const { return rows_; }
    int Refresh(bool silent) override;
    void SetAutoRefresh(bool on);
    bool IsSelfTimedRefreshOn() const { return autoOn_; }

protected:
    bool OnInitDialog() override;
    void OnDrawHook(ui::DeviceContext& dc) override;
    void OnRowOpen(int row) override;
    void OnTimerHook(int id) override;
    void OnDestroyHook() override;

private:
    const Row* SelectedRowData(bool askForOne);
    void OnShow();
    void OnOperationLog();
    void OnSendMessage();
    void OnForceLogout();

    std::vector<Row> rows_;
    std::int64_t periodMs_ = 2000;
    std::int64_t dueMs_ = 0;
    bool autoOn_ = false;
    CTickRunner selfTimed_{*this, kRefreshTimer, static_cast<int>(periodMs_)};
};

class CInstantPopupMailDlg : public CKDialog {
public:
    static constexpr int kMessageMost = 999;

    CInstantPopupMailDlg();
    // The addressee (empty: every logged-on user) and the text to start with.
    void SetTarget(const std::string& name) { target_ = name; }
    void SetInitialText(const std::string& text) { initialText_ = text; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    std::string target_;
    std::string initialText_;
};

class CIncomingMailDlg : public CKDialog {
public:
    CIncomingMailDlg(std::string sender, std::string senderAddress, std::string text);
    // The reply's opening text: the message quoted.
    static std::string QuotedReply(const std::string& text);
    // Shows a mail in a window of its own, released when it closes.
    static void ShowMail(const std::string& sender, const std::string& senderAddress, const std::string& text);
    // The mail windows open now.
    static std::vector<CIncomingMailDlg*> OpenMails();

protected:
    bool OnInitDialog() override;
    void OnCancel() override;
    void OnOK() override;

private:
    void OnReply();
    void Release();

    std::string sender_;
    std::string senderAddress_;
    std::string text_;
};

} // namespace ovram
