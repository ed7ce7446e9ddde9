/*
 * Builds a dialog whose controls show one representative title and write to a whole set of titles.
 * Reads go through current(), which picks that title out of the project. Writes go through edit()
 * or the apply toggle's handler; both change a copy of the project and hand it back to the binding
 * in one piece. After a write, sync() loads the controls from the project again.
 */
#include "captions/ui/CaptionTrackTextEditor.h"

#include "model/CaptionStyles.h"
#include "assets/ui/CreatorFontChooser.h"
#include "captions/ui/CreatorTextFillEditor.h"

#include "ui/AppStyle.h"
#include "ui/SymbolIcons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

namespace {

// Forces plain text because QLabel otherwise guesses the format and would render a string that
// looks like markup.
QLabel* plain(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QComboBox* picker(const QString& label, QVBoxLayout* stack, QWidget* parent)
{
    auto* row = new QHBoxLayout;
    row->addWidget(plain(label, parent));
    auto* choices = new QComboBox(parent);
    choices->setAccessibleName(label);
    row->addWidget(choices, 1);
    stack->addLayout(row);
    return choices;
}

QLabel* secondary(const QString& text, AppStyle::TextStyle style, QWidget* parent)
{
    QLabel* label = AppStyle::styledLabel(text, style, parent);
    AppStyle::setSecondary(label);
    return label;
}

} // namespace

CaptionTrackTextEditor::CaptionTrackTextEditor(EditorBinding<VideoDesign> design, QSet<QUuid> ids,
                                               std::optional<QString> profileID, QWidget* parent)
    : QDialog(parent), m_design(std::move(design)), m_ids(std::move(ids)), m_profileID(std::move(profileID))
{
    setWindowTitle(QStringLiteral("Track Text Style"));
    setWindowModality(Qt::WindowModal);
    setFixedWidth(480);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(24, 24, 24, 24);
    stack->setSpacing(16);

    auto* header = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(SymbolIcons::icon(QStringLiteral("textformat.size"), 18).pixmap(18, 18));
    header->addWidget(icon);
    QLabel* title = AppStyle::styledLabel(QStringLiteral("Track Text Style"), AppStyle::TextStyle::title2, this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setWordWrap(false);
    header->addWidget(title);
    header->addStretch(1);
    m_done = new QPushButton(QStringLiteral("Done"), this);
    m_done->setDefault(true);
    connect(m_done, &QPushButton::clicked, this, &QDialog::accept);
    header->addWidget(m_done);
    stack->addLayout(header);

    stack->addWidget(secondary(
        QStringLiteral("Style every title on this track in the linked formats. Unlinked formats keep their appearance."),
        AppStyle::TextStyle::body, this));

    m_apply = new QCheckBox(QStringLiteral("Apply text style"), this);
    connect(m_apply, &QCheckBox::toggled, this, [this](bool on) {
        VideoDesign next = m_design.get();
        // toggleTrackStyle() flips the state and takes no target value, so it runs only when the
        // project disagrees with the box. If the project already had the wanted state, a flip
        // would undo it.
        if (on != CaptionStyles::hasTrackStyle(next, m_ids, m_profileID)) {
            CaptionStyles::toggleTrackStyle(next, m_ids, m_profileID);
            // set() may run code that deletes this dialog, so the guard is taken before the call
            // and tested before sync() touches a member.
            const QPointer<CaptionTrackTextEditor> self(this);
            m_design.set(next);
            if (!self)
                return;
            sync();
            emit edited();
            return;
        }
        sync();
    });
    stack->addWidget(m_apply);

    // The binding captures this, so the chooser must not outlive the dialog; making it a child
    // ties the two lifetimes together.
    m_font = new CreatorFontChooser(value(&VideoTitle::font));
    m_font->setParent(this);
    stack->addWidget(m_font);

    auto* size = new QHBoxLayout;
    size->addWidget(plain(QStringLiteral("Size"), this));
    m_size = new QSlider(Qt::Horizontal, this);
    m_size->setRange(12, 240);
    m_size->setTracking(true);
    m_size->setAccessibleName(QStringLiteral("Size"));
    // Connected after setRange(), which lifts the slider's initial 0 to 12 and would otherwise
    // send that 12 to the titles as an edit. With tracking on, each step of a drag writes the
    // project.
    connect(m_size, &QSlider::valueChanged, this, [this](int points) { value(&VideoTitle::size).set(points); });
    size->addWidget(m_size, 1);
    m_sizeLabel = plain({}, this);
    m_sizeLabel->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_sizeLabel->setFixedWidth(40);
    m_sizeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    size->addWidget(m_sizeLabel);
    stack->addLayout(size);

    m_fill = new CreatorTextFillEditor(value(&VideoTitle::color), value(&VideoTitle::gradient), this);
    stack->addWidget(m_fill);

    m_finish = picker(QStringLiteral("Text finish"), stack, this);
    // Must stay the first entry, since sync() selects index 0 for a title that has no treatment.
    m_finish->addItem(QStringLiteral("Plain"));
    for (VideoTextTreatment treatment : allCases<VideoTextTreatment>())
        m_finish->addItem(rawValue(treatment), rawValue(treatment));
    connect(m_finish, &QComboBox::activated, this, [this](int index) {
        value(&VideoTitle::treatment).set(fromRaw<VideoTextTreatment>(m_finish->itemData(index).toString()));
    });

    m_animation = picker(QStringLiteral("Word animation"), stack, this);
    for (CaptionStyle style : allCases<CaptionStyle>())
        m_animation->addItem(rawValue(style), rawValue(style));
    connect(m_animation, &QComboBox::activated, this, [this](int index) {
        const std::optional<CaptionStyle> style = fromRaw<CaptionStyle>(m_animation->itemData(index).toString());
        // Changes both fields inside one edit, so the project is written once and never holds the
        // new style without the caption flag.
        edit([style](VideoTitle& title) {
            title.captionStyle = style;
            title.isCaption = true;
        });
    });

    m_background = new QCheckBox(QStringLiteral("Text background"), this);
    connect(m_background, &QCheckBox::toggled, this, [this](bool on) { value(&VideoTitle::backdrop).set(on); });
    stack->addWidget(m_background);

    stack->addWidget(secondary(QStringLiteral("Changing a control turns the style on. Turn it off to restore the "
                                              "original appearance; words, placement, and timing are preserved."),
                               AppStyle::TextStyle::caption, this));
    sync();
}

// Walks the project's title list and not m_ids, because a QSet has no stable order and the
// controls could otherwise jump between titles.
VideoTitle CaptionTrackTextEditor::current() const
{
    const VideoDesign design = m_design.get();
    for (const VideoTitle& title : design.titles)
        if (m_ids.contains(title.id))
            return CaptionStyles::editedTitle(design, title, m_profileID);
    return VideoTitle{};
}

// Every call stores the project once, however many fields the change sets. The signal goes out
// last, so a listener finds the controls already matching the project.
void CaptionTrackTextEditor::edit(const std::function<void(VideoTitle&)>& change)
{
    VideoDesign next = m_design.get();
    CaptionStyles::editTrackText(next, m_ids, m_profileID, change);
    const QPointer<CaptionTrackTextEditor> self(this);
    m_design.set(next);
    if (!self)
        return;
    sync();
    emit edited();
}

// Setting a check box or the slider emits the same signal as a user's action, so without the
// blockers a refresh would write the project again.
void CaptionTrackTextEditor::sync()
{
    const VideoDesign design = m_design.get();
    const VideoTitle shown = current();
    {
        const QSignalBlocker quiet(m_apply);
        m_apply->setChecked(CaptionStyles::hasTrackStyle(design, m_ids, m_profileID));
    }
    m_font->refresh();
    {
        const QSignalBlocker quiet(m_size);
        // The slider clamps to its range while the label prints the title's own size: at 300 the
        // slider rests at 240 and the label reads 300. Because signals are blocked, the 240 is not
        // written over the 300.
        m_size->setValue(int(shown.size));
    }
    m_sizeLabel->setText(QString::number(qint64(shown.size)));
    m_fill->sync();
    {
        const QSignalBlocker quiet(m_finish);
        m_finish->setCurrentIndex(shown.treatment ? m_finish->findData(rawValue(*shown.treatment)) : 0);
    }
    {
        const QSignalBlocker quiet(m_animation);
        // A title with no word animation is shown as clean; the title itself is left unchanged.
        m_animation->setCurrentIndex(m_animation->findData(rawValue(shown.captionStyle.value_or(CaptionStyle::clean))));
    }
    const QSignalBlocker quiet(m_background);
    m_background->setChecked(shown.backdrop);
}
