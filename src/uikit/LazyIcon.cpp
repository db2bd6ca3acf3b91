#include "uikit/LazyIcon.h"

#include <QFile>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include <optional>
#include <utility>

namespace {

class LazyIconEngine : public QIconEngine {
public:
    explicit LazyIconEngine(const QString& path)
        : path(path) {}
    explicit LazyIconEngine(std::function<QIcon()> make)
        : make(std::move(make)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        loaded().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return loaded().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return loaded().pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        // size is in device pixels; the real icon wants it in logical ones.
        return loaded().pixmap(size / scale, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return loaded().availableSizes(mode, state);
    }
    // Null like QIcon(path) for a missing file, without reading the file; an
    // icon made on demand is read to answer.
    bool isNull() override {
        if (!icon && make)
            loaded();
        return icon ? icon->isNull() : !QFile::exists(path);
    }
    QString key() const override { return QStringLiteral("lazy"); }
    QIconEngine* clone() const override { return new LazyIconEngine(*this); }

private:
    const QIcon& loaded() {
        if (!icon)
            icon = make ? make() : QIcon(path);
        return *icon;
    }

    QString path;
    std::function<QIcon()> make;
    std::optional<QIcon> icon;
};

} // namespace

QIcon lazyIcon(const QString& path) {
    return QIcon(new LazyIconEngine(path));
}

QIcon lazyIcon(std::function<QIcon()> make) {
    return QIcon(new LazyIconEngine(std::move(make)));
}

LazyIconLabel::LazyIconLabel(const QString& path, const QSize& size, QWidget* parent)
    : QLabel(parent)
    , path(path)
    , iconSize(size) {
    // A stand-in of the final size; it is replaced before it is ever drawn.
    setPixmap(QPixmap(size));
}

void LazyIconLabel::paintEvent(QPaintEvent* event) {
    if (!path.isEmpty()) {
        // The size does not change and this paint draws the new picture, so
        // the label need not schedule a repaint of its own.
        const bool wasDisabled = testAttribute(Qt::WA_UpdatesDisabled);
        setAttribute(Qt::WA_UpdatesDisabled, true);
        setPixmap(QIcon(path).pixmap(iconSize));
        setAttribute(Qt::WA_UpdatesDisabled, wasDisabled);
        path.clear();
    }
    QLabel::paintEvent(event);
}
