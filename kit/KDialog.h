#pragma once
// CKDialog: the base of the program's dialogs and tab pages.
//
// A dialog written on it:
//  - passes its template id to the constructor, declares its contract once
//    (SetContract, kit/DialogContract.h: the right asked at open, the context
//    it needs, what it reads and writes) and its fields once (BindFields,
//    kit/DialogFields.h) and its list columns by string id
//    (SetListColumnsById, or BindListColumns for a list of records);
//  - registers its commands and notifications per control and code
//    (OnCommandId, OnCommandCode, OnNotifyId of the window layer);
//  - in OnInitDialog calls the base first and returns when it returns false:
//    the base has then refused the dialog by its contract and closed it;
//    builds its caption with SetTitle;
//  - reads through Read/ReadRecord/ReadTable (OK waits for them when the
//    contract says so), each after the context its contract needs was found
//    still there, and writes through Write/WriteRecords/WriteRequest (and an
//    upload through WriteUpload), which check the whole contract again just
//    before the request and only then hold the pass a change needs
//    (kit/WriteGate.h): a change made any other way does not compile;
//  - reports refusals by string id (ShowErrorById) in its hint line with the
//    controls concerned outlined; a refused field does that by itself.
// The caller sets the context (SetNeEntity, SetLocationId, SetUserName,
// SetAccessMode) before DoModal and reads GetChangeFlags afterwards.
//
// The base also keeps the chain of active dialogs (the top-level dialog in
// front, which the message operations write into), scales the controls to
// the dialog font, and runs a first-show step 10 ms after the window was
// made (OnFirstShowHook), also for pages that are never selected.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "comm/TypedRequest.h"
#include "core/EntityAddress.h"
#include "core/PrivilegeFunctions.h"
#include "core/wire/NetDrvError.h"
#include "kit/CommandRunner.h"
#include "kit/ControlOps.h"
#include "kit/DialogContract.h"
#include "kit/DialogFields.h"
#include "kit/ListPresentation.h"
#include "kit/MessageOps.h"
#include "kit/WindowContext.h"
#include "kit/WriteGate.h"
#include "platform/Dialog.h"
#include "res/ids/Dialogs.h"

