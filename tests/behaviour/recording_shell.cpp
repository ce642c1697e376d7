#include "recording_shell.h"

#include "app/main.h"
#include "platform/desktop/open_address.h"
#include "platform/desktop/user_notice.h"

#include <utility>

namespace {

HandOff Now(std::string address)
{
    return { std::move(address), Form1->BtnImage->Picture.Bitmap(), std::chrono::steady_clock::now() };
}

} // namespace

std::vector<HandOff>& RecordedHandOffs()
{
    static std::vector<HandOff> handOffs;
    return handOffs;
}

std::vector<HandOff>& RecordedRefusals()
{
    static std::vector<HandOff> refusals;
    return refusals;
}

std::optional<PlatformFailure> OpenWithDefaultHandler(TWindowHandle /*owner*/, const std::string& address)
{
    RecordedHandOffs().push_back(Now(address));
    return std::nullopt;
}

// The one notice a press gives here is that the key was too long to open.
void WriteNotice(const std::string& line)
{
    RecordedRefusals().push_back(Now(line));
}
