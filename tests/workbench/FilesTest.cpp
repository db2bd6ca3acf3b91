// Save, save as, open and new against real files, the unsaved-changes
// question and the window title.
#include "HelivaneVersion.h"
#include "TestClasses.h"
#include "WorkbenchFixture.h"
#include "workbench/WorkbenchTestAccess.h"

#include "cli/StartupArguments.h"
#include "i18n/Languages.h"
#include "i18n/TextTables.h"
#include "project/ProjectFile.h"
#include "support/EnglishFragments.h"
#include "support/FileSizeLimit.h"
#include "support/SpecialFile.h"
#include "tools/NumberSpinBox.h"
#include "tools/ToolsPanel.h"
#include "view/CoilView.h"
#include "workbench/FrequencyField.h"
#include "workbench/StartupProject.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// The English text is fixed here, while failedWriteNamesItsCause() and
// windowMessagesSpeakTheirLanguage() cover the other languages.
const QString ERROR_TEXT = QStringLiteral("Operation failed. Check file and dimensions.");
const QString FILTER = QStringLiteral("HELIVANE (*.helivane)");

// Changes every part of the project through the window.
void editEverything(Workbench& w) {
    // The helper returns no expected values. Callers take collectProject() afterwards, so anything
    // the window adjusts by itself during these edits is part of what they compare with.
    w.titleEdit->setText(QStringLiteral("Tank coil 7 MHz"));
    w.notesEdit->setPlainText(QStringLiteral("Two lines\nof notes"));
    w.dimensionSpins[0]->setValue(31.5);
    w.dimensionSpins[1]->setValue(40.25);
    w.dimensionSpins[2]->setValue(6);
    w.dimensionSpins[4]->setValue(0.95);
    w.dimensionSpins[3]->setValue(0.9);
    // Mode 1 enables the turns field, which a new project shows disabled.
    w.modeCombo->setCurrentIndex(1);
    w.turnsSpin->setValue(17);
    // One wire is added at the end and the first one is dropped: the count stays the same, but
    // both ends of the list differ from the default catalogue.
    w.addWire();
    w.catalog.erase(w.catalog.begin());
    // The erase went past the window's own commands, so the table and the picker have to be
    // rebuilt.
    w.rebuildCatalogView();
    coil::ToolSettings tools;
    tools.targetMicrohenry = 47;
    tools.lcMode = 2;
    tools.useSelectedR = false;
    tools.currentMa = 125;
    // Goes to the panel, which takes settings whether or not the tool windows are built.
    w.toolsPanel->applyToolSettings(tools);
    // Entered in MHz; the project holds it as 7.1e6 Hz.
    WorkbenchTestAccess(w).analysisField()->numberField()->setValue(7.1);
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // In a helper a failed QVERIFY records the failure and leaves just the helper; the calling
    // test goes on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// The tests work on real files in a QTemporaryDir, while the dialogs are answered by the fixture's
// fake. An answer in saveAnswers or openAnswers serves one dialog, and a dialog with no answer
// left counts as cancelled. The fake records the calls, so tests can also check that a dialog did
// not appear. saveProject(true) is "save as" and asks; saveProject(false) asks when the project
// has no file yet.
class FilesTest : public QObject {
    Q_OBJECT
private slots:
    void saveAsThenOpenRestoresEveryField();
    void typedFrequencyIsWrittenAsTyped_data();
    void typedFrequencyIsWrittenAsTyped();
    void multilayerSelectionSurvivesTheFile();
    void neverSavedProjectProposesTheDefaultName();
    void saveAsStartsAtTheCurrentFile();
    void savingAnInvalidGeometryWarnsAndKeepsTheMark();
    void openThenSaveKeepsEveryValue_data();
    void openThenSaveKeepsEveryValue();
    void openThenSaveKeepsTheNotes_data();
    void openThenSaveKeepsTheNotes();
    void failedWriteNamesItsCause_data();
    void failedWriteNamesItsCause();
    void badFileWarnsAndChangesNothing_data();
    void badFileWarnsAndChangesNothing();
    void windowMessagesSpeakTheirLanguage_data();
    void windowMessagesSpeakTheirLanguage();
    void cancelledOpenChangesNothing();
    void openHidesTheAdjustmentNote();
    void newWithoutChangesAsksNothingAndResetsEverything();
    void unsavedChangesQuestion_data();
    void unsavedChangesQuestion();
    void titleFollowsTheProjectName_data();
    void titleFollowsTheProjectName();
};

void FilesTest::saveAsThenOpenRestoresEveryField() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tank.helivane"));
    WorkbenchFixture f;
    Workbench& w = f.window();
    editEverything(w);
    QVERIFY(w.modified);
    // Taken before the save, so a save that altered the project in the window would show too.
    const coil::ProjectDocument edited = w.collectProject();

    f.fake().saveAnswers = {path};
    QVERIFY(w.saveProject(true));
    QVERIFY(QFile::exists(path));
    QCOMPARE(w.currentFilePath, path);
    QCOMPARE(w.modified, false);
    QCOMPARE(w.windowTitle(), QStringLiteral("Tank coil 7 MHz — HELIVANE " HELIVANE_VERSION));
    // Read by the file layer directly, so a mistake that saving and opening in the window have in
    // common cannot hide.
    QCOMPARE(coil::readProjectFile(path), edited);

    w.newProject();
    // Makes sure the edits are really gone; otherwise the comparison after opening would prove
    // nothing.
    QVERIFY(w.collectProject() != edited);
    f.fake().openAnswers = {path};
    w.openProject();
    const FakeDialogs::Call open = f.fake().last(QStringLiteral("open"));
    QCOMPARE(open.text, QStringLiteral("Open…"));
    QCOMPARE(open.filter, FILTER);
    QCOMPARE(w.collectProject(), edited);
    QCOMPARE(w.currentFilePath, path);
    QCOMPARE(w.modified, false);
    // Opening leaves the picker at custom dimensions, as the diameters come from the file.
    QCOMPARE(w.wireCombo->currentIndex(), 0);
    QCOMPARE(WorkbenchTestAccess(w).catalogTable()->rowCount(), int(edited.wires.size()));
    QCOMPARE(WorkbenchTestAccess(w).catalogTable()->item(0, 0)->text(), edited.wires.front().name);
    // The results are calculated again from the loaded geometry: the 17 turns set in
    // editEverything().
    QCOMPARE(w.results.front().totalTurns, 17);
    QCOMPARE(edited.analysisFrequencyHz, 7.1e6);
    // The document holds the frequency in Hz; the field has to show 7.1e6 in MHz again.
    QCOMPARE(WorkbenchTestAccess(w).analysisField()->unitPicker()->currentText(),
             QStringLiteral("MHz"));
    QCOMPARE(f.fake().count(QStringLiteral("warning")), 0);
}

