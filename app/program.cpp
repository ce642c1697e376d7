#include "app/main.h"
#include "app/notices.h"
#include "platform/application.h"
#include "platform/user_notice.h"

int main()
{
    Application->OnFailure = [](const PlatformFailure& failure) { ShowFailure(FailureLine(failure)); };
    try {
        Application->Initialize();
        Application->SetTitle(kStartupTitle);
        Application->CreateForm(Form1);
        Application->Run();
    } catch (const DesignError& e) {
        ShowFailure(FailureLine(e));
        return 1;
    }
    return 0;
}
