#include "platform/shell.h"

#include <QProcess>
#include <QString>

void OpenWithDefaultHandler(TWindowHandle /*owner*/, const std::string& address)
{
    // One argument of a detached process: no shell sees it, nothing is escaped, nobody waits.
    // A failure to start (no xdg-open, an address too long to pass) is left unreported.
    QProcess::startDetached("xdg-open", { QString::fromStdString(address) });
}