// Unit is the index in the unit picker: 0 for Hz, 1 for kHz, 2 for MHz. Written is the exact text
// expected in the file, in Hz.
void FilesTest::typedFrequencyIsWrittenAsTyped_data() {
    QTest::addColumn<int>("unit");
    QTest::addColumn<double>("typed");
    QTest::addColumn<QString>("written");
    // 0.0079 has no exact binary form, so a plain multiplication by 1e6 may land beside 7900 and
    // be written with a long tail of digits.
    QTest::newRow("MHz") << 2 << 0.0079 << QStringLiteral("7900");
    QTest::newRow("MHz, four decimals") << 2 << 3.3001 << QStringLiteral("3300100");
    // The same typed number one unit lower: 0.0079 kHz is 7.9 Hz.
    QTest::newRow("kHz") << 1 << 0.0079 << QStringLiteral("7.9");
    QTest::newRow("Hz") << 0 << 1.3 << QStringLiteral("1.3");
}

// The file holds the frequency as typed in its unit, not the product's
// binary rounding.
void FilesTest::typedFrequencyIsWrittenAsTyped() {
    QFETCH(int, unit);
    QFETCH(double, typed);
    QFETCH(QString, written);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.helivane"));
    WorkbenchFixture f;
    Workbench& w = f.window();
    FrequencyField* field = WorkbenchTestAccess(w).analysisField();
    // The unit comes first, since the number set next is meant in it.
    field->unitPicker()->setCurrentIndex(unit);
    field->numberField()->setValue(typed);
    f.fake().saveAnswers = {path};
    QVERIFY(w.saveProject(true));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // Searched in the raw text, because a parsed double would hide a tiny rounding error. The
    // comma matters: without it "7900" would also be found at the start of "7900.000000000001".
    const QByteArray member = "\"analysisFrequencyHz\": " + written.toUtf8() + ",";
    QVERIFY2(text.contains(member), text.constData());
}

