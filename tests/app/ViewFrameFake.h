#pragma once
// Frames for the views' tests: a frame link that keeps the selection the
// views report, records the tab requests, refreshes, activations and Delete
// NE commands, and answers icons, colours and the blink phase from plain
// members; and a frame window that keeps the commands no view handled.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/ViewFrame.h"
#include "core/NeRecord.h"
#include "kit/KFormView.h"
#include "kit/KFrameWnd.h"
#include "platform/ImageList.h"

namespace ovram::test {

class ViewFrameFake : public IViewFrame {
public:
    // Icons the fake hands out, so that a test can tell which question was asked.
    static constexpr int kNeIcon = 26;
    static constexpr int kShelfIcon = 56;
    static constexpr int kFlashIcon = 55;
    static constexpr ui::Color kNeText = 0x0000C0;
    static constexpr ui::Color kSelectedBack = 0xF0C0A0;

    ViewFrameFake()
    {
        // Pictures 0..59, each a square of its own colour.
        for (int i = 0; i < 60; ++i)
            images.Add(ui::Image(16, 16, ui::Rgb(static_cast<std::uint8_t>(i * 4), 0x80, static_cast<std::uint8_t>(255 - i * 4))));
    }

    std::uint8_t GetSelectionSource() const override { return source; }
    void SetSelectionSource(std::uint8_t viewCode) override { source = viewCode; }
    std::uint32_t GetSelectedLocation() const override { return location; }
    void SetSelectedLocation(std::uint32_t id) override { location = id; }
    std::uint32_t GetSelectedNe() const override { return ne; }
    void SetSelectedNe(std::uint32_t id, const EntityAddress* a) override
    {
        ne = id;
        address = a != nullptr ? *a : EntityAddress{};
        source = 0; // as the frame does after updating what depends on the NE
    }
    CEntityRef GetSelectedEntity() override { return CEntityRef(&address); }
    std::string GetUserName() const override { return user; }
    void SetUserName(const char* name) override { user = name != nullptr ? name : ""; }
    void SetViewTabs(int kind, int wanted) override { tabs.emplace_back(kind, wanted); }
    const ui::ImageList* GetListImages() const override { return &images; }
    int GetNeIcon(CNeRecord*, int shelf) override { return shelf == 0 ? kNeIcon : kShelfIcon; }
    int GetEntityIcon(CNeRecord*, int, int) override { return kFlashIcon; }
    ui::Color GetTreeTextColor(int image) const override { return static_cast<ui::Color>(0x000100 * image); }
    ui::Color GetNeTextColor(CNeRecord* record) override { return record != nullptr ? kNeText : 0x123456; }
    ui::Color GetTreeBackColor(bool selected) const override { return selected ? kSelectedBack : 0xFFFFFF; }
    bool IsBlinkOn() const override { return blink; }
    void RefreshNow() override { ++refreshes; }
    void Activate(CKFormView& view) override { active = &view; }
    bool HandlesDeleteNe() const override { return canDelete; }
    void DeleteNe() override { ++deletes; }

    // Forgets what was reported, keeps the selection.
    void ClearRecord()
    {
        tabs.clear();
        refreshes = 0;
        deletes = 0;
    }

    std::uint8_t source = 0;
    std::uint32_t location = 0;
    std::uint32_t ne = 0;
    EntityAddress address{};
    std::string user;
    std::vector<std::pair<int, int>> tabs;
    int refreshes = 0;
    int deletes = 0;
    bool canDelete = true;
    CKFormView* active = nullptr;
    bool blink = false;
    ui::ImageList images;
};

// A frame window that keeps the commands no view handled.
class CommandFrame : public CKFrameWnd {
public:
    std::vector<int> commands;

protected:
    bool OnCommand(int id, int code) override
    {
        if (CKFrameWnd::OnCommand(id, code))
            return true;
        commands.push_back(id);
        return true;
    }
};

} // namespace ovram::test
