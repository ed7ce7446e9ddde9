/*
 * Builds small widgets for the shell's views. Each call makes a new widget under the parent it is
 * given and keeps nothing afterwards. The two texts of placeholder go through plainLabel, so they
 * are wrapped and shown literally like the other labels made here.
 */
#include "ArtistShellViews.h"

#include "ui/AppStyle.h"
#include "ui/Card.h"
#include "ui/SymbolIcons.h"
#include "session/ArtistSessionBrowser.h"
#include "session/ui/ArtistWebView.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ArtistShellViews {

QWidget* webView(ArtistSessionBrowser& browser, QWidget* parent)
{
    if (ArtistBrowser* web = browser.webBrowser())
        return new ArtistWebViewSlot(*web, parent);
    // An expanding widget claims the free room a web view would take, so the surrounding layout
    // keeps its shape.
    auto* empty = new QWidget(parent);
    empty->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return empty;
}

QLabel* plainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(parent);
    // Set before the text: a label's default format guesses, and text that looks like markup would
    // be rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setText(text);
    return label;
}

QPushButton* button(const QString& title, const QString& symbol, QWidget* parent)
{
    auto* made = new QPushButton(title, parent);
    if (!symbol.isEmpty()) {
        made->setIcon(SymbolIcons::icon(symbol, 16));
        made->setIconSize(QSize(16, 16));
    }
    return made;
}

QWidget* placeholder(const QString& title, const QString& sentence, QWidget* parent)
{
    auto* screen = new QWidget(parent);
    auto* layout = new QVBoxLayout(screen);
    layout->setContentsMargins(AppStyle::Spacing::large, AppStyle::Spacing::large, AppStyle::Spacing::large,
                               AppStyle::Spacing::large);
    auto* content = new QWidget;
    auto* inner = new QVBoxLayout(content);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(AppStyle::Spacing::small);
    QLabel* heading = plainLabel(title, content);
    AppStyle::setTextStyle(heading, AppStyle::TextStyle::title2);
    QLabel* detail = plainLabel(sentence, content);
    AppStyle::setSecondary(detail);
    inner->addWidget(heading);
    inner->addWidget(detail);
    layout->addWidget(new Card(content, screen));
    // The stretch takes the spare height, so the card stays at the top.
    layout->addStretch(1);
    return screen;
}

} // namespace ArtistShellViews