void FilesTest::multilayerSelectionSurvivesTheFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("multi.helivane"));
    WorkbenchFixture f;
    Workbench& w = f.window();
    // Rows count from 0 and layers from 1, so row 7 is the winding with 8 layers.
    w.resultsTable->setCurrentCell(7, 0);
    f.fake().saveAnswers = {path};
    QVERIFY(w.saveProject(false));
    QCOMPARE(coil::readProjectFile(path).selectedLayer, 8);
    w.newProject();
    // A new project goes back to row 0, so row 7 after opening can just come from the file.
    QCOMPARE(w.resultsTable->currentRow(), 0);
    QVERIFY(w.openProjectFile(path));
    QCOMPARE(w.resultsTable->currentRow(), 7);
    QCOMPARE(w.modelView->row().layers, 8);
    // Restoring the selection must not count as a change by the user.
    QCOMPARE(w.modified, false);
}

void FilesTest::neverSavedProjectProposesTheDefaultName() {
    WorkbenchFixture f;
    Workbench& w = f.window();
    // An edit, so that the change mark checked after the cancel means something.
    w.titleEdit->setText(QStringLiteral("x"));
    QVERIFY(!w.saveProject(false)); // the dialog is cancelled
    const FakeDialogs::Call save = f.fake().last(QStringLiteral("save"));
    QCOMPARE(save.text, QStringLiteral("Save as…"));
    // The proposed name is fixed and does not follow the project name, which is "x" here.
    QCOMPARE(save.start, QStringLiteral("HELIVANE.helivane"));
    QCOMPARE(save.filter, FILTER);
    QCOMPARE(w.modified, true);
    QVERIFY(w.currentFilePath.isEmpty());
    // Cancelling is no failure, so nothing is reported.
    QCOMPARE(f.fake().count(QStringLiteral("warning")), 0);
}

void FilesTest::saveAsStartsAtTheCurrentFile() {
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first.helivane"));
    const QString second = dir.filePath(QStringLiteral("second.helivane"));
    WorkbenchFixture f;
    Workbench& w = f.window();
    f.fake().saveAnswers = {first};
    QVERIFY(w.saveProject(false));

    // Save goes straight to the file; save as asks, starting there.
    w.titleEdit->setText(QStringLiteral("again"));
    QVERIFY(w.saveProject(false));
    // Still the one dialog of the first save: the second save knew its file.
    QCOMPARE(f.fake().count(QStringLiteral("save")), 1);
    QCOMPARE(coil::readProjectFile(first).title, QStringLiteral("again"));

    f.fake().saveAnswers = {second};
    QVERIFY(w.saveProject(true));
    // Save as opens at the file in use, here the first one.
    QCOMPARE(f.fake().last(QStringLiteral("save")).start, first);
    QCOMPARE(w.currentFilePath, second);
    QVERIFY(QFile::exists(second));

    // Cancelling save as keeps the current file.
    QVERIFY(!w.saveProject(true));
    QCOMPARE(w.currentFilePath, second);
}

void FilesTest::savingAnInvalidGeometryWarnsAndKeepsTheMark() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.helivane"));
    WorkbenchFixture f;
    Workbench& w = f.window();
    w.dimensionSpins[4]->setValue(0.8); // below the copper diameter
    // No results is how the window shows a geometry that cannot be calculated.
    QVERIFY(w.results.empty());
    f.fake().saveAnswers = {path};
    QVERIFY(!w.saveProject(false));

    QCOMPARE(f.fake().count(QStringLiteral("warning")), 1);
    const FakeDialogs::Call warning = f.fake().last(QStringLiteral("warning"));
    QCOMPARE(warning.title, QStringLiteral("HELIVANE"));
    QCOMPARE(warning.text, ERROR_TEXT);
    // The save failed, so the change mark, the title and the empty path all have to stay, and no
    // file may appear.
    QCOMPARE(w.modified, true);
    QVERIFY(w.windowTitle().startsWith(QStringLiteral("* ")));
    QVERIFY(w.currentFilePath.isEmpty());
    QVERIFY(!QFile::exists(path));

    // An existing file is left as it was.
    w.dimensionSpins[4]->setValue(1.06);
    f.fake().saveAnswers = {path};
    QVERIFY(w.saveProject(false));
    // The lambda keeps its QFile local, so the file is closed again before the window saves to it.
    const QByteArray good = [&] {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    w.dimensionSpins[4]->setValue(0.8);
    QVERIFY(!w.saveProject(false));
    QCOMPARE(w.currentFilePath, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Compared byte for byte: the refused save must not have emptied or rewritten the file.
    QCOMPARE(file.readAll(), good);
}

// Key names the member that gets the value. It must also stand in the table of
// openThenSaveKeepsEveryValue().
void FilesTest::openThenSaveKeepsEveryValue_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<double>("value");
    // Finer than the fields show them.
    QTest::newRow("target inductance") << "targetMicrohenry" << 88.1234567;
    QTest::newRow("manual resistance") << "manualOhms" << 0.000012;
    QTest::newRow("manual inductance") << "manualMicrohenry" << 0.0000015;
    QTest::newRow("capacitance") << "capacitancePf" << 0.0015;
    QTest::newRow("frequency") << "frequencyKhz" << 7100.1234567;
    QTest::newRow("reactance frequency") << "reactanceHz" << 1000.0005;
    QTest::newRow("current") << "currentMa" << 12.3456;
    // Differs from 25 by 1e-11, which QCOMPARE on doubles takes as equal; the comparison of the
    // file's bytes is what notices its loss.
    QTest::newRow("former within the four-decimal tolerance") << "formerMm" << 25.00000000001;
    // Has more digits than a rounded field in MHz would give back: 3.123456789.
    QTest::newRow("analysis frequency") << "analysisFrequencyHz" << 3123456.789;
    QTest::newRow("analysis frequency in Hz") << "analysisFrequencyHz" << 999.12345678;
}

