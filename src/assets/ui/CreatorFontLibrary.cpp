/*
 * Lays out a fixed-size dialog around a state object that holds the sample, the selection, the
 * imported fonts and the message. Clicks and edits go to the state, and its `changed` signal leads
 * back to `refresh`, which updates the widgets from it. Starter cards are built once; imported
 * cards are rebuilt when their list of names changes. File and folder access goes through the
 * services, and a missing dialog or desktop service turns its action into a no-op.
 */
#include "assets/ui/CreatorFontLibrary.h"

#include "assets/ui/CreatorFontCard.h"
#include "base/AppPaths.h"
#include "base/DesktopServices.h"
#include "base/FileDialogs.h"
#include "ui/AppStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The label has no parent yet; the layout it is added to gives it one.
QLabel* text(const QString& text, AppStyle::TextStyle style, bool secondary, bool bold = false)
{
    QLabel* label = AppStyle::styledLabel(text, style, nullptr);
    if (secondary)
        AppStyle::setSecondary(label);
    if (bold)
        label->setStyleSheet(QStringLiteral("font-weight: bold;"));
    return label;
}

} // namespace

// `m_state` is declared before `m_services`, so it reads `services.fonts` before `services` is
// moved from. Swapping the two members would hand it a moved-from source.
CreatorFontLibrary::CreatorFontLibrary(EditorBinding<QString> selection, Services services, QWidget* parent)
    : QDialog(parent), m_state(std::move(selection), services.fonts), m_services(std::move(services))
{
    setWindowTitle(CreatorFontLibraryState::title);
    setFixedSize(fixedSize);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);

    auto* header = new QHBoxLayout;
    header->addWidget(text(CreatorFontLibraryState::title, AppStyle::TextStyle::title2, false, true));
    header->addStretch();
    m_done = new QPushButton(QStringLiteral("Done"));
    m_done->setDefault(true);
    m_done->setAutoDefault(true);
    m_done->setProperty("accent", true);
    // Done has nothing to save: a card click has already gone through the state.
    connect(m_done, &QPushButton::clicked, this, &QDialog::accept);
    header->addWidget(m_done);
    column->addLayout(header);

    column->addWidget(text(CreatorFontLibraryState::intro, AppStyle::TextStyle::body, true));

    m_sample = new QLineEdit(m_state.sample());
    m_sample->setPlaceholderText(CreatorFontLibraryState::samplePlaceholder);
    m_sample->setAccessibleName(CreatorFontLibraryState::samplePlaceholder);
    // `textEdited` reports only the user's typing, so setting the field from code would not feed
    // back into the state.
    connect(m_sample, &QLineEdit::textEdited, this, [this](const QString& sample) { m_state.setSample(sample); });
    column->addWidget(m_sample);

    auto* content = new QWidget;
    auto* cards = new QVBoxLayout(content);
    cards->setContentsMargins(2, 2, 2, 2);
    cards->setSpacing(12);
    cards->addWidget(text(CreatorFontLibraryState::starterHeading, AppStyle::TextStyle::caption, true, true));
    for (const CreatorFontLibraryState::Card& card : CreatorFontLibraryState::starter())
        m_starterCards.append(addCard(cards, card));
    cards->addSpacing(12);
    cards->addWidget(text(CreatorFontLibraryState::importedHeading, AppStyle::TextStyle::caption, true, true));
    m_importedNote = text({}, AppStyle::TextStyle::body, true);
    cards->addWidget(m_importedNote);
    // Imported cards get a column of their own, so `refresh` can replace them without disturbing
    // the headings and starter cards around it.
    m_importedColumn = new QVBoxLayout;
    m_importedColumn->setSpacing(12);
    cards->addLayout(m_importedColumn);
    cards->addStretch();
    auto* scroll = new QScrollArea;
    scroll->setWidget(content);
    // The content follows the viewport's width, so the cards wrap their previews to it and grow in
    // height instead of needing a horizontal scroll bar.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(scroll, 1);

    m_message = text({}, AppStyle::TextStyle::caption, true);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    column->addWidget(m_message);

    auto* actions = new QHBoxLayout;
    m_import = new QPushButton(CreatorFontLibraryState::importTitle);
    // Without auto-default, this button doesn't take over Return from Done when it has focus. The
    // licences button is set up the same way.
    m_import->setAutoDefault(false);
    connect(m_import, &QPushButton::clicked, this, &CreatorFontLibrary::importFonts);
    actions->addWidget(m_import);
    actions->addStretch();
    m_licenses = new QPushButton(CreatorFontLibraryState::licensesTitle);
    m_licenses->setAutoDefault(false);
    connect(m_licenses, &QPushButton::clicked, this, &CreatorFontLibrary::openLicenses);
    actions->addWidget(m_licenses);
    column->addLayout(actions);

    column->addWidget(text(CreatorFontLibraryState::permissionNote, AppStyle::TextStyle::caption, true));

    // Connected before `appear`, so a change signalled there is seen. The direct `refresh` fills
    // the panel even if none was signalled.
    connect(&m_state, &CreatorFontLibraryState::changed, this, &CreatorFontLibrary::refresh);
    m_state.appear();
    refresh();
}

