/*
 * Holds the application's look: two fixed colour sets, a table of text styles, and the palette,
 * fonts and style sheet derived from them. apply() records the appearance and then installs the
 * style, palette, base font and sheet; colors() without an argument reads that record, also while
 * check boxes are painted. Widgets opt in to rules of the sheet through dynamic properties such as
 * textStyle, and the helpers that set one repolish the widget so that the rule takes hold.
 */
#include "AppStyle.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cmath>

const QColor& brand()
{
    static const QColor colour = QColor::fromRgb(168, 85, 247);
    return colour;
}

namespace AppStyle {

namespace {

// Written by apply() alone. Until its first call the dark set is in use.
Appearance g_appearance = Appearance::dark;

// One row feeds both routes to a text style: font() takes the size and weight for a QFont, and
// styleSheet() writes them into a rule selected by the name.
struct TextStyleSpec {
    TextStyle style;
    const char* name;
    int pixelSize;
    QFont::Weight weight;
};

// Sizes of the design's text styles, in pixels.
constexpr std::array<TextStyleSpec, 10> textStyles{{
    {TextStyle::largeTitle, "largeTitle", 26, QFont::Normal},
    {TextStyle::title, "title", 22, QFont::Normal},
    {TextStyle::title2, "title2", 17, QFont::Normal},
    {TextStyle::title3, "title3", 15, QFont::Normal},
    {TextStyle::headline, "headline", 13, QFont::DemiBold},
    {TextStyle::body, "body", 13, QFont::Normal},
    {TextStyle::callout, "callout", 12, QFont::Normal},
    {TextStyle::subheadline, "subheadline", 11, QFont::Normal},
    {TextStyle::footnote, "footnote", 10, QFont::Normal},
    {TextStyle::caption, "caption", 10, QFont::Normal},
}};

const TextStyleSpec& spec(TextStyle style)
{
    for (const auto& entry : textStyles) {
        if (entry.style == style)
            return entry;
    }
    // Row 5, counted from zero, is body. It stands in for a style the table lacks, so inserting or
    // moving rows above it changes this fallback.
    return textStyles[5];
}

// Keeps the alpha, which QColor::name() would drop, as a number from 0 to 255: the dark separator
// becomes rgba(255, 255, 255, 28).
QString rgba(const QColor& colour)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(colour.alpha());
}

// The fill of a selected sidebar row: the accent at 20 % opacity.
QColor selectedRow(QColor accent)
{
    // The parameter is a copy, so the caller's accent stays opaque. The alpha comes to 51 of 255.
    accent.setAlphaF(0.2f);
    return accent;
}

// The light channel of WCAG's relative luminance.
double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// Runs from 0 for black to 1 for white. Alpha is ignored, so a translucent colour has to be
// blended with its background first, as selectedFill() does.
double luminance(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

// Selectors on dynamic properties are matched when a widget is polished, so a property changed
// later shows only after this round trip.
void repolish(QWidget* widget)
{
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

} // namespace

QColor focusRing(const Colors& colors)
{
    return colors.link;
}

// darker() divides the brightness of the colour: 112 takes the strongest channel of the fill from
// 234 to about 209, and the 130 of accentPressed() takes it to 180.
QColor accentHover(const Colors& colors)
{
    return colors.accentFill.darker(112);
}

QColor accentPressed(const Colors& colors)
{
    return colors.accentFill.darker(130);
}

// Gives the opaque colour that the translucent accent makes over a background, in a form
// contrastRatio() can measure. Over white, the accent's green of 85 becomes 0.2 * 85 + 0.8 * 255 =
// 221.
QColor selectedFill(const Colors& colors, const QColor& behind)
{
    // The same share as in selectedRow(); the two have to change together for this result to match
    // a painted row.
    const qreal alpha = 0.2;
    const QColor top = colors.accent.toRgb();
    const QColor bottom = behind.toRgb();
    return QColor::fromRgbF(float(top.redF() * alpha + bottom.redF() * (1 - alpha)),
                            float(top.greenF() * alpha + bottom.greenF() * (1 - alpha)),
                            float(top.blueF() * alpha + bottom.blueF() * (1 - alpha)));
}

// The lighter colour is put on top, so the order of the arguments does not matter. Equal colours
// give 1, and black with white gives 1.05 / 0.05 = 21.
double contrastRatio(const QColor& first, const QColor& second)
{
    const double a = luminance(first);
    const double b = luminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// Both sets are built once and live until the program ends, so the returned references stay valid.
// The designated initialisers have to follow the order of the members in Colors. White accentText
// reaches a contrast of about 5.4 on accentFill but only about 4.0 on accent, so filled controls
// with that text use the deeper accentFill.
const Colors& colors(Appearance appearance)
{
    static const Colors dark{
        .window = QColor(0x23, 0x22, 0x28),
        .controlBackground = QColor(0x1a, 0x19, 0x1e),
        .alternateBackground = QColor(0x2b, 0x2a, 0x31),
        .button = QColor(0x35, 0x34, 0x3b),
        .text = QColor(0xed, 0xed, 0xf0),
        .secondaryText = QColor(0xb0, 0xb0, 0xba),
        .disabledText = QColor(0x6b, 0x6a, 0x73),
        .separator = QColor(255, 255, 255, 28),
        .accent = brand(),
        .accentFill = QColor(0x93, 0x33, 0xea),
        .accentText = QColor(0xff, 0xff, 0xff),
        .link = QColor(0xc0, 0x84, 0xfc),
        .destructive = QColor(0xf8, 0x71, 0x71),
        .warning = QColor(0xfb, 0xbf, 0x24),
        .success = QColor(0x4a, 0xde, 0x80),
        .orange = QColor(0xff, 0x9f, 0x0a),
        .cyan = QColor(0x64, 0xd2, 0xff),
        .teal = QColor(0x40, 0xc8, 0xe0),
        .red = QColor(0xff, 0x45, 0x3a),
        .green = QColor(0x30, 0xd1, 0x58),
        .blue = QColor(0x0a, 0x84, 0xff),
    };
    static const Colors light{
        .window = QColor(0xec, 0xec, 0xef),
        .controlBackground = QColor(0xff, 0xff, 0xff),
        .alternateBackground = QColor(0xf4, 0xf4, 0xf6),
        .button = QColor(0xfb, 0xfb, 0xfc),
        .text = QColor(0x1d, 0x1d, 0x1f),
        .secondaryText = QColor(0x5f, 0x5f, 0x66),
        .disabledText = QColor(0xa8, 0xa8, 0xae),
        .separator = QColor(0, 0, 0, 28),
        .accent = brand(),
        .accentFill = QColor(0x93, 0x33, 0xea),
        .accentText = QColor(0xff, 0xff, 0xff),
        .link = QColor(0x93, 0x33, 0xea),
        .destructive = QColor(0xdc, 0x26, 0x26),
        .warning = QColor(0xd9, 0x77, 0x06),
        .success = QColor(0x16, 0xa3, 0x4a),
        .orange = QColor(0xff, 0x95, 0x00),
        .cyan = QColor(0x32, 0xad, 0xe6),
        .teal = QColor(0x30, 0xb0, 0xc7),
        .red = QColor(0xff, 0x3b, 0x30),
        .green = QColor(0x34, 0xc7, 0x59),
        .blue = QColor(0x00, 0x7a, 0xff),
    };
    return appearance == Appearance::dark ? dark : light;
}

// The reference belongs to the appearance in force at the call. Ask again after apply() instead of
// keeping it.
const Colors& colors()
{
    return colors(g_appearance);
}

Appearance appearance()
{
    return g_appearance;
}

// Takes its colours from the appearance passed in, not from the recorded one, so it can be built
// before a switch.
QPalette palette(Appearance appearance)
{
    const Colors& c = colors(appearance);
    QPalette p;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        // The disabled group differs only in its text colours and its highlight; backgrounds,
        // links, placeholder and tooltip text are the same in all three groups.
        const bool disabled = group == QPalette::Disabled;
        const QColor text = disabled ? c.disabledText : c.text;
        p.setColor(group, QPalette::Window, c.window);
        p.setColor(group, QPalette::WindowText, text);
        p.setColor(group, QPalette::Base, c.controlBackground);
        p.setColor(group, QPalette::AlternateBase, c.alternateBackground);
        p.setColor(group, QPalette::Text, text);
        p.setColor(group, QPalette::PlaceholderText, c.secondaryText);
        p.setColor(group, QPalette::Button, c.button);
        p.setColor(group, QPalette::ButtonText, text);
        p.setColor(group, QPalette::BrightText, c.accentText);
        p.setColor(group, QPalette::Highlight, disabled ? c.disabledText : c.accentFill);
        p.setColor(group, QPalette::HighlightedText, c.accentText);
        p.setColor(group, QPalette::Link, c.link);
        p.setColor(group, QPalette::LinkVisited, c.link);
        p.setColor(group, QPalette::ToolTipBase, c.controlBackground);
        p.setColor(group, QPalette::ToolTipText, c.text);
        // Bevels of Fusion are shaded from these.
        p.setColor(group, QPalette::Light, c.button.lighter(130));
        // In the light set the button colour is almost white, so Light and Midlight both end at
        // pure white there and only the darker shades below stand out.
        p.setColor(group, QPalette::Midlight, c.button.lighter(115));
        p.setColor(group, QPalette::Mid, c.button.darker(130));
        p.setColor(group, QPalette::Dark, c.button.darker(160));
        p.setColor(group, QPalette::Shadow, QColor(0, 0, 0, 90));
    }
    return p;
}

// The family stays that of the application font. Size and weight come from the table, so the
// result agrees with the sheet's rule for the same style.
QFont font(TextStyle style)
{
    const TextStyleSpec& entry = spec(style);
    QFont result = QApplication::font();
    result.setPixelSize(entry.pixelSize);
    result.setWeight(entry.weight);
    return result;
}

QString textStyleName(TextStyle style)
{
    return QString::fromLatin1(spec(style).name);
}

// The property has to hold exactly the name that styleSheet() writes into its selector; both take
// it from the same table row.
void setTextStyle(QWidget* widget, TextStyle style)
{
    widget->setProperty("textStyle", textStyleName(style));
    repolish(widget);
}

void setSecondary(QWidget* widget)
{
    widget->setProperty("secondary", true);
    repolish(widget);
}

// Plain text shows angle brackets in the string as they are, where QLabel's automatic format could
// read them as markup.
QLabel* styledLabel(const QString& text, TextStyle style, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    setTextStyle(label, style);
    return label;
}

// The colour is written into the label once, from the appearance in force at the call. After a
// switch the label needs another call to take the new shade.
void setWarning(QLabel* label, bool warning)
{
    // A colour of the label's own style sheet: the application's style sheet overrides its palette.
    const QColor& colour = warning ? colors().warning : colors().secondaryText;
    // name() writes the colour without alpha, which loses nothing here as both colours are opaque.
    label->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
}

// Builds the whole sheet for the given appearance without touching the recorded one. Between rules
// of equal specificity the later one wins, so the blocks can't be reordered freely: on a checked
// button that is both a segment and tinted orange, the orange fill holds because its rule comes
// last.
QString styleSheet(Appearance appearance)
{
    const Colors& c = colors(appearance);
    QString sheet;
    // Writes one rule per table row; headline, for example, gets 13 pixels and weight 600. Each
    // weight other than Normal becomes 600, which fits the table as long as DemiBold is the only
    // other one in it.
    for (const auto& entry : textStyles) {
        sheet += QStringLiteral("*[textStyle=\"%1\"] { font-size: %2px; font-weight: %3; }\n")
                     .arg(QString::fromLatin1(entry.name))
                     .arg(entry.pixelSize)
                     .arg(entry.weight == QFont::Normal ? 400 : 600);
    }
    // Controls drawn by the sheet carry a transparent ring that takes a colour with the keyboard
    // focus; their padding is smaller by its width, so focus never changes a size.
    const int ring = 2;
    // Each arg() call fills the lowest-numbered places still open, so the chain has to follow the
    // numbers: four colours take 1 to 4, two spacings 5 and 6, and so on up to the focus ring at
    // 19. A sidebar row shows the ring sum: 10 - 2 = 8 pixels of padding plus a border of 2. The
    // pressed rule stands after the hover rule because a pressed button is usually hovered too,
    // and the later rule wins.
    sheet += QStringLiteral(
                 "*[secondary=\"true\"] { color: %1; }\n"
                 "QToolTip { color: %2; background-color: %3; border: 1px solid %4; padding: %5px; }\n"
                 "QPushButton { padding: %5px %6px; }\n"
                 "QPushButton[accent=\"true\"] { color: %7; background-color: %8; border: %15px solid transparent;"
                 " border-radius: %9px; padding: %16px %17px; }\n"
                 "QPushButton[accent=\"true\"]:hover { background-color: %10; }\n"
                 "QPushButton[accent=\"true\"]:pressed { background-color: %11; }\n"
                 "QPushButton[accent=\"true\"]:focus { border-color: %7; }\n"
                 "QPushButton[accent=\"true\"]:disabled { color: %12; background-color: %13; }\n"
                 "QPushButton[sidebarRow=\"true\"] { text-align: left; padding: %18px; border: %15px solid transparent;"
                 " border-radius: 8px; background-color: transparent; }\n"
                 "QPushButton[sidebarRow=\"true\"]:checked { background-color: %14; }\n"
                 "QPushButton[sidebarRow=\"true\"]:focus { border-color: %19; }\n"
                 "QSplitter::handle { background-color: %4; }\n"
                 "QSplitter::handle:horizontal { width: 1px; }\n"
                 "QSplitter::handle:vertical { height: 1px; }\n")
                 .arg(rgba(c.secondaryText), rgba(c.text), rgba(c.controlBackground), rgba(c.separator))
                 .arg(Spacing::tight)
                 .arg(Spacing::medium)
                 .arg(rgba(c.accentText), rgba(c.accentFill))
                 .arg(Spacing::cornerRadius / 2 + 2)
                 .arg(rgba(accentHover(c)), rgba(accentPressed(c)), rgba(c.disabledText), rgba(c.button),
                      rgba(selectedRow(c.accent)))
                 .arg(ring)
                 .arg(Spacing::tight - ring)
                 .arg(Spacing::medium - ring)
                 .arg(10 - ring)
                 .arg(rgba(focusRing(c)));
    // The rounded multi-line field of the planner's sheets, with the text colour at 13 % as its
    // stroke, and the chosen segment of a segmented picker.
    QColor stroke = c.text;
    // Changes a copy, so the text colour itself stays opaque for the rules below.
    stroke.setAlphaF(0.13f);
    // A focused segment trades padding for border and keeps its size: 1 + 3 = 2 + 2 pixels above
    // and below, and 1 + 10 = 2 + 9 at the sides. The compact segment needs a focus rule of its
    // own, with 1 + 2 = 2 + 1 at the sides, because the general focus rule comes later than the
    // compact one and would bring back the padding of 9.
    sheet += QStringLiteral("QPlainTextEdit[roundedField=\"true\"] { background-color: %1; border: 1px solid %2;"
                            " border-radius: 7px; padding: 6px; }\n"
                            "QPushButton[segment=\"true\"] { color: %5; background-color: %6; border: 1px solid %2;"
                            " border-radius: 5px; padding: 3px 10px; }\n"
                            "QPushButton[segment=\"true\"]:hover { background-color: %7; }\n"
                            "QPushButton[segment=\"true\"]:checked { background-color: %3; }\n"
                            "QPushButton[segment=\"true\"]:disabled { color: %8; }\n"
                            "QPushButton[segment=\"true\"][compact=\"true\"] { padding: 3px 2px; }\n"
                            "QPushButton[segment=\"true\"]:focus { border: 2px solid %9; padding: 2px 9px; }\n"
                            "QPushButton[segment=\"true\"][compact=\"true\"]:focus { padding: 2px 1px; }\n"
                            "QToolButton[accentWell=\"true\"] { border: none; border-radius: 5px;"
                            " background-color: transparent; }\n"
                            "QToolButton[accentWell=\"true\"]:checked { background-color: %3; }\n"
                            "QToolButton[accentWell=\"true\"]:focus { border: 2px solid %9; }\n"
                            "QPushButton[destructive=\"true\"] { color: %4; }\n"
                            "QPushButton[compact=\"true\"] { padding: 2px 4px; }\n")
                 .arg(rgba(c.controlBackground), rgba(stroke), rgba(selectedRow(c.accent)), rgba(c.destructive))
                 .arg(rgba(c.text), rgba(c.button), rgba(c.button.lighter(112)), rgba(c.disabledText))
                 .arg(rgba(focusRing(c)));
    // The calendar's day number, filled for today, and its small text buttons, which show focus
    // as a fill since they have no room for a ring.
    sheet += QStringLiteral("QToolButton[calendarDay=\"number\"] { color: %1; background-color: transparent;"
                            " border: 2px solid transparent; border-radius: 11px; padding: 0px; }\n"
                            "QToolButton[calendarDay=\"number\"][today=\"true\"] { color: %2; background-color: %3; }\n"
                            "QToolButton[calendarDay=\"number\"]:focus { border-color: %4; }\n"
                            "QToolButton[calendarDay=\"number\"][today=\"true\"]:focus { border-color: %2; }\n"
                            "QToolButton[calendarDay=\"small\"] { color: %5; border: none; border-radius: 3px;"
                            " padding: 0px; background-color: transparent; }\n"
                            "QToolButton[calendarDay=\"small\"][tint=\"accent\"] { color: %6; }\n"
                            "QToolButton[calendarDay=\"small\"]:disabled { color: %7; }\n"
                            "QToolButton[calendarDay=\"small\"]:focus { background-color: %8; }\n")
                 .arg(rgba(c.text), rgba(c.accentText), rgba(c.accentFill), rgba(focusRing(c)), rgba(c.secondaryText),
                      rgba(c.link), rgba(c.disabledText), rgba(selectedRow(c.accent)));
    // The extra tint attribute makes these selectors more specific than the accent rules above, so
    // they replace the fill in each state, while text colour, border, radius and padding still
    // come from the accent rules. A button therefore needs both properties to look teal.
    sheet += QStringLiteral("QPushButton[accent=\"true\"][tint=\"teal\"] { background-color: %1; }\n"
                            "QPushButton[accent=\"true\"][tint=\"teal\"]:hover { background-color: %2; }\n"
                            "QPushButton[accent=\"true\"][tint=\"teal\"]:pressed { background-color: %3; }\n"
                            "QPushButton[accent=\"true\"][tint=\"teal\"]:disabled { background-color: %4; }\n"
                            "QProgressBar[tint=\"teal\"]::chunk { background-color: %1; }\n")
                 .arg(rgba(c.teal), rgba(c.teal.lighter(112)), rgba(c.teal.darker(115)), rgba(c.button));
    // A toggle tinted orange (the mixer's mute): orange text, filled orange while on.
    sheet += QStringLiteral("QPushButton[tint=\"orange\"] { color: %1; }\n"
                            "QPushButton[tint=\"orange\"]:checked { color: %2; background-color: %1; }\n")
                 .arg(rgba(c.orange), rgba(c.accentText));
    return sheet;
}

namespace {

// Fusion outlines check boxes and radio buttons in a shade of the window colour, which all but
// vanishes on dark cards; this draws the outline again in the secondary text colour.
class IndicatorOutlineStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    // Runs for each primitive the style draws, so elements other than check boxes, item view
    // checks and radio buttons return right after the base has drawn them.
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        // The base draws first, so the new outline lies over Fusion's own frame.
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        const bool box = element == PE_IndicatorCheckBox || element == PE_IndicatorItemViewItemCheck;
        if (!box && element != PE_IndicatorRadioButton)
            return;
        // Read at paint time, so the outline follows the recorded appearance without a new style
        // object. The alpha of 80 lets a disabled indicator fade.
        QColor outline = colors().secondaryText;
        outline.setAlpha(option->state & State_Enabled ? 170 : 80);
        // The painter goes on to draw the rest of the widget after this call, so its pen, brush
        // and antialiasing have to be put back at the end.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(outline, 1));
        painter->setBrush(Qt::NoBrush);
        // A pen one pixel wide is centred on its path, so the half-pixel offsets put the line on
        // whole pixels. For a rectangle 13 pixels wide starting at 0, the frame runs from 0.5 to
        // 11.5 and the line covers 0 to 12, leaving the last pixel column free.
        const QRectF frame = QRectF(option->rect).adjusted(0.5, 0.5, -1.5, -1.5);
        if (box)
            painter->drawRoundedRect(frame, 2, 2);
        else
            painter->drawEllipse(frame);
        painter->restore();
    }
};

} // namespace

// Needs the QApplication to exist, and can be called again to switch the appearance while the
// program runs.
void apply(QApplication& application, Appearance appearance)
{
    // Recorded before the style is installed, because the outline style reads it through colors()
    // whenever an indicator is painted.
    g_appearance = appearance;
    // create() gives null if the style is not available; the current style then stays and the
    // remaining steps still run. The proxy takes ownership of the Fusion style, and the
    // application takes ownership of the proxy.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(new IndicatorOutlineStyle(fusion));
    QApplication::setPalette(palette(appearance));
    // Only the size changes, to the 13 pixels of body, so the family stays as it was. Widgets
    // without a textStyle property inherit this font.
    QFont base = QApplication::font();
    base.setPixelSize(spec(TextStyle::body).pixelSize);
    QApplication::setFont(base);
    application.setStyleSheet(styleSheet(appearance));
}

} // namespace AppStyle
