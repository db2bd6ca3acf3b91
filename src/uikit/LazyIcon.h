#pragma once

#include <QIcon>
#include <QLabel>
#include <QSize>
#include <QString>

#include <functional>

// An icon whose file is read only when it is first drawn or measured, so a
// start that never paints (or paints later) does not decode pictures nor load
// the image plug-ins up front. It draws exactly what QIcon(path) draws.
QIcon lazyIcon(const QString& path);

// The same for an icon that make() builds when it is first drawn or measured.
QIcon lazyIcon(std::function<QIcon()> make);

// A label showing an icon file at a fixed size. It takes the size at once, so
// the layout is the same, and reads the file when the label is first painted.
class LazyIconLabel : public QLabel {
public:
    LazyIconLabel(const QString& path, const QSize& size, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString path;
    QSize iconSize;
};
