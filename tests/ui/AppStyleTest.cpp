/*
 * Checks the shared look on real widgets: the application's palette and style sheet, text styles,
 * card geometry, colour contrast, keyboard focus and the fill of a checked segment. The palette,
 * the sheet and the current appearance belong to the whole application, so these tests depend on
 * the dark appearance being applied before they run. The contrast test calculates with colours
 * alone, while the focus and segment tests grab a button into an image and read its pixels. The
 * segment test links the two, since it shows that selectedFill, which the contrast test relies on,
 * is what gets painted. The panel from sample() goes to the screenshot helper as a function.
 */
#include "ui/AppStyle.h"
#include "ui/Card.h"
#include "ui/SymbolIcons.h"
#include "support/ScreenGrab.h"

#include <QApplication>
#include <QAbstractButton>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(AppStyleTest, BrandIsA855F7)
{
    // The fractions are bytes over 255: 168/255, 85/255 and 247/255, which are a8, 55 and f7 in
    // hex. QColor compares its stored 16-bit components, so this check is finer than the one by
    // name.
    EXPECT_EQ(brand(), QColor::fromRgbF(0.6588235294117647f, 0.3333333333333333f, 0.9686274509803922f));
    // HexArgb puts the alpha first. The leading ff says the brand colour is opaque.
    EXPECT_EQ(brand().name(QColor::HexArgb), "#ffa855f7");
}

TEST(AppStyleTest, AppliedStyleCarriesThePaletteAndTheSheet)
{
    // The test main applied the dark appearance, as the application does.
    EXPECT_EQ(AppStyle::appearance(), AppStyle::Appearance::dark);
    EXPECT_EQ(QApplication::palette().color(QPalette::Highlight), AppStyle::colors().accentFill);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), AppStyle::colors().window);
    // The sheets are compared as whole texts, so a light sheet or one with a rule added fails.
    EXPECT_EQ(qApp->styleSheet(), AppStyle::styleSheet(AppStyle::Appearance::dark));
}

TEST(AppStyleTest, TextStylesReachWidgetsThroughTheSheet)
{
    QLabel label(QStringLiteral("Headline"));
    AppStyle::setTextStyle(&label, AppStyle::TextStyle::headline);
    // A label that was never shown has not been polished, and the sheet sets the font when it
    // polishes. Without this call font() would still answer the font from before the sheet.
    label.ensurePolished();
    EXPECT_EQ(label.font().pixelSize(), AppStyle::font(AppStyle::TextStyle::headline).pixelSize());
    EXPECT_GE(label.font().weight(), QFont::DemiBold);

    // No second ensurePolished() here: a label already polished would ignore it, so setTextStyle
    // itself has to make the sheet apply again when the style changes.
    AppStyle::setTextStyle(&label, AppStyle::TextStyle::title2);
    EXPECT_EQ(label.font().pixelSize(), 17);
}

TEST(AppStyleTest, CardFillsTheWidthWithItsPadding)
{
    QWidget host;
    host.setFixedWidth(420);
    auto* layout = new QVBoxLayout(&host);
    // With no margins the card gets the host's full 420 pixels, which the width check counts on.
    layout->setContentsMargins(0, 0, 0, 0);
    auto* content = new QLabel(QStringLiteral("Short"));
    auto* card = new Card(content);
    layout->addWidget(card);
    // The stretch takes the spare height of the 200 pixel host. Without it the card would be
    // offered that height as well.
    layout->addStretch();
    host.resize(420, 200);
    host.show();
    // Lays the host out at once, so the geometry can be read without running the event loop.
    layout->activate();

    EXPECT_EQ(card->content(), content);
    EXPECT_EQ(card->width(), 420);
    EXPECT_EQ(content->geometry().topLeft(), QPoint(20, 20));
    // The padding is 20 pixels on each side: 420 - 40 leaves 380 for the content, however short
    // its text is.
    EXPECT_EQ(content->width(), 420 - 40);
    EXPECT_EQ(card->height(), content->height() + 40);
}

