/*
 * Edits one graphic through the session. The page keeps the graphic's id, not the graphic, and
 * looks it up again when needed, so it tolerates a list that has been reordered or has lost the
 * graphic. Fields write through bindings, while the stacking and all-outputs buttons change a copy
 * of the design with a static helper and store it only when the helper returns true. The
 * constructor makes the fixed rows and ends in refresh(), which updates heading and fill and lets
 * rebuildPlacement() make the rows for the edited output.
 */
#include "inspector/ui/GraphicInspectorPage.h"

#include "inspector/ui/ClipInspectorParts.h"

#include "editor/VideoTimelineEditorSession.h"
#include "effects/ui/Creator3DColorWell.h"
#include "ui/AppStyle.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <tuple>

namespace {

// Returns -1 for an id that names no graphic; callers must test for it before indexing.
qsizetype graphicIndex(const VideoDesign& design, const QUuid& id)
{
    for (qsizetype index = 0; index < design.graphics.size(); ++index)
        if (design.graphics[index].id == id)
            return index;
    return -1;
}

// Hands out a copy, so the result does not depend on the design it was read from.
std::optional<VideoGraphic> storedGraphic(const VideoDesign& design, const QUuid& id)
{
    const qsizetype index = graphicIndex(design, id);
    return index < 0 ? std::nullopt : std::optional(design.graphics[index]);
}

// Narrows a binding of the whole layout to one of its numbers. The setter reads the layout afresh
// before it replaces that number, so writing the width does not bring back an older position.
EditorBinding<double> layoutField(const EditorBinding<VideoGraphicLayout>& layout, double VideoGraphicLayout::*key)
{
    return {[layout, key] { return layout.value().*key; },
            [layout, key](const double value) {
                VideoGraphicLayout next = layout.value();
                next.*key = value;
                layout.setValue(next);
            }};
}

} // namespace

GraphicInspectorPage::GraphicInspectorPage(VideoTimelineEditorSession& session, const QUuid& graphicID, QWidget* parent)
    : InspectorControl(parent), m_session(session), m_id(graphicID)
{
    const std::optional<VideoGraphic> graphic = storedGraphic(session.design(), graphicID);
    QVBoxLayout* stack = ClipInspectorParts::column(this, 14);

    m_heading = AppStyle::styledLabel(graphic ? heading(*graphic) : QString(), AppStyle::TextStyle::headline, this);
    m_heading->setTextFormat(Qt::PlainText);
    stack->addWidget(m_heading);
    stack->addWidget(InspectorFields::deleteOverlayButton(session, this), 0, Qt::AlignLeft);
    QLabel* hint = AppStyle::styledLabel(QStringLiteral("Drag to move, the corner to resize, or the round handle to rotate."),
                                         AppStyle::TextStyle::caption, this);
    AppStyle::setSecondary(hint);
    stack->addWidget(hint);

    m_start = InspectorFields::numeric(QStringLiteral("Start"), session.graphicValue(m_id, &VideoGraphic::start, 0.0), this);
    m_end = InspectorFields::numeric(QStringLiteral("End"), session.graphicValue(m_id, &VideoGraphic::end, 3.0), this);
    m_opacity = InspectorFields::adjustable(QStringLiteral("Opacity"),
                                            session.graphicValue(m_id, &VideoGraphic::opacity, 1.0), 0, 1, this);
    stack->addWidget(m_start);
    stack->addWidget(m_end);
    stack->addWidget(m_opacity);

    // The choice between image button and fill well is made once, here; refresh() does not revisit
    // it. A graphic that is not found gets the image button, and m_fill stays null.
    if (!graphic || graphic->kind == VideoGraphicKind::image) {
        m_replace = new QPushButton(QStringLiteral("Replace image…"), this);
        connect(m_replace, &QPushButton::clicked, this,
                [this] { m_session.importGraphic(VideoTimelineSelection::graphic(m_id), std::nullopt); });
        stack->addWidget(m_replace, 0, Qt::AlignLeft);
    } else {
        m_fill = new Creator3DColorWell(QStringLiteral("Fill"), session.graphicValue(m_id, &VideoGraphic::color), this);
        stack->addWidget(m_fill, 0, Qt::AlignLeft);
    }

    m_output = InspectorFields::outputSelector(session, this);
    stack->addWidget(m_output);
    m_placementRows = new OverlayPlacementRows(session, VideoTimelineSelection::graphic(m_id), 14, this);
    stack->addWidget(m_placementRows);

    std::tie(m_backward, m_forward)
        = ClipInspectorParts::buttonPair(QStringLiteral("Send backward"), QStringLiteral("Bring forward"), this);
    for (QPushButton* button : {m_backward, m_forward}) {
        // The step is worked out now and captured by value: -1 moves towards the start of the
        // graphics list, 1 towards its end.
        const int step = button == m_backward ? -1 : 1;
        connect(button, &QPushButton::clicked, this, [this, step] {
            VideoDesign next = m_session.design();
            if (moveInStack(next, m_id, step))
                m_session.setDesign(next);
        });
    }
    stack->addWidget(m_backward->parentWidget());
    // Comes last because refresh() uses the heading, the fill well and the placement rows made
    // above.
    refresh();
}

