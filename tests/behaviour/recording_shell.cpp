#include "recording_shell.h"

#include "app/main.h"
#include "platform/shell.h"

std::vector<HandOff>& RecordedHandOffs()
{
    static std::vector<HandOff> handOffs;
    return handOffs;
}

void OpenWithDefaultHandler(TWindowHandle /*owner*/, const std::string& address)
{
    RecordedHandOffs().push_back({ address, Form1->BtnImage->Picture.Bitmap(), std::chrono::steady_clock::now() });
}
