#pragma once

#include <QProxyStyle>

// The program's style: Fusion, drawing exactly as Fusion does, except that
// the icons of the toolbar and menu-bar extension buttons are read when first
// drawn. Every menu bar makes such a button (hidden until the bar overflows),
// and reading its picture loads every image-format plug-in at start-up.
class ProgramStyle : public QProxyStyle {
public:
    ProgramStyle();

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};
