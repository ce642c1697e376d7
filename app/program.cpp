/*
 * Starts the application and runs the form; OnFailure is set before Initialize so that failures
 * during startup have a handler, and a DesignError gives exit code 1.
 */
#include "app/main.h"
#include "app/notices.h"
#include "platform/desktop/user_notice.h"
#include "platform/forms/application.h"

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
