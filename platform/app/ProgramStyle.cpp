#include "platform/app/ProgramStyle.h"

#include "platform/ui/qt/LazyIcon.h"

#include <QApplication>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>

namespace {

class OverflowPicturesWhenShown : public QProxyStyle
{
public:
    explicit OverflowPicturesWhenShown(QStyle* base) : QProxyStyle(base) {}

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override
    {
        if (which != SP_ToolBarHorizontalExtensionButton && which != SP_ToolBarVerticalExtensionButton)
            return QProxyStyle::standardIcon(which, option, widget);
        // The bar or this style may be gone when the button is first drawn:
        // the style then drawing the windows makes the picture.
        const QPointer<QStyle> base(baseStyle());
        const QPointer<const QWidget> bar(widget);
        return LazyIcon(
            [base, bar, which] {
                const QStyle* style = base ? base.data() : QApplication::style();
                if (const auto* ours = qobject_cast<const QProxyStyle*>(style))
                    style = ours->baseStyle();
                return style->standardIcon(which, nullptr, bar.data());
            },
            LazyIconNull::Never);
    }
};

} // namespace

bool UseProgramStyle(const QString& name)
{
    const QStyle* current = QApplication::style();
    if (current != nullptr && dynamic_cast<const OverflowPicturesWhenShown*>(current) != nullptr
        && ProgramStyleName(current).compare(name, Qt::CaseInsensitive) == 0)
        return true;
    QStyle* base = QStyleFactory::create(name);
    if (base == nullptr)
        return false;
    QApplication::setStyle(new OverflowPicturesWhenShown(base));
    return true;
}

QString ProgramStyleName(const QStyle* style)
{
    if (const auto* ours = dynamic_cast<const OverflowPicturesWhenShown*>(style))
        return ours->baseStyle()->name();
    return style != nullptr ? style->name() : QString();
}