namespace ovram {

struct FontSpec;

// Access modes and change flags.
inline constexpr std::uint8_t kAccessShow = 1;
inline constexpr std::uint8_t kAccessModify = 2;
inline constexpr std::uint8_t kAccessAdd = 4;
inline constexpr std::uint16_t kChangeShow = 1;
inline constexpr std::uint16_t kChangeModify = 2;
inline constexpr std::uint16_t kChangeAdd = 4;
inline constexpr std::uint16_t kChangeDelete = 8;

// Caption-builder flags (SetTitle).
namespace title {
inline constexpr std::uint8_t kNe = 0x01;
inline constexpr std::uint8_t kEntity = 0x02;
inline constexpr std::uint8_t kLocation = 0x04;
inline constexpr std::uint8_t kUser = 0x08;
inline constexpr std::uint8_t kText = 0x10;
inline constexpr std::uint8_t kNew = 0x20;
inline constexpr std::uint8_t kBefore = 0x40;
inline constexpr std::uint8_t kAfter = 0x80;
} // namespace title

// What a silent query (CKDialog::QuerySilently) may set besides its table and key.
struct SilentQueryOptions {
    // A poll that must not hold the window for the driver's whole
    // time-out gives its own.
    std::int32_t timeoutMs = comm::RequestOptions{}.timeoutMs;
    // The NE asked: the context NE unless given (0: a table of the server).
    std::optional<std::uint32_t> neId{};
    // Receives the reply's header (may be null).
    comm::ReplyHeader* header = nullptr;
    // Receives the peer's text of an error reply (may be null).
    std::string* errorText = nullptr;
    // A poll whose failure the person must see: the title of the
    // driver's box (still no wait dialog); 0 shows none.
    unsigned failureTitle = 0;
};

class CKDialog : public ui::Dialog,
                 public CListPresentation,
                 public CControlOps,
                 public CWindowContext,
                 public CMessageTarget {
public:
    static constexpr std::uint32_t kMagic = 0x5498FCAE;
    static constexpr int kFirstShowTimer = 27594;
    static constexpr int kSkinnedDrawTimer = 31554;
    static constexpr std::size_t kMaxHintText = 127;
    static constexpr std::size_t kMaxCaption = 63;

    explicit CKDialog(int templateId, ui::Window* parent = nullptr);
    ~CKDialog() override;

    std::uint32_t Magic() const { return magic_; }
    // The application's active dialog: the top-level dialog in front, null when none.
    static CKDialog* GetActiveDialog();

    // ---- hooks -------------------------------------------------------------
    // Once, 10 ms after the window was made (also for pages never shown).
    virtual void OnFirstShowHook() {}
    // After every repaint of the dialog's surface.
    virtual void OnDrawHook(ui::DeviceContext& /*dc*/) {}
    // The outlines of the outlined controls.
    virtual void DrawControlFrames(ui::DeviceContext& dc);
    // Last in OnNotify; non-zero: the notification counts as handled.
    virtual int OnNotifyHook(ui::NotifyInfo& /*n*/) { return 0; }
    // After the command handling of the base (its result is not used).
    virtual int OnCommandHook(int /*id*/, int /*code*/) { return 0; }
    // When the window goes (timers of the dialog's own are killed here).
    virtual void OnDestroyHook() {}
    // Timers of the dialog's own (the base keeps its first-show timers).
    virtual void OnTimerHook(int /*id*/) {}

    // ---- context (and CWindowContext) -----------------------------------------
    virtual std::uint8_t GetAccessMode() const { return accessMode_; }
    virtual void SetAccessMode(std::uint8_t mode) { accessMode_ = mode; }
    std::uint16_t GetChangeFlags() const { return changeFlags_; }
    void SetChangeFlags(std::uint16_t flags) { changeFlags_ = flags; }

    // ---- fields ------------------------------------------------------------
    // Binds the declared fields to a record of the dialog (kept by reference);
    // UpdateData moves and checks them in the order given.
    template <class Record>
    void BindFields(Record& record, std::span<const Field<Record>> fields)
    {
        for (const Field<Record>& f : fields) {
            fields_.push_back(f.Bind(record));
            if (fields_.back().bind)
                fields_.back().bind(*this);
        }
    }
    template <class Record, std::size_t N>
    void BindFields(Record& record, const Field<Record> (&fields)[N])
    {
        BindFields(record, std::span<const Field<Record>>(fields, N));
    }
    // Removes the outlines, then exchanges every field (and what the dialog
    // adds in DoDataExchange); false at the first refusal.
    bool UpdateData(bool save = true) override;
    // A check of the dialog's own in DoDataExchange refuses with a string:
    // the hint line shows it and the control is outlined and focused.
    void FailById(ui::DataExchange& dx, int stringId, int controlId);

    // ---- requests ----------------------------------------------------------
    // Every request through the base, a read as a write, first finds the
    // context the contract needs still there (the NE not deleted since the
    // dialog opened, the location, the user): MayRead, told in the hint
    // line; a read refused returns kReadRefused and sends nothing.
    //
    // One typed request of a table on the current driver, for the context NE,
    // under the communication wait dialog; a failure shows the driver's box
    // titled with failureTitle (0: none). 0, or a driver code.
    template <class Reply, class Key>
    [[nodiscard]] int Query(TableCode table, const Key& key, std::vector<Reply>& replies, unsigned failureTitle = 0)
    {
        if (!MayRead())
            return kReadRefused;
        RequestContext rc(*this, failureTitle);
        return rc.driver == nullptr ? kNetDrvNotInitialized
                                    : comm::Query(*rc.driver, table, key, replies, rc.options);
    }
    // The same, also giving the reply's header (its type, table code and total).
    template <class Reply, class Key>
    [[nodiscard]] int Query(TableCode table, const Key& key, std::vector<Reply>& replies, comm::ReplyHeader& header,
                            unsigned failureTitle)
    {
        if (!MayRead())
            return kReadRefused;
        RequestContext rc(*this, failureTitle);
        rc.options.header = &header;
        return rc.driver == nullptr ? kNetDrvNotInitialized
                                    : comm::Query(*rc.driver, table, key, replies, rc.options);
    }
    template <class Reply>
    [[nodiscard]] int Query(TableCode table, std::vector<Reply>& replies, unsigned failureTitle = 0)
    {
        if (!MayRead())
            return kReadRefused;
        RequestContext rc(*this, failureTitle);
        return rc.driver == nullptr ? kNetDrvNotInitialized : comm::Query(*rc.driver, table, replies, rc.options);
    }
    // The same, naming only the table: the rows are its own record
    // (core/wire/TableRecords.h), Query<kTableDnsServers>(key, servers).
    template <TableCode Table, class Key>
    [[nodiscard]] int Query(const Key& key, std::vector<TableRecordOf<Table>>& rows, unsigned failureTitle = 0)
    {
        static_assert(kTableHasRecord<Table>, "the table carries no record of its own");
        return Query(Table, key, rows, failureTitle);
    }
    template <TableCode Table>
    [[nodiscard]] int Query(std::vector<TableRecordOf<Table>>& rows, unsigned failureTitle = 0)
    {
        static_assert(kTableHasRecord<Table>, "the table carries no record of its own");
        return Query(Table, rows, failureTitle);
    }
    // The same without the wait dialog and without a failure box, for a
    // request the dialog runs by itself (an auto-refresh tick, a poll): a
    // failure only comes back as the driver's code.
    template <class Reply, class Key>
    [[nodiscard]] int QuerySilently(TableCode table, const Key& key, std::vector<Reply>& replies,
                                    const SilentQueryOptions& silent = {})
    {
        if (!MayRead())
            return kReadRefused;
        comm::CNetDrv* driver = CurrentDriver();
        if (driver == nullptr)
            return kNetDrvNotInitialized;
        comm::RequestOptions options;
        options.neId = silent.neId.value_or(static_cast<std::uint32_t>(GetNeId()));
        options.timeoutMs = silent.timeoutMs;
        options.header = silent.header;
        options.errorText = silent.errorText;
        options.failureTitle = silent.failureTitle;
        return comm::Query(*driver, table, key, replies, options);
    }

    // The query step of a table dialog, for an NE (0: a table of the server):
    // the key as one request, "Fail to query" as the failure title, the wait
    // dialog; only a reply of the table itself counts, and its records are
    // checked against their size before any is copied into rows.
    template <class Reply, class Key>
    [[nodiscard]] int QueryTable(TableCode table, const Key& key, std::vector<Reply>& rows, std::uint32_t neId)
    {
        if (!MayRead())
            return kReadRefused;
        RequestContext rc(*this, kFailQueryTitle);
        rc.options.neId = neId;
        return rc.driver == nullptr ? kNetDrvNotInitialized : comm::Query(*rc.driver, table, key, rows, rc.options);
    }
    template <TableCode Table, class Key>
    [[nodiscard]] int QueryTable(const Key& key, std::vector<TableRecordOf<Table>>& rows, std::uint32_t neId)
    {
        static_assert(kTableHasRecord<Table>, "the table carries no record of its own");
        return QueryTable(Table, key, rows, neId);
    }
    // A request of the dialog's own making that stores nothing (a query, a
    // command of kCommandTables: a loopback test, a reachability check) on
    // the current driver under the wait dialog, with the failure title and
    // the NE given, which must still be there; 0, or a driver code. It holds
    // no pass, so a change does not compile in it: a change goes through
    // WriteRequest.
    using RequestFn = std::function<int(comm::CNetDrv& driver, const comm::RequestOptions& options)>;
    [[nodiscard]] int RunRequest(unsigned failureTitle, std::uint32_t neId, const RequestFn& request);

    // ---- the contract's read and write -----------------------------------------
    // The contract's table read for the context NE ("Fail to query" on
    // failure); its outcome decides whether OK and the writes are allowed.
    template <class Reply>
    [[nodiscard]] int Read(std::vector<Reply>& rows)
    {
        return MarkRead(Query(contract_.reads.value(), rows, kFailQueryTitle));
    }
    template <class Reply, class Key>
    [[nodiscard]] int Read(const Key& key, std::vector<Reply>& rows)
    {
        return MarkRead(Query(contract_.reads.value(), key, rows, kFailQueryTitle));
    }
    // The record the dialog edits out of a table's rows: the read counts only
    // when the reply holds a row that matches; an answer without it is no
    // read (the dialog would write a record it never saw).
    template <class Record, class Key, class Match>
    [[nodiscard]] int ReadMatching(const Key& key, Record& record, Match match)
    {
        std::vector<Record> rows;
        const int result = Query(contract_.reads.value(), key, rows, kFailQueryTitle);
        if (result != 0)
            return MarkRead(result);
        for (const Record& row : rows)
            if (match(row)) {
                record = row;
                return MarkRead(0);
            }
        return MarkRead(kNetDrvNoData);
    }
    // A table of one record: the read counts only when the reply holds it.
    template <class Record>
    [[nodiscard]] int ReadRecord(Record& record)
    {
        std::vector<Record> rows;
        return MarkRead(FirstRecord(Query(contract_.reads.value(), rows, kFailQueryTitle), rows, record));
    }
    template <class Record, class Key>
    [[nodiscard]] int ReadRecord(const Key& key, Record& record)
    {
        std::vector<Record> rows;
        return MarkRead(FirstRecord(Query(contract_.reads.value(), key, rows, kFailQueryTitle), rows, record));
    }
    // QueryTable of the contract's table (the list form, an NE or 0 for the server).
    template <class Reply, class Key>
    [[nodiscard]] int ReadTable(const Key& key, std::vector<Reply>& rows, std::uint32_t neId)
    {
        return MarkRead(QueryTable(contract_.reads.value(), key, rows, neId));
    }
    // Records the outcome of a read the dialog made on its own way; gives
    // the result back.
    int MarkRead(int result);
    // Before DoModal, for a contract whose values come from the opener's
    // row (WritesFrom::OpenerRow): whether the opener's read of that row
    // succeeded. Not carried counts as not read.
    void CarryOpenerRead(bool read) { openerRead_ = read; }

    // Every write goes through these: the write right is asked again just
    // before the request (the contract's write function with the action's
    // letter, or the right given), and what the contract waits to read must
    // have been read. kWriteRefused when refused, else 0 or a driver code.
    //
    // One record of the contract's table ("Fail to update data" on failure).
    template <class Record>
    [[nodiscard]] int Write(comm::RecordAction action, const Record& record, unsigned failureTitle = kFailUpdateTitle)
    {
        std::vector<std::uint8_t> replies;
        // A contract that names no table writes nothing: the gate says so.
        return Write(action, contract_.writes.value_or(TableCode{}), record, replies, failureTitle);
    }
    // One record of a table of the dialog's (tables whose create and delete
    // have codes of their own), with the reply's records.
    template <class Record, class Reply>
    [[nodiscard]] int Write(comm::RecordAction action, TableCode table, const Record& record,
                            std::vector<Reply>& replies, unsigned failureTitle)
    {
        return Write(ActionRight(action), action, table, record, replies, failureTitle);
    }
    template <class Record, class Reply>
    [[nodiscard]] int Write(const Right& right, comm::RecordAction action, TableCode table, const Record& record,
                            std::vector<Reply>& replies, unsigned failureTitle)
    {
        return Gated(right, std::nullopt, [&](const comm::WritePass& pass) {
            return Change(pass, action, table, record, replies, failureTitle);
        });
    }
    // Records of one change in one request (a batch of adds, say), for an NE
    // (0: the server), under the wait dialog.
    template <class Record>
    [[nodiscard]] int WriteRecords(comm::RecordAction action, TableCode table, std::span<const Record> records,
                                   unsigned failureTitle, std::uint32_t neId)
    {
        return WriteRecords(ActionRight(action), action, table, records, failureTitle, neId);
    }
    template <class Record>
    [[nodiscard]] int WriteRecords(const Right& right, comm::RecordAction action, TableCode table,
                                   std::span<const Record> records, unsigned failureTitle, std::uint32_t neId)
    {
        return Gated(right, std::nullopt, [&](const comm::WritePass& pass) {
            return SendRecords(pass, action, table, records, failureTitle, neId);
        });
    }
    // A write of the dialog's own making (a prepared request sent to one NE
    // after another, a command line) under the same checks; the NE it is
    // sent to (0: the server) must still be there too. The request gets the
    // pass its change needs.
    using WriteFn = std::function<int(const comm::WritePass& pass, comm::CNetDrv& driver,
                                      const comm::RequestOptions& options)>;
    [[nodiscard]] int WriteRequest(const Right& right, unsigned failureTitle, std::uint32_t neId,
                                   const WriteFn& request);
    // A change that is no request of the driver, a file sent to an NE (0:
    // none) over FTP, under the same checks just before it starts: upload
    // gets the pass that starting an upload takes (ne/FtpTransfer.h) and
    // gives 0 or the reason it could not start. kWriteRefused when refused.
    using UploadFn = std::function<int(const comm::WritePass& pass)>;
    [[nodiscard]] int WriteUpload(const Right& right, std::uint32_t neId, const UploadFn& upload);
    // The right a write of the action asks: the contract's write function
    // with 'm' modify, 'c' create, 'd' delete.
    Right ActionRight(comm::RecordAction action) const;
    // The checks every write through the base makes: the contract says
    // where its values come from, the context it needs is still there (the
    // NE, the location, the user), the user class, the read it waits for
    // has succeeded, show mode, and the user holds the write function's
    // right for the action's letter. A refusal is told in the hint line.
    [[nodiscard]] bool MayWrite(const Right& right);
    // The step before a write that asks the person first: the checks above,
    // then the question; true when they passed and the answer was Yes. A
    // write refused anyway asks nothing.
    [[nodiscard]] bool ConfirmWrite(int questionId, const Right& right, unsigned type);
    [[nodiscard]] bool ConfirmWrite(int questionId)
    {
        return ConfirmWrite(questionId, ActionRight(comm::RecordAction::Modify), kConfirmQuestion);
    }

    // ---- caption -----------------------------------------------------------
    // Adds the context (flags title::k...) before or after the dialog's own
    // caption, or writes it alone into target; keep makes the result the new
    // base caption.
    void SetTitle(std::uint8_t flags, const char* text = nullptr, ui::Window* target = nullptr, int keep = 0);
    void SetTitleString(std::uint8_t flags, const std::string& text, ui::Window* target = nullptr, int keep = 0)
    {
        SetTitle(flags, text.c_str(), target, keep);
    }
    const std::string& GetBaseCaption() const { return baseCaption_; }

    // ---- hint line and outlines --------------------------------------------
    // Outlined control n (1..4); 0 for any other n.
    int GetFrameCtrlId(int n) const;
    void SetFrameCtrlIds(int first, int second = 0, int third = 0, int fourth = 0);
    bool HasFrameCtrlIds() const { return frameIds_[0] || frameIds_[1] || frameIds_[2] || frameIds_[3]; }
    // Text, first outlined control, control to focus (0: the first outlined),
    // then up to three more outlined controls.
    void ShowHintText(const char* text, int first = 0, int focus = 0, int second = 0, int third = 0, int fourth = 0);
    void ShowErrorText(const char* text, int first = 0, int focus = 0, int second = 0, int third = 0, int fourth = 0);
    void ShowHintById(int stringId, int first = 0, int focus = 0, int second = 0, int third = 0, int fourth = 0);
    void ShowErrorById(int stringId, int first = 0, int focus = 0, int second = 0, int third = 0, int fourth = 0);
    int IsHintLineOn() const { return hintLineOn_; }
    // Where the hint line is drawn in the client area; empty without one.
    ui::Rect HintLineRect() const;
    // Before the window is made: whether the dialog gets a hint line.
    void SetHintLineOn(int on) { hintLineOn_ = on; }
    const std::string& GetHintText() const { return hintText_; }
    void SetHintText(const char* text) override;
    void SetHintTextString(const std::string& text) { SetHintText(text.c_str()); }
    ui::Color GetHintTextColor() const { return hintTextColor_; }
    void SetHintTextColor(ui::Color c) { hintTextColor_ = c; }
    ui::Color GetHintBackColor() const { return hintBackColor_; }
    void SetHintBackColor(ui::Color c) { hintBackColor_ = c; }
    // Whether the dialog enters the active-dialog chain (pages do not).
    void SetRegisterAsActive(int on) { registerAsActive_ = on; }
    CKDialog* GetPreviousActive() const { return previousActive_; }
    // The shared worker of the hint and error operations.
    void PutHintLine(const char* text, int first, int focus, int second, int third, int fourth);

    // ---- start-up ----------------------------------------------------------
    int GetPlainInit() const { return plainInit_; }
    void SetPlainInit(int on) { plainInit_ = on; }
    const ui::FontSpec& GetDialogFont() const { return dialogFont_; }
    // The font of the dialog and all its controls (null: the application's).
    void SetDialogFont(const FontSpec* spec);
    int GetNoFontScaling() const { return noFontScaling_; }
    void SetNoFontScaling(int on) { noFontScaling_ = on; }
    const ui::Rect& GetSavedRect() const { return savedRect_; }
    // After the first show a rectangle that is not empty moves the window at once.
    void SetSavedRect(const ui::Rect* rect);
    int IsPage() const { return isPage_; }
    int IsFirstShowDone() const override { return firstShowDone_; }
    int IsInFirstShow() const { return inFirstShow_; }
    int IsSkinned() const;
    // The first-show step (at most once per window).
    virtual void OnFirstShow();
    // The control a person types into first: once the first show is over,
    // when nothing else took the focus, it gets it and a top-level dialog
    // is brought to the front, so that what is typed at once lands there.
    // 0 (the default): no control has the focus after the first show.
    void SetFocusAtFirstShow(int controlId) { focusAtFirstShow_ = controlId; }

    // ---- the contract and the rights -----------------------------------------
    // Declared once, in the constructor (or again when a setting of the dialog
    // that the caller makes before DoModal changes it).
    void SetContract(const DialogContract& contract) { contract_ = contract; }
    const DialogContract& Contract() const { return contract_; }
    // Whether the login user may use the function with the letter (silent).
    [[nodiscard]] bool MayUse(PrivilegeFunction function, char letter) const;
    // The same, reporting "No privilege" when refused.
    [[nodiscard]] bool RequireRight(PrivilegeFunction function, char letter);
    // Whether the context NE exists, reporting "Unknown NE" when not.
    [[nodiscard]] bool RequireNe();
    // The letter the contract asks at open in the current access mode, and
    // that right (for a write that asks what opening asked, an execute right).
    char OpenLetter() const;
    Right OpenRightNow() const { return Right{contract_.open.function, OpenLetter()}; }
    // Whether the read the contract waits for has succeeded (true when the
    // contract waits for none).
    bool IsReadDone() const { return !WaitsForRead() || readDone_; }
    // Whether the dialog's last read through the base succeeded (whatever
    // the contract waits for).
    bool ReadSucceeded() const { return readDone_; }
    // Whether the contract governs OK (show mode without writes, OK waiting
    // for the read, pages holding it), and whether it lets OK be used now;
    // a page answers for the OK of the dialog it lies in.
    bool HoldsOk() const;
    bool AllowsOk() const;

    // A write through the base is refused before any request goes out with
    // this code (the refusal has been reported); a read, with the other.
    static constexpr int kWriteRefused = WriteGate::kRefused;
    static constexpr int kReadRefused = WriteGate::kRefused;
    // Whether the context the contract needs is still there, and the NE a
    // request of the dialog's own is sent to (0: the server, nothing to
    // ask), "Unknown NE" (location, user) told in the hint line when not:
    // what every read through the base asks first.
    [[nodiscard]] bool MayRead(std::uint32_t sentTo = 0);

    // ---- the selected row of a list of records ------------------------------
    // A row whose item data is the index of its record in the dialog's store.
    struct StoredRow {
        int row = -1;
        std::size_t index = 0;
    };
    // The first selected row of the list and its record's index. None when
    // no row is selected, after asking for one in the hint line; none,
    // silently, when the index is not below storeSize (a row left from
    // records since replaced).
    std::optional<StoredRow> SelectedStoredRow(std::size_t storeSize, int listId = IDC_LIST);

    // The Close command of the list context menus: as Cancel.
    void OnMenuClose() { OnCancel(); }

    void InvalidateAll() override { Invalidate(true); }

protected:
    // The base's start-up, then the contract's checks at open: false when
    // the dialog was refused and closed (the derived start-up stops there).
    bool OnInitDialog() override;
    void OnAfterInitDialog() override;
    bool OnCommand(int id, int code) override;
    bool OnNotify(ui::NotifyInfo& n, std::intptr_t& result) override;
    void OnTimer(int id) final;
    void OnPaint(ui::DeviceContext& dc) final;
    void OnPaintOverlay(ui::DeviceContext& dc) final;
    void OnDestroy() final;
    void DoDataExchange(ui::DataExchange& dx) override;
    void OnDataExchangeFailed(const std::string& message, int controlId) override;

    // Pages of a tabbed dialog go before the dialog's own window.
    virtual void DestroyPages() {}
    // Whether a page of the dialog holds its OK, and whether every page
    // that holds it lets it be used (a tabbed dialog asks its pages).
    virtual bool PagesHoldOk() const { return false; }
    virtual bool PagesAllowOk() const { return true; }
    // OK follows the contract: show mode, the read, the write right and the
    // pages; a page passes it on to the dialog it lies in.
    void UpdateOk();
    // The dialog this page lies in; null for a top-level dialog.
    CKDialog* ParentDialog() const;
    ui::Dialog* ParentWindowDialog() const;
    // The driver of the current mode; null when none.
    static comm::CNetDrv* CurrentDriver();
    // Empties the hint line and removes the outlines (user activity).
    void ClearHintAndOutlines();
    void ClearActivityHints();
    // Ends the dialog with IDCANCEL, or the dialog a page lies in.
    void CloseTopLevel();

private:
    // The write gate with the contract's checks (MayWrite's, and the NE the
    // write is sent to when given): write(pass) runs when they pass, and
    // its result comes back; else kWriteRefused, the reason told in the
    // hint line.
    using GatedFn = std::function<int(const comm::WritePass& pass)>;
    // What a write changes: a table (the contract must name what it writes)
    // or a file sent to an NE.
    enum class Changes : std::uint8_t { Table, Upload };
    [[nodiscard]] int Gated(const Right& right, std::optional<std::uint32_t> targetNe, const GatedFn& write,
                            Changes changes = Changes::Table);
    // What MayWrite and the gate ask of a write under the contract.
    WriteCheck CheckOfWrite(const Right& right) const;

    // Modify, create or delete one record (Write asks the right first).
    template <class Record, class Reply>
    [[nodiscard]] int Change(const comm::WritePass& pass, comm::RecordAction action, TableCode table,
                             const Record& record, std::vector<Reply>& replies, unsigned failureTitle = 0)
    {
        RequestContext rc(*this, failureTitle);
        if (rc.driver == nullptr)
            return kNetDrvNotInitialized;
        return comm::RequestRecords(pass, *rc.driver, action, table, std::span<const Record>(&record, 1), replies,
                                    rc.options);
    }

    // Records of one change in one request (a batch of adds, say), for an NE
    // (0: the server), under the wait dialog.
    template <class Record>
    [[nodiscard]] int SendRecords(const comm::WritePass& pass, comm::RecordAction action, TableCode table,
                                  std::span<const Record> records, unsigned failureTitle, std::uint32_t neId)
    {
        RequestContext rc(*this, failureTitle);
        rc.options.neId = neId;
        if (rc.driver == nullptr)
            return kNetDrvNotInitialized;
        std::vector<std::uint8_t> replies;
        return comm::RequestRecords(pass, *rc.driver, action, table, records, replies, rc.options);
    }

    // The record a read of one record gives: an answer without it is no read.
    template <class Record>
    static int FirstRecord(int result, const std::vector<Record>& rows, Record& record)
    {
        if (result == 0 && rows.empty())
            return kNetDrvNoData;
        if (result == 0)
            record = rows.front();
        return result;
    }
    // The contract's checks at open; false when the dialog was closed.
    bool RunOpenChecks();
    // What the contract's needs ask of the context in the current mode.
    struct NeededContext {
        bool ne = false, location = false, user = false, port = false;
    };
    NeededContext ContextNeeded() const;
    // The refusal of the context's location, user and user class: 0, or the
    // string to show.
    int ContextRefusal(const NeededContext& needed) const;
    WriteCheck ContextCheck(const NeededContext& needed) const;
    bool WaitsForRead() const
    {
        const bool fromRead = contract_.writesFrom == WritesFrom::Read ||
                              contract_.writesFrom == WritesFrom::OpenerRow || ReadsWhatItWrites();
        return (contract_.okWaitsForRead || contract_.writesWaitForRead || fromRead) && accessMode_ != kAccessAdd;
    }
    // A contract that reads the table it writes: whatever it says of its
    // values, what it writes there follows what it read (a test started on
    // the state read, say), so its writes wait for that read too.
    bool ReadsWhatItWrites() const
    {
        return contract_.reads.has_value() && contract_.writes.has_value() && *contract_.reads == *contract_.writes;
    }
    // A contract that writes and does not say where its values come from.
    bool WritesUnsourced() const
    {
        return contract_.writes.has_value() && contract_.writesFrom == WritesFrom::Unsaid;
    }
    bool OkWaitsForRead() const { return contract_.okWaitsForRead && accessMode_ != kAccessAdd; }
    bool ShowOnly() const { return contract_.showModeReadOnly && accessMode_ == kAccessShow; }
    bool WritesNothingInShow() const
    {
        return (contract_.showModeReadOnly || contract_.showModeWritesNothing) && accessMode_ == kAccessShow;
    }
    void InitLayout();
    // After the first show: the control of SetFocusAtFirstShow takes the focus.
    void GiveFirstFocus();

    // "Fail to query", the failure title of the reads above; defined with
    // the kit's code so that this header needs no string ids, and a string
    // added to the shared strings does not rebuild every dialog.
    static const unsigned kFailQueryTitle;
    // "Fail to update", the default failure title of a write.
    static const unsigned kFailUpdateTitle;
    // The question type of ConfirmWrite (kit/MessageOps.h's kQuestion).
    static const unsigned kConfirmQuestion;

    // The driver, the wait dialog and the options of one request.
    struct RequestContext {
        RequestContext(CKDialog& dialog, unsigned failureTitle);
        ~RequestContext();
        RequestContext(const RequestContext&) = delete;
        RequestContext& operator=(const RequestContext&) = delete;
        comm::CNetDrv* driver;
        std::unique_ptr<comm::IRequestWait> wait;
        comm::RequestOptions options;
    };

    void ScaleControls();
    void DrawHintLine(ui::DeviceContext& dc);
    // The hint as the line shows it: line breaks become single spaces.
    static std::string HintLineText(const std::string& text);
    // One line when it fits; otherwise wrapped within the line's box, in a
    // face shrunk (to three fifths at most) until it fits.
    static void DrawHintText(ui::DeviceContext& dc, const std::string& text, const ui::Rect& r);
    void RepairComboDropDown(int id);
    void SetColorsForHint(bool error);
    void Register();
    void Unregister();

    std::uint32_t magic_ = kMagic;
    int firstShowDone_ = 0;
    int inFirstShow_ = 0;
    int isPage_ = 0;
    std::uint8_t accessMode_ = kAccessShow;
    std::uint16_t changeFlags_ = 0;
    int frameIds_[4] = {0, 0, 0, 0};
    int plainInit_ = 0;
    ui::FontSpec dialogFont_;
    int noFontScaling_ = 0;
    int hintLineOn_ = 1;
    std::string hintText_;
    ui::Color hintTextColor_;
    ui::Color hintBackColor_;
    int hintAreaAdded_ = 0;
    int hintHeight_ = 0;
    int registerAsActive_ = 1;
    CKDialog* previousActive_ = nullptr;
    bool registered_ = false;
    ui::Rect savedRect_;
    std::string baseCaption_;
    std::vector<FieldBinding> fields_;
    DialogContract contract_;
    bool readDone_ = false;
    bool openerRead_ = false;
    int focusAtFirstShow_ = 0;
};

} // namespace ovram