// A sample of the shared look on one appearance: text styles, buttons, a field and a card.
std::unique_ptr<QWidget> sample()
{
    // The caller owns the panel. The widgets below are made without a parent and get the panel as
    // theirs through its layout, so they are freed with it.
    auto panel = std::make_unique<QWidget>();
    panel->resize(420, 380);
    auto* column = new QVBoxLayout(panel.get());
    column->setContentsMargins(AppStyle::Spacing::large, AppStyle::Spacing::large, AppStyle::Spacing::large,
                               AppStyle::Spacing::large);
    column->setSpacing(AppStyle::Spacing::small);
    for (const auto style : {AppStyle::TextStyle::title2, AppStyle::TextStyle::headline,
                             AppStyle::TextStyle::body, AppStyle::TextStyle::caption}) {
        // Each line starts with the name of its style, so a picture of the panel tells which is
        // which.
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
    // Set before the button is first polished, so a sheet rule that selects on the property
    // matches without polishing again.
    accent->setProperty("accent", true);
    auto* disabled = new QPushButton(QStringLiteral("Disabled"));
    disabled->setEnabled(false);
    buttons->addWidget(plain);
    buttons->addWidget(accent);
    buttons->addWidget(disabled);
    buttons->addStretch();
    // The row had no parent widget while it was being filled. Adding it to the column is what
    // makes the three buttons children of the panel.
    column->addLayout(buttons);

    auto* field = new QLineEdit(QStringLiteral("Title text"));
    field->selectAll();
    column->addWidget(field);
    column->addWidget(new QCheckBox(QStringLiteral("Checked today")));

    auto* cardText = new QLabel(QStringLiteral("A card holds its content 20 pixels in from a faint outline."));
    // An unwrapped label asks for its whole line as minimum width, which could push the panel
    // wider.
    cardText->setWordWrap(true);
    column->addWidget(new Card(cardText));
    return panel;
}

// Text needs 4.5:1 against what is behind it (WCAG AA), in both appearances: white on the accent
// fill in each of its states, text on a selected segment or row, the secondary colour (the
// "Viewing" labels over the previews, on the text colour at 4.5 % over the window).
TEST(AppStyleTest, TextOnTheAccentSegmentsAndLabelsReadsAtFourAndAHalfToOne)
{
    // Lays a colour at the given alpha over an opaque one, channel by channel: white at 0.045 over
    // black gives 0.045, about 11 of 255. The result is opaque, as contrast has to be measured on
    // the colour that ends up on screen.
    const auto over = [](QColor top, qreal alpha, const QColor& bottom) {
        return QColor::fromRgbF(float(top.redF() * alpha + bottom.redF() * (1 - alpha)),
                                float(top.greenF() * alpha + bottom.greenF() * (1 - alpha)),
                                float(top.blueF() * alpha + bottom.blueF() * (1 - alpha)));
    };
    // The two ends of the scale: (1 + 0.05) / (0 + 0.05) = 21.
    EXPECT_NEAR(AppStyle::contrastRatio(Qt::white, Qt::black), 21.0, 1e-9);
    // This grey falls just short of 4.5. Here the darker colour comes first and above the lighter
    // one did, so a ratio that depended on the order would fail one of the two checks.
    EXPECT_NEAR(AppStyle::contrastRatio(QColor(0x77, 0x77, 0x77), Qt::white), 4.48, 0.01);
    for (const auto appearance : {AppStyle::Appearance::dark, AppStyle::Appearance::light}) {
        const AppStyle::Colors& c = AppStyle::colors(appearance);
        SCOPED_TRACE(appearance == AppStyle::Appearance::dark ? "dark" : "light");
        struct Pair {
            const char* what;
            QColor text;
            QColor behind;
        };
        // A selection is mixed with the ground it lies on, so each ground gives another fill and
        // needs its own row. The text of a pair is named first, then what is behind it.
        const Pair pairs[] = {
            {"white on the accent", c.accentText, c.accentFill},
            {"white on the hovered accent", c.accentText, AppStyle::accentHover(c)},
            {"white on the pressed accent", c.accentText, AppStyle::accentPressed(c)},
            {"a selected segment", c.text, AppStyle::selectedFill(c, c.button)},
            {"a selected row on the window", c.text, AppStyle::selectedFill(c, c.window)},
            {"a selected row on a card", c.text, AppStyle::selectedFill(c, c.controlBackground)},
            {"a selected row on a well", c.text, AppStyle::selectedFill(c, c.alternateBackground)},
            {"a segment", c.text, c.button},
            {"secondary text on the window", c.secondaryText, c.window},
            {"secondary text on a card", c.secondaryText, c.controlBackground},
            {"the Viewing label over a preview", c.secondaryText, over(c.text, 0.045, c.window)},
            {"a calendar day's more button", c.link, c.controlBackground},
        };
        // Expectations rather than assertions, so one run reports each pair that is too faint,
        // with both colours.
        for (const Pair& pair : pairs)
            EXPECT_GE(AppStyle::contrastRatio(pair.text, pair.behind), 4.5)
                << pair.what << ": " << pair.text.name().toStdString() << " on " << pair.behind.name().toStdString();
    }
}

// The share of pixels that differ between two grabs of one size.
double changed(const QImage& first, const QImage& second)
{
    // Grabs that cannot be compared count as unchanged, which fails the caller's minimum share. It
    // also keeps the loops inside both images and the division away from zero.
    if (first.size() != second.size() || first.isNull())
        return 0;
    // A pixel counts in full however slight its difference, so the share measures area and not
    // strength.
    qint64 differing = 0;
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x)
            if (first.pixel(x, y) != second.pixel(x, y))
                ++differing;
    return double(differing) / double(first.width() * first.height());
}

