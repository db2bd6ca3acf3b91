#include "tools/ToolWindow.h"

#include "i18n/TextTables.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr int WINDOW_WIDTH = 680;
constexpr int PAGE_MARGIN = 18;
constexpr int PAGE_SPACING = 16;
} // namespace

ToolWindow::ToolWindow(const char* id, int height, QWidget* parent)
    : QDialog(parent)
    , titleId(id) {
    setWindowFlag(Qt::Window, true);
    setModal(false);
    // A tool window left open must not keep the program running.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(WINDOW_WIDTH, height);

    auto* layout = new QVBoxLayout(this);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    layout->addWidget(scroll);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    closeButton = buttons->button(QDialogButtonBox::Close);
    connect(buttons, &QDialogButtonBox::rejected, this, &QWidget::hide);
    layout->addWidget(buttons);

    auto* page = new QWidget(scroll);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(PAGE_MARGIN, PAGE_MARGIN, PAGE_MARGIN, PAGE_MARGIN);
    pageLayout->setSpacing(PAGE_SPACING);

    help = new QLabel(page);
    help->setObjectName(QString::fromLatin1(id) + QStringLiteral("Help"));
    help->setWordWrap(true);
    pageLayout->addWidget(help);

    group = new QGroupBox(page);
    group->setObjectName(QString::fromLatin1(id));
    content = new QVBoxLayout(group);
    pageLayout->addWidget(group);
    pageLayout->addStretch();

    scroll->setWidget(page);
}

void ToolWindow::retranslate(int language) {
    const QString title = uiText(titleId, language);
    group->setTitle(title);
    setWindowTitle(title);
    help->setText(uiText(QString::fromLatin1(titleId) + QStringLiteral("Help"), language));
    closeButton->setText(uiText("closeTool", language));
}
