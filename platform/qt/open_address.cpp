#include "platform/desktop/open_address.h"

#include <QProcess>
#include <QString>

std::optional<PlatformFailure> OpenWithDefaultHandler(TWindowHandle /*owner*/, const std::string& address)
{
    // One argument of a detached process: no shell sees it, nothing is escaped, nobody waits.
    QProcess opener;
    opener.setProgram("xdg-open");
    opener.setArguments({ QString::fromStdString(address) });
    if (opener.startDetached())
        return std::nullopt;
    return PlatformFailure { PlatformFailure::Kind::OpenerNotStarted, "xdg-open", opener.errorString().toStdString() };
}
