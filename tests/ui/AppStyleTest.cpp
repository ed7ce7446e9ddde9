#include "ui/AppStyle.h"
#include "ui/Card.h"
#include "ui/SymbolIcons.h"
#include "support/ScreenGrab.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

TEST(AppStyleTest, BrandIsA855F7)
{
    EXPECT_EQ(brand(), QColor::fromRgbF(0.6588235294117647f, 0.3333333333333333f, 0.9686274509803922f));
    EXPECT_EQ(brand().name(QColor::HexArgb), "#ffa855f7");
}

TEST(AppStyleTest, AppliedStyleCarriesThePaletteAndTheSheet)
{
    // The test main applied the dark appearance, as the application does.
    EXPECT_EQ(AppStyle::appearance(), AppStyle::Appearance::dark);
    EXPECT_EQ(QApplication::palette().color(QPalette::Highlight), brand());
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), AppStyle::colors().window);
    EXPECT_EQ(qApp->styleSheet(), AppStyle::styleSheet(AppStyle::Appearance::dark));
}

TEST(AppStyleTest, TextStylesReachWidgetsThroughTheSheet)
{
    QLabel label(QStringLiteral("Headline"));
    AppStyle::setTextStyle(&label, AppStyle::TextStyle::headline);
    label.ensurePolished();
    EXPECT_EQ(label.font().pixelSize(), AppStyle::font(AppStyle::TextStyle::headline).pixelSize());
    EXPECT_GE(label.font().weight(), QFont::DemiBold);

    AppStyle::setTextStyle(&label, AppStyle::TextStyle::title2);
    EXPECT_EQ(label.font().pixelSize(), 17);
}

TEST(AppStyleTest, CardFillsTheWidthWithItsPadding)
{
    QWidget host;
    host.setFixedWidth(420);
    auto* layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* content = new QLabel(QStringLiteral("Short"));
    auto* card = new Card(content);
    layout->addWidget(card);
    layout->addStretch();
    host.resize(420, 200);
    host.show();
    layout->activate();

    EXPECT_EQ(card->content(), content);
    EXPECT_EQ(card->width(), 420);
    EXPECT_EQ(content->geometry().topLeft(), QPoint(20, 20));
    EXPECT_EQ(content->width(), 420 - 40);
    EXPECT_EQ(card->height(), content->height() + 40);
}

// A sample of the shared look on one appearance: text styles, buttons, a field and a card.
std::unique_ptr<QWidget> sample()
{
    auto panel = std::make_unique<QWidget>();
    panel->resize(420, 380);
    auto* column = new QVBoxLayout(panel.get());
    column->setContentsMargins(AppStyle::Spacing::large, AppStyle::Spacing::large, AppStyle::Spacing::large,
                               AppStyle::Spacing::large);
    column->setSpacing(AppStyle::Spacing::small);
    for (const auto style : {AppStyle::TextStyle::title2, AppStyle::TextStyle::headline,
                             AppStyle::TextStyle::body, AppStyle::TextStyle::caption}) {
        auto* label = new QLabel(AppStyle::textStyleName(style) + QStringLiteral(" Vellumtide Content Manager"));
        AppStyle::setTextStyle(label, style);
        column->addWidget(label);
    }
    auto* secondary = new QLabel(QStringLiteral("Local creations · publish through each platform"));
    AppStyle::setSecondary(secondary);
    AppStyle::setTextStyle(secondary, AppStyle::TextStyle::caption);
    column->addWidget(secondary);

    auto* buttons = new QHBoxLayout;
    auto* plain = new QPushButton(SymbolIcons::icon(QStringLiteral("plus"), 16),
                                  QStringLiteral("Create album"));
    auto* accent = new QPushButton(QStringLiteral("Sign in"));
    accent->setProperty("accent", true);
    auto* disabled = new QPushButton(QStringLiteral("Disabled"));
    disabled->setEnabled(false);
    buttons->addWidget(plain);
    buttons->addWidget(accent);
    buttons->addWidget(disabled);
    buttons->addStretch();
    column->addLayout(buttons);

    auto* field = new QLineEdit(QStringLiteral("Title text"));
    field->selectAll();
    column->addWidget(field);
    column->addWidget(new QCheckBox(QStringLiteral("Checked today")));

    auto* cardText = new QLabel(QStringLiteral("A card holds its content 20 pixels in from a faint outline."));
    cardText->setWordWrap(true);
    column->addWidget(new Card(cardText));
    return panel;
}

TEST(AppStyleTest, SampleOnLightAndDark)
{
    saveScreenInEachAppearance(sample);
}

} // namespace