// A value loaded from a file is saved back as loaded unless the user
// changes it; a change is saved as shown.
void FilesTest::openThenSaveKeepsEveryValue() {
    QFETCH(QString, key);
    QFETCH(double, value);
    coil::ProjectDocument project;
    project.wires = coil::defaultWireCatalog();
    coil::ToolSettings& t = project.tools;
    // Pointers into the project above, so one test body can set any of the fields. A key without
    // an entry here would give a null pointer, which the next statement writes through.
    const QHash<QString, double*> fields = {{"targetMicrohenry", &t.targetMicrohenry},
                                            {"manualOhms", &t.manualOhms},
                                            {"manualMicrohenry", &t.manualMicrohenry},
                                            {"capacitancePf", &t.capacitancePf},
                                            {"frequencyKhz", &t.frequencyKhz},
                                            {"reactanceHz", &t.reactanceHz},
                                            {"currentMa", &t.currentMa},
                                            {"formerMm", &project.geometry.formerMm},
                                            {"analysisFrequencyHz", &project.analysisFrequencyHz}};
    *fields.value(key) = value;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fine.helivane"));
    coil::writeProjectFile(path, project);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The bytes written by the file layer are the reference. Numbers compared after reading could
    // pass although their last digits had changed.
    const QByteArray before = file.readAll();
    // A QFile that is already open cannot be opened again, and the same object reads the file once
    // more after the save.
    file.close();

    WorkbenchFixture f;
    Workbench& w = f.window();
    QVERIFY(w.openProjectFile(path));
    // A value finer than its field must not look like an edit just because the field shows it
    // rounded.
    QVERIFY(!w.modified);
    QVERIFY(w.saveProject(false));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    file.close();

    // The field exists once the tools are built. From here on the user's value counts: in the row
    // for the manual resistance, 2.5 replaces the loaded 0.000012.
    WorkbenchTestAccess(w)
        .builtTools()
        ->findChild<QDoubleSpinBox*>(QStringLiteral("manualR"))
        ->setValue(2.5);
    // The same for a geometry field: the former diameter is saved as 30 even in the row that
    // loaded it with extra digits.
    w.dimensionSpins[0]->setValue(30.0);
    QVERIFY(w.saveProject(false));
    const coil::ProjectDocument saved = coil::readProjectFile(path);
    QCOMPARE(saved.tools.manualOhms, 2.5);
    QCOMPARE(saved.geometry.formerMm, 30.0);
}

// QPlainTextEdit gives back each of these line ends as a plain \n, so notes read from the field on
// saving would no longer match the file. The loaded text has to be kept until the user edits it.
void FilesTest::openThenSaveKeepsTheNotes_data() {
    QTest::addColumn<QString>("notes");
    QTest::newRow("Windows line ends") << "first\r\nsecond\r\n";
    QTest::newRow("carriage returns") << "first\rsecond";
    QTest::newRow("line separator") << u"first\u2028second"_qs;
    QTest::newRow("paragraph separator") << u"first\u2029second"_qs;
}

