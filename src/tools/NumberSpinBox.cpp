#include "tools/NumberSpinBox.h"

#include "coil/TypedNumbers.h"

#include <utility>

namespace {

// The typed number, without the field's prefix and suffix, holds a separator
// that is not its decimal separator.
bool hasForeignSeparator(const QAbstractSpinBox& box, QString text, const QString& prefix,
                         const QString& suffix, bool decimals) {
    if (!prefix.isEmpty() && text.startsWith(prefix))
        text.remove(0, prefix.size());
    if (!suffix.isEmpty() && text.endsWith(suffix))
        text.chop(suffix.size());
    return coil::hasForeignSeparator(text, box.locale(), decimals);
}

// The toolkit puts the previous value back without a word when the fix-up
// turns the text down: the field says so once the edit is committed. A new
// value (a step, a valid entry) forgets an earlier refusal.
template <typename Box> void reportRefusals(Box* box, QString& refusedText) {
    QObject::connect(box, &QAbstractSpinBox::editingFinished, box, [box, &refusedText] {
        if (refusedText.isEmpty())
            return;
        const QString text = std::exchange(refusedText, QString());
        emit box->refused(text);
    });
    QObject::connect(box, &Box::valueChanged, box, [&refusedText] { refusedText.clear(); });
}

} // namespace

NumberSpinBox::NumberSpinBox(QWidget* parent)
    : QDoubleSpinBox(parent) {
    connect(this, &QDoubleSpinBox::valueChanged, this, [this] {
        if (!settingPrecise)
            precise.reset();
    });
    reportRefusals(this, refusedText);
}

void NumberSpinBox::setPreciseValue(double value) {
    settingPrecise = true;
    setValue(value);
    settingPrecise = false;
    precise = value;
    shownWhenSet = this->value();
}

double NumberSpinBox::preciseValue() const {
    return precise && value() == shownWhenSet ? *precise : value();
}

// Such text may be typed, but it never becomes a value: committing it puts
// the previous value back.
QValidator::State NumberSpinBox::validate(QString& text, int& position) const {
    if (hasForeignSeparator(*this, text, prefix(), suffix(), true))
        return QValidator::Intermediate;
    return QDoubleSpinBox::validate(text, position);
}

// The toolkit's fix-up would drop group separators and read 1093.
void NumberSpinBox::fixup(QString& text) const {
    if (!hasForeignSeparator(*this, text, prefix(), suffix(), true))
        QDoubleSpinBox::fixup(text);
    else
        refusedText = text;
}

CountSpinBox::CountSpinBox(QWidget* parent)
    : QSpinBox(parent) {
    reportRefusals(this, refusedText);
}

QValidator::State CountSpinBox::validate(QString& text, int& position) const {
    if (hasForeignSeparator(*this, text, prefix(), suffix(), false))
        return QValidator::Intermediate;
    return QSpinBox::validate(text, position);
}

void CountSpinBox::fixup(QString& text) const {
    if (!hasForeignSeparator(*this, text, prefix(), suffix(), false))
        QSpinBox::fixup(text);
    else
        refusedText = text;
}