void GraphicInspectorPage::registerPage(InspectorPageTable& pages)
{
    pages.insert(InspectorPageKind::graphic, [](InspectorPanel& panel, QWidget* parent) -> QWidget* {
        // The page is bound to the graphic selected at this moment. Without one the factory
        // returns null, and the panel leaves the page's column empty.
        const std::optional<VideoGraphic> graphic = panel.session().selectedGraphic();
        if (!graphic)
            return nullptr;
        return new GraphicInspectorPage(panel.session(), graphic->id, parent);
    });
}

QString GraphicInspectorPage::heading(const VideoGraphic& graphic)
{
    if (graphic.source) {
        const QString name = graphic.source->name();
        if (!name.isEmpty())
            return name;
    }
    // Reached without a source or when its name is empty. The empty check guards the access to the
    // first character.
    QString kind = rawValue(graphic.kind);
    if (!kind.isEmpty())
        kind[0] = kind[0].toUpper();
    return kind;
}

bool GraphicInspectorPage::usePlacementForAllOutputs(VideoDesign& design, const QUuid& graphicID,
                                                     const VideoGraphicLayout& layout)
{
    const qsizetype index = graphicIndex(design, graphicID);
    if (index < 0)
        return false;
    // Assigning the whole map drops the layouts of single outputs; the entry under the shared key
    // is the only one left.
    design.graphics[index].layouts = {{QString(VideoTextLayout::sharedKey), layout}};
    return true;
}

bool GraphicInspectorPage::moveInStack(VideoDesign& design, const QUuid& graphicID, int step)
{
    const qsizetype index = graphicIndex(design, graphicID);
    const qsizetype other = index + step;
    // The index needs its own test: an unknown id gives -1, and with step 1 the neighbour would be
    // 0, which passes the range test. At the top of three graphics, index 2 and step 1 give 3,
    // which is refused.
    if (index < 0 || other < 0 || other >= design.graphics.size())
        return false;
    design.graphics.swapItemsAt(index, other);
    return true;
}

void GraphicInspectorPage::rebuildPlacement(const std::optional<QString>& profileID)
{
    // On false the rows, the button and the visibility all stay as they are, so an ordinary
    // refresh stops here.
    if (!m_placementRows->clearFor(profileID))
        return;
    // Reset before the early return, so allOutputsButton() gives null while no output is edited.
    m_allOutputs = nullptr;
    m_placementRows->setVisible(profileID.has_value());
    if (!profileID)
        return;
    const EditorBinding<VideoGraphicLayout> layout = m_session.graphicLayout(m_id, *profileID);
    // Borrowing the local binding is enough here, since the helper is called only while the list
    // below is built; layoutField() copies the binding into each field's functions.
    const auto field = [&layout](double VideoGraphicLayout::*key) { return layoutField(layout, key); };
    m_placementRows->build(*profileID,
                           {{QStringLiteral("Across"), field(&VideoGraphicLayout::x), 0, 1},
                            {QStringLiteral("Down"), field(&VideoGraphicLayout::y), 0, 1},
                            {QStringLiteral("Width"), field(&VideoGraphicLayout::width), 0.02, 1},
                            {QStringLiteral("Height"), field(&VideoGraphicLayout::height), 0.02, 1},
                            {QStringLiteral("Rotation °"), field(&VideoGraphicLayout::rotation), -180, 180}});
    m_allOutputs = new QPushButton(QStringLiteral("Use this placement for all outputs"), m_placementRows);
    // The click comes after this method has returned, so the binding is captured by value. Its
    // value is read at the click, which applies the placement as it is then, not as it was when
    // the button was made.
    connect(m_allOutputs, &QPushButton::clicked, this, [this, layout] {
        VideoDesign next = m_session.design();
        if (usePlacementForAllOutputs(next, m_id, layout.value()))
            m_session.setDesign(next);
    });
    m_placementRows->stack()->addWidget(m_allOutputs, 0, Qt::AlignLeft);
}

void GraphicInspectorPage::refresh()
{
    // If the graphic is gone, the heading keeps its last text.
    if (const std::optional<VideoGraphic> graphic = storedGraphic(m_session.design(), m_id))
        m_heading->setText(heading(*graphic));
    if (m_fill)
        m_fill->sync();
    rebuildPlacement(m_session.editedProfileID());
}