void FilesTest::openThenSaveKeepsTheNotes() {
    QFETCH(QString, notes);
    coil::ProjectDocument project;
    project.notes = notes;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.helivane"));
    coil::writeProjectFile(path, project);

    WorkbenchFixture f;
    Workbench& w = f.window();
    QVERIFY(w.openProjectFile(path));
    QVERIFY(w.saveProject(false));
    QCOMPARE(coil::readProjectFile(path).notes, notes);
    // Edited notes are saved as the field holds them.
    w.notesEdit->setPlainText(QStringLiteral("new\nnotes"));
    QVERIFY(w.saveProject(false));
    QCOMPARE(coil::readProjectFile(path).notes, QStringLiteral("new\nnotes"));
}

// Cause is the key of the text expected as the second line of the warning; the test also picks
// from it which obstacle to set up.
void FilesTest::failedWriteNamesItsCause_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("cause");
    QTest::newRow("full disk, English") << int(LanguageEnglish) << "diskFullCause";
    QTest::newRow("full disk, German") << int(LanguageGerman) << "diskFullCause";
    QTest::newRow("full disk, Chinese") << int(LanguageChinese) << "diskFullCause";
    QTest::newRow("folder without write permission, Russian")
        << int(LanguageRussian) << "accessDeniedCause";
    QTest::newRow("FIFO in the way, French") << int(LanguageFrench) << "notRegularCause";
}

void FilesTest::failedWriteNamesItsCause() {
    QFETCH(int, language);
    QFETCH(QString, cause);
    // Skips all rows, including those that use no size limit.
    if (!FileSizeLimit::supported())
        QSKIP("needs a file size limit");
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("coil.helivane"));
    WorkbenchFixture f;
    Workbench& w = f.window();
    w.languageCombo->setCurrentIndex(language);
    f.fake().saveAnswers = {path};
    if (cause == QLatin1String("diskFullCause")) {
        // Lives until the end of this block, so it covers the save alone. The project has to be
        // longer than 512 bytes for the write to fail.
        const FileSizeLimit limit(512);
        QVERIFY(!w.saveProject(false));
    } else if (cause == QLatin1String("notRegularCause")) {
        // Refused, not replaced by a regular file.
        path = dir.filePath(QStringLiteral("pipe"));
        if (!makeSpecialFile(path, QStringLiteral("fifo")))
            QSKIP("this system cannot make a FIFO");
        f.fake().saveAnswers = {path};
        QVERIFY(!w.saveProject(false));
        // A save that writes a new file and moves it into place would turn the FIFO into a regular
        // one; it must still be a FIFO.
        QCOMPARE(fileKind(path), QStringLiteral("fifo"));
    } else {
        const QString locked = dir.filePath(QStringLiteral("locked"));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("locked")));
        // Read and enter, but no write: the folder can be looked into, but no file can be created
        // in it.
        QVERIFY(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner));
        // The superuser may write despite the permission bits, and then the save would succeed.
        if (QFileInfo(locked).isWritable())
            QSKIP("the permission is not enforced for this user");
        f.fake().saveAnswers = {locked + QStringLiteral("/coil.helivane")};
        QVERIFY(!w.saveProject(false));
    }

    QCOMPARE(f.fake().count(QStringLiteral("warning")), 1);
    // The general sentence in the chosen language, then the cause on a line of its own.
    QCOMPARE(f.fake().last(QStringLiteral("warning")).text,
             uiText("error", language) + QLatin1Char('\n') + uiText(cause, language));
    // The chosen path becomes the current file after a successful write, not before.
    QVERIFY(w.currentFilePath.isEmpty());
    // After a full disk no partly written file may be left; isFile() is also false for the FIFO.
    QVERIFY(!QFileInfo(path).isFile());
}

// Bytes matter for the kind "file" alone; the other kinds describe what stands at the path in
// place of a readable project.
void FilesTest::badFileWarnsAndChangesNothing_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("kind"); // "file", "missing", "fifo", "folder", "device"
    QTest::newRow("missing") << QByteArray() << "missing";
    QTest::newRow("empty") << QByteArray() << "file";
    QTest::newRow("not json") << QByteArray("\x89PNG\r\n\x1a\n garbage") << "file";
    // Cut off in the middle of a key, as after an interrupted copy.
    QTest::newRow("truncated") << QByteArray("{\"format\": \"tornwic.helivane\", \"schema")
                               << "file";
    // Well-formed JSON, so it is the format name that has to refuse it.
    QTest::newRow("foreign json") << QByteArray("{\"format\": \"other.app\", \"schema\": 2}")
                                  << "file";
    // Also valid JSON, but the outermost value is not an object.
    QTest::newRow("array") << QByteArray("[1, 2, 3]") << "file";
    // Refused before opening: a FIFO without a writer would block for good.
    QTest::newRow("FIFO") << QByteArray() << "fifo";
    QTest::newRow("folder") << QByteArray() << "folder";
    // Reading it never reaches an end, so it has to be refused by its kind and not by its content.
    QTest::newRow("device") << QByteArray() << "device";
}

