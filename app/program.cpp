#include "app/main.h"
#include "platform/application.h"

#include <cstdio>

int main()
{
    try {
        Application->Initialize();
        Application->SetTitle(kStartupTitle);
        Application->CreateForm(Form1);
        Application->Run();
    } catch (const DesignError& e) {
        // Only a broken build can get here: the design is embedded.
        std::fprintf(stderr, "quorian-downloader: %s\n", e.what());
        return 1;
    }
    return 0;
}
