#pragma once
// The subscribers the server registers on the xDSL line ports.
//
// CSubscriberSelectionDlg ("Subscriber Selection") collects the criteria:
// ID and name (each, with "sub-string", matched anywhere) and a location,
// NE, shelf, slot and port; "&Query" lists the matches in a
// CSubscriberListDlg and the selection stays open for the next query. Its
// change flags afterwards gather those of every list it opened:
//
//   CSubscriberSelectionDlg dlg;
//   dlg.SetNeEntity(neId, &entity);
//   dlg.DoModal();
//   if (dlg.GetChangeFlags() & (kChangeModify | kChangeAdd | kChangeDelete)) ...refill...
//
// CSubscriberListDlg ("Subscriber List") shows one window of at most 5000
// matches, pages through all of them, and modifies, adds, deletes and
// exports subscribers. A row of an NE outside the login user's scope is
// neither modified nor deleted.
//
// CSubscriberDataDlg ("Subscriber Data") shows (kAccessShow), modifies
// (kAccessModify) or adds (kAccessAdd) the subscriber of one line port: ID
// and name, the port, and on its pages class and service type and the
// contact data. After IDOK GetSavedRecord() is the record that was sent.
//
//   CSubscriberDataDlg dlg;
//   dlg.SetNeEntity(neId, &port);
//   dlg.SetAccessMode(kAccessModify);
//   if (dlg.DoModal() == ui::IDOK) ... dlg.GetSavedRecord() ...

#include <cstdint>
#include <string>
#include <vector>

#include "core/wire/layouts/XdslPortRecords.h"
#include "kit/KListDialog.h"
#include "kit/KTabDialog.h"
#include "xdsl/SubscriberRules.h"

namespace ovram {

class CSubscriberSelectionDlg : public CKDialog {
public:
    explicit CSubscriberSelectionDlg(ui::Window* parent = nullptr);

protected:
    void OnFirstShowHook() override;
    // "&Query".
    void OnOK() override;

private:
    struct Form {
        std::string id;
        int idSubstring = 0;
        std::string name;
        int nameSubstring = 0;
    };
    void OnLocationChange();
    void OnNeChange();
    void OnShelfChange();
    void OnSlotChange();
    // The shelf, slot and port combos of the chosen NE from the level given down.
    void RefillFrom(int comboId);
    // The entity the shelf, slot and port combos name (0: any).
    EntityIndex ChosenEntity() const;

    Form form_;
};

class CSubscriberListDlg : public CKListDialog {
public:
    explicit CSubscriberListDlg(ui::Window* parent = nullptr);

    // Before DoModal: the criteria (the NE is the context's, 0 for all).
    void SetFilters(const SubscriberFilters& filters, EntityIndex entity);

    const std::vector<SubscriberRow>& Rows() const { return rows_; }
    // Queries the window (the list base moves it).
    int Refresh(bool silent) override;

protected:
    void OnFirstShowHook() override;
    void OnDrawHook(ui::DeviceContext& dc) override;
    void OnRowOpen(int row) override;
    void OnOK() override;

private:
    void QuerySubscribers();
    // Refills the list from rows_ and puts each row's class picture in its cell.
    void FillRows();
    SubscriberRow MakeRow(const SubscriberRecord& record) const;
    // The selected row's record, or why it may not be changed now (shown).
    SubscriberRow* RowToChange();
    void OnModify();
    void OnAdd();
    void OnDelete();

    SubscriberFilters filters_;
    EntityIndex entity_ = 0;
    std::vector<SubscriberRow> rows_;
};

// The class and service type page.
class CSubscriberClassTypePage : public CKDialog {
public:
    CSubscriberClassTypePage();
    int classChoice = 0;   // 0 "Home User", 1 "Enterprise User"
    int serviceChoice = 1; // 0 "PPPoE", 1 "Fixed-IP", 2 "DHCP"

protected:
    void OnDrawHook(ui::DeviceContext& dc) override;
};

// The contact page.
class CSubscriberContactPage : public CKDialog {
public:
    CSubscriberContactPage();
    struct Contact {
        std::string telephone;
        std::string mobile;
        std::string email;
        std::string address;
    } contact;
};

class CSubscriberDataDlg : public CKTabDialog {
public:
    explicit CSubscriberDataDlg(ui::Window* parent = nullptr);

    // The record sent by the last OK (zero until then).
    const SubscriberRecord& GetSavedRecord() const { return saved_; }
    const std::string& GetSubscriberId() const { return form_.id; }
    const std::string& GetSubscriberName() const { return form_.name; }

    CSubscriberClassTypePage classPage;
    CSubscriberContactPage contactPage;

protected:
    bool OnInitDialog() override;
    void OnFirstShowHook() override;
    void OnOK() override;

private:
    struct Form {
        std::string id;
        std::string name;
    };
    void OnLocationChange();
    void OnNeChange();
    void RefillFrom(int comboId);
    void ReadSubscriber();
    EntityIndex ChosenPort() const;

    Form form_;
    SubscriberRecord saved_{};
};

// Registers the subscriber command of the main frame and the openers of
// the port lists: the data dialog for a port, the selection for an entity.
void RegisterSubscriberCommands();

// A port list's Subscriber command, through those openers: with a row the
// subscriber data of its port, without one the subscribers under the
// list's entity. Whether the command can run now; whether it changed a
// subscriber (the list then reads its ports again).
bool CanOpenPortListSubscriber(bool rowSelected);
bool OpenPortListSubscriber(std::uint32_t neId, const CEntityRef* port, const CEntityRef& entity);

} // namespace ovram