void FilesTest::badFileWarnsAndChangesNothing() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("current.helivane"));
    QString bad = dir.filePath(QStringLiteral("bad.helivane"));
    // For "missing" no branch applies and nothing is created. Where Q_OS_UNIX is not defined,
    // "fifo" makes nothing either and tests a missing file as well.
    if (kind == QLatin1String("file"))
        writeBytes(bad, bytes);
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("bad.helivane")));
    else if (kind == QLatin1String("device"))
        bad = QStringLiteral("/dev/zero");
#ifdef Q_OS_UNIX
    else if (kind == QLatin1String("fifo"))
        QCOMPARE(mkfifo(QFile::encodeName(bad).constData(), 0600), 0);
#endif

    WorkbenchFixture f;
    Workbench& w = f.window();
    // Edits, a save and one more edit give the window a current file and a change mark at once, so
    // the loss of either can be seen below.
    editEverything(w);
    f.fake().saveAnswers = {saved};
    QVERIFY(w.saveProject(false));
    w.notesEdit->setPlainText(QStringLiteral("unsaved edit"));
    w.resultsTable->setCurrentCell(0, 0);
    const coil::ProjectDocument before = w.collectProject();
    const QString titleBefore = w.windowTitle();

    // The project has unsaved changes, so the question comes first; any answer that stops there
    // would keep the bad file from being tried.
    f.fake().questionAnswers = {QMessageBox::Discard};
    f.fake().openAnswers = {bad};
    w.openProject();

    QCOMPARE(f.fake().count(QStringLiteral("warning")), 1);
    QCOMPARE(f.fake().last(QStringLiteral("warning")).text, ERROR_TEXT);
    QCOMPARE(f.fake().last(QStringLiteral("warning")).title, QStringLiteral("HELIVANE"));
    // The file must be read and checked completely before the window takes over anything from it.
    QCOMPARE(w.collectProject(), before);
    QCOMPARE(w.currentFilePath, saved);
    QCOMPARE(w.modified, true);
    QCOMPARE(w.windowTitle(), titleBefore);
    QVERIFY(!w.results.empty());
    // The same file without question and dialog: the failure is also reported by the return value,
    // and the project again stays as it was.
    QVERIFY(!w.openProjectFile(bad));
    QCOMPARE(w.collectProject(), before);
}

void FilesTest::windowMessagesSpeakTheirLanguage_data() {
    QTest::addColumn<int>("language");
    // English is left out, since the test looks for English left in the other languages.
    for (int language = 0; language < LANGUAGE_COUNT; ++language) {
        if (language != LanguageEnglish)
            QTest::newRow(qPrintable(languageCode(language))) << language;
    }
}

// Every warning of the file commands, in each language: none carries the
// English of a text that language has, nor the file layer's own words.
void FilesTest::windowMessagesSpeakTheirLanguage() {
    QFETCH(int, language);
    QTemporaryDir dir;
    writeBytes(dir.filePath(QStringLiteral("junk.helivane")), "not a project");
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    // Remembered because some systems cannot make one; the path then stays free, which changes the
    // number of warnings expected below.
    const bool fifo = makeSpecialFile(dir.filePath(QStringLiteral("fifo")), QStringLiteral("fifo"));
    WorkbenchFixture f;
    Workbench& w = f.window();
    w.languageCombo->setCurrentIndex(language);
    for (const char* name : {"junk.helivane", "folder", "missing.helivane", "fifo"})
        w.openProjectFile(dir.filePath(QLatin1String(name)));
    // A folder, a FIFO and a missing parent folder: three ways for a save to fail that need no
    // size limit or permissions.
    for (const char* name : {"folder", "fifo", "no/such/coil.helivane"}) {
        f.fake().saveAnswers = {dir.filePath(QLatin1String(name))};
        w.saveProject(true);
    }
    // Stands for a file name from the command line that could not be read as text; the bytes in it
    // are U+FFFD, the replacement character.
    StartupRequest refused;
    refused.action = StartupRequest::RefusedProjectName;
    refused.badArgument = QString::fromUtf8("caf\xef\xbf\xbd.helivane");
    refused.badReason = "startupNameNotText";
    openStartupProject(w, refused);
    // Four opens, three saves and the start request make 8. Without a FIFO the open still fails,
    // as the file is missing, but the save creates a regular file and succeeds: 4 + 2 + 1 = 7.
    QCOMPARE(f.fake().count(QStringLiteral("warning")), fifo ? 8 : 7);
    // Goes through all recorded calls, so the titles of the save dialogs are checked along with
    // the warnings.
    for (const FakeDialogs::Call& call : f.fake().calls) {
        const QString english = englishIn(call.text, language);
        QVERIFY2(english.isEmpty(),
                 qPrintable(QStringLiteral("\"%1\" in: %2").arg(english, call.text)));
    }
}

