/*
 * Offers a check box for each destination and, for the chosen ones, a block of pickers with the
 * output settings. Choices go to the session by destination, and refresh() reads the design back
 * into the boxes and pickers. Blocks are rebuilt when the destinations of the design change;
 * otherwise the existing pickers just get new selections. Pickers keep their values as item data,
 * which serves both directions: reading a choice and finding the entry to show.
 */
#include "guided/ui/GuidedDestinationControls.h"

#include "guided/GuidedEditorSession.h"
#include "guided/ui/GuidedStepLayout.h"

#include "ui/AppStyle.h"
#include "ui/DisclosureGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
// Selects the entry holding the value; an unlisted value selects none.
void select(QComboBox* picker, const QVariant& value)
{
    // setCurrentIndex() would announce the change to listeners as it does for other changes of
    // index. findData() gives -1 for an unknown value, and that index clears the selection.
    const QSignalBlocker blocker(picker);
    picker->setCurrentIndex(picker->findData(value));
}

// Writes the user's choice to the binding. Enums are stored in the items as int and cast back;
// other types are read from the item data directly. For the resolution picker, choosing row 1
// reads 1080 and sets that, not the row number. The picker is also the context of the connection,
// so the handler goes away with it.
template <typename T>
void bindPicker(QComboBox* picker, EditorBinding<T> binding)
{
    QObject::connect(picker, &QComboBox::activated, picker, [picker, binding](int index) {
        const QVariant data = picker->itemData(index);
        if constexpr (std::is_enum_v<T>)
            binding.setValue(T(data.toInt()));
        else
            binding.setValue(data.value<T>());
    });
}
} // namespace

GuidedDestinationControls::GuidedDestinationControls(GuidedEditorSession& session, QWidget* parent)
    : QWidget(parent), m_session(session)
{
    auto* column = GuidedStepLayout::column(this);
    column->addWidget(AppStyle::styledLabel(QStringLiteral("1 · Where is this going?"), AppStyle::TextStyle::headline, this));
    for (VideoDestination destination : allCases<VideoDestination>()) {
        auto* toggle = new QCheckBox(rawValue(destination), this);
        // clicked() is sent for user action, so the setChecked() calls in refresh() don't switch
        // destinations.
        connect(toggle, &QCheckBox::clicked, this,
                [this, destination](bool on) { m_session.setDestinationEnabled(destination, on); });
        m_toggles.insert(destination, toggle);
        column->addWidget(toggle);
    }
    auto* note = AppStyle::styledLabel(
        QStringLiteral("Matching destinations share a preview and exported file. Edits to clips, text and audio "
                       "apply to every output."),
        AppStyle::TextStyle::caption, this);
    AppStyle::setSecondary(note);
    column->addWidget(note);
    m_outputSettings = new DisclosureGroup(QStringLiteral("Output settings"), this);
    column->addWidget(m_outputSettings);
    // Needs the check boxes and the settings group to exist, since it sets the boxes and may add
    // blocks to the group.
    refresh();
}

// Makes the pickers for one destination, filled and bound but not yet set to the current values;
// refresh() selects those. The widget has no parent at first and gets one when rebuildBlocks()
// adds it to the group.
GuidedDestinationControls::Block GuidedDestinationControls::makeBlock(VideoDestination destination)
{
    Block block;
    block.widget = new QWidget;
    auto* column = new QVBoxLayout(block.widget);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(8);
    auto* name = AppStyle::styledLabel(rawValue(destination), AppStyle::TextStyle::subheadline, block.widget);
    name->setStyleSheet(QStringLiteral("font-weight: bold;"));
    column->addWidget(name);
    const auto picker = [&](const QString& title) {
        auto* row = new QHBoxLayout;
        auto* label = new QLabel(title, block.widget);
        // Keeps the label at its full text width, so the picker, which takes the spare room, can't
        // squeeze it.
        label->setMinimumWidth(label->sizeHint().width());
        row->addWidget(label);
        auto* combo = new QComboBox(block.widget);
        combo->setAccessibleName(title);
        row->addWidget(combo, 1);
        column->addLayout(row);
        return combo;
    };
    block.shape = picker(QStringLiteral("Shape"));
    for (VideoAspect aspect : allCases<VideoAspect>())
        block.shape->addItem(rawValue(aspect), int(aspect));
    block.resolution = picker(QStringLiteral("Resolution"));
    // The data is the plain number that goes into the setting, so it must match the text beside
    // it.
    block.resolution->addItem(QStringLiteral("720 short edge"), 720);
    block.resolution->addItem(QStringLiteral("1080 short edge"), 1080);
    block.frameRate = picker(QStringLiteral("Frame rate"));
    for (int fps : {24, 30, 60})
        block.frameRate->addItem(QStringLiteral("%1 fps").arg(fps), fps);
    block.quality = picker(QStringLiteral("Quality"));
    block.quality->addItem(QStringLiteral("Standard"), int(VideoQuality::standard));
    block.quality->addItem(QStringLiteral("High"), int(VideoQuality::high));
    // Bound by destination, not by the position of the block, so the handlers don't rely on the
    // order of the list.
    bindPicker(block.shape, m_session.setting(destination, &VideoProfileSettings::aspect));
    bindPicker(block.resolution, m_session.setting(destination, &VideoProfileSettings::shortEdge));
    bindPicker(block.frameRate, m_session.setting(destination, &VideoProfileSettings::fps));
    bindPicker(block.quality, m_session.setting(destination, &VideoProfileSettings::quality));
    auto* divider = new QFrame(block.widget);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    column->addWidget(divider);
    return block;
}

void GuidedDestinationControls::rebuildBlocks()
{
    for (const auto& [destination, block] : std::as_const(m_blocks)) {
        // Hidden at once but deleted later, so a rebuild that runs while a picker of this block is
        // still sending its signal doesn't destroy that picker.
        block.widget->hide();
        block.widget->deleteLater();
    }
    m_blocks.clear();
    // Remembers what the blocks were built for, so that refresh() can tell when the destinations
    // have changed.
    m_shown = m_session.design().destinations;
    for (VideoDestination destination : std::as_const(m_shown)) {
        Block block = makeBlock(destination);
        m_outputSettings->content()->addWidget(block.widget);
        m_blocks.append({destination, block});
    }
}

void GuidedDestinationControls::refresh()
{
    const VideoDesign& design = m_session.design();
    for (auto it = m_toggles.cbegin(); it != m_toggles.cend(); ++it) {
        const QSignalBlocker blocker(it.value());
        it.value()->setChecked(design.destinations.contains(it.key()));
    }
    // Changing a setting such as quality leaves the destinations equal, so the blocks stay and an
    // open picker isn't replaced. The size test also catches a number of blocks that doesn't fit
    // the design.
    if (m_shown != design.destinations || m_blocks.size() != design.destinations.size())
        rebuildBlocks();
    // Runs after a possible rebuild, so new blocks get their values here as well. A value with no
    // entry, such as 25 for the frame rate, leaves the picker without a selection and the design
    // as it was.
    for (const auto& [destination, block] : std::as_const(m_blocks)) {
        const VideoProfileSettings settings = design.settings(destination);
        select(block.shape, int(settings.aspect));
        select(block.resolution, settings.shortEdge);
        select(block.frameRate, settings.fps);
        select(block.quality, int(settings.quality));
    }
}
