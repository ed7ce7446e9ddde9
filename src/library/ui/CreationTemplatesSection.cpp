/*
 * Lays out two grids of cards, one for the signature presets and one for the title templates, and
 * starts a video through the workspace state when a card's button is clicked. The constructor
 * builds the cards once with styleCard() and templateCard(), which append their buttons and labels
 * to member lists in the order of the source lists. Later passes depend on that order:
 * applyFonts() walks the labels side by side with CreatorVideoTemplate::all(). Fonts are applied
 * at construction and again on each show, once the bundled ones have been registered. The buttons
 * follow the state's writable flag.
 */
#include "library/ui/CreationTemplatesSection.h"

#include "library/ui/AdaptiveGridLayout.h"
#include "library/ui/CreationViews.h"
#include "library/ui/CreatorSignaturePreview.h"

#include "library/CreationWorkspaceState.h"
#include "library/CreatorSignatureStyles.h"
#include "library/CreatorTemplateChoices.h"
#include "library/CreatorVideoTemplate.h"

#include "assets/GraphicFonts.h"

#include "platform/text/FontRegistry.h"

#include "ui/AppStyle.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int cardPadding = 14;
constexpr int cardSpacing = 12;
constexpr int cardRadius = 16;
constexpr int blockRadius = 12;
constexpr int headlineSize = 32;
constexpr int subtitleSize = 12;
constexpr int creditSize = 9;

// A rounded rectangle of one colour behind its children.
class RoundedPanel final : public QWidget {
public:
    RoundedPanel(QColor fill, int radius, QWidget* parent)
        : QWidget(parent)
        , m_fill(std::move(fill))
        , m_radius(radius)
    {
    }

protected:
    // Only the rounded path is filled, so the parent shows through at the four corners.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), m_radius, m_radius);
        painter.fillPath(path, m_fill);
    }

private:
    QColor m_fill;
    int m_radius;
};

QLabel* heading(const QString& text, QWidget* parent)
{
    QLabel* label = CreationViews::label(text, AppStyle::TextStyle::title2, parent);
    label->setStyleSheet(QStringLiteral("font-weight: bold;"));
    return label;
}

QPushButton* prominent(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setProperty("accent", true);
    button->setAccessibleName(text);
    return button;
}

// The face of a PostScript name at a pixel size; the default font until the face is there.
QFont faceOf(const QString& name, int pixels)
{
    QFont font = FontRegistry::shared().font(name).value_or(QFont());
    // The size is set on either result, so the text keeps its pixel size when the real face takes
    // the place of the default font.
    font.setPixelSize(pixels);
    return font;
}

} // namespace

CreationTemplatesSection::CreationTemplatesSection(CreationWorkspaceState& state, std::optional<QString> resources,
                                                   CreatorSignaturePreviewState::PlayerMaker makePlayer,
                                                   QWidget* parent)
    : QWidget(parent)
    , m_state(state)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(12);

    layout->addWidget(heading(QStringLiteral("Start with a look"), this));
    QLabel* hint = CreationViews::label(
        QStringLiteral("Preview the motion, add your footage, then change the words. Every title stays editable."),
        AppStyle::TextStyle::body, this);
    AppStyle::setSecondary(hint);
    layout->addWidget(hint);

    auto* looks = new QWidget(this);
    auto* looksGrid = new AdaptiveGridLayout(columnMinimum, columnMaximum, gridSpacing, looks);
    // Cards are made in preset order, which makes the preset's index also its index in m_previews
    // and m_lookButtons.
    for (int i = 0; i < CreatorSignatureStyles::presets().size(); ++i)
        looksGrid->addWidget(styleCard(i, resources, makePlayer, looks));
    layout->addWidget(looks);

    layout->addSpacing(16);
    layout->addWidget(heading(QStringLiteral("More title templates"), this));
    auto* templates = new QWidget(this);
    auto* templatesGrid = new AdaptiveGridLayout(columnMinimum, columnMaximum, gridSpacing, templates);
    for (int i = 0; i < CreatorVideoTemplate::all().size(); ++i)
        templatesGrid->addWidget(templateCard(i, templates));
    layout->addWidget(templates);
    layout->addStretch(1);

    // The signal only tells of later changes, so the buttons get their first state from the direct
    // call below, after the cards exist.
    connect(&m_state, &CreationWorkspaceState::libraryStateChanged, this, &CreationTemplatesSection::refreshEnabled);
    // A face that is not registered yet falls back to the default font here; showEvent() applies
    // the fonts again.
    applyFonts();
    refreshEnabled();
}

