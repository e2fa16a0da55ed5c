// The sample working directory's configuration file must name every setting
// with its default, so that an operator can see and change each one.

#include <gtest/gtest.h>

#include "core/IniFile.h"
#include "tests/support/TestSupport.h"

using namespace ovram;

// The sample file itself is read, in the source tree, so a changed default needs the same edit in
// data/Ovram.ini and in the table below.
TEST(SampleConfig, HoldsEverySettingWithItsDefault)
{
    const std::string file = test::SourcePath("data/Ovram.ini");
    // Values are compared as text, so the spelling counts: 0xFF in the file passes, 255 for the
    // same colour would fail. Each doubled backslash is one in the file, as in .\Map\Map.dat. The
    // loop walks this table and not the file, so a new setting is checked once it has a row here.
    struct {
        const char* section;
        const char* key;
        const char* value;
    } settings[] = {
        {"SYSTEM", "APPNAME", ""},
        {"SYSTEM", "DIRECTCONTROL", "0"},
        {"SYSTEM", "SERVERIP", "127.0.0.1"},
        {"SYSTEM", "USERNAME", ""},
        {"SYSTEM", "FRAMEREFRESHTIME", "10"},
        {"SYSTEM", "INFODEFFILE", ".\\EntConf\\EntInfo.dat"},
        {"SYSTEM", "ALARMDEFFILE", ".\\EntConf\\EntAlm.dat"},
        {"SYSTEM", "SKINDEFFILE", ".\\EntConf\\EntSkin.dat"},
        {"SYSTEM", "MAPDEFFILE", ".\\Map\\Map.dat"},
        {"SYSTEM", "COMPANY", ""},
        {"SYSTEM", "OPLOG", "1"},
        {"SYSTEM", "WINSKINFILE", ".\\Skin\\Skin.dat"},
        {"SYSTEM", "WINSPLASHFILE", ".\\Logo\\Logo.dat"},
        {"SYSTEM", "SYNCNETIMEAFTERLOGIN", "0"},
        {"SYSTEM", "SYNCNETIMEMAXYEAR", "2000"},
        {"LINK", "SERVERPORT", "19460"},
        {"LINK", "SERVERTRAPPORT", "19461"},
        {"LINK", "SNMPPORT", "161"},
        {"LINK", "SNMPTRAPPORT", "162"},
        {"LINK", "SERVERWAIT", "35000"},
        {"LINK", "PINGINTERVAL", "30000"},
        {"LINK", "SNMPWAIT", "3000"},
        {"LINK", "SNMPRETRY", "3"},
        {"DIALOG", "DIALOGFONT", "Arial,80,B"},
        {"DIALOG", "HINTMSGTEXTCOLOR", "0x800000"},
        {"DIALOG", "HINTMSGBKCOLOR", "0xFFFFC0"},
        {"DIALOG", "ERRMSGTEXTCOLOR", "0xFF"},
        {"DIALOG", "ERRMSGBKCOLOR", "0xC0FFFF"},
        {"ALARM", "FLASH", "NO"},
        {"ALARM", "FLASHCYCLE", "2"},
        {"ALARM", "BEEP", "NO"},
        {"ALARM", "BEEPFILE", ""},
        {"ALARM", "BEEPOFFINTERVAL", "60"},
        {"ALARM", "HISALARMRECCNT", "100"},
        {"ALARM", "TRAPLOGSIZE", "1000"},
        {"ALARM", "TRAPLOGFILTER", "0,0,0,0xFF"},
        {"MAP", "PRELOAD", "1"},
        {"MAP", "GRADCOORSYS", "1"},
        {"PDULOG", "PDULOGWIN", "0"},
        {"PDULOG", "NETDRVTOFILE", "0"},
        {"PDULOG", "NETDRVAGENTTOFILE", "0"},
        {"PDULOG", "NETDRVCOMMTOFILE", "0"},
        {"VIEW", "AUTOSELIFLOCCHANGE", "1"},
    };
    // The null default hands the call no fallback text, so a non-empty value has to come from the
    // file. EXPECT_EQ lets the loop run on, and one run lists each setting that differs by section
    // and key.
    for (const auto& s : settings)
        EXPECT_EQ(ReadIniString(s.section, s.key, nullptr, file.c_str()), s.value) << s.section << "/" << s.key;
}