void FilesTest::cancelledOpenChangesNothing() {
    WorkbenchFixture f;
    Workbench& w = f.window();
    // An unsaved edit, so that opening has to ask before it shows its dialog.
    w.titleEdit->setText(QStringLiteral("keep me"));
    f.fake().questionAnswers = {QMessageBox::Cancel};
    f.fake().openAnswers = {QStringLiteral("/nonexistent.helivane")};
    w.openProject();
    // Cancelling the question ends the command there; the prepared file name is not even asked
    // for.
    QCOMPARE(f.fake().count(QStringLiteral("open")), 0);
    QCOMPARE(w.titleEdit->text(), QStringLiteral("keep me"));

    f.fake().questionAnswers = {QMessageBox::Discard};
    // This time the question lets the command go on and the file dialog is what is cancelled,
    // which gives no path.
    f.fake().openAnswers = {QString()};
    w.openProject();
    QCOMPARE(f.fake().count(QStringLiteral("open")), 1);
    QCOMPARE(f.fake().count(QStringLiteral("warning")), 0);
    QCOMPARE(w.titleEdit->text(), QStringLiteral("keep me"));
    // Discard alone throws nothing away: the edit and its mark last until another project has
    // really been opened.
    QCOMPARE(w.modified, true);
}

void FilesTest::openHidesTheAdjustmentNote() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("wire.helivane"));
    WorkbenchFixture f;
    Workbench& w = f.window();
    // isVisible() is false for a child of a hidden window, so the note can be checked once the
    // window is shown.
    w.show();
    // Larger than the insulated diameter, which is therefore raised to 2.06, and the note tells
    // the user.
    w.dimensionSpins[3]->setValue(2.0);
    QVERIFY(w.adjustedNoteLabel->isVisible());
    f.fake().saveAnswers = {path};
    QVERIFY(w.saveProject(false));

    w.newProject();
    QVERIFY(!w.adjustedNoteLabel->isVisible());
    QVERIFY(w.openProjectFile(path));
    QCOMPARE(w.dimensionSpins[3]->value(), 2.0);
    // The file already holds the adjusted pair 2.0 and 2.06, so loading has nothing to correct and
    // nothing to announce.
    QCOMPARE(w.dimensionSpins[4]->value(), 2.06);
    // The remembered copper diameter has to follow the loaded one, not stay at that of the new
    // project.
    QCOMPARE(w.lastCopperDiameter, 2.0);
    QVERIFY(!w.showAdjustedNote);
    QVERIFY(!w.adjustedNoteLabel->isVisible());
}

void FilesTest::newWithoutChangesAsksNothingAndResetsEverything() {
    QTemporaryDir dir;
    WorkbenchFixture f;
    Workbench& w = f.window();
    editEverything(w);
    w.tabs->setCurrentIndex(2);
    f.fake().saveAnswers = {dir.filePath(QStringLiteral("p.helivane"))};
    // Saved, so there are no changes left to ask about, while every part of the project still
    // differs from a new one.
    QVERIFY(w.saveProject(false));

    w.newProject();
    QCOMPARE(f.fake().count(QStringLiteral("question")), 0);
    // Expected is a default document with the default wires, not values read from the window, so a
    // field that newProject() forgets fails here.
    coil::ProjectDocument expected;
    expected.wires = coil::defaultWireCatalog();
    QCOMPARE(w.collectProject(), expected);
    // Checked at the panel itself as well, since that is where editEverything() put its values.
    QCOMPARE(w.toolsPanel->toolSettings(), coil::ToolSettings{});
    QCOMPARE(w.catalog, coil::defaultWireCatalog());
    QCOMPARE(WorkbenchTestAccess(w).catalogTable()->rowCount(), int(w.catalog.size()));
    QVERIFY(w.currentFilePath.isEmpty());
    QCOMPARE(w.modified, false);
    QCOMPARE(w.windowTitle(), QStringLiteral("HELIVANE — HELIVANE " HELIVANE_VERSION));
    QCOMPARE(w.resultsTable->rowCount(), 15);
    QCOMPARE(w.resultsTable->currentRow(), 0);
    // The mode is back at its default, in which the number of turns is calculated and not entered.
    QVERIFY(!w.turnsSpin->isEnabled());
}

