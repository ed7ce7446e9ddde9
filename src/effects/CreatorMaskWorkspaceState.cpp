/*
 * Backs the mask controls with values, help texts and actions. It keeps no copy of the mask:
 * getters read the configuration binding on each call and fall back to defaults when there is no
 * mask. Changes take two routes: edit() alters one field of an existing mask, while act() replaces
 * or removes the whole mask and ends drawing first. Both emit changed after the binding has been
 * written, so a listener that reads the getters gets the new state.
 */
#include "effects/CreatorMaskWorkspaceState.h"

#include "base/Numeric.h"

#include <utility>

using Mode = CreatorMaskConfiguration::Mode;

CreatorMaskWorkspaceState::CreatorMaskWorkspaceState(ConfigurationBinding configuration, EditorBinding<bool> drawing,
                                                     QString targetName, std::function<void(bool)> onEditingChanged,
                                                     QObject* parent)
    : QObject(parent), m_configuration(std::move(configuration)), m_drawing(std::move(drawing)),
      m_targetName(std::move(targetName)), m_onEditingChanged(std::move(onEditingChanged))
{
}

QString CreatorMaskWorkspaceState::automaticPersonHelp()
{
    return QStringLiteral("Keep people using local person segmentation. This does not track arbitrary objects.");
}

QString CreatorMaskWorkspaceState::helpText(Help help)
{
    switch (help) {
    case Help::drawing:
        return QStringLiteral("Click around the area to keep. Click the first point or double-click to finish. "
                              "Escape cancels. Your existing mask stays until the new outline is closed.");
    case Help::person:
        return QStringLiteral("People only \u00B7 processed on this computer. A drawn mask gives precise control "
                              "over other subjects. Place a background on a lower video track.");
    case Help::polygon:
        return QStringLiteral("Drag points in the preview. Alt-click an edge to add a point; select a point and "
                              "press Delete to remove it. The outline follows clip framing; it does not track a "
                              "moving subject.");
    // Leaves the switch for the general text below, which also serves any value without a case.
    case Help::none:
        break;
    }
    return QStringLiteral("Choose automatic person cutout or draw an outline in the preview. Footage stays on your "
                          "computer; original files remain unchanged.");
}

QString CreatorMaskWorkspaceState::featherText(double feather)
{
    // Rounded to a whole percent, halves away from zero: 0.125 becomes 12.5 and shows as 13%.
    return QStringLiteral("%1%").arg(qint64(Numeric::roundHalfAwayFromZero(feather * 100)));
}

std::optional<CreatorMaskConfiguration> CreatorMaskWorkspaceState::configuration() const
{
    // The condition tests the binding, not the mask: an unset binding reads as having no mask.
    return m_configuration ? m_configuration.get() : std::nullopt;
}

bool CreatorMaskWorkspaceState::isDrawing() const
{
    return m_drawing && m_drawing.get();
}

bool CreatorMaskWorkspaceState::personMode() const
{
    const std::optional<CreatorMaskConfiguration> mask = configuration();
    return mask && mask->mode == Mode::person;
}

bool CreatorMaskWorkspaceState::enabled() const
{
    const std::optional<CreatorMaskConfiguration> mask = configuration();
    // Without a mask the control shows as on, matching what chooseAutomaticPerson() would create.
    return mask ? mask->enabled : true;
}

bool CreatorMaskWorkspaceState::inverted() const
{
    const std::optional<CreatorMaskConfiguration> mask = configuration();
    return mask ? mask->inverted : false;
}

double CreatorMaskWorkspaceState::feather() const
{
    const std::optional<CreatorMaskConfiguration> mask = configuration();
    return mask ? mask->feather : CreatorMaskConfiguration::defaultFeather;
}

CreatorMaskWorkspaceState::Help CreatorMaskWorkspaceState::help() const
{
    // Checked first because an existing mask stays set while a new outline is drawn, and would
    // otherwise select its own text.
    if (isDrawing())
        return Help::drawing;
    const std::optional<CreatorMaskConfiguration> mask = configuration();
    if (!mask)
        return Help::none;
    return mask->mode == Mode::person ? Help::person : Help::polygon;
}

QString CreatorMaskWorkspaceState::drawButtonText() const
{
    return isDrawing() ? QStringLiteral("Cancel drawing") : QStringLiteral("Draw mask");
}

// Reads the mask, changes the copy and writes it back whole. Without a mask nothing is written or
// emitted, so the setters below cannot create one. It sends no editingChanged; for a feather
// gesture, featherEditing() reports the start and end.
void CreatorMaskWorkspaceState::edit(const std::function<void(CreatorMaskConfiguration&)>& change)
{
    std::optional<CreatorMaskConfiguration> mask = configuration();
    if (!mask || !m_configuration)
        return;
    change(*mask);
    m_configuration.set(mask);
    emit changed();
}

void CreatorMaskWorkspaceState::setEnabled(bool enabled)
{
    edit([enabled](CreatorMaskConfiguration& mask) { mask.enabled = enabled; });
}

void CreatorMaskWorkspaceState::setInverted(bool inverted)
{
    edit([inverted](CreatorMaskConfiguration& mask) { mask.inverted = inverted; });
}

void CreatorMaskWorkspaceState::setFeather(double feather)
{
    edit([feather](CreatorMaskConfiguration& mask) { mask.feather = feather; });
}

void CreatorMaskWorkspaceState::featherEditing(bool editing)
{
    editingChanged(editing);
}

void CreatorMaskWorkspaceState::editingChanged(bool editing) const
{
    if (m_onEditingChanged)
        m_onEditingChanged(editing);
}

// Drawing is switched off before the mask is replaced, so the binding receives the new value with
// drawing already over. The write sits between editingChanged(true) and editingChanged(false),
// which marks it as one complete edit. An empty value removes the mask.
void CreatorMaskWorkspaceState::act(const std::optional<CreatorMaskConfiguration>& next)
{
    if (m_drawing)
        m_drawing.set(false);
    editingChanged(true);
    if (m_configuration)
        m_configuration.set(next);
    editingChanged(false);
    emit changed();
}

void CreatorMaskWorkspaceState::chooseAutomaticPerson()
{
    // Starts from the current mask, so feather, inversion and any drawn points stay in the value;
    // only the mode and the switch are forced.
    CreatorMaskConfiguration next = configuration().value_or(CreatorMaskConfiguration(Mode::person));
    next.mode = Mode::person;
    next.enabled = true;
    act(next);
}

void CreatorMaskWorkspaceState::toggleDrawing()
{
    if (!m_drawing)
        return;
    // Only the drawing flag changes; the mask is not touched, whether drawing starts or is
    // cancelled.
    m_drawing.set(!m_drawing.get());
    emit changed();
}

void CreatorMaskWorkspaceState::reset()
{
    const std::optional<CreatorMaskConfiguration> mask = configuration();
    if (!mask)
        return;
    // Only the mode is carried over. Everything else comes from a newly constructed configuration,
    // so the points of a drawn outline are dropped as well.
    act(CreatorMaskConfiguration(mask->mode));
}

void CreatorMaskWorkspaceState::removeMask()
{
    // With no mask to remove, this returns before act(), so drawing in progress goes on and no
    // editing pair is sent.
    if (!hasConfiguration())
        return;
    act(std::nullopt);
}
