/*
 * Edits the titles of the design through a list of rows and an editor for the selected title.
 * refresh() brings the session's state to the screen: it updates the rows, then compares a key of
 * title id, index and profile id with the last one. A new key makes rebuildEditor replace the
 * editor; with the same key the existing controls are updated in place, which keeps focus and
 * cursor. Input travels the other way, from the controls through bindings into the session.
 */
#include "guided/ui/GuidedTextControls.h"

#include "guided/GuidedEditorSession.h"
#include "guided/ui/GuidedNumber.h"
#include "guided/ui/GuidedRows.h"
#include "guided/ui/GuidedSlider.h"
#include "guided/ui/GuidedStepLayout.h"

#include "ui/AppStyle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

GuidedTextControls::GuidedTextControls(GuidedEditorSession& session, QWidget* parent)
    : QWidget(parent), m_session(session),
      m_list(this, [this](const QUuid& id) { m_session.setSelectedTitleID(id); },
             [this](const QUuid& id) { m_session.removeTitle(id); })
{
    auto* column = GuidedStepLayout::column(this);
    m_add = GuidedStepLayout::addHeading(column, QStringLiteral("3 · Words on screen"), QStringLiteral("Add text"), this);
    connect(m_add, &QPushButton::clicked, this, [this] { m_session.addText(); });
    m_list.addTo(column);
    // Has to follow addTo, because showing rows needs the columns made there.
    refresh();
}

void GuidedTextControls::rebuildEditor()
{
    m_list.dropEditor();
    // The old controls are deleted along with the dropped editor, so the pointers are cleared
    // before anything can use them. Null position sliders also tell refresh() that there is no
    // output to place the title in.
    m_text = nullptr;
    m_from = m_until = nullptr;
    m_font = nullptr;
    m_size = m_across = m_down = m_width = nullptr;
    m_color = nullptr;
    m_background = nullptr;
    m_placementNote = nullptr;
    if (!m_editorKey)
        return;
    const auto& [id, index, profileID] = *m_editorKey;
    const auto [editor, column] = m_list.startEditor();

    m_text = new QPlainTextEdit(editor);
    m_text->setFixedHeight(75);
    m_text->setAccessibleName(QStringLiteral("Text"));
    const EditorBinding<QString> text = m_session.itemField(&VideoDesign::titles, index, &VideoTitle::text);
    connect(m_text, &QPlainTextEdit::textChanged, this, [this, text] {
        // textChanged carries no text and may also fire for a change of formatting, so the
        // comparison avoids writing a text that is already stored.
        if (text.value() != m_text->toPlainText())
            text.setValue(m_text->toPlainText());
    });
    column->addWidget(m_text);

    auto* times = new QHBoxLayout;
    m_from = new GuidedNumber(QStringLiteral("From (s)"), m_session.itemField(&VideoDesign::titles, index, &VideoTitle::start),
                              editor);
    m_until = new GuidedNumber(QStringLiteral("Until (s)"), m_session.itemField(&VideoDesign::titles, index, &VideoTitle::end),
                               editor);
    times->addWidget(m_from);
    times->addWidget(m_until);
    column->addLayout(times);

    auto* fontRow = new QHBoxLayout;
    fontRow->addWidget(new QLabel(QStringLiteral("Font"), editor));
    m_font = new QComboBox(editor);
    m_font->setAccessibleName(QStringLiteral("Font"));
    // Sizes the box by a minimum number of characters, so a long font name does not widen the
    // editor.
    m_font->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_font->setMinimumContentsLength(12);
    const EditorBinding<QString> font = m_session.itemField(&VideoDesign::titles, index, &VideoTitle::font);
    // activated reports choices by the user and not changes made by code, so filling the box in
    // refresh() writes nothing back.
    connect(m_font, &QComboBox::activated, this, [this, font](int choice) { font.setValue(m_font->itemText(choice)); });
    fontRow->addWidget(m_font, 1);
    column->addLayout(fontRow);

    m_size = new GuidedSlider(QStringLiteral("Size"), m_session.itemField(&VideoDesign::titles, index, &VideoTitle::size),
                              12, 240, editor);
    column->addWidget(m_size);

    auto* look = new QHBoxLayout;
    m_color = new QLineEdit(editor);
    m_color->setPlaceholderText(QStringLiteral("Color hex"));
    m_color->setAccessibleName(QStringLiteral("Color hex"));
    const EditorBinding<QString> color = m_session.itemField(&VideoDesign::titles, index, &VideoTitle::color);
    // textEdited does not fire for setText, which is why refresh() can set the color without
    // blocking signals.
    connect(m_color, &QLineEdit::textEdited, this, [color](const QString& typed) { color.setValue(typed); });
    look->addWidget(m_color, 1);
    m_background = new QCheckBox(QStringLiteral("Background"), editor);
    const EditorBinding<bool> backdrop = m_session.itemField(&VideoDesign::titles, index, &VideoTitle::backdrop);
    connect(m_background, &QCheckBox::clicked, this, [backdrop](bool on) { backdrop.setValue(on); });
    look->addWidget(m_background);
    column->addLayout(look);

    // The position belongs to a pair of title and output. Without a current profile the id is
    // empty and the note and sliders are not made.
    if (!profileID.isEmpty()) {
        m_placementNote = AppStyle::styledLabel(QStringLiteral("Position in this output"), AppStyle::TextStyle::caption,
                                                editor);
        AppStyle::setSecondary(m_placementNote);
        column->addWidget(m_placementNote);
        m_across = new GuidedSlider(QStringLiteral("Across"), m_session.titleLayout(index, profileID, &VideoTextLayout::x),
                                    0.05, 0.95, editor);
        m_down = new GuidedSlider(QStringLiteral("Down"), m_session.titleLayout(index, profileID, &VideoTextLayout::y),
                                  0.05, 0.95, editor);
        m_width = new GuidedSlider(QStringLiteral("Width"),
                                   m_session.titleLayout(index, profileID, &VideoTextLayout::width), 0.2, 0.95, editor);
        column->addWidget(m_across);
        column->addWidget(m_down);
        column->addWidget(m_width);
    }
    // The editor joins the visible column last, when its controls are complete.
    m_list.placeEditor();
}

