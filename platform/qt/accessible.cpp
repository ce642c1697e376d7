#include "platform/qt/accessible.h"

#include "platform/qt/native.h"

#include <QAccessibleObject>
#include <QAccessibleWidget>

#include <cstddef>
#include <map>
#include <vector>

namespace {

// A clickable picture control, drawn by its form: assistive technology sees a push button whose
// one action clicks it, as a mouse click does. It is known by its place among the layout's
// pictures, which stays while the layout grows.
class PictureButton : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    PictureButton(FormWidget& form, std::size_t picture)
        : form_(form)
        , picture_(picture)
    {
    }

    bool isValid() const override { return true; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return form_.windowHandle(); }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(&form_); }
    QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
    QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }
    void setText(QAccessible::Text /*t*/, const QString& /*text*/) override { }
    QAccessible::Role role() const override { return QAccessible::PushButton; }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name: return QString::fromStdString(Image().AccessibleName);
        case QAccessible::Description: return QString::fromStdString(Image().AccessibleDescription);
        default: return {};
        }
    }

    QRect rect() const override
    {
        const TRect& b = Image().BoundsRect;
        return { form_.mapToGlobal(QPoint(b.Left, b.Top)), QSize(b.Width, b.Height) };
    }

    // Not focusable: the key field is the window's only focus, and Enter there presses the
    // button already; a focusable state that Tab never reaches would mislead a screen reader.
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = !form_.isVisible();
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return { pressAction() }; }
    QStringList keyBindingsForAction(const QString& /*actionName*/) const override { return {}; }

    // Each request a press of its own, run from the event loop as a mouse click is, so the
    // caller is answered at once and the press does not run inside its request.
    void doAction(const QString& actionName) override
    {
        if (actionName == pressAction())
            form_.Events().PressAsked(picture_);
    }

private:
    const PictureLayout& Image() const { return form_.Layout().Pictures[picture_]; }

    FormWidget& form_;
    std::size_t picture_;
};

// The launcher window as a frame named by its caption. Its children are its widgets, then its
// clickable pictures; the background and the hidden holders are decoration and stay out.
class FormFrame : public QAccessibleWidget {
public:
    explicit FormFrame(FormWidget& form)
        : QAccessibleWidget(&form, QAccessible::Window)
        , form_(form)
    {
    }

    FormFrame(const FormFrame&) = delete;
    FormFrame& operator=(const FormFrame&) = delete;

    ~FormFrame() override
    {
        for (const auto& [image, id] : buttons_)
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override
    {
        return QAccessibleWidget::childCount() + static_cast<int>(ClickablePictures().size());
    }

    QAccessibleInterface* child(int index) const override
    {
        const int widgets = QAccessibleWidget::childCount();
        if (index < widgets)
            return QAccessibleWidget::child(index);
        const auto pictures = ClickablePictures();
        const auto picture = static_cast<std::size_t>(index - widgets);
        return picture < pictures.size() ? ButtonOf(pictures[picture]) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (int i = 0; i < childCount(); ++i)
            if (this->child(i) == child)
                return i;
        return -1;
    }

private:
    // Asked for lazily: the toolkit may ask while the form is still taking in its design. Each by
    // its place among the layout's pictures.
    std::vector<std::size_t> ClickablePictures() const { return form_.Layout().PressablePictures(); }

    QAccessibleInterface* ButtonOf(std::size_t picture) const
    {
        auto known = buttons_.find(picture);
        if (known == buttons_.end()) {
            // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks): the cache takes it
            const QAccessible::Id made = QAccessible::registerAccessibleInterface(new PictureButton(form_, picture));
            known = buttons_.emplace(picture, made).first;
        }
        return QAccessible::accessibleInterface(known->second);
    }

    FormWidget& form_;
    mutable std::map<std::size_t, QAccessible::Id> buttons_; // the toolkit's cache owns them
};

// The program as a whole, named by its title as its task bar entry is: the toolkit would name it
// by its application name, which on Linux is the desktop file's ID.
class Program : public QAccessibleApplication {
public:
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return QString::fromStdString(ApplicationTitle());
        return QAccessibleApplication::text(t);
    }
};

QAccessibleInterface* AccessibleFor(const QString& /*className*/, QObject* object)
{
    if (object == qApp)
        return new Program;
    auto* form = dynamic_cast<FormWidget*>(object);
    return form != nullptr ? new FormFrame(*form) : nullptr;
}

} // namespace

void InstallAccessibleForms()
{
    QAccessible::installFactory(AccessibleFor);
}
