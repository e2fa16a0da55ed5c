#pragma once
// The one interface through which the dialog and view bases, and the dialogs
// written on them, reach the application: the data store (privilege, NE,
// location and user look-ups, entity names, models, the selection mark of
// the skin file), the display settings (dialog font and its scale, hint-line
// colours, the name of the root location), every setting of Ovram.ini and
// the file itself, the trap log's filter, the PDU trace, the mode, the skin
// host, the list pictures, the main frame's NE pictures and tree colours, and
// the current driver. The application object
// implements IBaseHost and installs it at start-up; until then the bases use
// CPlainBaseHost's defaults (an empty data store: no privilege and nothing exists).
// A dialog includes this header, not the application's.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/PathUtil.h"
#include "kit/AppSettings.h"
#include "platform/DeviceContext.h"
#include "platform/ImageList.h"

namespace ovram {

class CDataStore;
class CNeRecord;
class CSkinDlg;
namespace comm {
class CNetDrv;
}

struct BaseSettings {
    // DIALOGFONT; an empty face is the window layer's dialog font.
    ui::FontSpec dialogFont;
    // How much larger the dialog font is than the font the templates were
    // laid out for (each at least 1.0).
    double fontScaleX = 1.0;
    double fontScaleY = 1.0;
    ui::Color hintTextColor = 0x800000;  // HINTMSGTEXTCOLOR
    ui::Color hintBackColor = 0xFFFFC0;  // HINTMSGBKCOLOR
    ui::Color errorTextColor = 0x0000FF; // ERRMSGTEXTCOLOR
    ui::Color errorBackColor = 0xC0FFFF; // ERRMSGBKCOLOR
    std::string company = "<Root>";      // COMPANY, the root location's name
    std::string workingDirectory = ".";  // where exports go by default
    std::array<std::uint8_t, 4> serverAddress{}; // SERVERIP
    std::uint16_t serverPort = 19460;            // SERVERPORT
    std::uint32_t serverWaitMs = 35000;          // SERVERWAIT
};

class IBaseHost {
public:
    virtual ~IBaseHost() = default;
    virtual const BaseSettings& Settings() const = 0;
    virtual int IsDirectControl() const = 0;
    // Null: the program runs unskinned.
    virtual CSkinDlg* SkinHost() = 0;
    // The list pictures (the main frame's list image list); the bases draw
    // numbers 31, 32, 37, 38 and 39 of it.
    virtual const ui::ImageList* ListImages() = 0;
    // The driver of the current mode; null when none.
    virtual comm::CNetDrv* CurrentDriver() = 0;

    // The data store; never null. A host without one (before the application
    // exists, and in tests) gives an empty store, in which nothing exists and
    // no privilege is granted.
    CDataStore& Store();
    // The full path of Ovram.ini.
    virtual const std::string& ProfilePath() const = 0;
    // Every setting of Ovram.ini as loaded (and as the client options changed it).
    virtual const AppSettings& GetSettings() const = 0;
    // Writes the settings of one group ("SYSTEM", "LINK", "ALARM", "MAP"; null
    // for all) to Ovram.ini; 1.
    virtual int SaveSettings(const char* section) = 0;
    // The trap log's filter (TRAPLOGFILTER): each non-null pointer receives
    // its part; 1.
    virtual int GetTrapLogFilter(std::uint32_t* locationId, std::uint32_t* neId, std::uint32_t* entityIndex,
                                 std::uint32_t* severityMask) const = 0;
    virtual void SetTrapLogFilter(std::uint32_t locationId, std::uint32_t neId, std::uint32_t entityIndex,
                                  std::uint32_t severityMask) = 0;
    // Groups the PDU log's lines by request (flag 1) or stops (0); off with
    // clear 1 also empties the log's detail text. The flag.
    virtual int SetPduTrace(int flag, int clear) = 0;
    // The main frame's pictures and colours, for the dialogs that show NEs
    // and users as the location tree does; nullopt while there is no main
    // frame. An NE's picture (as its shelf 0 shows it), the picture an NE
    // would have in a given state, and the tree's text colour of a picture.
    virtual std::optional<int> NeIcon(CNeRecord& ne) = 0;
    virtual std::optional<int> NeStateIcon(CNeRecord& ne, int state) = 0;
    virtual std::optional<ui::Color> TreeTextColor(int image) const = 0;

private:
    // The host's own store; null when it has none. Read through Store().
    virtual CDataStore* OwnStore() = 0;
};

// A host made of plain values, for the time before the application exists
// and for tests.
class CPlainBaseHost : public IBaseHost {
public:
    BaseSettings settings;
    CDataStore* store = nullptr;
    int directControl = 0;
    CSkinDlg* skin = nullptr;
    comm::CNetDrv* driver = nullptr;
    const ui::ImageList* listImages = nullptr; // null: DefaultListImages()
    std::string profilePath = ConfigFilePath();
    AppSettings appSettings;
    int pduTrace = 1;

    const BaseSettings& Settings() const override { return settings; }
    int IsDirectControl() const override { return directControl; }
    CSkinDlg* SkinHost() override { return skin; }
    const ui::ImageList* ListImages() override;
    comm::CNetDrv* CurrentDriver() override { return driver; }
    const std::string& ProfilePath() const override { return profilePath; }
    const AppSettings& GetSettings() const override { return appSettings; }
    int SaveSettings(const char*) override { return 1; }
    int GetTrapLogFilter(std::uint32_t* locationId, std::uint32_t* neId, std::uint32_t* entityIndex,
                         std::uint32_t* severityMask) const override;
    void SetTrapLogFilter(std::uint32_t locationId, std::uint32_t neId, std::uint32_t entityIndex,
                          std::uint32_t severityMask) override;
    int SetPduTrace(int flag, int) override { return pduTrace = flag; }
    std::optional<int> NeIcon(CNeRecord&) override { return std::nullopt; }
    std::optional<int> NeStateIcon(CNeRecord&, int) override { return std::nullopt; }
    std::optional<ui::Color> TreeTextColor(int) const override { return std::nullopt; }

private:
    CDataStore* OwnStore() override { return store; }
};

// The host the bases read; never null (a built-in CPlainBaseHost when none is set).
IBaseHost& BaseHost();
// Installs the application's host; null goes back to the built-in one.
void SetBaseHost(IBaseHost* host);

// The list pictures the bases draw, at their numbers (sort arrows 31 and 32,
// check boxes 37 and 38, sort mark 39), for a host without a list image list.
const ui::ImageList& DefaultListImages();

} // namespace ovram
