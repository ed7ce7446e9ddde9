/*
 * Builds the platform sheet once in the constructor; afterwards only the contents of its widgets
 * change. A click on a checkbox goes to the host, and the host's change signals run the refresh,
 * which reads the design back and sets checkboxes, size texts, notes and the file count from it.
 * The widgets hold no choice of their own, so what is on is decided by the host's design alone.
 * One loop fills both maps with the same keys, which lets the refresh find a row's size text by
 * the key of its checkbox.
 */
#include "viewer/ui/DestinationSheetContent.h"

#include "viewer/ViewerHost.h"

#include "ui/AppStyle.h"

#include "base/EnumRaw.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// A platform row: its content on a rounded rectangle of the primary colour at 4 %.
class DestinationRow final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Paints the background alone; the checkbox and the size text are child widgets and draw
    // themselves on top.
    void paintEvent(QPaintEvent*) override
    {
        QColor fill = AppStyle::colors().text;
        // The alpha is set on a local copy, so the shared text colour stays as it is for other
        // users.
        fill.setAlphaF(0.04f);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The painter's default pen would draw a thin outline around the fill.
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), 9, 9);
    }
};

QLabel* secondaryLabel(const QString& text, AppStyle::TextStyle style, QWidget* parent)
{
    QLabel* label = AppStyle::styledLabel(text, style, parent);
    AppStyle::setSecondary(label);
    return label;
}

} // namespace

// The host is held by reference and used by the click handlers, so it must outlive this widget.
DestinationSheetContent::DestinationSheetContent(ViewerHost& host, QWidget* parent) : QWidget(parent), m_host(host)
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(20);

    auto* header = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    titles->setSpacing(5);
    // Bold title-2 type: its own font, as a text style property would set the style's weight.
    auto* title = new QLabel(QStringLiteral("Where is this video going?"), this);
    QFont bold = AppStyle::font(AppStyle::TextStyle::title2);
    bold.setBold(true);
    title->setFont(bold);
    titles->addWidget(title);
    titles->addWidget(secondaryLabel(QStringLiteral("Choose your platforms. Use Link platforms above the previews when "
                                                    "versions will stay the same."),
                                     AppStyle::TextStyle::body, this));
    // The titles take all spare width, while the button, with a stretch of 0, keeps its own width
    // at the right edge.
    header->addLayout(titles, 1);
    m_done = new QPushButton(QStringLiteral("Done"), this);
    m_done->setDefault(true);
    // Only clears the flag in the viewer state; nothing here hides the widget itself.
    connect(m_done, &QPushButton::clicked, this,
            [this] { m_host.updateState([](ViewerState& state) { state.destinationsVisible = false; }); });
    header->addWidget(m_done, 0, Qt::AlignTop);
    stack->addLayout(header);

    m_facebookNote = secondaryLabel(QStringLiteral("Facebook publishes videos as Reels. The square crop is optional; you "
                                                   "do not need both Facebook versions."),
                                    AppStyle::TextStyle::caption, this);
    stack->addWidget(m_facebookNote);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // Makes the column follow the viewport's width, which matters because there is no horizontal
    // bar to reach anything that sticks out.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list follows the focus of its controls; it is no stop of its own.
    scroll->setFocusPolicy(Qt::NoFocus);
    // Has no parent yet: setWidget below hands it to the scroll area, which then owns it together
    // with the rows inside.
    auto* column = new QWidget;
    auto* rows = new QVBoxLayout(column);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(12);
    // Keeps the rows packed at the top when the viewport is taller than they need, instead of
    // spreading them over the height.
    rows->setAlignment(Qt::AlignTop);
    rows->addWidget(AppStyle::styledLabel(
        QStringLiteral("Select TikTok, Instagram Reels, YouTube Shorts, Facebook Reels or Snapchat individually. "
                       "Matching linked versions can share one preview; captions for posts remain separate from text "
                       "in the video."),
        AppStyle::TextStyle::callout, column));
    m_choose = new QPushButton(QStringLiteral("Choose platforms for this existing edit…"), column);
    // One update swaps both flags, so closing this sheet and asking for the platform links is a
    // single change of state.
    connect(m_choose, &QPushButton::clicked, this, [this] {
        m_host.updateState([](ViewerState& state) {
            state.destinationsVisible = false;
            state.platformLinksVisible = true;
        });
    });
    rows->addWidget(m_choose, 0, Qt::AlignLeft);
    rows->addWidget(secondaryLabel(QStringLiteral("Square and 4:5 crops are optional. Leave them off unless you want a "
                                                  "separate composition."),
                                   AppStyle::TextStyle::caption, column));
    for (const VideoDestination destination : allCases<VideoDestination>()) {
        // The shared vertical video gets no row, so a lookup of its checkbox or detail yields
        // null. When it is enabled, the button above is shown.
        if (destination == VideoDestination::sharedVertical)
            continue;
        auto* row = new DestinationRow(column);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(12, 12, 12, 12);
        auto* box = new QCheckBox(displayName(destination), row);
        AppStyle::setTextStyle(box, AppStyle::TextStyle::headline);
        // The clicked signal comes from a click and not from setChecked, so the refresh cannot
        // send its own values back to the host. The platform is captured by value because the loop
        // variable is gone when the click comes.
        connect(box, &QCheckBox::clicked, this,
                [this, destination](bool enabled) { m_host.setDestinationEnabled(destination, enabled); });
        line->addWidget(box);
        line->addStretch(1);
        // Starts empty; the refresh writes the output size once the platform is on.
        QLabel* detail = secondaryLabel({}, AppStyle::TextStyle::caption, row);
        detail->setWordWrap(false);
        line->addWidget(detail);
        rows->addWidget(row);
        m_boxes.insert(destination, box);
        m_details.insert(destination, detail);
    }
    m_count = new QLabel(column);
    QFont medium = AppStyle::font(AppStyle::TextStyle::callout);
    medium.setWeight(QFont::Medium);
    m_count->setFont(medium);
    m_count->setContentsMargins(0, 5, 0, 0);
    rows->addWidget(m_count);
    rows->addWidget(secondaryLabel(
        QStringLiteral("Export settings are ready for you. Change technical settings anytime from Settings."),
        AppStyle::TextStyle::caption, column));
    scroll->setWidget(column);
    stack->addWidget(scroll, 1);

    connect(&m_host, &ViewerHost::designChanged, this, &DestinationSheetContent::refresh);
    connect(&m_host, &ViewerHost::stateChanged, this, &DestinationSheetContent::refresh);
    // The signals report later changes only, so this call puts the current design on show,
    // including the count, whose label is still empty.
    refresh();
}

