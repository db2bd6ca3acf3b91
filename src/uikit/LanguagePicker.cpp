#include "uikit/LanguagePicker.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>
#include <cmath>

namespace {

bool hasHan(const QString& text) {
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.script() == QChar::Script_Han; });
}

} // namespace

QSize LanguagePicker::sizeHint() const {
    // As the toolkit's combo box measures its items to fit the widest
    // (without icons or placeholder, which the picker never has).
    const QFontMetrics metrics = fontMetrics();
    QSize contents(0, std::max(int(std::ceil(QFontMetricsF(metrics).height())), 14) + 2);
    if (count() == 0)
        contents.setWidth(7 * metrics.horizontalAdvance(QLatin1Char('x')));
    const int em = QFontInfo(font()).pixelSize();
    for (int i = 0; i < count(); ++i) {
        const QString name = itemText(i);
        // Han characters advance one em, and their ink stays within it.
        const int width = hasHan(name) ? int(name.size()) * em : metrics.boundingRect(name).width();
        contents.setWidth(std::max(contents.width(), width));
    }
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, this);
}

QSize LanguagePicker::minimumSizeHint() const {
    // The same, as for a combo box without a minimum contents length.
    return sizeHint();
}