void GuidedTextControls::refresh()
{
    const VideoDesign& design = m_session.design();
    QList<QUuid> ids;
    for (const VideoTitle& title : design.titles)
        ids.append(title.id);
    // Comes before the loop, since it makes the rows match the titles in number and order; only
    // then does row i belong to title i.
    m_list.showRows(ids);
    for (qsizetype i = 0; i < m_list.rows().size(); ++i) {
        m_list.rows()[i].row->selectButton()->setLines(GuidedEditorSession::titleRowText(design.titles[i]));
        m_list.rows()[i].row->setSelected(m_session.selectedTitleID() == design.titles[i].id);
    }

    // The id alone would not do, because the bindings are made for an index. If the title at index
    // 0 is removed, the selected one moves from 2 to 1 with the same id, and the old controls
    // would still address index 2. The profile id is included because the position sliders are
    // bound to one output.
    std::optional<std::tuple<QUuid, qsizetype, QString>> key;
    if (const std::optional<qsizetype> index = m_session.titleIndex()) {
        const std::optional<VideoOutputProfile> profile = m_session.profile();
        key = std::make_tuple(design.titles[*index].id, *index, profile ? profile->id() : QString());
    }
    if (key != m_editorKey) {
        // Stored first, as rebuildEditor reads the title, index and profile from it.
        m_editorKey = key;
        rebuildEditor();
    }
    // An editor exists exactly when the key has a value, so the key can be read without a check
    // after this point.
    if (!m_list.editor())
        return;
    const qsizetype index = std::get<1>(*m_editorKey);
    const VideoTitle& title = design.titles[index];
    // Setting an equal text would still move the cursor to the start and clear the undo history,
    // which would disturb typing.
    if (m_text->toPlainText() != title.text) {
        const QSignalBlocker blocker(m_text);
        m_text->setPlainText(title.text);
    }
    m_from->refresh();
    m_until->refresh();
    {
        const QSignalBlocker blocker(m_font);
        const QStringList choices = m_session.fontChoices(index);
        QStringList shown;
        for (int i = 0; i < m_font->count(); ++i)
            shown.append(m_font->itemText(i));
        // The list is refilled only when the choices differ, sparing the box a reset on an
        // ordinary refresh.
        if (shown != choices) {
            m_font->clear();
            m_font->addItems(choices);
        }
        // A font that is not among the choices gives index -1, which leaves the box without a
        // selection.
        m_font->setCurrentIndex(m_font->findText(title.font, Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
    m_size->refresh();
    // Skipping an equal text keeps the cursor where the user is typing; setText would move it to
    // the end.
    if (m_color->text() != title.color)
        m_color->setText(title.color);
    {
        const QSignalBlocker blocker(m_background);
        m_background->setChecked(title.backdrop);
    }
    // The three sliders are created together, so testing one covers the others.
    if (m_across) {
        m_across->refresh();
        m_down->refresh();
        m_width->refresh();
    }
}
