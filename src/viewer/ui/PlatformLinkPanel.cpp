/*
 * Builds both forms of the panel once, the platform choice for a shared video and the link list,
 * and shows the one that fits the design. Clicks go to the host, as state changes or as direct
 * calls. The host's design and state signals then run `refresh`, which sets the checks, the
 * visibility and the order of the boxes from what the host holds.
 */
#include "viewer/ui/PlatformLinkPanel.h"

#include "viewer/PlatformLinks.h"
#include "viewer/ViewerHost.h"

#include "ui/AppStyle.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

QVBoxLayout* leadingStack(QWidget* host, int padding)
{
    auto* stack = new QVBoxLayout(host);
    stack->setContentsMargins(padding, padding, padding, padding);
    stack->setSpacing(12);
    // Top-aligned only: wrapped captions take the whole width.
    stack->setAlignment(Qt::AlignTop);
    return stack;
}

QLabel* caption(const QString& text, QWidget* parent, bool secondary = true)
{
    QLabel* label = AppStyle::styledLabel(text, AppStyle::TextStyle::caption, parent);
    if (secondary)
        AppStyle::setSecondary(label);
    return label;
}

} // namespace

PlatformLinkPanel::PlatformLinkPanel(ViewerHost& host, QWidget* parent) : QWidget(parent), m_host(host)
{
    setFixedWidth(370);
    QVBoxLayout* stack = leadingStack(this, 18);
    stack->addWidget(AppStyle::styledLabel(QStringLiteral("Link platforms"), AppStyle::TextStyle::headline, this));
    stack->addWidget(caption(QStringLiteral("Checked platforms share future edits. When their picture and format "
                                            "match, they use one preview. Uncheck a platform to edit its own version."),
                             this));

    m_variations = new QWidget(this);
    QVBoxLayout* variations = leadingStack(m_variations, 0);
    variations->addWidget(caption(QStringLiteral("Choose platforms for your existing shared video. Your timeline, "
                                                 "titles and framing will be kept."),
                                  m_variations, false));
    for (const VideoDestination destination : allCases<VideoDestination>()) {
        // Boxes are made here for platforms that are portrait by default, leaving out the shared
        // vertical entry, which is the one being split. `refresh` narrows them further by hiding
        // those the design does not offer.
        if (destination == VideoDestination::sharedVertical || defaultAspect(destination) != VideoAspect::portrait)
            continue;
        auto* box = new QCheckBox(displayName(destination), m_variations);
        // `clicked` comes from the user's action and not from `setChecked`, so the checks set in
        // `refresh` do not travel back to the host.
        connect(box, &QCheckBox::clicked, this, [this, destination](bool chosen) {
            m_host.updateState([destination, chosen](ViewerState& state) {
                if (chosen)
                    state.variationDestinations.insert(destination);
                else
                    state.variationDestinations.remove(destination);
            });
        });
        variations->addWidget(box);
        m_variationBoxes.insert(destination, box);
    }
    m_use = new QPushButton(QStringLiteral("Use selected platforms"), m_variations);
    connect(m_use, &QPushButton::clicked, this, [this] { m_host.useSelectedPlatforms(); });
    variations->addWidget(m_use, 0, Qt::AlignLeft);
    stack->addWidget(m_variations);

    m_links = new QWidget(this);
    QVBoxLayout* links = leadingStack(m_links, 0);
    // The boxes get a container of their own, so that a layout index equals a platform's position
    // in the project, without the button and caption being counted.
    auto* list = new QWidget(m_links);
    m_linkList = leadingStack(list, 0);
    // Every platform gets a box, whether or not the project has it: `refresh` looks boxes up by
    // destination and uses the result without a null check.
    for (const VideoDestination destination : allCases<VideoDestination>()) {
        auto* box = new QCheckBox(displayName(destination), list);
        connect(box, &QCheckBox::clicked, this,
                [this, destination](bool linked) { m_host.setPlatformLinked(destination, linked); });
        m_linkList->addWidget(box);
        m_linkBoxes.insert(destination, box);
    }
    links->addWidget(list);
    m_linkAll = new QPushButton(QStringLiteral("Link selected platforms"), m_links);
    connect(m_linkAll, &QPushButton::clicked, this, [this] { m_host.linkSelectedPlatforms(); });
    links->addWidget(m_linkAll, 0, Qt::AlignLeft);
    links->addWidget(caption(QStringLiteral("Relinking preserves existing differences. Different shapes or versions "
                                            "stay visible separately."),
                             m_links));
    stack->addWidget(m_links);

    auto* buttons = new QHBoxLayout;
    m_chooseFormats = new QPushButton(QStringLiteral("Choose formats…"), this);
    connect(m_chooseFormats, &QPushButton::clicked, this, [this] {
        m_host.updateState([](ViewerState& state) {
            state.platformLinksVisible = false;
            state.destinationsVisible = true;
        });
    });
    buttons->addWidget(m_chooseFormats);
    buttons->addStretch(1);
    m_done = new QPushButton(QStringLiteral("Done"), this);
    connect(m_done, &QPushButton::clicked, this,
            [this] { m_host.updateState([](ViewerState& state) { state.platformLinksVisible = false; }); });
    buttons->addWidget(m_done);
    stack->addLayout(buttons);
    stack->addStretch(1);

    connect(&m_host, &ViewerHost::designChanged, this, &PlatformLinkPanel::refresh);
    connect(&m_host, &ViewerHost::stateChanged, this, &PlatformLinkPanel::refresh);
    // The signals only report later changes, so the first fill is done by hand.
    refresh();
}

