/*
 * Carries a dialog from creation to destruction. Initialisation lays the window out, runs the
 * opening checks and starts a short timer, which brings the first show with its list set-up and
 * focus; destruction takes the dialog out of the chain of active dialogs. Requests and writes are
 * checked against the dialog's contract before they go out, and a refusal is told to the user
 * through the hint line or a message box. A page hands its hints and the state of OK to the dialog
 * it lies in, and a dialog not yet shown puts its messages into the one that was active before it.
 */
#include "kit/KDialog.h"

#include <algorithm>
#include <cmath>

#include "core/DataStore.h"
#include "core/EntityModel.h"
#include "core/NeRecord.h"
#include "core/SkinRender.h"
#include "core/SkinShape.h"
#include "kit/BaseHost.h"
#include "kit/CaptionFit.h"
#include "kit/CommWaitDlg.h"
#include "kit/MessageOps.h"
#include "kit/SkinDlg.h"
#include "core/StoreLock.h"
#include "platform/Resources.h"
#include "platform/WindowStacking.h"
#include "res/ids/Dialogs.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

// Every dialog object alive, and the chain of registered (top-level) dialogs
// with the one in front last. Dialogs leave the chain in any order, so the
// links to an earlier dialog are mended whenever one goes.
std::vector<CKDialog*>& LiveDialogs()
{
    static std::vector<CKDialog*> live;
    return live;
}

// Holds a dialog at most once, because Register tests registered_ first. Pages are kept out of it
// by OnAfterInitDialog.
std::vector<CKDialog*>& ActiveChain()
{
    static std::vector<CKDialog*> chain;
    return chain;
}

constexpr const char* kSampleText = "Wly";

// The outline drawn around a control that a message concerns: three pixels
// shading from dark red outside to light red inside.
constexpr std::int32_t kOutlineInner = 0x6060FF;
constexpr std::int32_t kOutlineOuter = 0x303080;

std::string Cut(const std::string& s, std::size_t n) { return s.size() > n ? s.substr(0, n) : s; }

// Measures on a one-pixel memory context, so it works before a window has anything to paint on;
// the extent depends on the font, not on the size of the bitmap.
int TextHeight(const ui::FontSpec& font)
{
    ui::MemoryDC dc(1, 1);
    dc.SelectFont(font);
    return dc.TextExtent(kSampleText).cy;
}

} // namespace

// Enters only the list of live objects. The active chain is joined later, in OnAfterInitDialog,
// when the window has been set up.
CKDialog::CKDialog(int templateId, ui::Window* parent)
    : ui::Dialog(templateId, parent), CListPresentation(*this, Owner::Dialog), CControlOps(static_cast<ui::Dialog&>(*this)),
      hintTextColor_(BaseHost().Settings().hintTextColor), hintBackColor_(BaseHost().Settings().hintBackColor)
{
    LiveDialogs().push_back(this);
}

