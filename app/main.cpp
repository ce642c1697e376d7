#include "app/main.h"

#include "app/launcher_class.h"
#include "app/notices.h"
#include "handoff/page_address.h"
#include "platform/desktop/open_address.h"
#include "platform/desktop/user_notice.h"
#include "platform/forms/application.h"

#include <chrono>
#include <string>
#include <thread>

TForm1* Form1 = nullptr;

namespace {

// Long enough for the pressed button to be seen, short enough not to feel slow.
constexpr auto kPressDuration = std::chrono::milliseconds(200);

// A refusal of our own: a line for the logs, and a box where the user looks.
void Refuse(TForm& form, const std::string& line, const std::string& message)
{
    WriteNotice(line);
    form.ShowErrorBox(message);
}

} // namespace

TForm1::TForm1()
{
    LoadDesign("main.design",
        LauncherClass({ &BackgroundImage, &BtnImage, &DownBtnImage, &UpBtnImage, &RegKeyEdit },
            {
                [this](TObject* s) { FormShow(s); },
                [this](TObject* s) { BtnImageClick(s); },
                [this](TObject* s, Word& k, TShiftState sh) { RegKeyEditKeyDown(s, k, sh); },
            }));
}

void TForm1::FormShow(TObject* /*Sender*/)
{
    SetCaption(kShownTitle);
    Application->SetTitle(kShownTitle);
}

void TForm1::BtnImageClick(TObject* /*Sender*/)
{
    BtnImage->Picture.Assign(DownBtnImage->Picture);
    Update();
    std::this_thread::sleep_for(kPressDuration);
    BtnImage->Picture.Assign(UpBtnImage->Picture);
    const auto address = PageAddress(Trim(RegKeyEdit->Text()));
    if (!address)
        Refuse(*this, KeyTooLongLine(), KeyTooLongMessage());
    else if (const auto failure = OpenWithDefaultHandler(Application->Handle(), *address))
        Refuse(*this, FailureLine(*failure), OpenerNotStartedMessage(failure->Subject));
}

void TForm1::RegKeyEditKeyDown(TObject* /*Sender*/, Word& Key, TShiftState /*Shift*/)
{
    if (Key == vkReturn)
        BtnImageClick(this);
}