// The returned function shares ownership of both services and keeps them alive for as long as it
// exists. Each call builds a new dialog and looks up the resources path then. The dialog belongs
// to the parent's top-level window; without a parent it has no Qt owner.
CreatorSettingsSheets::FontLibraryFactory CreatorFontLibrary::factory(std::shared_ptr<DesktopServices> desktop,
                                                                       std::shared_ptr<FileDialogs> dialogs)
{
    return [desktop = std::move(desktop), dialogs = std::move(dialogs)](QWidget* parent, EditorBinding<QString> selection) {
        return new CreatorFontLibrary(std::move(selection),
                                      {desktop, dialogs, CreatorFontSource::shared(), AppPaths::resources()},
                                      parent ? parent->window() : nullptr);
    };
}

QList<QAbstractButton*> CreatorFontLibrary::cards() const
{
    QList<QAbstractButton*> all;
    for (CreatorFontCard* card : m_starterCards)
        all.append(card);
    for (CreatorFontCard* card : m_importedCards)
        all.append(card);
    return all;
}

// Serves both the starter and the imported column. The click handler keeps its own copy of the
// name, because `card` may refer to an element of a temporary list.
CreatorFontCard* CreatorFontLibrary::addCard(QVBoxLayout* column, const CreatorFontLibraryState::Card& card)
{
    auto* button = new CreatorFontCard(card.name, card.label, card.detail);
    button->setAccessibleName(CreatorFontLibraryState::accessibleName(card));
    connect(button, &QAbstractButton::clicked, this, [this, name = card.name] { m_state.choose(name); });
    column->addWidget(button);
    // A card added while the dialog is already open must be shown explicitly. It has to be in the
    // column first: shown without a parent, it would open as a separate window.
    button->show();
    return button;
}

// Blocks in the file dialog, then passes the returned list on as it is. No refresh is called here;
// the panel follows when the state signals `changed`.
void CreatorFontLibrary::importFonts()
{
    if (!m_services.dialogs)
        return;
    FileDialogRequest request;
    request.title = CreatorFontLibraryState::panelTitle;
    // Both letter cases are listed for platforms whose filters are case-sensitive.
    request.nameFilters = {QStringLiteral("Fonts (*.otf *.ttf *.OTF *.TTF)")};
    request.multipleSelection = true;
    m_state.importFiles(m_services.dialogs->openFiles(this, request));
}

// Opens nothing when no folder is found or there is no desktop service.
void CreatorFontLibrary::openLicenses()
{
    const std::optional<QUrl> folder = CreatorFontLibraryState::licensesFolder(m_services.resources);
    if (folder && m_services.desktop)
        m_services.desktop->openUrl(*folder);
}

// Safe to repeat, since it sets everything from the current state. The note has two texts: one for
// imported fonts switched off, one for none imported. With cards to show it is hidden and its old
// text doesn't matter.
void CreatorFontLibrary::refresh()
{
    const bool shown = m_state.importedEnabled();
    if (!shown)
        m_importedNote->setText(CreatorFontLibraryState::hiddenText);
    else if (m_state.imported().isEmpty())
        m_importedNote->setText(CreatorFontLibraryState::noImportedText);
    m_importedNote->setVisible(!shown || m_state.imported().isEmpty());

    // Switched-off fonts count as an empty list, which removes their cards.
    const QStringList wanted = shown ? m_state.imported() : QStringList();
    // Skips the rebuild when only the sample, choice or message changed. The comparison includes
    // order: going from A, B to A, B, C, or to B, A, replaces all the imported cards.
    if (wanted != m_importedShown) {
        for (CreatorFontCard* card : std::as_const(m_importedCards)) {
            m_importedColumn->removeWidget(card);
            // Deletion waits for the event loop, so a refresh reached from a card's own click
            // doesn't destroy the card while its signal is still running.
            card->deleteLater();
        }
        m_importedCards.clear();
        for (const CreatorFontLibraryState::Card& card : m_state.importedCards()) {
            if (wanted.contains(card.name))
                m_importedCards.append(addCard(m_importedColumn, card));
        }
        m_importedShown = wanted;
    }

    // Comes after the rebuild, so new cards get their preview and mark too. Cards whose values
    // haven't changed return early from both setters.
    const QString preview = m_state.preview();
    const QString chosen = m_state.selection();
    for (QAbstractButton* button : cards()) {
        // The cast holds because `cards` collects only `CreatorFontCard` objects.
        auto* card = static_cast<CreatorFontCard*>(button);
        card->setPreview(preview);
        // Compares font names, not labels; if the selection is a font without a card, no card is
        // marked.
        card->setChosen(card->name() == chosen);
    }
    const std::optional<QString>& message = m_state.message();
    m_message->setVisible(message.has_value());
    m_message->setText(message.value_or(QString()));
}
