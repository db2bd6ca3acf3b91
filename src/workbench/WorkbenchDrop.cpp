// A project file dropped onto the window opens as Open would.
#include "workbench/Workbench.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMetaObject>
#include <QMimeData>
#include <QUrl>

#include <functional>
#include <utility>

namespace {

// The one local project file a drag carries, or empty.
QString droppedProject(const QMimeData* data) {
    if (!data || !data->hasUrls())
        return {};
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile())
        return {};
    const QFileInfo file(urls.front().toLocalFile());
    if (!file.isFile() || file.suffix().compare(QLatin1String("helivane"), Qt::CaseInsensitive))
        return {};
    return file.filePath();
}

// Watches the window and the fields that take drops of their own (text
// fields would paste a file's path): a project file is the window's; other
// files, and anything over the rest of the window, are refused, which the
// cursor shows.
class ProjectDropFilter : public QObject {
public:
    ProjectDropFilter(Workbench* window, std::function<void(const QString&)> open)
        : QObject(window)
        , window(window)
        , open(std::move(open)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (!droppedProject(drag->mimeData()).isEmpty()) {
                drag->acceptProposedAction();
                return true;
            }
            if (refused(watched, drag->mimeData())) {
                drag->ignore();
                return true;
            }
            return false;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const QString path = droppedProject(drop->mimeData());
            if (path.isEmpty())
                return refused(watched, drop->mimeData());
            drop->acceptProposedAction();
            // Opened once the drop is over: the question about unsaved
            // changes must not keep the file manager's drag waiting.
            QMetaObject::invokeMethod(
                window, [this, path] { open(path); }, Qt::QueuedConnection);
            return true;
        }
        default:
            return false;
        }
    }

private:
    // Files other than one project are refused everywhere; plain text may
    // still be dropped into a text field.
    bool refused(QObject* watched, const QMimeData* data) const {
        return watched == window || (data && data->hasUrls());
    }

    Workbench* window;
    std::function<void(const QString&)> open;
};

} // namespace

void Workbench::acceptProjectDrops() {
    setAcceptDrops(true);
    projectDrops =
        new ProjectDropFilter(this, [this](const QString& path) { openProjectAfterAsking(path); });
    installEventFilter(projectDrops);
    acceptProjectDropsIn(this);
}

void Workbench::acceptProjectDropsIn(QWidget* root) {
    for (QWidget* child : root->findChildren<QWidget*>()) {
        if (child->acceptDrops())
            child->installEventFilter(projectDrops);
    }
}
