#include "platform/shell.h"

#include <QProcess>
#include <QString>

#include <cstdio>

void OpenWithDefaultHandler(TWindowHandle /*owner*/, const std::string& address)
{
    // One argument of a detached process: no shell sees it, nothing is escaped, nobody waits.
    QProcess opener;
    opener.setProgram("xdg-open");
    opener.setArguments({ QString::fromStdString(address) });
    if (!opener.startDetached())
        std::fprintf(stderr, "quorian-downloader: could not start xdg-open to open the registration page (%s)\n",
            qPrintable(opener.errorString()));
}

void ReportKeyTooLong()
{
    std::fputs("quorian-downloader: the key is too long to open in the browser\n", stderr);
}
