/*
 * Passes skin and splash calls on to interfaces that registered factories make, and quietly skips
 * the call where there is no interface. Both interfaces live in function statics, not in the
 * dialog, so every CSkinDlg shares them and destroying one dialog releases them for the others
 * too. The skin factory has to be registered before OnInitDialog attaches the skin, the splash
 * factory before ShowSplash; registering one later changes nothing until the next attach or show.
 */
#include "kit/SkinDlg.h"

#include "res/ids/Dialogs.h"

namespace ovram {

namespace {

SkinComponentFactories& Factories()
{
    static SkinComponentFactories factories;
    return factories;
}

// Program-wide: one skin and one splash interface for the whole program.
std::shared_ptr<ISkinInterface>& SkinInterface()
{
    static std::shared_ptr<ISkinInterface> skin;
    return skin;
}

std::shared_ptr<ISplashInterface>& SplashInterface()
{
    static std::shared_ptr<ISplashInterface> splash;
    return splash;
}

} // namespace

void SetSkinComponentFactories(SkinComponentFactories factories) { Factories() = std::move(factories); }

// Decodes UTF-8 by its lead byte: E2 82 AC gives 0x2000 | 0x80 | 0x2C = U+20AC, three bytes
// consumed. A lead byte that fits no form, or a sequence cut off by the end of the string, becomes
// U+FFFD and consumes one byte, so the loop always advances.
std::u16string ToUtf16(const std::string& s)
{
    std::u16string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        char32_t cp = 0xFFFD;
        std::size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c >> 5) == 0x6 && i + 1 < s.size()) {
            cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
            len = 2;
        } else if ((c >> 4) == 0xE && i + 2 < s.size()) {
            cp = ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 6) |
                 (static_cast<unsigned char>(s[i + 2]) & 0x3Fu);
            len = 3;
        } else if ((c >> 3) == 0x1E && i + 3 < s.size()) {
            cp = ((c & 0x07u) << 18) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 12) |
                 ((static_cast<unsigned char>(s[i + 2]) & 0x3Fu) << 6) | (static_cast<unsigned char>(s[i + 3]) & 0x3Fu);
            len = 4;
        }
        // Past U+FFFF a surrogate pair is needed: U+1F600 less 0x10000 is 0xF600, which gives D83D
        // and DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
        i += len;
    }
    return out;
}

CSkinDlg::CSkinDlg(ui::Window* parent) : ui::Dialog(IDD_SKIN, parent) {}

CSkinDlg::~CSkinDlg()
{
    // Interfaces still held when the program ends are released then.
    if (SplashInterface()) {
        SplashInterface()->Stop(0);
        SplashInterface()->Close(0);
        SplashInterface().reset();
    }
    if (SkinInterface()) {
        SkinInterface()->ReleaseSkin(0);
        SkinInterface().reset();
    }
}

void CSkinDlg::AttachSkin(int flag)
{
    // The old skin is released before a new one is made, so a flag other than 1 simply detaches.
    if (SkinInterface()) {
        SkinInterface()->ReleaseSkin(0);
        SkinInterface().reset();
    }
    if (flag == 1 && Factories().skin)
        SkinInterface() = Factories().skin();
}

int CSkinDlg::IsSkinReady() const { return SkinInterface() ? 1 : 0; }

void CSkinDlg::LoadSkinFile(const char* path)
{
    if (path != nullptr && SkinInterface())
        SkinInterface()->LoadSkin(ToUtf16(path));
}

void CSkinDlg::SkinWindow(ui::Window* window)
{
    if (SkinInterface())
        SkinInterface()->SkinWindow(window);
}

int CSkinDlg::IsWindowSkinned(ui::Window* window)
{
    if (!SkinInterface() || window == nullptr)
        return 0;
    return SkinInterface()->SkinnedItemCount(window) > 0 ? 1 : 0;
}

void CSkinDlg::ShowSplash(const char* path)
{
    // Done before the path is looked at: a null path ends a running splash and starts none.
    if (splashRunning_)
        StopSplash();
    if (path == nullptr)
        return;
    if (Factories().splash)
        SplashInterface() = Factories().splash();
    if (SplashInterface()) {
        SplashInterface()->SetPictureFile(ToUtf16(path));
        SplashInterface()->Start(0);
    }
    // Set even where no component exists: it records that a splash was asked for, and StopSplash
    // clears it.
    splashRunning_ = 1;
}

void CSkinDlg::StopSplash()
{
    if (!splashRunning_)
        return;
    if (SplashInterface()) {
        SplashInterface()->Stop(0);
        SplashInterface()->Close(0);
        SplashInterface().reset();
    }
    splashRunning_ = 0;
}

bool CSkinDlg::OnInitDialog()
{
    ui::Dialog::OnInitDialog();
    AttachSkin(1);
    return true;
}

void CSkinDlg::OnDestroy()
{
    // Both interfaces are let go while the window still exists, before the base handles its
    // destruction.
    StopSplash();
    if (SkinInterface()) {
        SkinInterface()->ReleaseSkin(0);
        SkinInterface().reset();
    }
    ui::Dialog::OnDestroy();
}

} // namespace ovram