void DestinationSheetContent::refresh()
{
    const VideoDesign design = m_host.design();
    // Refers into the local design above, not into the host, so it stays valid until the end of
    // the method.
    const QList<VideoDestination>& enabled = design.destinations;
    // Either Facebook version is enough to show the note.
    m_facebookNote->setVisible(enabled.contains(VideoDestination::facebookReels)
                               || enabled.contains(VideoDestination::facebookFeed));
    m_choose->setVisible(enabled.contains(VideoDestination::sharedVertical));
    for (auto it = m_boxes.constBegin(); it != m_boxes.constEnd(); ++it) {
        const bool on = enabled.contains(it.key());
        // Silences this checkbox until the end of the loop pass, so ticking it from here notifies
        // nobody.
        const QSignalBlocker blocker(it.value());
        it.value()->setChecked(on);
        QLabel* detail = m_details.value(it.key());
        if (on) {
            const VideoProfileSettings settings = design.settings(it.key());
            // A width of 1080 and a height of 1920 give the aspect followed by "1080 × 1920".
            detail->setText(rawValue(settings.aspect) + QStringLiteral(" · ") + QString::number(settings.width())
                            + QStringLiteral(" × ") + QString::number(settings.height()));
        }
        // A platform that is off keeps its old text out of sight; switching it on rewrites the
        // text before the label shows again.
        detail->setVisible(on);
    }
    // Counts the design's profiles, not the ticked checkboxes.
    m_count->setText(QString::number(design.profiles().size()) + QStringLiteral(" distinct output files"));
    // Disabling a widget disables its children as well, "Done" included, so the click handlers
    // need no check of the lock.
    setEnabled(!m_host.locked());
}
