/*
 * Edits a chain of effect slots held behind a binding and keeps the panel's own state beside it,
 * such as the open slot and the last import error. Field edits read the whole value through
 * effects(), alter that copy and pass it to write(), which stores it and emits changed(). Adding,
 * moving and removing slots is left to TimelineEffectChain, with changed() emitted here
 * afterwards. Slots are addressed by id and looked up at the moment of use, because their
 * positions shift.
 */
#include "inspector/VideoEffectRackState.h"

#include "timeline/TimelineEffectChain.h"

#include "base/FileDialogs.h"
#include "base/UserFacingError.h"

#include <cmath>
#include <utility>

namespace {

// Gives −1 when no slot has the id, so the result must be tested before it is used as an index.
qsizetype indexOf(const QList<VideoEffectSlot>& list, const QUuid& id)
{
    const auto found =
        std::find_if(list.begin(), list.end(), [&](const VideoEffectSlot& slot) { return slot.id == id; });
    return found == list.end() ? -1 : qsizetype(found - list.begin());
}

} // namespace

VideoEffectRackState::VideoEffectRackState(EditorBinding<VideoVisualEffects> effects, bool overlayOnly,
                                           AutoWhiteBalance onAutoWhiteBalance,
                                           std::optional<QUuid> analyzingSlotID, QObject* parent)
    : QObject(parent)
    , m_effects(std::move(effects))
    , m_overlayOnly(overlayOnly)
    , m_onAutoWhiteBalance(std::move(onAutoWhiteBalance))
    , m_analyzingSlotID(std::move(analyzingSlotID))
{
}

void VideoEffectRackState::setAnalyzingSlotID(const std::optional<QUuid>& id)
{
    // Like the other setters of panel state, this one stays silent when the value is already held;
    // listeners hear only of real changes.
    if (id == m_analyzingSlotID)
        return;
    m_analyzingSlotID = id;
    emit changed();
}

void VideoEffectRackState::autoWhiteBalance(const QUuid& slotID)
{
    // Without a callback the request does nothing.
    if (m_onAutoWhiteBalance)
        m_onAutoWhiteBalance(slotID);
}

void VideoEffectRackState::setLegacyOpen(bool open)
{
    if (open == m_legacyOpen)
        return;
    m_legacyOpen = open;
    emit changed();
}

void VideoEffectRackState::setImportError(const std::optional<QString>& error)
{
    if (error == m_importError)
        return;
    m_importError = error;
    emit changed();
}

void VideoEffectRackState::setExpanded(const std::optional<QUuid>& id)
{
    if (id == m_expanded)
        return;
    m_expanded = id;
    emit changed();
}

void VideoEffectRackState::write(const VideoVisualEffects& value)
{
    // The value goes to the binding before changed() is emitted, so listeners are told after the
    // store. There is no comparison with the old value: writing an equal one signals again.
    m_effects.setValue(value);
    emit changed();
}

void VideoEffectRackState::setEnabled(bool enabled)
{
    VideoVisualEffects value = effects();
    value.enabled = enabled;
    write(value);
}

EditorBinding<bool> VideoEffectRackState::legacyEnabled()
{
    // The binding captures this object and must not be used after it is gone. Each write starts
    // from a fresh effects(), so changes made to other fields since the binding was created are
    // kept.
    return {[this] { return effects().legacyEnabled; },
            [this](const bool& next) {
                VideoVisualEffects value = effects();
                value.legacyEnabled = next;
                write(value);
            }};
}

EditorBinding<double> VideoEffectRackState::legacyField(double VideoVisualEffects::*field)
{
    // The member pointer picks the field, so one pair of functions serves every legacy number.
    return {[this, field] { return effects().*field; },
            [this, field](const double& next) {
                VideoVisualEffects value = effects();
                value.*field = next;
                write(value);
            }};
}

void VideoEffectRackState::resetLegacy()
{
    // Five separate writes, so changed() is emitted five times and a listener can see a half-reset
    // state in between. The legacy switch and the effect slots keep their values.
    legacyField(&VideoVisualEffects::brightness).setValue(0);
    legacyField(&VideoVisualEffects::contrast).setValue(1);
    legacyField(&VideoVisualEffects::saturation).setValue(1);
    legacyField(&VideoVisualEffects::blur).setValue(0);
    legacyField(&VideoVisualEffects::sharpness).setValue(0);
}

EditorBinding<double> VideoEffectRackState::parameter(const QUuid& id, VideoEffectParameter parameter, double fallback)
{
    return {[this, id, parameter, fallback] {
                const VideoVisualEffects value = effects();
                const qsizetype index = indexOf(value.effectSlots, id);
                // A control can outlive its slot; it then reads the fallback.
                return index < 0 ? fallback : value.effectSlots[index][parameter];
            },
            [this, id, parameter](const double& next) {
                // NaN and infinities are dropped without a write or a signal, so the stored number
                // stays.
                if (!std::isfinite(next))
                    return;
                VideoVisualEffects value = effects();
                const qsizetype index = indexOf(value.effectSlots, id);
                // The slot has been removed since the binding was made, so the write is dropped.
                // Looking it up by id on each write also keeps a moved slot's control on the right
                // slot.
                if (index < 0)
                    return;
                value.effectSlots[index][parameter] = next;
                write(value);
            }};
}

void VideoEffectRackState::move(const QUuid& id, int offset)
{
    TimelineEffectChain::move(m_effects, id, offset);
    // Emitted whether or not the chain changed, as the outcome of the move is not examined.
    emit changed();
}