QWidget* CreationTemplatesSection::styleCard(int index, const std::optional<QString>& resources,
                                             const CreatorSignaturePreviewState::PlayerMaker& makePlayer,
                                             QWidget* parent)
{
    const CreatorSignatureStyles::SignatureStyle& style = CreatorSignatureStyles::presets()[index];
    auto* card = new RoundedPanel(AppStyle::colors().controlBackground, cardRadius, parent);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(cardPadding, cardPadding, cardPadding, cardPadding);
    layout->setSpacing(cardSpacing);

    auto* preview = new CreatorSignaturePreview(style.id, resources, makePlayer, card);
    preview->setFixedHeight(CreatorSignaturePreview::cardHeight);
    layout->addWidget(preview);
    m_previews.append(preview);

    layout->addWidget(CreationViews::label(style.title, AppStyle::TextStyle::headline, card));
    QLabel* subtitle = CreationViews::label(style.subtitle, AppStyle::TextStyle::caption, card);
    AppStyle::setSecondary(subtitle);
    // A short subtitle takes up as much height as one that wraps within 34 pixels, so the buttons
    // of neighbouring cards line up. The top alignment keeps the text close under the title.
    subtitle->setMinimumHeight(34);
    subtitle->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(subtitle);

    QPushButton* use = prominent(QStringLiteral("Use this look"), card);
    // Though `style` is a reference, the capture copies the preset itself, so the handler has its
    // own.
    connect(use, &QPushButton::clicked, this,
            [this, style] { m_state.startVideo(CreatorTemplateChoices::creation(style)); });
    layout->addWidget(use, 0, Qt::AlignLeft);
    m_lookButtons.append(use);
    return card;
}

// Builds a card whose preview is made of plain labels on a coloured block. It must be called in
// template order, once for each template, because applyFonts() finds the labels by position.
QWidget* CreationTemplatesSection::templateCard(int index, QWidget* parent)
{
    const CreatorVideoTemplate& source = CreatorVideoTemplate::all()[index];
    auto* card = new RoundedPanel(AppStyle::colors().controlBackground, cardRadius, parent);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(cardPadding, cardPadding, cardPadding, cardPadding);
    layout->setSpacing(cardSpacing);

    // Each colour of the template goes in with its own fallback, one for the text and one for the
    // background.
    const QColor text =
        CreatorTemplateChoices::cardColor(source.color, CreatorTemplateChoices::fallbackText).toQColor();
    const QColor background =
        CreatorTemplateChoices::cardColor(source.background, CreatorTemplateChoices::fallbackBackground).toQColor();
    auto* block = new RoundedPanel(background, blockRadius, card);
    block->setFixedHeight(blockHeight);
    auto* lines = new QVBoxLayout(block);
    lines->setContentsMargins(12, 12, 12, 12);
    lines->setSpacing(10);
    lines->addStretch(1);
    // Adds one line of text to the block; the order of the calls is the order on screen. The
    // stretches before and after the lines centre them vertically.
    const auto line = [&](const QString& words) {
        auto* label = new QLabel(words, block);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignHCenter);
        // A style sheet rule wins over the palette, so the colour is set both ways and holds even
        // where an outer style sheet colours labels.
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, text);
        label->setPalette(palette);
        label->setStyleSheet(QStringLiteral("color: %1;").arg(text.name()));
        lines->addWidget(label);
        return label;
    };
    m_headlines.append(line(source.headline));
    // A template without a subtitle shows no credit either. applyFonts() tests the same condition,
    // so m_lines must get exactly two labels here for each template that passes it. A further line
    // needs a matching step there.
    if (!source.subtitle.isEmpty()) {
        m_lines.append(line(source.subtitle));
        m_lines.append(line(source.credit));
    }
    lines->addStretch(1);
    layout->addWidget(block);

    layout->addWidget(CreationViews::label(source.title, AppStyle::TextStyle::headline, card));
    QPushButton* use = prominent(QStringLiteral("Use video template"), card);
    connect(use, &QPushButton::clicked, this,
            [this, source] { m_state.startVideo(CreatorTemplateChoices::creation(source)); });
    layout->addWidget(use, 0, Qt::AlignLeft);
    m_templateButtons.append(use);
    return card;
}

void CreationTemplatesSection::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Registration has to come before applyFonts(), or the lookup could miss the bundled faces and
    // leave the default font in place.
    GraphicFonts::registerBundled();
    applyFonts();
}

// Sets the fonts by walking two lists at different speeds: m_headlines has one label for each
// template, m_lines two for each template with a subtitle. If the first and third of three
// templates have one, m_lines holds four labels; `next` goes from 0 to 2, stays at 2 for the
// second template and ends at 4.
void CreationTemplatesSection::applyFonts()
{
    qsizetype next = 0;
    for (qsizetype i = 0; i < m_headlines.size(); ++i) {
        const CreatorVideoTemplate& source = CreatorVideoTemplate::all()[i];
        m_headlines[i]->setFont(faceOf(source.font, headlineSize));
        if (source.subtitle.isEmpty())
            continue;
        m_lines[next++]->setFont(faceOf(CreatorVideoTemplate::lineFont, subtitleSize));
        m_lines[next++]->setFont(faceOf(CreatorVideoTemplate::lineFont, creditSize));
    }
}

void CreationTemplatesSection::refreshEnabled()
{
    const bool writable = m_state.writable();
    // The braces copy both lists, which is cheap because QList shares its data, and the copied
    // pointers still lead to the same buttons.
    for (const QList<QPushButton*>& buttons : {m_lookButtons, m_templateButtons}) {
        for (QPushButton* button : buttons)
            button->setEnabled(writable);
    }
}