// saveDialogAnswers tells whether the save dialog gets a path, replaced whether the new project
// goes ahead.
void FilesTest::unsavedChangesQuestion_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("saveDialogAnswers");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("save") << int(QMessageBox::Save) << true << true;
    // Choosing Save and then cancelling the dialog saves nothing, so the project must not be
    // replaced.
    QTest::newRow("save, dialog cancelled") << int(QMessageBox::Save) << false << false;
    QTest::newRow("discard") << int(QMessageBox::Discard) << false << true;
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << false << false;
    // A question closed without a button counts as Cancel, not as Discard.
    QTest::newRow("closed") << int(QMessageBox::NoButton) << false << false;
}

void FilesTest::unsavedChangesQuestion() {
    QFETCH(int, answer);
    QFETCH(bool, saveDialogAnswers);
    QFETCH(bool, replaced);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("asked.helivane"));
    WorkbenchFixture f;
    Workbench& w = f.window();
    w.titleEdit->setText(QStringLiteral("changed"));
    // The data table carries the button as an int, so it is turned back into its enum here.
    f.fake().questionAnswers = {QMessageBox::StandardButton(answer)};
    if (saveDialogAnswers)
        f.fake().saveAnswers = {path};

    w.newProject();
    QCOMPARE(f.fake().count(QStringLiteral("question")), 1);
    const FakeDialogs::Call question = f.fake().last(QStringLiteral("question"));
    QCOMPARE(question.title, QStringLiteral("HELIVANE"));
    QCOMPARE(question.text, QStringLiteral("Save project changes?"));
    QCOMPARE(question.buttons, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    QCOMPARE(question.defaultButton, QMessageBox::Save);

    // HELIVANE is the name of a new project; "changed" means that the old one is still there.
    QCOMPARE(w.titleEdit->text(),
             replaced ? QStringLiteral("HELIVANE") : QStringLiteral("changed"));
    QCOMPARE(w.modified, !replaced);
    // A file appears in the one case where the save dialog was answered; Discard must not write
    // one.
    QCOMPARE(QFile::exists(path), saveDialogAnswers);
    // The old project has to be saved before it is reset, so the file holds its title and not the
    // new one's.
    if (saveDialogAnswers)
        QCOMPARE(coil::readProjectFile(path).title, QStringLiteral("changed"));
}

void FilesTest::titleFollowsTheProjectName_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("title");
    QTest::newRow("plain") << QStringLiteral("Choke")
                           << QStringLiteral("* Choke — HELIVANE " HELIVANE_VERSION);
    // An empty name leaves two spaces: the one after the star and the one before the dash.
    QTest::newRow("empty") << QString() << QStringLiteral("*  — HELIVANE " HELIVANE_VERSION);
    // If the name went through a later arg() call, its %1 and %2 would be taken for placeholders;
    // they have to come out as typed.
    QTest::newRow("percent signs")
        << QStringLiteral("100% %1 %2 coil")
        << QStringLiteral("* 100% %1 %2 coil — HELIVANE " HELIVANE_VERSION);
}

void FilesTest::titleFollowsTheProjectName() {
    QFETCH(QString, typed);
    QFETCH(QString, title);
    WorkbenchFixture f;
    Workbench& w = f.window();
    w.show();
    w.titleEdit->clear();
    // Typed key by key, as a user would. For the empty name no key is sent, and clear() alone
    // makes the change.
    QTest::keyClicks(w.titleEdit, typed);
    QCOMPARE(w.windowTitle(), title);
    w.modified = false;
    // The flag is set directly here, so the title has to be refreshed by hand.
    w.updateWindowTitle();
    // Without the mark the title is the same text less its first two characters, "* ".
    QCOMPARE(w.windowTitle(), title.mid(2));
}

// The class is known in this source file alone; the caller gets a new test object and owns it.
std::unique_ptr<QObject> makeFilesTest() {
    return std::make_unique<FilesTest>();
}

#include "FilesTest.moc"
