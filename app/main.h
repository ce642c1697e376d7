#pragma once

#include "platform/forms/form.h"

// The launcher window: its layout lives in main.design; this class only wires the handlers.
class TForm1 : public TForm {
public:
    TForm1();

    TImage* BackgroundImage = nullptr;
    TImage* BtnImage = nullptr;
    TImage* DownBtnImage = nullptr;
    TImage* UpBtnImage = nullptr;
    TEdit* RegKeyEdit = nullptr;

    void FormShow(TObject* Sender);
    void BtnImageClick(TObject* Sender);
    void RegKeyEditKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
};

extern TForm1* Form1;

// The task bar entry reads this until the window is shown, the shown title from then on.
inline constexpr const char* kStartupTitle = "Tarnovi Bexhold Downloader";
inline constexpr const char* kShownTitle = "Tarnovi Quorian Downloader";
