#pragma once

#include <QDoubleSpinBox>
#include <QSpinBox>

#include <optional>

// A number field that does not read digit-group separators: "1.093" typed
// in German is no number here (only the locale's decimal separator counts),
// and committing it puts the previous value back instead of storing 1093.
// Other punctuation is treated the same, rather than dropped as typed.
// A value set from a file is kept whole although the field shows it rounded
// to its decimals, until the user changes the field.
class NumberSpinBox : public QDoubleSpinBox {
    Q_OBJECT
public:
    explicit NumberSpinBox(QWidget* parent = nullptr);

    // Shows value as setValue does and remembers it unrounded.
    void setPreciseValue(double value);
    // The remembered value while the field still shows it, value() otherwise.
    double preciseValue() const;

protected:
    QValidator::State validate(QString& text, int& position) const override;
    void fixup(QString& text) const override;

signals:
    // Committed text was not taken for its separators; the value stayed.
    void refused(const QString& text);

private:
    // Text fix-up turned down, reported when the edit is committed.
    mutable QString refusedText;
    std::optional<double> precise;
    double shownWhenSet = 0.0;
    bool settingPrecise = false;
};

// A whole-number field that does not read separators either: "1.093" or
// "1,093" typed as a count puts the previous value back.
class CountSpinBox : public QSpinBox {
    Q_OBJECT
public:
    explicit CountSpinBox(QWidget* parent = nullptr);

signals:
    // Committed text was not taken for its separators; the value stayed.
    void refused(const QString& text);

protected:
    QValidator::State validate(QString& text, int& position) const override;
    void fixup(QString& text) const override;

private:
    mutable QString refusedText;
};
