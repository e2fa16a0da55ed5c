#include "core/wire/NetDrvError.h"

#include <atomic>
#include <cstdio>
#include <cstring>

namespace ovram {
namespace {

struct ErrorText {
    int code;
    const char* text;
};

// The texts are the drivers' own wording, misspellings included: people
// search the field logs and the manuals for them.
constexpr ErrorText kErrorTexts[] = {
    {32001, "network driver not initialized yet"},
    {32002, "network not disconnected"},
    {32003, "network in connectiong"},
    {32004, "network not connected"},
    {32005, "failed to login"},
    {32006, "failed to create mutex"},
    {32007, "failed to create network connection"},
    {32008, "reconnection too frequent"},
    {32009, "parameters error or null"},
    {32010, "network driver agent busy"},
    {32011, "network transaction not finished yet"},
    {32012, "network driver agent error"},
    {32013, "network in transaction"},
    {32014, "failed to send EMS request"},
    {32015, "no data received"},
    {32016, "failed to receive EMS response"},
    {32017, "receive error EMS message"},
    {32020, "failed to parse EMS message"},
    {32018, "transaction cancelled by user"},
    {32019, "transaction timeout"},
    {32021, "mutex timeout"},
    {32022, "failed to lock mutex"},
    {32023, "locked mutex more than once"},
    {32024, "mutex not locked"},
    {32025, "not owner of mutex"},
    {32026, "failed to unlock mutex"},
    {32027, "failed to allocate memory"},
    {32028, "reply error message"},
    {32029, "unsupported function"},
    {0, ""},
};

std::atomic<StringLoader> g_titleLoader{nullptr};

// The system's own wording for an error number it knows, else nothing.
std::string SystemErrorText(int code)
{
    if (code <= 0 || strerrordesc_np(code) == nullptr)
        return {};
    std::string text = strerrordesc_np(code);
    if (text.size() > 128)
        text.resize(128);
    return text;
}

} // namespace

std::string GetNetDrvErrorText(int code)
{
    for (const ErrorText& e : kErrorTexts)
        if (e.code == code)
            return e.text;
    std::string text = SystemErrorText(code);
    if (!text.empty())
        return text;
    char buf[32];
    std::snprintf(buf, sizeof buf, "error %u", static_cast<unsigned>(code));
    return buf;
}

void SetErrorTitleLoader(StringLoader loader)
{
    g_titleLoader.store(loader);
}

std::string ComposeErrorMessage(unsigned titleId, std::string_view text)
{
    std::string title;
    if (titleId != 0)
        if (StringLoader loader = g_titleLoader.load())
            title = loader(titleId);
    if (title.size() > 127)
        title.resize(127);
    std::string out;
    if (!title.empty() && !text.empty()) {
        out = title + ":\n\n";
        out.append(text);
        if (out.size() > 259)
            out.resize(259);
    } else if (!title.empty()) {
        out = title;
    } else {
        out.assign(text.substr(0, std::min<std::size_t>(text.size(), 127)));
    }
    return out;
}

std::string FormatNetDrvError(unsigned titleId, int code)
{
    return ComposeErrorMessage(titleId, GetNetDrvErrorText(code));
}

} // namespace ovram
