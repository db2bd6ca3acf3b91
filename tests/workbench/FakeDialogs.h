/*
 * Replaces the window's dialogs with scripted answers, so a test can go through them without
 * anyone at the screen. A test fills the answer lists, triggers an action, then looks at the calls
 * with count and last. Each override first appends a Call, so a cancelled dialog is recorded as
 * well, and answers leave their list from the front, one per request.
 */
#pragma once

#include "workbench/Dialogs.h"

#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>

// Answers every dialog of the window without a modal loop and records what
// was asked. Unscripted questions answer Cancel, file dialogs cancel.
class FakeDialogs : public Dialogs {
public:
    // Filled by position with brace lists, so new fields belong at the end. Fields a dialog
    // doesn't have stay empty.
    struct Call {
        QString kind; // "question", "warning", "critical", "save", "open", "exec"
        QString title;
        QString text; // message, or the dialog caption
        QString start;
        QString filter;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    };

    QList<QMessageBox::StandardButton> questionAnswers;
    QStringList saveAnswers;
    QStringList openAnswers;
    QList<Call> calls;

    QMessageBox::StandardButton question(QWidget*, const QString& title, const QString& text,
                                         QMessageBox::StandardButtons buttons,
                                         QMessageBox::StandardButton defaultButton) override {
        calls.append({QStringLiteral("question"), title, text, {}, {}, buttons, defaultButton});
        return questionAnswers.isEmpty() ? QMessageBox::Cancel : questionAnswers.takeFirst();
    }
    void warning(QWidget*, const QString& title, const QString& text) override {
        calls.append({QStringLiteral("warning"), title, text, {}, {}, {}, QMessageBox::NoButton});
    }
    void critical(QWidget*, const QString& title, const QString& text) override {
        calls.append({QStringLiteral("critical"), title, text, {}, {}, {}, QMessageBox::NoButton});
    }
    QString saveFileName(QWidget*, const QString& caption, const QString& start,
                         const QString& filter) override {
        calls.append(
            {QStringLiteral("save"), {}, caption, start, filter, {}, QMessageBox::NoButton});
        // An empty string is what Qt's own file dialog returns on cancel.
        return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
    }
    QString openFileName(QWidget*, const QString& caption, const QString& start,
                         const QString& filter) override {
        calls.append(
            {QStringLiteral("open"), {}, caption, start, filter, {}, QMessageBox::NoButton});
        return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
    }
    // 0 equals QDialog::Rejected, so the dialog counts as dismissed without having been shown.
    int exec(QDialog&) override {
        calls.append({QStringLiteral("exec"), {}, {}, {}, {}, {}, QMessageBox::NoButton});
        return 0;
    }

    int count(const QString& kind) const {
        int n = 0;
        for (const Call& c : calls)
            n += c.kind == kind ? 1 : 0;
        return n;
    }
    // Searches from the newest call back. If there is none of this kind, the result is a Call
    // whose kind and texts are empty, so compare count first where that matters.
    Call last(const QString& kind) const {
        for (auto it = calls.crbegin(); it != calls.crend(); ++it) {
            if (it->kind == kind)
                return *it;
        }
        return {};
    }
};
