#pragma once
// What the location tree and the topology view read of the main frame and
// ask of it: the selection every view agrees on, the tab bar, the list
// icons, text colours and blink phase, an immediate refresh, and the frame's
// own Delete NE command. CMainFrameLink answers from the running frame
// (CMainFrame::Current()); while there is none, nothing is selected and the
// defaults are drawn.

#include <cstdint>
#include <string>

#include "core/EntityAddress.h"
#include "platform/DeviceContext.h"
#include "platform/ImageList.h"

namespace ovram {

class CKFormView;
class CNeRecord;

class IViewFrame {
public:
    virtual ~IViewFrame() = default;

    virtual std::uint8_t GetSelectionSource() const = 0;
    virtual void SetSelectionSource(std::uint8_t viewCode) = 0;
    virtual std::uint32_t GetSelectedLocation() const = 0;
    virtual void SetSelectedLocation(std::uint32_t locationId) = 0;
    virtual std::uint32_t GetSelectedNe() const = 0;
    // address null: no entity.
    virtual void SetSelectedNe(std::uint32_t neId, const EntityAddress* address) = 0;
    virtual CEntityRef GetSelectedEntity() = 0;
    virtual std::string GetUserName() const = 0;
    // Null clears.
    virtual void SetUserName(const char* name) = 0;
    // A selection kind and the wanted view (a view code, the first tab or
    // keep the current right view).
    virtual void SetViewTabs(int kind, int wanted) = 0;

    // Null while there is no frame.
    virtual const ui::ImageList* GetListImages() const = 0;
    virtual int GetNeIcon(CNeRecord* ne, int shelf) = 0;
    virtual int GetEntityIcon(CNeRecord* ne, int state, int shelf) = 0;
    virtual ui::Color GetTreeTextColor(int image) const = 0;
    virtual ui::Color GetNeTextColor(CNeRecord* ne) = 0;
    virtual ui::Color GetTreeBackColor(bool selected) const = 0;
    virtual bool IsBlinkOn() const = 0;

    // Asks the frame to refresh every view at once rather than at its next period.
    virtual void RefreshNow() = 0;
    // The view the person works in becomes the frame's active view, which
    // the frame's commands go to first.
    virtual void Activate(CKFormView& view) = 0;
    // Whether the frame has a Delete NE command of its own, and running it on
    // its current NE.
    virtual bool HandlesDeleteNe() const = 0;
    virtual void DeleteNe() = 0;
};

class CMainFrameLink : public IViewFrame {
public:
    std::uint8_t GetSelectionSource() const override;
    void SetSelectionSource(std::uint8_t viewCode) override;
    std::uint32_t GetSelectedLocation() const override;
    void SetSelectedLocation(std::uint32_t locationId) override;
    std::uint32_t GetSelectedNe() const override;
    void SetSelectedNe(std::uint32_t neId, const EntityAddress* address) override;
    CEntityRef GetSelectedEntity() override;
    std::string GetUserName() const override;
    void SetUserName(const char* name) override;
    void SetViewTabs(int kind, int wanted) override;
    const ui::ImageList* GetListImages() const override;
    int GetNeIcon(CNeRecord* ne, int shelf) override;
    int GetEntityIcon(CNeRecord* ne, int state, int shelf) override;
    ui::Color GetTreeTextColor(int image) const override;
    ui::Color GetNeTextColor(CNeRecord* ne) override;
    ui::Color GetTreeBackColor(bool selected) const override;
    bool IsBlinkOn() const override;
    void RefreshNow() override;
    void Activate(CKFormView& view) override;
    bool HandlesDeleteNe() const override;
    void DeleteNe() override;
};

} // namespace ovram
