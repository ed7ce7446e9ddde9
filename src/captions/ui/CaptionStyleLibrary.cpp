/*
 * Builds the popover's column of buttons, notes and style cards once, then keeps it matching the
 * session. A click is handed to the session and changes no widget here. When the session reports
 * stateChanged or its design binding reports changed, sync() reads the labels, the enabled states
 * and the active style back from the session. The constructor runs sync() itself at its end, so
 * the first view is filled in the same way.
 */
#include "captions/ui/CaptionStyleLibrary.h"

#include "captions/ui/CaptionStyleCard.h"

#include "editor/VideoTimelineEditorSession.h"

#include "ui/AppStyle.h"
#include "ui/SymbolIcons.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

const QString CaptionStyleLibrary::dragNote = QStringLiteral(
    "Drag a style onto a title track or its regions to style the whole track. Click a style to apply it to the "
    "selected title track; click the active style again to restore its previous appearance.");
const QString CaptionStyleLibrary::presetNote = QStringLiteral(
    "Presets set font, size, color and animation. Keep editing any phrase afterward. Unlinked formats keep their "
    "own look.");

namespace {

QPushButton* actionButton(const QString& symbol, const QString& text, QWidget* parent)
{
    // In a dialog a push button is an auto-default button unless told otherwise, so Enter could
    // press it; this turns that off.
    auto* button = new QPushButton(SymbolIcons::icon(symbol, 14), text, parent);
    button->setAutoDefault(false);
    return button;
}

QLabel* note(const QString& text, QWidget* parent)
{
    QLabel* label = AppStyle::styledLabel(text, AppStyle::TextStyle::caption, parent);
    AppStyle::setSecondary(label);
    return label;
}

} // namespace

CaptionStyleLibrary::CaptionStyleLibrary(VideoTimelineEditorSession& session, QWidget* parent)
    : QWidget(parent), m_session(session)
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(12);

    auto* header = new QHBoxLayout;
    auto* title = AppStyle::styledLabel(QStringLiteral("Captions & styles"), AppStyle::TextStyle::headline, this);
    title->setWordWrap(false);
    header->addWidget(title);
    header->addStretch(1);
    m_done = new QPushButton(QStringLiteral("Done"), this);
    m_done->setAutoDefault(false);
    connect(m_done, &QPushButton::clicked, this, [this] { m_session.setCaptionStylesVisible(false); });
    header->addWidget(m_done);
    stack->addLayout(header);

    // Created without text, because its label depends on the session; sync() sets it or hides the
    // button.
    m_edit = actionButton(QStringLiteral("slider.horizontal.3"), {}, this);
    connect(m_edit, &QPushButton::clicked, this, [this] { m_session.captionStylesEditSelected(); });
    stack->addWidget(m_edit, 0, Qt::AlignLeft);
    m_generate = actionButton(QStringLiteral("captions.bubble"), QStringLiteral("Generate captions / import SRT…"), this);
    connect(m_generate, &QPushButton::clicked, this, [this] { m_session.captionStylesGenerate(); });
    stack->addWidget(m_generate, 0, Qt::AlignLeft);
    m_timing = actionButton(QStringLiteral("macwindow"), QStringLiteral("Open Caption Timing…"), this);
    connect(m_timing, &QPushButton::clicked, this, [this] { m_session.openCaptionTiming(); });
    stack->addWidget(m_timing, 0, Qt::AlignLeft);

    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    stack->addWidget(divider);
    stack->addWidget(note(dragNote, this));

    // The lambda copies `style`, as the loop variable is gone by the time a card is clicked. Cards
    // stand in the order of allCases.
    for (CaptionStyle style : allCases<CaptionStyle>()) {
        auto* card = new CaptionStyleCard(style, this);
        connect(card, &QAbstractButton::clicked, this, [this, style] { m_session.applyCaptionStyle(style); });
        stack->addWidget(card);
        m_cards.append(card);
    }

    m_target = note({}, this);
    stack->addWidget(m_target);
    stack->addWidget(note(presetNote, this));

    // Both sources are needed, since sync() shows session state as well as the style taken from
    // the project. Connect only after every widget exists: sync() uses them without null checks.
    connect(&session, &VideoTimelineEditorSession::stateChanged, this, &CaptionStyleLibrary::sync);
    connect(&session.designBinding(), &VideoDesignBinding::changed, this, &CaptionStyleLibrary::sync);
    sync();
}

CaptionStyleCard* CaptionStyleLibrary::card(CaptionStyle style) const
{
    // Compares the style each card reports; a style without a card gives nullptr, so callers must
    // check the result.
    for (CaptionStyleCard* card : m_cards)
        if (card->style() == style)
            return card;
    return nullptr;
}

void CaptionStyleLibrary::sync()
{
    const std::optional<QString> edit = m_session.captionStylesEditLabel();
    // Without a label the old text stays on the button, which is hidden just below.
    if (edit)
        m_edit->setText(*edit);
    m_edit->setVisible(edit.has_value());
    m_timing->setEnabled(m_session.captionTimingAvailable());
    m_target->setText(m_session.captionStyleTargetText());
    const std::optional<CaptionStyle> active = m_session.activeCaptionStyle();
    // Compares an optional with a value: an empty `active` equals no style, so every card is then
    // switched off.
    for (CaptionStyleCard* card : m_cards)
        card->setActive(active == card->style());
}
