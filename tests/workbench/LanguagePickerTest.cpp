// The language picker takes the room a plain combo box of the same names
// would, without shaping its Han name.
#include "WorkbenchFixture.h"
#include "support/TestProgram.h"

#include "i18n/Languages.h"
#include "uikit/LanguagePicker.h"

#include <QComboBox>
#include <QtTest>

class LanguagePickerTest : public QObject {
    Q_OBJECT
private slots:
    void init() { resetSettings(); }
    void takesThePlainComboBoxsRoom_data();
    void takesThePlainComboBoxsRoom();
};

void LanguagePickerTest::takesThePlainComboBoxsRoom_data() {
    QTest::addColumn<int>("language");
    for (int language = 0; language < LANGUAGE_COUNT; ++language)
        QTest::newRow(qPrintable(languageCode(language))) << language;
}

// In the window, under its style sheet and in the face of each language.
void LanguagePickerTest::takesThePlainComboBoxsRoom() {
    QFETCH(int, language);
    WorkbenchFixture f;
    Workbench& w = f.window();
    w.languageCombo->setCurrentIndex(language);
    QVERIFY(dynamic_cast<LanguagePicker*>(w.languageCombo));
    QComboBox plain(w.languageCombo->parentWidget());
    plain.addItems(nativeLanguageNames());
    plain.setCurrentIndex(language);
    for (QComboBox* box : {w.languageCombo, &plain})
        box->ensurePolished();
    // Never narrower than the measured names, and as wide in the header.
    const QSize hint = w.languageCombo->sizeHint();
    QCOMPARE(hint.height(), plain.sizeHint().height());
    QVERIFY(hint.width() >= plain.sizeHint().width());
    QCOMPARE(hint.expandedTo(w.languageCombo->minimumSize()),
             plain.sizeHint().expandedTo(w.languageCombo->minimumSize()));
    QCOMPARE(w.languageCombo->minimumSizeHint(), hint);

    // Without a Han name, exactly the toolkit's hint.
    LanguagePicker latin(w.languageCombo->parentWidget());
    QComboBox latinPlain(w.languageCombo->parentWidget());
    LanguagePicker empty(w.languageCombo->parentWidget());
    QComboBox emptyPlain(w.languageCombo->parentWidget());
    for (QComboBox* box : {static_cast<QComboBox*>(&latin), &latinPlain}) {
        box->addItems({QStringLiteral("Deutsch"), QStringLiteral("Русский")});
        box->ensurePolished();
    }
    empty.ensurePolished();
    emptyPlain.ensurePolished();
    QCOMPARE(latin.sizeHint(), latinPlain.sizeHint());
    QCOMPARE(empty.sizeHint(), emptyPlain.sizeHint());
}

static RegisterTest<LanguagePickerTest> registration;

#include "LanguagePickerTest.moc"
