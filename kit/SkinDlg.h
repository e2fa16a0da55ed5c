#pragma once
// The host of the window-skin and splash components: a hidden dialog whose two
// controls (IDC_SKIN, IDC_SPLASH) would carry them. No skin engine exists
// on this platform, so no component is registered, every operation finds no
// interface and the program runs unskinned, which is the path the program
// takes whenever the skin is off. An engine, if one is ever written, registers
// its factories with SetSkinComponentFactories.

#include <functional>
#include <memory>
#include <string>

#include "platform/Dialog.h"

namespace ovram {

// What the program calls on a skin engine.
class ISkinInterface {
public:
    virtual ~ISkinInterface() = default;
    virtual void ReleaseSkin(int arg) = 0;
    virtual void LoadSkin(const std::u16string& path) = 0;
    virtual void SkinWindow(ui::Window* window) = 0;
    // The number of skinned items of a window.
    virtual int SkinnedItemCount(ui::Window* window) = 0;
};

// What the program calls on a splash component.
class ISplashInterface {
public:
    virtual ~ISplashInterface() = default;
    virtual void SetPictureFile(const std::u16string& path) = 0;
    virtual void Start(int arg) = 0;
    virtual void Stop(int arg) = 0;
    virtual void Close(int arg) = 0;
};

// How the host control of each component hands out its interface; an empty
// function (the default) means the component is missing.
struct SkinComponentFactories {
    std::function<std::shared_ptr<ISkinInterface>()> skin;
    std::function<std::shared_ptr<ISplashInterface>()> splash;
};
void SetSkinComponentFactories(SkinComponentFactories factories);

class CSkinDlg : public ui::Dialog {
public:
    explicit CSkinDlg(ui::Window* parent = nullptr);
    ~CSkinDlg() override;

    void AttachSkin(int flag);
    int IsSkinReady() const;
    void LoadSkinFile(const char* path);
    void SkinWindow(ui::Window* window);
    int IsWindowSkinned(ui::Window* window);
    void ShowSplash(const char* path);
    void StopSplash();
    int IsSplashRunning() const { return splashRunning_; }

protected:
    bool OnInitDialog() override;
    void OnDestroy() override;

private:
    int splashRunning_ = 0;
};

// The path given as UTF-16, as the components take it.
std::u16string ToUtf16(const std::string& utf8);

} // namespace ovram
