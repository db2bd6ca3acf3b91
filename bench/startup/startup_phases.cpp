// Start-up phase by phase, the workbench beside a bare QMainWindow program:
// loading (process start to main), the application object, the window's
// construction, show() and the first paint. Each start is a fresh process,
// since libraries, fonts and style sheets cost only the first time.
//
//   build/bench/startup/startup_phases [runs]
//
// runs both programs in turn (20 times each unless told) and prints the
// median of each phase and the ratio of the two. The bare program is the same
// source built without the workbench (startup_phases_bare), as bare_window is.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>

#ifndef HELIVANE_BARE_WINDOW
#include "uikit/AppIdentity.h"
#include "uikit/LanguageFonts.h"
#include "uikit/LazyIcon.h"
#include "uikit/ProgramStyle.h"
#include "workbench/Workbench.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>
#endif

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Monotonic nanoseconds: the same clock in every process of the machine.
long long now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Notes the first paint of any widget, and quits once it is done.
class FirstPaint final : public QObject {
public:
    long long painted = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen) {
            seen = true;
            // Runs after the whole tree of this first frame has been painted.
            QTimer::singleShot(0, qApp, [this] {
                painted = now();
                QApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool seen = false;
};

// One start, as the program's own main does it; prints the moments it passed.
int child(int argc, char** argv) {
    const long long entered = now();
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
    QApplication app(argc, argv);
#ifndef HELIVANE_BARE_WINDOW
    QApplication::setOrganizationName(QLatin1String(appidentity::ORGANIZATION));
    QApplication::setApplicationName(QLatin1String(appidentity::APPLICATION));
    QApplication::setApplicationDisplayName(QLatin1String(appidentity::DISPLAY_NAME));
    QApplication::setApplicationVersion(QLatin1String(appidentity::VERSION));
    QApplication::setWindowIcon(lazyIcon(QStringLiteral(":/icons/helivane.png")));
#endif
#ifdef HELIVANE_BARE_WINDOW
    QApplication::setStyle(QStringLiteral("Fusion"));
#else
    QApplication::setStyle(new ProgramStyle);
    useProgramFontByDefault();
#endif
    const long long applicationMade = now();
#ifdef HELIVANE_BARE_WINDOW
    auto window = std::make_unique<QMainWindow>();
    window->resize(1460, 900);
#else
    auto window = std::make_unique<Workbench>();
#endif
    const long long windowMade = now();
    FirstPaint paint;
    app.installEventFilter(&paint);
    window->show();
    const long long shown = now();
    // A start that never paints ends after ten seconds and says so.
    QTimer::singleShot(10000, &app, &QApplication::quit);
    app.exec();
    if (paint.painted == 0) {
        std::fprintf(stderr, "no paint within ten seconds\n");
        return 1;
    }
    std::printf("phases %lld %lld %lld %lld %lld\n", entered, applicationMade, windowMade, shown,
                paint.painted);
    return 0;
}

#ifndef HELIVANE_BARE_WINDOW

constexpr int phaseCount = 6;
const char* const phaseNames[phaseCount] = {"loading", "application", "window",
                                            "show",    "first paint", "total"};

// Milliseconds of each phase of one start, or nothing when it failed.
bool runOnce(const QString& program, const QString& scratch, std::array<double, phaseCount>& ms) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A scratch settings store: the saved language and layout of a real user
    // must not change what is measured.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), scratch + QStringLiteral("/config"));
    environment.insert(QStringLiteral("HOME"), scratch);
    if (environment.value(QStringLiteral("QT_QPA_PLATFORM")).isEmpty())
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(scratch);
    const long long launched = now();
    process.start(program, {QStringLiteral("--child")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return false;
    long long t[5] = {};
    const QByteArray out = process.readAllStandardOutput();
    if (std::sscanf(out.constData(), "phases %lld %lld %lld %lld %lld", &t[0], &t[1], &t[2], &t[3],
                    &t[4]) != 5)
        return false;
    const long long marks[6] = {launched, t[0], t[1], t[2], t[3], t[4]};
    for (int i = 0; i < 5; ++i)
        ms[std::size_t(i)] = double(marks[i + 1] - marks[i]) / 1e6;
    ms[5] = double(t[4] - launched) / 1e6;
    return true;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

int driver(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const QString folder = QFileInfo(QString::fromLocal8Bit(argv[0])).absolutePath();
    const QString programs[2] = {folder + QStringLiteral("/startup_phases_bare"),
                                 folder + QStringLiteral("/startup_phases")};
    QTemporaryDir scratch;
    std::vector<double> samples[2][phaseCount];
    // In turn, so that both see the same load; the first start of each warms the caches.
    for (int run = -1; run < runs; ++run)
        for (int which = 0; which < 2; ++which) {
            std::array<double, phaseCount> ms{};
            if (!runOnce(programs[which], scratch.path(), ms)) {
                std::fprintf(stderr, "%s did not start and paint\n", qPrintable(programs[which]));
                return 1;
            }
            if (run >= 0)
                for (int p = 0; p < phaseCount; ++p)
                    samples[which][p].push_back(ms[std::size_t(p)]);
        }
    std::printf("Start-up by phase, median of %d starts each (ms)\n", runs);
    std::printf("%-12s %10s %10s %8s\n", "phase", "bare", "helivane", "ratio");
    for (int p = 0; p < phaseCount; ++p) {
        const double bare = median(samples[0][p]), full = median(samples[1][p]);
        // A ratio to next to nothing says nothing.
        if (bare >= 0.5)
            std::printf("%-12s %10.1f %10.1f %7.1fx\n", phaseNames[p], bare, full, full / bare);
        else
            std::printf("%-12s %10.1f %10.1f %8s\n", phaseNames[p], bare, full, "-");
    }
    return 0;
}

#endif

} // namespace

int main(int argc, char** argv) {
#ifdef HELIVANE_BARE_WINDOW
    return child(argc, argv);
#else
    if (argc > 1 && std::strcmp(argv[1], "--child") == 0)
        return child(argc, argv);
    return driver(argc, argv);
#endif
}