// Unregister comes first because it mends the links of the other live dialogs. It may already have
// run from OnDestroy; a second run finds registered_ false and no link left to mend.
CKDialog::~CKDialog()
{
    Unregister();
    auto& live = LiveDialogs();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

CKDialog* CKDialog::GetActiveDialog()
{
    const auto& chain = ActiveChain();
    return chain.empty() ? nullptr : chain.back();
}

void CKDialog::Register()
{
    if (registered_)
        return;
    ActiveChain().push_back(this);
    registered_ = true;
}

// Links are mended by handing on this dialog's own predecessor. If A opened B and B opened C, then
// C points to B and B to A; when B goes, C points to A, so C's early messages never reach a dead
// object.
void CKDialog::Unregister()
{
    if (registered_) {
        auto& chain = ActiveChain();
        chain.erase(std::remove(chain.begin(), chain.end(), this), chain.end());
        registered_ = false;
    }
    for (CKDialog* d : LiveDialogs())
        if (d != this && d->previousActive_ == this)
            d->previousActive_ = previousActive_;
    // Cleared only after the loop, which still needs the value to pass it on.
    previousActive_ = nullptr;
}

// ---------------------------------------------------------------- requests

const unsigned CKDialog::kFailQueryTitle = IDS_FAIL_QUERY;
const unsigned CKDialog::kFailUpdateTitle = IDS_FAIL_UPDATE;
const unsigned CKDialog::kConfirmQuestion = kQuestion;

// The options hold a bare pointer to the wait dialog that this object owns, so the context has to
// outlive the request. The NE set here is the dialog's own; RunRequest and WriteRequest put their
// argument in its place.
CKDialog::RequestContext::RequestContext(CKDialog& dialog, unsigned failureTitle)
    : driver(BaseHost().CurrentDriver()), wait(std::make_unique<CRequestWaitDialog>())
{
    options.neId = static_cast<std::uint32_t>(dialog.GetNeId());
    options.failureTitle = failureTitle;
    options.wait = wait.get();
}

CKDialog::RequestContext::~RequestContext() = default;

comm::CNetDrv* CKDialog::CurrentDriver() { return BaseHost().CurrentDriver(); }

// Returns the request's own result, or one of two codes when it was not run: kReadRefused, after
// MayRead has shown the reason, or kNetDrvNotInitialized, for which nothing is shown here.
int CKDialog::RunRequest(unsigned failureTitle, std::uint32_t neId, const RequestFn& request)
{
    if (!MayRead(neId))
        return kReadRefused;
    RequestContext rc(*this, failureTitle);
    rc.options.neId = neId;
    if (rc.driver == nullptr)
        return kNetDrvNotInitialized;
    return request(*rc.driver, rc.options);
}

// ---------------------------------------------------------------- data exchange

bool CKDialog::UpdateData(bool save)
{
    // Outlines of an earlier failed exchange go first; otherwise a field that has since been
    // corrected would stay outlined.
    SetFrameCtrlIds(0, 0, 0, 0);
    return ui::Dialog::UpdateData(save);
}

void CKDialog::FailById(ui::DataExchange& dx, int stringId, int controlId)
{
    dx.Fail(controlId, ui::LoadString(stringId));
}

// Bindings run in the order of fields_, and the first failure stops the rest, so the message shown
// belongs to the first bad field. Fields before it have already been exchanged by then.
void CKDialog::DoDataExchange(ui::DataExchange& dx)
{
    for (const FieldBinding& f : fields_) {
        if (dx.Failed())
            return;
        f.exchange(dx);
    }
}

void CKDialog::OnDataExchangeFailed(const std::string& message, int controlId)
{
    ShowErrorText(message.c_str(), controlId);
    // The whole text of an edit field is selected, so that typing replaces the rejected value.
    // Other kinds of control get the outline and the message only.
    if (auto* edit = dynamic_cast<ui::Edit*>(GetDlgItem(controlId)))
        edit->SetSel(0, -1);
}

// ---------------------------------------------------------------- caption

void CKDialog::SetTitle(std::uint8_t flags, const char* text, ui::Window* target, int keep)
{
    // Flags are first cut down to what can be named here, then tried in a fixed order: new, text,
    // location with NE, location, NE, user. The first that fits gives the context, and where none
    // is left the caption stays as it was.
    IBaseHost& host = BaseHost();
    CDataStore& store = host.Store();
    // In direct control the location bit is dropped, so a request for location and NE falls
    // through to the NE branch and gives "[name]" instead of "[place:name]".
    if (host.IsDirectControl())
        flags &= static_cast<std::uint8_t>(~title::kLocation);
    CNeRecord* ne = store.FindNe(static_cast<std::uint32_t>(GetNeId()));
    // The branches below use ne without testing it. Clearing both bits here is what keeps a null
    // record away from them and from entityText.
    if (ne == nullptr)
        flags &= static_cast<std::uint8_t>(~(title::kNe | title::kEntity));
    const EntityIndex index = GetEntity().Index();
    // An entity index of 0 or 1 adds no entity name to the context.
    const bool withEntity = (flags & title::kEntity) != 0 && index != 0 && index != 1;
    const auto entityText = [&] { return std::string(store.FormatEntityName(ne, GetEntity().Address(), 0, 1)); };

    std::string context;
    bool before = false;
    if (flags & title::kNew) {
        context = "<new>";
    } else if (flags & title::kText) {
        if (text == nullptr)
            return;
        context = text;
    } else if ((flags & title::kLocation) && (flags & title::kNe)) {
        // An NE whose location is not in the store is shown under the company name from the
        // settings, so the part before the colon still has a source.
        CLocationRecord* loc = store.FindLocation(static_cast<std::uint32_t>(ne->locationId));
        const std::string where = loc != nullptr ? std::string(loc->name) : host.Settings().company;
        context = "[" + where + ":" + ne->name + "]";
        if (withEntity)
            context += " <" + entityText() + ">";
        before = true;
    } else if (flags & title::kLocation) {
        if (GetLocationId() == 0) {
            context = "[ALL]";
        } else {
            CLocationRecord* loc = store.FindLocation(static_cast<std::uint32_t>(GetLocationId()));
            if (loc == nullptr)
                return;
            context = std::string("[") + loc->name + "]";
        }
        before = true;
    } else if (flags & title::kNe) {
        context = std::string("[") + ne->name + "]";
        if (withEntity)
            context += " <" + entityText() + ">";
        before = true;
    } else if (flags & title::kUser) {
        const std::string user = GetUserName();
        if (user.empty()) {
            context = ui::LoadString(IDS_ALL);
        } else {
            if (store.FindUser(user.c_str()) == nullptr)
                return;
            context = "<" + user + ">";
        }
    } else {
        return;
    }
    // An explicit position overrides the one the branch chose, and kBefore wins if both are given.
    // With the base caption "Ports" and the context "[N1]", before gives "[N1] Ports" and after
    // gives "Ports : [N1]".
    if (flags & title::kBefore)
        before = true;
    else if (flags & title::kAfter)
        before = false;

    std::string result;
    // With a target window only the context is written, and to that window alone; the dialog's own
    // caption is not touched.
    if (target != nullptr) {
        result = context;
        target->SetText(context);
    } else {
        result = before ? context + " " + baseCaption_ : baseCaption_ + " : " + context;
        SetText(result);
        FitWindowToCaption(*this, result);
    }
    // Without keep the next call starts again from the same base, so repeated calls do not pile
    // contexts up. With keep equal to 1 the text just built becomes the base, cut to kMaxCaption.
    if (keep == 1)
        baseCaption_ = Cut(result, kMaxCaption);
}

// ---------------------------------------------------------------- start-up

bool CKDialog::OnInitDialog()
{
    ui::Dialog::OnInitDialog();
    // Layout has to precede the checks: it sets isPage_, which UpdateOk reads at their end, and it
    // starts the first-show timer, which the checks stop and start again.
    InitLayout();
    return RunOpenChecks();
}

// A dialog with plainInit_ stops after the hint line, keeping its own font and sizes; one with
// noFontScaling_ gets the font and the base caption but no scaling.
void CKDialog::InitLayout()
{
    SetFrameCtrlIds(0, 0, 0, 0);
    hintText_.clear();
    hintAreaAdded_ = 0;
    isPage_ = IsChildStyle() ? 1 : 0;
    if (CSkinDlg* skin = BaseHost().SkinHost())
        skin->SkinWindow(this);
    SetTimer(kFirstShowTimer, 10);
    if (GetStyle() & ui::style::kNoHint)
        hintLineOn_ = 0;
    // The window grows at the bottom by the text height plus 16, the same figure HintLineRect
    // counts back from the client edge; change both together. A page gets no line, since its
    // messages go to its parent.
    if (IsHintLineOn() == 1 && !isPage_) {
        // Measured in the font the line will be drawn in.
        hintHeight_ = TextHeight(plainInit_ ? GetFont() : BaseHost().Settings().dialogFont);
        ui::Rect r = GetWindowRect();
        r.bottom += hintHeight_ + 16;
        Move(r, true);
        hintAreaAdded_ = 1;
    }
    if (plainInit_)
        return;
    // Taken before SetTitle can change the window text: this is the bare caption to which contexts
    // are added.
    baseCaption_ = Cut(GetText(), kMaxCaption);
    SetDialogFont(nullptr);
    if (noFontScaling_)
        return;
    ScaleControls();
}

// Factors below 1 count as 1, so nothing is ever shrunk. Edges are scaled, not widths, so controls
// that shared an edge still share it. With a factor of 1.25, a control from 10 to 110 goes to 12
// and 137, the fractions being cut off.
void CKDialog::ScaleControls()
{
    const double sx = std::max(1.0, BaseHost().Settings().fontScaleX) - 1.0;
    const double sy = std::max(1.0, BaseHost().Settings().fontScaleY) - 1.0;
    if (sx <= 0 && sy <= 0)
        return;
    const auto scaled = [](int v, double s) { return v + static_cast<int>(std::trunc(v * s)); };
    for (ui::Window* child : GetControls()) {
        ui::Rect r = child->GetRectInParent();
        r = ui::Rect{scaled(r.left, sx), scaled(r.top, sy), scaled(r.right, sx), scaled(r.bottom, sy)};
        child->Move(r, false);
    }
    // A saved rectangle wins over the computed one. Otherwise half of the client area's growth
    // goes to each side, which keeps the window centred: 400 pixels wide at 1.25 gains 50 on the
    // left and 50 on the right.
    ui::Rect w = savedRect_;
    if (w.IsEmpty()) {
        const ui::Rect client = GetClientRect();
        w = GetWindowRect();
        w.Inflate(static_cast<int>(std::trunc(client.Width() * sx * 0.5)),
                  static_cast<int>(std::trunc(client.Height() * sy * 0.5)));
    }
    // A window pushed past the left or top edge is moved back whole to 0, keeping its size, so
    // that its caption stays within reach.
    if (w.left < 0)
        w.Offset(-w.left, 0);
    if (w.top < 0)
        w.Offset(0, -w.top);
    Move(w, true);
}

void CKDialog::SetDialogFont(const FontSpec* spec)
{
    dialogFont_ = DialogFontFor(spec);
    ApplyFont(*this, dialogFont_);
}

// Null forgets the saved rectangle. Before the first show the value is only stored, and after it
// the window moves at once.
void CKDialog::SetSavedRect(const ui::Rect* rect)
{
    savedRect_ = rect != nullptr ? *rect : ui::Rect{};
    if (firstShowDone_ && !savedRect_.IsEmpty())
        Move(savedRect_, true);
}

int CKDialog::IsSkinned() const
{
    CSkinDlg* skin = BaseHost().SkinHost();
    return skin != nullptr && skin->IsWindowSkinned(const_cast<CKDialog*>(this)) ? 1 : 0;
}

void CKDialog::OnAfterInitDialog()
{
    // Has to be read before Register, which would make this dialog the last of the chain and so
    // its own predecessor.
    previousActive_ = GetActiveDialog();
    if (registerAsActive_ == 1 && !isPage_)
        Register();
    // A dialog that refused itself while it was made (no privilege, NE gone)
    // has just put its reason into that dialog's line: it stays there.
    ui::Dialog* top = ParentWindowDialog();
    const bool refused = IsEnded() || (isPage_ && top != nullptr && top->IsEnded());
    if (previousActive_ != nullptr && previousActive_ != this && !refused) {
        // The line and outlines of the dialog behind belong to what was done there before, so a
        // dialog that opens normally wipes them.
        previousActive_->hintText_.clear();
        if (previousActive_->HasFrameCtrlIds())
            previousActive_->SetFrameCtrlIds(0, 0, 0, 0);
        previousActive_->Invalidate(true);
    }
}

void CKDialog::OnTimer(int id)
{
    // A skinned window gets one more drawing pass after the skin has painted it.
    const auto firstShow = [this] {
        OnFirstShow();
        return IsSkinned() != 0;
    };
    // Timer ids that the first show does not take are passed on to the derived dialog's hook.
    if (!RunFirstShowTimer(*this, id, {kFirstShowTimer, kSkinnedDrawTimer}, firstShow))
        OnTimerHook(id);
}

void CKDialog::OnFirstShow()
{
    // The second flag covers a hook that runs an event loop of its own, such as a message box: the
    // timer may come again inside it, and the set-up must not start twice.
    if (firstShowDone_ || inFirstShow_)
        return;
    inFirstShow_ = 1;
    for (ui::ListView* list : Lists()) {
        list->SetFullRowSelect(true);
        list->SetGridLines(true);
    }
    // No control keeps the focus the window system gave it; the hook (or the
    // user) chooses one.
    SetFocus();
    OnFirstShowHook();
    // The hook may have closed the dialog, in which case there are no lists left to set up.
    if (Exists())
        FirstShowLists();
    // Set only after the hook, so a hint shown from inside the hook still counts as one of a
    // dialog not yet on show, and PutHintLine sends it to the previous dialog or to a message box.
    firstShowDone_ = 1;
    inFirstShow_ = 0;
    GiveFirstFocus();
}

void CKDialog::GiveFirstFocus()
{
    // The field gets the focus only if it is enabled and nothing else has taken the focus
    // meanwhile; a choice made by the hook or the user stands.
    ui::Window* field = focusAtFirstShow_ != 0 && Exists() && !IsEnded() ? GetDlgItem(focusAtFirstShow_) : nullptr;
    if (field == nullptr || !field->IsEnabled() || GetFocusControl() != nullptr)
        return;
    // Without a window manager nothing else makes the dialog the window the
    // keyboard goes to.
    if (isPage_ == 0)
        ui::BringWindowToTop(*this);
    field->SetFocus();
}

void CKDialog::OnDestroy()
{
    // Pages are destroyed before the hook runs, so a derived hook must not reach for them.
    // Unregistering here takes the dialog off the chain as soon as its window goes, even if the
    // object lives on.
    DestroyPages();
    OnDestroyHook();
    KillTimer(kFirstShowTimer);
    KillTimer(kSkinnedDrawTimer);
    Unregister();
}

// ---------------------------------------------------------------- contract and rights

bool CKDialog::MayUse(PrivilegeFunction function, char letter) const
{
    const CDataStore& store = BaseHost().Store();
    return store.MayUse(function, letter);
}

bool CKDialog::RequireRight(PrivilegeFunction function, char letter)
{
    if (MayUse(function, letter))
        return true;
    ShowErrorById(IDS_ERR_NO_PRIVILEGE);
    return false;
}

bool CKDialog::RequireNe()
{
    CDataStore& store = BaseHost().Store();
    if (store.FindNe(static_cast<std::uint32_t>(GetNeId())) != nullptr)
        return true;
    ShowErrorById(IDS_ERR_UNKNOWN_NE);
    return false;
}

// Any mode other than modify or add is treated as showing.
char CKDialog::OpenLetter() const
{
    const OpenRight& open = contract_.open;
    return accessMode_ == kAccessModify ? open.modify : accessMode_ == kAccessAdd ? open.add : open.show;
}

// For a page the dialog around it is ended, since closing the page alone would leave that dialog
// open without it. If the parent is not a dialog, the page ends itself.
void CKDialog::CloseTopLevel()
{
    if (IsChildStyle()) {
        if (ui::Dialog* parent = ParentWindowDialog()) {
            parent->EndDialog(ui::IDCANCEL);
            return;
        }
    }
    EndDialog(ui::IDCANCEL);
}

namespace {

// How long the port check waits for a notification thread to apply one
// message to the store.
constexpr std::uint32_t kPortCheckWaitMs = 10000;

// Whether the entity of the NE is a port of a card whose position takes the
// provisioning class: 0, or the error to show.
int PortClassError(CDataStore& store, std::uint32_t neId, const CEntityRef& port, std::uint8_t provClass)
{
    const EntityAddress a = EntityIndexToAddress(port.Index());
    if (a.count != kLevelPort)
        return IDS_ERR_INTERNAL;
    // The lock has to be held over the NE look-up and the use of its record and model, because
    // notification threads change the store. If it is not obtained in time, ne stays null and the
    // unknown-type error comes back.
    const CStoreLock hold(store, kPortCheckWaitMs);
    CNeRecord* ne = hold ? store.FindNe(neId) : nullptr;
    const EntityAddress card = MakeEntityAddress(a.ne, a.shelf, a.slot, 0, 0);
    const CEntityModel* module = ne != nullptr ? store.FindEntityModel(GetEntityTypeByAddress(ne, card)) : nullptr;
    if (module == nullptr)
        return IDS_ERR_UNKNOWN_ENTITY_TYPE;
    // Port numbers in an address start at 1 and positions in the model at 0: port 3 asks about
    // position 2.
    if (module->AcceptsProvClass(static_cast<std::uint8_t>(a.port - 1), provClass) == 0)
        return IDS_ERR_WRONG_ENTITY_TYPE;
    return 0;
}

} // namespace

// Turns the contract's general need into what this opening must have, given the access mode and
// the context chosen.
CKDialog::NeededContext CKDialog::ContextNeeded() const
{
    const bool adding = accessMode_ == kAccessAdd;
    NeededContext n;
    switch (contract_.needs) {
    case Needs::Nothing: break;
    case Needs::Ne: n.ne = true; break;
    case Needs::NeUnlessAdding: n.ne = !adding; break;
    case Needs::Location: n.location = true; break;
    case Needs::LocationUnlessAdding: n.location = !adding; break;
    case Needs::ChosenLocation: n.location = GetLocationId() != 0; break;
    // An NE takes precedence, and the location is needed only where there is no NE. With neither
    // chosen, nothing is required.
    case Needs::NeOrChosenLocation:
        n.ne = GetNeId() != 0;
        n.location = !n.ne && GetLocationId() != 0;
        break;
    case Needs::User: n.user = true; break;
    case Needs::NePortUnlessAdding:
        n.ne = true;
        n.port = !adding;
        break;
    }
    return n;
}

int CKDialog::ContextRefusal(const NeededContext& needed) const
{
    return WriteRefusal(BaseHost().Store(), ContextCheck(needed));
}

// The NE is left out on purpose. RunOpenChecks tests it by itself, because a missing NE closes
// just the page, and CheckOfWrite and MayRead add it where they need it.
WriteCheck CKDialog::ContextCheck(const NeededContext& needed) const
{
    WriteCheck check;
    check.userClassAtMost = contract_.userClassAtMost;
    if (needed.location)
        check.location = static_cast<std::uint32_t>(GetLocationId());
    if (needed.user)
        check.user = GetUserName();
    return check;
}

// Checks run from rights to context, and the first that fails shows its reason, closes the dialog
// and returns false. Only when all have passed are the fields prepared, OK set and the first-show
// timer started again.
bool CKDialog::RunOpenChecks()
{
    // A page refused with the dialog it lies in is not asked again.
    if (IsEnded())
        return false;
    // A refusal's box runs its own event loop: the first show must not come
    // inside it and read for a dialog about to close. It is due again once
    // the checks have passed.
    KillTimer(kFirstShowTimer);
    if (contract_.open.checked && !RequireRight(contract_.open.function, OpenLetter())) {
        CloseTopLevel();
        return false;
    }
    if (!contract_.openAnyOf.empty()) {
        // One right out of the list is enough, and every function in it is asked with the same
        // letter, the one for the current access mode.
        const char letter = OpenLetter();
        const bool any = std::any_of(contract_.openAnyOf.begin(), contract_.openAnyOf.end(),
                                     [&](PrivilegeFunction f) { return MayUse(f, letter); });
        if (!any) {
            ShowErrorById(IDS_ERR_NO_PRIVILEGE);
            CloseTopLevel();
            return false;
        }
    }
    // A dialog that writes without saying where its values come from would
    // write what nobody read: it is a fault of the dialog, refused here.
    if (WritesUnsourced()) {
        (void)ShowErrorMessage(IDS_ERR_INTERNAL);
        CloseTopLevel();
        return false;
    }
    CDataStore& store = BaseHost().Store();
    const NeededContext needed = ContextNeeded();
    // An NE gone closes the dialog itself (a page, not the dialog it lies in).
    if (needed.ne && !RequireNe()) {
        EndDialog(ui::IDCANCEL);
        return false;
    }
    if (needed.port && GetEntity().Address().count != kLevelPort) {
        (void)ShowErrorMessage(IDS_ERR_INTERNAL);
        CloseTopLevel();
        return false;
    }
    if (contract_.portClass != 0) {
        const int error =
            PortClassError(store, static_cast<std::uint32_t>(GetNeId()), GetEntity(), contract_.portClass);
        if (error != 0) {
            (void)ShowErrorMessage(error);
            CloseTopLevel();
            return false;
        }
    }
    if (const int refusal = ContextRefusal(needed); refusal != 0) {
        ShowErrorById(refusal);
        CloseTopLevel();
        return false;
    }
    // Values from the opener's row come read or not with the row.
    readDone_ = contract_.writesFrom == WritesFrom::OpenerRow && openerRead_;
    // Preparation comes before the show-only pass below, so a control that a prepare step enables
    // is still disabled there.
    for (const FieldBinding& f : fields_)
        if (f.prepare)
            f.prepare(*this);
    if (ShowOnly()) {
        for (const FieldBinding& f : fields_) {
            EnableControl(f.controlId, 0);
            if (f.spinId != 0)
                EnableControl(f.spinId, 0);
        }
        // A group of radio buttons is a choice of the form even where no
        // field row names it (the dialog reads it by its own rule).
        for (ui::Window* control : GetControls())
            if (control->Kind() == ui::ControlKind::RadioButton)
                control->Enable(false);
    }
    // Needs readDone_ to be settled, which happened above. A dialog that waits for a read
    // therefore starts with OK disabled unless its opener had read the row.
    UpdateOk();
    SetTimer(kFirstShowTimer, 10);
    return true;
}

// Zero means the read succeeded. The result is handed back unchanged so that a call can be wrapped
// in this one, and a later read that fails takes OK away again.
int CKDialog::MarkRead(int result)
{
    readDone_ = result == 0;
    UpdateOk();
    return result;
}

// Tells whether OK is governed here at all, while AllowsOk gives the verdict. UpdateOk leaves the
// button alone when this is false, so a dialog may then manage it by itself.
bool CKDialog::HoldsOk() const { return WritesNothingInShow() || OkWaitsForRead() || PagesHoldOk(); }

bool CKDialog::AllowsOk() const
{
    if (WritesNothingInShow())
        return false;
    if (OkWaitsForRead()) {
        if (!readDone_)
            return false;
        // Values that have been read are not enough: a user without the right to modify what the
        // contract writes still gets no OK.
        if (contract_.writes.has_value() && !MayUse(contract_.WriteFunction(), access::kModify))
            return false;
    }
    return PagesAllowOk();
}

void CKDialog::UpdateOk()
{
    // The button belongs to the surrounding dialog, so a page asks that one to judge again; the
    // call climbs until it reaches a dialog that is not a page.
    if (isPage_) {
        if (CKDialog* owner = ParentDialog())
            owner->UpdateOk();
        return;
    }
    if (!Exists() || !HoldsOk())
        return;
    EnableControl(contract_.okControl, AllowsOk() ? 1 : 0);
}

// Every action other than create, delete and query asks for the right to modify.
Right CKDialog::ActionRight(comm::RecordAction action) const
{
    const char letter = action == comm::RecordAction::Create   ? access::kCreate
                        : action == comm::RecordAction::Delete ? access::kDelete
                        : action == comm::RecordAction::Query  ? access::kQuery
                                                               : access::kModify;
    return Right{contract_.WriteFunction(), letter};
}

// Puts the context, the state of the read, the show-only rule and the right asked for into one
// check. MayWrite and Gated both use it, so asking ahead and writing are judged alike.
WriteCheck CKDialog::CheckOfWrite(const Right& right) const
{
    // The same check a frame command's runner makes.
    const NeededContext needed = ContextNeeded();
    WriteCheck check = ContextCheck(needed);
    if (needed.ne)
        check.ne = static_cast<std::uint32_t>(GetNeId());
    check.readMissing = WaitsForRead() && !readDone_;
    check.showOnly = WritesNothingInShow();
    check.right = right;
    return check;
}

bool CKDialog::MayRead(std::uint32_t sentTo)
{
    // A read of a context gone would show what no longer exists (or what
    // the peer answers for an NE it no longer knows), as a write would
    // change it: the context check a write makes, without the write's own.
    const NeededContext needed = ContextNeeded();
    WriteCheck check;
    if (needed.ne)
        check.ne = static_cast<std::uint32_t>(GetNeId());
    if (needed.location)
        check.location = static_cast<std::uint32_t>(GetLocationId());
    if (needed.user)
        check.user = GetUserName();
    // Zero means that no NE was named for the request, and the check then covers the dialog's
    // context only.
    if (sentTo != 0)
        check.targetNe = sentTo;
    const int refusal = WriteRefusal(BaseHost().Store(), check);
    if (refusal != 0)
        ShowErrorById(refusal);
    return refusal == 0;
}

// An answer for the present moment, good for deciding whether to go on. The write itself is
// checked again in Gated, since the store may change in between.
bool CKDialog::MayWrite(const Right& right)
{
    if (WritesUnsourced()) {
        ShowErrorById(IDS_ERR_INTERNAL);
        return false;
    }
    const int refusal = WriteRefusal(BaseHost().Store(), CheckOfWrite(right));
    if (refusal != 0)
        ShowErrorById(refusal);
    return refusal == 0;
}

// The common way for writes: the request and upload variants both end here. The reason for a
// refusal comes back through refusal and is shown after the gate returns, while the gate's result
// goes to the caller as it is.
int CKDialog::Gated(const Right& right, std::optional<std::uint32_t> targetNe, const GatedFn& write,
                    Changes changes)
{
    // A write of a table under a contract that names none, or that does not
    // say where its values come from, is the dialog's fault: nothing asks
    // what it writes.
    if (WritesUnsourced() || (changes == Changes::Table && !contract_.writes.has_value())) {
        ShowErrorById(IDS_ERR_INTERNAL);
        return kWriteRefused;
    }
    WriteCheck check = CheckOfWrite(right);
    // Neither an absent target nor a target of 0 is entered in the check, so 0 never stands for a
    // real NE.
    if (targetNe.value_or(0) != 0)
        check.targetNe = targetNe;
    int refusal = 0;
    const int result = WriteGate::Through(BaseHost().Store(), check, refusal, write);
    if (refusal != 0)
        ShowErrorById(refusal);
    return result;
}

bool CKDialog::ConfirmWrite(int questionId, const Right& right, unsigned type)
{
    // The check comes before the question, so nobody is asked to confirm a write that would be
    // refused anyway.
    return MayWrite(right) && AskMessage(questionId, type) == ui::IDYES;
}

int CKDialog::WriteRequest(const Right& right, unsigned failureTitle, std::uint32_t neId, const WriteFn& request)
{
    // The driver and the wait dialog are set up inside the function given to the gate, so they
    // come into being only if the gate runs it.
    return Gated(right, neId, [&](const comm::WritePass& pass) {
        RequestContext rc(*this, failureTitle);
        rc.options.neId = neId;
        if (rc.driver == nullptr)
            return static_cast<int>(kNetDrvNotInitialized);
        return request(pass, *rc.driver, rc.options);
    });
}

int CKDialog::WriteUpload(const Right& right, std::uint32_t neId, const UploadFn& upload)
{
    // Marked as an upload, this passes without a table named in the contract, but a dialog that
    // does not say where its values come from is still refused.
    return Gated(right, neId, upload, Changes::Upload);
}

// ---------------------------------------------------------------- hint line

CKDialog* CKDialog::ParentDialog() const
{
    // Null for a dialog of its own. That null is what ends the forwarding of hints and of the OK
    // state up the parents.
    return isPage_ || IsChildStyle() ? dynamic_cast<CKDialog*>(GetParentWindow()) : nullptr;
}

ui::Dialog* CKDialog::ParentWindowDialog() const { return dynamic_cast<ui::Dialog*>(GetParentWindow()); }

// Slots are counted from 1 to 4, and any other number gives 0, which also stands for an empty
// slot.
int CKDialog::GetFrameCtrlId(int n) const { return n >= 1 && n <= 4 ? frameIds_[n - 1] : 0; }

void CKDialog::SetFrameCtrlIds(int first, int second, int third, int fourth)
{
    frameIds_[0] = first;
    frameIds_[1] = second;
    frameIds_[2] = third;
    frameIds_[3] = fourth;
    // Nothing is redrawn before the first show or while minimised; the next painting picks the ids
    // up anyway.
    if (firstShowDone_ && Exists() && !IsMinimized())
        Invalidate(true);
}

void CKDialog::SetColorsForHint(bool error)
{
    const BaseSettings& s = BaseHost().Settings();
    hintTextColor_ = error ? s.errorTextColor : s.hintTextColor;
    hintBackColor_ = error ? s.errorBackColor : s.hintBackColor;
}

// A page notes the ids for itself and passes them up as well, because each dialog outlines only
// controls it finds among its own. Colours and text are set where the forwarding ends.
void CKDialog::ShowHintText(const char* text, int first, int focus, int second, int third, int fourth)
{
    if (CKDialog* parent = ParentDialog()) {
        SetFrameCtrlIds(first, second, third, fourth);
        parent->ShowHintText(text, first, focus, second, third, fourth);
        // The control lies on this page, where the parent cannot find it.
        if (ui::Window* w = GetDlgItem(focus != 0 ? focus : first); w != nullptr && firstShowDone_)
            w->SetFocus();
        return;
    }
    SetColorsForHint(false);
    PutHintLine(text, first, focus, second, third, fourth);
}

void CKDialog::ShowErrorText(const char* text, int first, int focus, int second, int third, int fourth)
{
    if (CKDialog* parent = ParentDialog()) {
        SetFrameCtrlIds(first, second, third, fourth);
        parent->ShowErrorText(text, first, focus, second, third, fourth);
        if (ui::Window* w = GetDlgItem(focus != 0 ? focus : first); w != nullptr && firstShowDone_)
            w->SetFocus();
        return;
    }
    SetColorsForHint(true);
    PutHintLine(text, first, focus, second, third, fourth);
}

void CKDialog::ShowHintById(int stringId, int first, int focus, int second, int third, int fourth)
{
    std::string text;
    // When the string cannot be loaded, the call still goes on with a null text, so the outlines
    // and the focus are set although no words are shown.
    if (ui::LoadString(stringId, text))
        ShowHintText(text.c_str(), first, focus, second, third, fourth);
    else
        ShowHintText(nullptr, first, focus, second, third, fourth);
}

void CKDialog::ShowErrorById(int stringId, int first, int focus, int second, int third, int fourth)
{
    std::string text;
    if (ui::LoadString(stringId, text))
        ShowErrorText(text.c_str(), first, focus, second, third, fourth);
    else
        ShowErrorText(nullptr, first, focus, second, third, fourth);
}

std::optional<CKDialog::StoredRow> CKDialog::SelectedStoredRow(std::size_t storeSize, int listId)
{
    const int row = FirstSelectedRow(listId);
    if (row < 0) {
        ShowErrorById(IDS_ERR_SELECT_ONE);
        return std::nullopt;
    }
    // The index comes from the row's item data, not from its position in the list. It is compared
    // with the store's size: of five records, index 5 is already outside, and null is returned
    // without a message.
    const auto index = static_cast<std::size_t>(GetListCtrlById(listId)->GetItemData(row));
    if (index >= storeSize)
        return std::nullopt;
    return StoredRow{row, index};
}

// Stores the text in the outermost dialog, cut to kMaxHintText, and does not redraw; the caller
// invalidates. Null empties the line.
void CKDialog::SetHintText(const char* text)
{
    if (CKDialog* parent = ParentDialog()) {
        parent->SetHintText(text);
        return;
    }
    if (Exists())
        hintText_ = text != nullptr ? Cut(text, kMaxHintText) : std::string();
}

void CKDialog::PutHintLine(const char* text, int first, int focus, int second, int third, int fourth)
{
    // Without a control named for the focus, the first outlined one receives it.
    if (focus == 0)
        focus = first;
    SetFrameCtrlIds(first, second, third, fourth);
    CKDialog* target = this;
    while (CKDialog* parent = target->ParentDialog()) {
        parent->SetFrameCtrlIds(first, second, third, fourth);
        target = parent;
    }
    const char* shown = text != nullptr ? text : "";
    // A dialog without a hint line shows its text in a message box, and an empty text opens none.
    if (!target->IsHintLineOn()) {
        if (*shown != '\0')
            ShowErrorMessageText(shown);
        return;
    }
    if (!target->firstShowDone_) {
        // Colours travel with the text, since the previous dialog paints with its own pair and
        // would otherwise show an error in hint colours. A dialog refused while opening thus
        // leaves its reason readable after it has closed.
        if (CKDialog* previous = target->previousActive_) {
            previous->hintTextColor_ = target->hintTextColor_;
            previous->hintBackColor_ = target->hintBackColor_;
            previous->SetHintText(shown);
            previous->Invalidate(true);
        } else {
            ShowErrorMessageText(shown);
        }
        return;
    }
    ui::Window* control = focus != 0 ? GetDlgItem(focus) : nullptr;
    if (control == nullptr && focus != 0)
        control = target->GetDlgItem(focus);
    if (control != nullptr)
        control->SetFocus();
    target->SetHintText(shown);
    target->Invalidate(true);
}

// Repaints only if something was there to clear. It is called for every activity, and redrawing
// each time would be wasted work.
void CKDialog::ClearHintAndOutlines()
{
    bool changed = false;
    if (!hintText_.empty()) {
        hintText_.clear();
        changed = true;
    }
    if (HasFrameCtrlIds()) {
        SetFrameCtrlIds(0, 0, 0, 0);
        changed = true;
    }
    if (changed)
        Invalidate(true);
}

// The parent is cleared too, because the text of a page's message stands in the parent's line.
void CKDialog::ClearActivityHints()
{
    ClearHintAndOutlines();
    if (CKDialog* parent = ParentDialog())
        parent->ClearHintAndOutlines();
}

// ---------------------------------------------------------------- painting

void CKDialog::OnPaint(ui::DeviceContext& dc)
{
    if (IsMinimized())
        return;
    OnDrawHook(dc);
    if (hintAreaAdded_)
        DrawHintLine(dc);
}

void CKDialog::OnPaintOverlay(ui::DeviceContext& dc)
{
    if (!IsMinimized())
        DrawControlFrames(dc);
}

// With a text height of 14 the line starts 30 pixels above the client bottom and ends 10 above it,
// so it is 20 high. The rectangle is empty when no room was added for the line.
ui::Rect CKDialog::HintLineRect() const
{
    if (hintAreaAdded_ == 0)
        return {};
    const ui::Rect client = GetClientRect();
    const int h = hintHeight_ > 0 ? hintHeight_ : TextHeight(GetFont());
    return {client.left + 10, client.bottom - h - 16, client.right - 10, client.bottom - 10};
}

void CKDialog::DrawHintLine(ui::DeviceContext& dc)
{
    ui::Rect r = HintLineRect();
    dc.Draw3dRect(r, 0x808080, 0xFFFFFF);
    r.Inflate(-1, -1);
    if (hintText_.empty()) {
        // An empty line takes the ordinary background from the settings, not hintBackColor_, which
        // may still hold the error colour of the last message.
        dc.FillSolidRect(r, BaseHost().Settings().hintBackColor);
        return;
    }
    dc.FillSolidRect(r, hintBackColor_);
    const ui::FontSpec old = dc.SelectFont(GetFont());
    dc.SetTextColor(hintTextColor_);
    r.left += 10;
    r.right -= 4;
    DrawHintText(dc, HintLineText(hintText_), r);
    // DrawHintText may leave a smaller face selected, so the font from before has to be put back
    // here.
    dc.SelectFont(old);
}

std::string CKDialog::HintLineText(const std::string& text)
{
    // A hint written as paragraphs reads as one line of sentences.
    std::string line;
    line.reserve(text.size());
    for (const char c : text) {
        // A run of breaks becomes one blank, and breaks at the start vanish:
        // "Saved.\r\n\r\nRestart." gives "Saved. Restart.".
        if (c == '\r' || c == '\n') {
            if (!line.empty() && line.back() != ' ')
                line += ' ';
            continue;
        }
        line += c;
    }
    return line;
}

void CKDialog::DrawHintText(ui::DeviceContext& dc, const std::string& text, const ui::Rect& r)
{
    constexpr unsigned kOneLine = ui::Dt::SingleLine | ui::Dt::VCenter | ui::Dt::NoPrefix;
    // Measuring overwrites the rectangle it is given, so each measurement works on a fresh copy of
    // r.
    ui::Rect need = r;
    (void)dc.DrawText(text, need, kOneLine | ui::Dt::CalcRect);
    ui::Rect at = r;
    if (need.Width() <= r.Width()) {
        (void)dc.DrawText(text, at, kOneLine);
        return;
    }
    // Too long for the line: wrapped, in a smaller face if need be, so that a
    // long hint (a finished restore's advice, say) is read whole rather than
    // cut at the dialog's edge.
    constexpr unsigned kWrapped = ui::Dt::WordBreak | ui::Dt::NoPrefix;
    ui::FontSpec font = dc.CurrentFont();
    const int fullHeight = dc.TextExtent(text.substr(0, 1)).cy;
    // Tries one pixel less each time, down to three fifths of the full height, and stops at the
    // first size that fits: from 15 down to 9 at the lowest. If even that is too tall, the
    // ellipsis in the last drawing marks the cut.
    for (int height = fullHeight; height >= fullHeight * 3 / 5 && height > 0; --height) {
        font.height = -height;
        (void)dc.SelectFont(font);
        need = r;
        (void)dc.DrawText(text, need, kWrapped | ui::Dt::CalcRect);
        if (need.Height() <= r.Height())
            break;
    }
    need = r;
    (void)dc.DrawText(text, need, kWrapped | ui::Dt::CalcRect);
    // Centres the block from top to bottom: 14 pixels of text in a line of 20 start 3 lower. A
    // block taller than the line starts at its top, where max keeps the shift from going negative.
    at.top += std::max(0, (r.Height() - need.Height()) / 2);
    (void)dc.DrawText(text, at, kWrapped | ui::Dt::EndEllipsis);
}

void CKDialog::DrawControlFrames(ui::DeviceContext& dc)
{
    for (int id : frameIds_) {
        if (id == 0)
            continue;
        ui::Window* control = GetDlgItem(id);
        // An id may belong to a control on a page, which the parent does not find; the page
        // outlines it instead.
        if (control == nullptr)
            continue;
        // The part of the control that is on show (a combo box without its list).
        const ui::Rect at = control->GetRectInParent();
        const ui::Rect size = control->GetClientRect();
        ui::Rect r{at.left, at.top, at.left + size.Width(), at.top + size.Height()};
        r.Offset(-2, -2);
        CSkinShape shape;
        shape.type = kShapeRL;
        shape.points = {r.left, r.top, r.right, r.bottom};
        shape.color1 = kOutlineInner;
        shape.color2 = kOutlineOuter;
        shape.size = 3;
        shape.flag1 = 1;
        shape.flag2 = 0;
        (void)DrawSkinShape(&shape, &dc);
    }
}

// ---------------------------------------------------------------- commands and notifications

void CKDialog::RepairComboDropDown(int id)
{
    auto* combo = Item<ui::ComboBox>(id);
    if (combo == nullptr)
        return;
    const bool hadFocus = combo->HasFocus();
    const int h = combo->TextExtent(kSampleText).cy;
    ui::Rect r = combo->GetRectInParent();
    // Less than two text lines means that the box has no room for its list. At a text height of 16
    // a box of 24 is too low and grows by ten times its height to 264, so the next drop-down
    // leaves it as it is.
    if (r.Height() >= 2 * h)
        return;
    // The focus is parked on the dialog while the box is hidden and given back afterwards, as a
    // hidden control cannot keep it.
    if (hadFocus)
        SetFocus();
    combo->Show(false);
    r.bottom += 10 * r.Height();
    combo->Move(r, false);
    combo->Show(true);
    if (hadFocus)
        combo->SetFocus();
}

bool CKDialog::OnCommand(int id, int code)
{
    // Registered handlers run before the hook, and theirs is the answer returned; what the hook
    // returns is ignored here.
    const bool handled = ui::Dialog::OnCommand(id, code);
    (void)OnCommandHook(id, code);
    if (code == ui::CBN_DROPDOWN)
        RepairComboDropDown(id);
    // Comes after the handlers, so the columns are fitted to the rows a refresh has just filled
    // in. Empty lists keep their widths.
    if (id == IDC_REFRESH && code == ui::BN_CLICKED)
        for (ui::ListView* list : Lists())
            if (list->GetItemCount() > 0)
                AutoSizeColumns(list->Id());
    if (IsActivityCommand(code))
        ClearActivityHints();
    return handled;
}

bool CKDialog::OnNotify(ui::NotifyInfo& n, std::intptr_t& result)
{
    bool handled = HandleListNotify(n, result, firstShowDone_ != 0);
    if (n.code == ui::LVN_ITEMCHANGED) {
        OnListItemChanged(n, result);
        if (ui::Dialog* parent = IsChildStyle() ? ParentWindowDialog() : nullptr; parent != nullptr) {
            // Each change goes up as a copy of its own, so a second change
            // cannot overwrite the first before the parent has read it. The
            // list itself stays here: the copy carries the row it reports.
            ui::NotifyInfo copy = n;
            // The copy is posted and read after this call has returned, when the drawing context
            // may no longer be valid; no pointer to it may go along.
            copy.from = nullptr;
            copy.dc = nullptr;
            if (auto* list = Item<ui::ListView>(n.idFrom); list != nullptr && (n.newState & ui::LVIS_SELECTED))
                copy.item = list->GetFirstSelected();
            PostNotifyTo(*parent, copy);
        }
        handled = true;
    }
    // The handlers the dialog registered for this control and code.
    if (!(n.code == ui::NM_CUSTOMDRAW && handled)) {
        std::intptr_t own = 0;
        // The handlers run even if the list code has already answered, but their result counts
        // only if it has not.
        if (ui::Dialog::OnNotify(n, own) && !handled) {
            result = own;
            handled = true;
        }
    }
    if (IsActivityNotification(n.code))
        ClearActivityHints();
    // The hook is asked last and sees every notification. A value other than 0 marks it as
    // handled, whatever was decided before.
    if (OnNotifyHook(n) != 0)
        return true;
    return handled;
}

} // namespace ovram
