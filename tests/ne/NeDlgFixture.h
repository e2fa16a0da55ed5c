#pragma once
// What the NE dialog tests share: the bases' host over a small store (NE-7
// at 10.0.0.7:161 in "Harbour", location 1 "North" on the Europe map) with
// a driver that keeps every request, a router for the modal dialogs, and
// byte images written field by field at the offsets of the wire tables.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "ne/NeDlg.h"
#include "platform/TestDriver.h"
#include "tests/app/AppFixture.h"
#include "tests/app/BaseFixture.h"
#include "tests/comm/CaptureDriver.h"
#include "tests/support/TestSupport.h"

namespace ovram::test {

// A record image worked out by hand: zeros, then the fields written at
// their offsets, little-endian.
class ByteImage {
public:
    explicit ByteImage(std::size_t size) : bytes_(size, 0) {}
    ByteImage& Text(std::size_t at, const std::string& text)
    {
        std::memcpy(bytes_.data() + at, text.data(), text.size());
        return *this;
    }
    // A text field of `width` bytes rewritten: the text, then zeros.
    ByteImage& Field(std::size_t at, std::size_t width, const std::string& text)
    {
        std::memset(bytes_.data() + at, 0, width);
        return Text(at, text);
    }
    ByteImage& U32(std::size_t at, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes_[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
        return *this;
    }
    ByteImage& U16(std::size_t at, std::uint16_t v)
    {
        bytes_[at] = static_cast<std::uint8_t>(v);
        bytes_[at + 1] = static_cast<std::uint8_t>(v >> 8);
        return *this;
    }
    ByteImage& Bytes(std::size_t at, std::initializer_list<std::uint8_t> b)
    {
        std::size_t i = at;
        for (std::uint8_t x : b)
            bytes_[i++] = x;
        return *this;
    }
    ByteImage& Float(std::size_t at, float f)
    {
        std::uint32_t v;
        std::memcpy(&v, &f, 4);
        return U32(at, v);
    }
    const std::vector<std::uint8_t>& Get() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

// The first offset where two images differ, for a readable failure.
inline std::string FirstDifference(const std::vector<std::uint8_t>& got, const std::vector<std::uint8_t>& want)
{
    if (got.size() != want.size())
        return "size " + std::to_string(got.size()) + " instead of " + std::to_string(want.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        if (got[i] != want[i])
            return "byte " + std::to_string(i) + " is " + std::to_string(got[i]) + " instead of " +
                   std::to_string(want[i]);
    return "";
}

class NeDialogFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.driver = &drv;
        ASSERT_EQ(host.data.LoadMaps(SourcePath("data/Map/Map.dat"), false), 0);
        host.data.FindLocation(1)->mapId = 1; // Europe: -10..30 east, 35..60 north
        ne7 = host.data.FindNe(7);
        ASSERT_NE(ne7, nullptr);
    }

    // The focused control of a dialog or page, 0 when none.
    static int FocusId(ui::Dialog& d)
    {
        ui::Window* w = d.GetFocusControl();
        return w != nullptr ? w->Id() : 0;
    }
    static std::vector<int> Outlined(CKDialog& d)
    {
        std::vector<int> ids;
        for (int n = 1; n <= 4; ++n)
            if (d.GetFrameCtrlId(n) != 0)
                ids.push_back(d.GetFrameCtrlId(n));
        return ids;
    }

    // A dialog of an NE opened as the frame's command opens it: the NE
    // itself, in the access mode the command gives.
    template <class Dialog>
    static int Open(std::uint32_t neId, std::uint8_t accessMode = kAccessShow)
    {
        Dialog dlg;
        dlg.SetNeEntity(static_cast<int>(neId));
        dlg.SetAccessMode(accessMode);
        return dlg.DoModal();
    }

    BaseHostFixture host;
    CaptureDriver drv;
    CNeRecord* ne7 = nullptr;
};

} // namespace ovram::test
