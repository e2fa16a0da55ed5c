#pragma once
// CKFormView: the base of the main frame's views (location tree, rack, map,
// topology, trap log, alarm summary, About). A view is a form made from a
// template inside the frame's view area; it has the dialog base's context
// and list presentation (columns, flags, widths, sorting, drawn rows) but no
// hint line, caption builder or checks. The frame calls Refresh every
// refresh period; a view draws its own content in OnDrawHook, which runs
// after every repaint and once 100 ms after the first show.
//
// Commands of a view's controls go to the frame, which hands them to its
// active view: register them with OnCommandId as in a dialog.

#include <cstdint>

#include "kit/ControlOps.h"
#include "kit/ListPresentation.h"
#include "kit/WindowContext.h"
#include "platform/Dialog.h"

namespace ovram {

struct FontSpec;
class CKFrameWnd;

// View codes the main frame gives its views.
enum ViewCode : std::uint8_t {
    kViewAbout = 1,
    kViewRack = 2,
    kViewMap = 3,
    kViewTopology = 4,
    kViewLocationTree = 5,
    kViewAlarmSummary = 6,
    kViewTrapLog = 7,
};

class CKFormView : public ui::Dialog, public CListPresentation, public CControlOps, public CWindowContext {
public:
    static constexpr std::uint32_t kMagic = 0x5498FCAF;
    static constexpr int kFirstShowTimer = 27574;
    static constexpr int kDrawHookTimer = 31544;

    explicit CKFormView(int templateId);
    ~CKFormView() override;

    std::uint32_t Magic() const { return magic_; }
    std::uint8_t GetViewCode() const { return viewCode_; }
    void SetViewCode(std::uint8_t code) { viewCode_ = code; }
    int IsFirstShowDone() const { return firstShowDone_; }

    // Makes the view inside the frame's view area (and makes it the frame's
    // active view when it has none).
    [[nodiscard]] bool CreateView(CKFrameWnd& frame);

    // ---- hooks -------------------------------------------------------------
    virtual void OnFirstShowHook() {}
    virtual void OnDrawHook(ui::DeviceContext& /*dc*/) {}
    virtual int OnNotifyHook(ui::NotifyInfo& /*n*/) { return 0; }
    virtual int OnCommandHook(int /*id*/, int /*code*/) { return 0; }
    virtual void OnTimerHook(int /*id*/) {}
    virtual void OnDestroyHook() {}
    // Called by the frame every refresh period: the view updates itself from
    // the data store.
    virtual void Refresh() {}

    int GetPlainInit() const { return plainInit_; }
    void SetPlainInit(int on) { plainInit_ = on; }
    const ui::FontSpec& GetViewFont() const { return viewFont_; }
    void SetDialogFont(const FontSpec* spec);

    // The first-show step (at most once).
    void OnFirstShow();
    // A command the frame routes to this view: the view's registered handlers.
    bool RouteCommand(int id, int code);

protected:
    bool OnInitDialog() override;
    // A view is no dialog: Enter and Esc pressed in it end nothing.
    void OnOK() final {}
    void OnCancel() final {}
    // The framework's initial update of a form: the first-show timer and the font.
    virtual void OnInitialUpdate();
    // Commands go to the frame, which routes them to its active view.
    bool OnCommand(int id, int code) final;
    bool OnNotify(ui::NotifyInfo& n, std::intptr_t& result) override;
    void OnTimer(int id) final;
    void OnPaint(ui::DeviceContext& dc) final;
    void OnDestroy() final;

private:
    std::uint32_t magic_ = kMagic;
    std::uint8_t viewCode_;
    int firstShowDone_ = 0;
    int plainInit_ = 0;
    ui::FontSpec viewFont_;
    CKFrameWnd* frame_ = nullptr;
};

} // namespace ovram