QSize PlatformLinkPanel::sizeHint() const
{
    // The fixed width makes `width()` 370 even before the panel is shown. The height relies on a
    // wrapping label in the layout; with none, `heightForWidth` would return -1.
    return {width(), heightForWidth(width())};
}

bool PlatformLinkPanel::variationForm() const
{
    // The shared vertical entry alone decides the form, even when the design lists other platforms
    // beside it.
    return m_host.design().destinations.contains(VideoDestination::sharedVertical);
}

void PlatformLinkPanel::refresh()
{
    // Copies, so the whole pass works from one design and one state.
    const VideoDesign design = m_host.design();
    const ViewerState state = m_host.state();
    const bool shared = variationForm();
    m_variations->setVisible(shared);
    m_links->setVisible(!shared);

    const QList<VideoDestination> choices = PlatformLinks::variationChoices(design);
    for (auto it = m_variationBoxes.constBegin(); it != m_variationBoxes.constEnd(); ++it) {
        const QSignalBlocker blocker(it.value());
        it.value()->setChecked(state.variationDestinations.contains(it.key()));
        it.value()->setVisible(choices.contains(it.key()));
    }
    // Follows the stored choice, not the boxes: with an empty set there is nothing to split the
    // video into.
    m_use->setEnabled(!state.variationDestinations.isEmpty());

    // The project's platforms first, in its order; the others hidden behind them.
    for (auto it = m_linkBoxes.constBegin(); it != m_linkBoxes.constEnd(); ++it)
        it.value()->setVisible(false);
    for (qsizetype i = 0; i < design.destinations.size(); ++i) {
        const VideoDestination destination = design.destinations[i];
        QCheckBox* box = m_linkBoxes.value(destination);
        // Moves each box to its platform's position. With boxes A, B, C and a design of C, A, the
        // first pass gives C, A, B and the second leaves A at 1; B ends up last and stays hidden.
        // Taking a box out of the layout does not change its parent, so it is still owned by the
        // list widget.
        m_linkList->removeWidget(box);
        m_linkList->insertWidget(int(i), box);
        const QSignalBlocker blocker(box);
        // Both conditions count: a platform in the combined preview that is also listed as
        // unlinked shows unchecked.
        box->setChecked(design.combinedPreviewPlatforms.contains(destination)
                        && !design.unlinkedDestinations.contains(destination));
        box->setVisible(true);
    }
    // Hiding a child that was never shown leaves the cached sizes of its parents as they were.
    for (QWidget* section : {m_linkList->parentWidget(), m_links, m_variations})
        section->updateGeometry();
}