// Each control the style sheet draws itself shows the keyboard focus: a grab with focus differs
// from one without in a visible share of its pixels, and focus changes no size.
TEST(AppStyleTest, FocusShowsOnEveryControlTheSheetDraws)
{
    struct Case {
        const char* name;
        std::function<QAbstractButton*(QWidget*)> make;
    };
    // Returns a maker instead of a button, because the parent window exists only once its case
    // runs. The maker copies the arguments, which are gone by then. An unchecked button is not
    // checkable either.
    const auto push = [](const QString& text, const char* property, const QVariant& value, bool checked = false) {
        return [=](QWidget* parent) -> QAbstractButton* {
            auto* button = new QPushButton(text, parent);
            button->setProperty(property, value);
            button->setCheckable(checked);
            button->setChecked(checked);
            return button;
        };
    };
    // Makes the calendar's buttons in the same way. Only the "number" kind has a fixed size; the
    // others are as wide as their text needs.
    const auto day = [](const QString& text, const char* kind, bool today, bool accent) {
        return [=](QWidget* parent) -> QAbstractButton* {
            auto* button = new QToolButton(parent);
            button->setText(text);
            button->setAutoRaise(true);
            button->setProperty("calendarDay", QString::fromLatin1(kind));
            button->setProperty("today", today);
            if (accent)
                button->setProperty("tint", QStringLiteral("accent"));
            if (QString::fromLatin1(kind) == QStringLiteral("number"))
                button->setFixedSize(22, 22);
            button->setFocusPolicy(Qt::StrongFocus);
            return button;
        };
    };
    const Case cases[] = {
        {"accent", push(QStringLiteral("Sign in"), "accent", true)},
        {"accentTeal",
         [](QWidget* parent) -> QAbstractButton* {
             auto* button = new QPushButton(QStringLiteral("Auto reframe"), parent);
             button->setProperty("accent", true);
             button->setProperty("tint", QStringLiteral("teal"));
             return button;
         }},
        {"segment", push(QStringLiteral("Agenda"), "segment", true, false)},
        {"segmentChecked", push(QStringLiteral("Calendar"), "segment", true, true)},
        {"sidebarRow", push(QStringLiteral("Posts"), "sidebarRow", true, false)},
        {"sidebarRowChecked", push(QStringLiteral("Create"), "sidebarRow", true, true)},
        {"calendarDay", day(QStringLiteral("5"), "number", false, false)},
        {"calendarToday", day(QStringLiteral("10"), "number", true, false)},
        {"calendarAddPost", day(QStringLiteral("Add post"), "small", false, false)},
        {"calendarMore", day(QStringLiteral("+1 more"), "small", false, true)},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        QWidget window;
        auto* row = new QHBoxLayout(&window);
        // Holds the focus during the first grab, so that the button under test is surely without
        // it.
        auto* other = new QPushButton(QStringLiteral("Elsewhere"), &window);
        QAbstractButton* button = each.make(&window);
        row->addWidget(other);
        row->addWidget(button);
        window.show();
        window.activateWindow();
        // A widget has the keyboard focus only while its window is active, so the case cannot go
        // on without this.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        other->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        const QSize size = button->size();
        const QImage without = button->grab().toImage();
        button->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(button->hasFocus());
        const QImage with = button->grab().toImage();
        // If focus added to the size, the neighbours would shift, and changed() would answer 0 for
        // the two unequal grabs.
        EXPECT_EQ(button->size(), size) << "focus changes no size";
        // For a day number of 22 × 22 that is 484 pixels at a scale of 1, so at least 20 must
        // differ: 20/484 is 0.041, 19/484 only 0.039.
        EXPECT_GE(changed(without, with), 0.04) << "the focus is hard to see";
        saveScreen(window, QString::fromLatin1(each.name));
    }
}

// The fill of a checked segment is the selected fill over the segment's own colour, as the
// contrast check assumes.
TEST(AppStyleTest, ACheckedSegmentIsFilledWithTheSelectedFill)
{
    QWidget window;
    window.setAutoFillBackground(true);
    auto* row = new QHBoxLayout(&window);
    auto* segment = new QPushButton(QStringLiteral("Effects"), &window);
    segment->setProperty("segment", true);
    segment->setCheckable(true);
    segment->setChecked(true);
    row->addWidget(segment);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QImage image = segment->grab().toImage();
    // Near the left edge at half height, to meet the fill and not the centred text or a corner.
    const QColor fill = image.pixelColor(4, image.height() / 2);
    const QColor expected = AppStyle::selectedFill(AppStyle::colors(), AppStyle::colors().button);
    // Three steps of 255 in each channel leave room for rounding when the fill is blended.
    EXPECT_NEAR(fill.red(), expected.red(), 3);
    EXPECT_NEAR(fill.green(), expected.green(), 3);
    EXPECT_NEAR(fill.blue(), expected.blue(), 3);
    saveScreen(window);
}

// Hands over the builder, not a finished panel, so the panel is made when the helper calls for it.
TEST(AppStyleTest, SampleOnLightAndDark)
{
    saveScreenInEachAppearance(sample);
}

} // namespace
