#include "uikit/ProgramStyle.h"

#include "uikit/LazyIcon.h"

#include <QPointer>

ProgramStyle::ProgramStyle()
    : QProxyStyle(QStringLiteral("Fusion")) {}

QIcon ProgramStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                 const QWidget* widget) const {
    const bool extension =
        icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton;
    // With an option the icon depends on it, and the option does not outlive the call.
    if (!extension || option)
        return QProxyStyle::standardIcon(icon, option, widget);
    const QPointer<const QStyle> style = baseStyle();
    const QPointer<const QWidget> target = widget;
    return lazyIcon([style, target, icon] {
        return style ? style->standardIcon(icon, nullptr, target.data()) : QIcon();
    });
}
