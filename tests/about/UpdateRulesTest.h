#pragma once

#include <QObject>

// Version comparison, link choice, file names, digest, installer parameters,
// manifest parsing and the product settings.
class UpdateRulesTest : public QObject {
    Q_OBJECT
private slots:
    void newerVersion_data();
    void newerVersion();
    void downloadLink_data();
    void downloadLink();
    void fileName_data();
    void fileName();
    void digest_data();
    void digest();
    void digestOfLargeFile();
    void languageName_data();
    void languageName();
    void parameterString();
    void manifestUrlForm();
    void manifestParse_data();
    void manifestParse();
    void settingsOverrideAndFallback();
};
