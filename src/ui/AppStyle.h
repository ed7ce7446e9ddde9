#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

class QApplication;
class QLabel;
class QWidget;

// The application's accent colour, A855F7.
const QColor& brand();

// The one place for the look of the views: colour tokens per appearance, spacing, text styles
// and the style sheet built from them. Views read these instead of naming colours or sizes.
namespace AppStyle {

enum class Appearance { light, dark };

struct Colors {
    QColor window;              // window and panel background
    QColor controlBackground;   // lists, text fields and cards
    QColor alternateBackground; // alternating rows, wells
    QColor button;
    QColor text;
    QColor secondaryText;
    QColor disabledText;
    QColor separator;
    QColor accent;     // brand
    QColor accentFill; // the accent behind text: accentText on it reads at 4.5:1 or better
    QColor accentText; // text on the accent
    QColor link;
    QColor destructive;
    QColor warning;
    QColor success;
    QColor orange; // timeline guides: the playhead and the blade guide
    QColor cyan;   // the timeline's beat grid
    QColor teal;   // auto reframe: its button, progress and subject box
    QColor red;    // the system red, green and blue: the axes of the 3D orientation control
    QColor green;
    QColor blue;
};

const Colors& colors(Appearance appearance);
// The tokens of the appearance that apply() set last (dark until then).
const Colors& colors();
Appearance appearance();

QPalette palette(Appearance appearance);

// Spacing in device-independent pixels.
namespace Spacing {
inline constexpr int tight = 4;
inline constexpr int small = 8;
inline constexpr int medium = 12;
inline constexpr int large = 20;
inline constexpr int cornerRadius = 8;
inline constexpr int cardCornerRadius = 15;
inline constexpr int cardPadding = 20;
} // namespace Spacing

// Text styles of the design, by role.
enum class TextStyle { largeTitle, title, title2, title3, headline, body, callout, subheadline, footnote, caption };
QFont font(TextStyle style);

// Widgets opt into a text style with the dynamic property "textStyle" set to one of these names, and
// into the prominent accent button with the property "accent" set to true.
QString textStyleName(TextStyle style);
void setTextStyle(QWidget* widget, TextStyle style);
// A label in the secondary colour: property "secondary" set to true.
void setSecondary(QWidget* widget);
// A word-wrapped label showing the text as plain text, in the text style.
QLabel* styledLabel(const QString& text, TextStyle style, QWidget* parent);
// Shows the label in the warning colour, or back in the secondary one.
void setWarning(QLabel* label, bool warning = true);
// A segment of a narrow segmented picker (property "segment" set to true) takes little padding with
// the property "compact" set to true.
// A prominent button (or a progress bar) tinted teal has the property "tint" set to "teal".
// A button of the destructive role shows its title in the destructive colour with the property
// "destructive" set to true.
// A sidebar row, a checkable button filled with the accent at 20 % while checked, has the property
// "sidebarRow" set to true.
// The day number of a calendar cell has the property "calendarDay" set to "number" ("today" set to
// true fills it with the accent); its small text buttons have it set to "small", in the accent's
// text colour (the link colour) with "tint" set to "accent".
// Every control the sheet draws itself shows a ring while it has the keyboard focus.

// The ring that shows the keyboard focus on a control drawn by the sheet or painted by its view.
QColor focusRing(const Colors& colors);
// The fill of a hovered and of a pressed accent button.
QColor accentHover(const Colors& colors);
QColor accentPressed(const Colors& colors);
// The fill of a selected row or segment, the accent at 20 %, over the colour behind it.
QColor selectedFill(const Colors& colors, const QColor& behind);
// WCAG's contrast ratio of two opaque colours, from 1 to 21.
double contrastRatio(const QColor& first, const QColor& second);

QString styleSheet(Appearance appearance);

// Fusion, the palette, the application font and the style sheet for the whole application.
void apply(QApplication& application, Appearance appearance = Appearance::dark);

} // namespace AppStyle
