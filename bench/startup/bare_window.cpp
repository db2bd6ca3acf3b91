// The least a Qt widget program does to show a main window: the yardstick for
// the workbench's start-up. It takes the same two switches and does the same
// with them: "--smoke-test" quits once the window is shown, "--preview"
// processes the pending events and saves a picture of the window.
#include <QApplication>
#include <QMainWindow>
#include <QPixmap>

int main(int argc, char* argv[]) {
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    QMainWindow window;
    window.resize(1460, 900);
    window.show();
    const QStringList arguments = QApplication::arguments();
    if (arguments.contains(QStringLiteral("--preview"))) {
        QApplication::processEvents(QEventLoop::AllEvents);
        return window.grab().save(QStringLiteral("preview.png")) ? 0 : 1;
    }
    if (arguments.contains(QStringLiteral("--smoke-test")))
        return 0;
    return app.exec();
}