void VideoEffectRackState::remove(const QUuid& id)
{
    TimelineEffectChain::removeAll(m_effects, id);
    emit changed();
}

void VideoEffectRackState::toggle(const QUuid& id)
{
    setExpanded(id);
}

EditorBinding<bool> VideoEffectRackState::slotPanel(const QUuid& id)
{
    return {[this, id] { return m_expanded == id; },
            [this, id](const bool& open) {
                // Closes only while this slot is still the open one, so a late close from one
                // panel cannot shut another opened since. Writing true has no effect here; opening
                // goes through setExpanded().
                if (!open && m_expanded == id)
                    setExpanded(std::nullopt);
            }};
}

bool VideoEffectRackState::showsAddRow() const
{
    return TimelineEffectChain::canAdd(effects());
}

int VideoEffectRackState::addNumber() const
{
    // The one-based place the next slot would take: with three slots it is 4.
    return int(effects().effectSlots.size()) + 1;
}

QList<VideoEffectKind> VideoEffectRackState::individualKinds()
{
    return {VideoEffectKind::exposure, VideoEffectKind::whiteBalance, VideoEffectKind::highlightsShadows};
}

QList<VideoEffectKind> VideoEffectRackState::looksKinds() const
{
    QList<VideoEffectKind> kinds;
    // These two are offered only outside an overlay rack; they are put in first so that they lead
    // the list.
    if (!m_overlayOnly)
        kinds << VideoEffectKind::vignette << VideoEffectKind::filmGrain;
    kinds << VideoEffectKind::sepia << VideoEffectKind::blur << VideoEffectKind::sharpen;
    return kinds;
}

QList<VideoEffectKind> VideoEffectRackState::backgroundKinds() const
{
    if (m_overlayOnly)
        return {};
    return {VideoEffectKind::greenScreen, VideoEffectKind::personCutout};
}

bool VideoEffectRackState::add(VideoEffectKind kind)
{
    if (!TimelineEffectChain::add(m_effects, kind)) {
        // A refused addition is signalled too, while the open slot stays as it was.
        emit changed();
        return false;
    }
    // Read back because the new slot's id is created inside the chain's add(). Taking the last
    // slot relies on additions going to the end.
    const VideoVisualEffects value = effects();
    // Set directly instead of through setExpanded(), which would emit changed() a second time.
    m_expanded = value.effectSlots.isEmpty() ? std::nullopt : std::optional(value.effectSlots.constLast().id);
    emit changed();
    return true;
}

void VideoEffectRackState::importLUT(const std::optional<QUuid>& replacing, QWidget* dialogParent)
{
    // Tested before the dialog opens, so nobody picks a file there is no room for. Replacing a
    // slot's table needs no room and skips the test.
    if (!replacing && !TimelineEffectChain::canAdd(effects()))
        return;
    if (!m_dialogs)
        return;
    FileDialogRequest request;
    request.title = QStringLiteral("Import a color look");
    request.acceptLabel = QStringLiteral("Import LUT");
    request.nameFilters = {QStringLiteral("Color looks (*.cube)")};
    request.multipleSelection = false;
    const QList<QUrl> chosen = m_dialogs->openFiles(dialogParent, request);
    // A cancelled dialog changes nothing, and an earlier import error stays too.
    if (chosen.isEmpty())
        return;

    std::optional<VideoCubeLUT> table;
    try {
        // Only a UserFacingError becomes the import error; other exceptions pass on to the caller.
        // The chain is not touched before the file has been read, so a failed import leaves it
        // unchanged.
        table = VideoCubeLUT::importFile(chosen.constFirst());
    } catch (const UserFacingError& error) {
        setImportError(error.message());
        return;
    }

    // Read only now, after the dialog and the import, so that edits made in the meantime are not
    // overwritten.
    VideoVisualEffects value = effects();
    if (replacing) {
        const qsizetype index = indexOf(value.effectSlots, *replacing);
        if (index >= 0) {
            value.effectSlots[index].lut = *table;
            // Goes to the binding directly, not through write(), so that changed() comes once,
            // after the open slot and the cleared error are in place as well.
            m_effects.setValue(value);
            m_expanded = *replacing;
            m_importError.reset();
            emit changed();
            return;
        }
    }
    // No slot named, or it has gone meanwhile: a new colour look slot while there is room.
    if (!TimelineEffectChain::canAdd(value))
        return;
    // The room is tested again just above because a replacement skips the first test and the chain
    // may have filled up since.
    VideoEffectSlot slot(VideoEffectKind::lut);
    slot.lut = *table;
    value.effectSlots.append(slot);
    m_effects.setValue(value);
    // The appended slot is a copy with the same id, so the local one still names it.
    m_expanded = slot.id;
    m_importError.reset();
    emit changed();
}

QString VideoEffectRackState::title(VideoEffectKind kind)
{
    if (kind == VideoEffectKind::personCutout)
        return QStringLiteral("Person cutout · on this computer");
    // The leading colons are needed: without them this member would call itself without end.
    return ::title(kind);
}

QSize VideoEffectRackState::panelSize(VideoEffectKind kind)
{
    return kind == VideoEffectKind::colorWheels ? wheelsPanelSize : slotPanelSize;
}

int VideoEffectRackState::popoverHeight(VideoEffectKind kind)
{
    // Stands apart because 660 lies above the limit applied to the other kinds below.
    if (kind == VideoEffectKind::colorWheels)
        return 660;
    // 36 for each control plus 120, held to 220 … 390: five controls give 300, two would give 192
    // and are raised to 220, eight would give 408 and are cut to 390.
    return std::clamp(int(controls(kind).size()) * 36 + 120, 220, 390);
}
