#include "cli/BatchExport.h"
#include "cli/StartupArguments.h"
#include "session/CoilSession.h"
#include "uikit/AppIdentity.h"
#include "uikit/LanguageFonts.h"
#include "uikit/LazyIcon.h"
#include "uikit/ProgramStyle.h"
#include "verification/FeatureVerification.h"
#include "workbench/StartupProject.h"
#include "workbench/Workbench.h"

#include <QApplication>
#include <QPixmap>

#include <csignal>

namespace {

// Exit status of the screenshot switch: 0 when "preview.png" was written.
int savePreview(Workbench& window) {
    QApplication::processEvents(QEventLoop::AllEvents);
    // The picture shows the selected winding's self-resonance and Q, not a
    // "computing" that depends on how fast the machine was.
    window.session().finishSelectedFrequency();
    QApplication::processEvents(QEventLoop::AllEvents);
    const QPixmap picture = window.grab();
    return picture.save(QStringLiteral("preview.png")) ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[]) {
#ifdef Q_OS_UNIX
    // A file that reaches the size limit (ulimit -f) must fail its write
    // and go the usual failure road (message, temporary file removed)
    // instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    // A batch export never shows a window, so it must not need a display:
    // the decision falls before the application object picks its platform.
    QStringList decodedArguments;
    for (int i = 0; i < argc; ++i)
        decodedArguments << QString::fromLocal8Bit(argv[i]);
    const bool headless =
        parseStartupArguments(decodedArguments, commandLineBytes(argc, argv)).headless();
#if !defined(Q_OS_WIN) && !defined(Q_OS_MACOS)
    if (headless && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif

    // The toolkit's own dialogs everywhere, identical on every platform.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QLatin1String(appidentity::ORGANIZATION));
    QApplication::setApplicationName(QLatin1String(appidentity::APPLICATION));
    // The main window hands its title to the platform without the display
    // name appended (its title names the program already); see PlainWindowTitle.
    QApplication::setApplicationDisplayName(QLatin1String(appidentity::DISPLAY_NAME));
    QApplication::setApplicationVersion(QLatin1String(appidentity::VERSION));
    QApplication::setWindowIcon(lazyIcon(QStringLiteral(":/icons/helivane.png")));
    QApplication::setStyle(new ProgramStyle);

    // The application has taken its own options out of argv by now, so
    // what is left lines up with its arguments().
    const StartupRequest request =
        parseStartupArguments(QApplication::arguments(), commandLineBytes(argc, argv));
    if (request.headless())
        return runBatchExport(request);

    useProgramFontByDefault();
    Workbench window;
    if (request.action == StartupRequest::VerifyFeatures ||
        request.action == StartupRequest::Preview)
        window.useStartSize();
    window.show();

    switch (request.action) {
    case StartupRequest::VerifyFeatures:
        QApplication::processEvents(QEventLoop::AllEvents);
        return runFeatureVerification(window, QStringLiteral("verification")) ? 0 : 1;
    case StartupRequest::Preview:
        return savePreview(window);
    case StartupRequest::SmokeTest:
        return 0;
    case StartupRequest::OpenProject:
    case StartupRequest::RefusedProjectName:
        // The same road as Open: a damaged file warns and the start project stays.
        openStartupProject(window, request);
        break;
    case StartupRequest::Interactive:
    case StartupRequest::BatchExport:
    case StartupRequest::BadArguments:
        break;
    }
    return app.exec();
}
