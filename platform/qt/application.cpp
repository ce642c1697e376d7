#include "platform/qt/display_choice.h"
#include "platform/qt/native.h"
#include "platform/readers/embedded.h"
#include "platform/readers/icon.h"

#include <QAccessible>
#include <QByteArray>
#include <QDir>
#include <QFontDatabase>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QtGlobal>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// Qt reads options from the command line; the program takes none, so it gets a fixed one: its
// name, and the platforms to try where the program chooses them.
int argumentCount = 1;
char programName[] = "quorian-downloader";
char platformOption[] = "-platform";
std::string platforms;
char* arguments[] = { programName, platformOption, nullptr, nullptr };

std::string Setting(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(name) + "=" + value : std::string(name) + " is not set";
}

// No platform could start: a platform the user named, on a display that is there, is the cause;
// otherwise there is no display to open.
PlatformFailure StartFailure()
{
    const bool x11 = X11DisplayAnswers();
    const bool wayland = WaylandDisplayAnswers();
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && (x11 || wayland))
        return { PlatformFailure::Kind::PlatformNotStarted, Setting("QT_QPA_PLATFORM"),
            Setting(wayland ? "WAYLAND_DISPLAY" : "DISPLAY") };
    return { PlatformFailure::Kind::NoDisplay, {}, Setting("WAYLAND_DISPLAY") + ", " + Setting("DISPLAY") };
}

ApplicationEvents* applicationEvents = nullptr; // for the message handler, which has no other way

std::string& Title()
{
    static std::string title;
    return title;
}

// While the display is being opened, Qt's own complaints give way to the program's one line.
// Qt ends the process after a fatal message, so the failure cannot come back as an exception.
void StartupMessages(QtMsgType type, const QMessageLogContext& /*context*/, const QString& /*message*/)
{
    if (type == QtFatalMsg)
        applicationEvents->CannotGoOn(StartFailure());
}

// Every size the embedded icon carries, so each place on the desktop takes the one drawn for it.
// Its images are plain bitmaps, copied as they are: no image-format plugin needs loading.
QIcon ApplicationIcon()
{
    QIcon icon;
    const auto file = EmbeddedFile("mainicon.ico");
    if (!file)
        return icon;
    for (const IconImage& image : IconImages(*file)) {
        QImage pixels(image.Width, image.Height, QImage::Format_ARGB32); // blue-green-red-alpha in memory
        const auto stride = static_cast<std::size_t>(image.Width) * 4;
        for (int y = 0; y < image.Height; ++y)
            std::memcpy(pixels.scanLine(y), image.Pixels.data() + (image.Height - 1 - y) * stride, stride);
        icon.addPixmap(QPixmap::fromImage(std::move(pixels)));
    }
    return icon;
}

// Repaints reach the X server as plain images, not through shared memory, whose completion
// events wake two of Qt's threads for every blink of the caret; for a window this small the
// server takes either as fast. Qt reads the switch only while it connects, and the programs the
// launcher starts get the environment as the desktop had it.
class PlainImagesWhileConnecting {
public:
    PlainImagesWhileConnecting()
        : previous_(qgetenv(kSwitch))
        , wasSet_(qEnvironmentVariableIsSet(kSwitch))
    {
        qputenv(kSwitch, "1");
    }
    ~PlainImagesWhileConnecting()
    {
        if (wasSet_)
            qputenv(kSwitch, previous_);
        else
            qunsetenv(kSwitch);
    }
    PlainImagesWhileConnecting(const PlainImagesWhileConnecting&) = delete;
    PlainImagesWhileConnecting& operator=(const PlainImagesWhileConnecting&) = delete;

private:
    static constexpr const char* kSwitch = "QT_XCB_NO_MITSHM";
    QByteArray previous_;
    bool wasSet_;
};

// Logging off ends the program as closing its window does.
void EndCleanly(int /*signal*/)
{
    _exit(0);
}

// A copy that runs where it was unpacked brings the fonts it draws with, in fonts/ beside its
// bin/ folder; an installed one finds them among the system's and has no such folder.
void AddFontsBroughtAlong()
{
    const QDir fonts(QCoreApplication::applicationDirPath() + QStringLiteral("/../fonts"));
    for (const QString& name : fonts.entryList({ QStringLiteral("*.ttf") }, QDir::Files, QDir::Name))
        QFontDatabase::addApplicationFont(fonts.filePath(name));
}

class QtApplication final : public NativeApplication {
public:
    explicit QtApplication(ApplicationEvents& events)
    {
        applicationEvents = &events;
        std::signal(SIGTERM, EndCleanly);
        std::signal(SIGHUP, EndCleanly);
        const QtMessageHandler previous = qInstallMessageHandler(StartupMessages);
        platforms = PlatformsToTry();
        arguments[2] = platforms.data();
        argumentCount = platforms.empty() ? 1 : 3;
        {
            const PlainImagesWhileConnecting plainImages;
            app_ = std::make_unique<QApplication>(argumentCount, arguments);
        }
        qInstallMessageHandler(previous);
        AddFontsBroughtAlong();
        // Docks and task bars match the window to its desktop entry by the ID: the Wayland app_id
        // comes from the desktop file name, the class of the X11 WM_CLASS from the application name.
        QGuiApplication::setDesktopFileName(QStringLiteral(APP_ID));
        QCoreApplication::setApplicationName(QStringLiteral(APP_ID));
        QApplication::setWindowIcon(ApplicationIcon());
    }

    // X desktops give a task bar entry to the window itself; the application title becomes the
    // window's icon name, which is what such entries and iconified windows show.
    void SetTitle(const std::string& title, TWindowHandle mainWindow) override
    {
        Title() = title;
        if (QWidget* window = QWidget::find(mainWindow))
            window->setWindowIconText(QString::fromStdString(title));
        // Screen readers know the program by this title too.
        if (QAccessible::isActive()) {
            QAccessibleEvent renamed(qApp, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&renamed);
        }
    }

    void Run(TWindowHandle mainWindow) override
    {
        dynamic_cast<FormWidget&>(*QWidget::find(mainWindow)).Show();
        QApplication::exec();
    }

    TWindowHandle Handle() const override { return 0; }

private:
    std::unique_ptr<QApplication> app_;
};

} // namespace

const std::string& ApplicationTitle()
{
    return Title();
}

std::unique_ptr<NativeApplication> CreateNativeApplication(ApplicationEvents& events)
{
    return std::make_unique<QtApplication>(events);
}
