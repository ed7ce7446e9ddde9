/*
 * Keeps the requested sound output apart from the one in effect. Choosing another output drops the
 * players and clears the output in effect, so previews have to be built again. Resolving then
 * looks the request up among the discovered outputs, falls back to the system default with a
 * notice if it can't be confirmed, and routes the previews and the override player. The request
 * itself survives a fallback, so a later resolve can find the device again.
 */
#include "VideoEditorController.h"

#include "base/Cancellation.h"

#include <algorithm>

// The sound output of the previews: the artist's choice, and the output in effect, checked against
// the connected outputs whenever previews are built.

namespace {
const QString disconnectedNotice = QStringLiteral(
    "Saved audio output is disconnected. Using system default for playback. Change it in Mixer → Playback output.");
const QString uncheckedNotice =
    QStringLiteral("Sound outputs could not be checked. Using system default for playback.");
} // namespace

void VideoEditorController::setRequestedAudioOutput(const std::optional<QString>& uid)
{
    if (m_previewAudioOutputUID == uid)
        return;
    m_previewAudioOutputUID = uid;
    emit previewAudioOutputUIDChanged();
}

void VideoEditorController::setAudioOutputNotice(const std::optional<QString>& notice)
{
    if (m_audioOutputNotice == notice)
        return;
    m_audioOutputNotice = notice;
    emit audioOutputNoticeChanged();
}

void VideoEditorController::setPreviewAudioOutput(const std::optional<QString>& uid)
{
    std::optional<QString> requested;
    // A blank choice counts as none, and outer spaces are dropped before the comparison, so " x "
    // after "x" changes nothing.
    if (uid && !uid->trimmed().isEmpty())
        requested = uid->trimmed();
    if (requested == m_previewAudioOutputUID)
        return;
    cancel();
    setRequestedAudioOutput(requested);
    m_effectivePreviewAudioOutputUID.reset();
    setAudioOutputNotice(std::nullopt);
    setReady(false);
    setError(std::nullopt);
    masterID.reset();
    seekID.reset();
    // keys() gives a list of its own, so the loop doesn't depend on the map while players are
    // removed.
    for (const QString& key : m_players.keys())
        removePlayer(key);
    setPhase(QStringLiteral("Update previews to use the selected sound output."));
}

QCoro::Task<> VideoEditorController::resolvePreviewAudioOutput(PreviewAudioOutput::Discover discover,
                                                               std::stop_token stop)
{
    const Self self(this);
    const std::optional<QString> requested = m_previewAudioOutputUID;
    std::optional<QString> effective;
    std::optional<QString> notice;
    if (requested) {
        try {
            const QList<PreviewAudioOutput> outputs = co_await discover();
            const bool connected = std::any_of(outputs.cbegin(), outputs.cend(), [&](const PreviewAudioOutput& output) {
                return output.id == *requested;
            });
            if (connected)
                effective = requested;
            else
                notice = disconnectedNotice;
        } catch (const CancellationError&) {
            throw;
        } catch (...) {
            // A failed lookup doesn't fail the caller: the output in effect stays empty and the
            // notice tells why.
            notice = uncheckedNotice;
        }
    }
    Cancellation::check(stop);
    // The guard comes first, as the member may be read only while the controller lives. If the
    // request went from A to B during the lookup, this throws before A's result is written.
    if (!self || self->m_previewAudioOutputUID != requested)
        throw CancellationError();

    VideoEditorController& controller = *self;
    controller.m_effectivePreviewAudioOutputUID = effective;
    controller.setAudioOutputNotice(notice);
    for (const std::shared_ptr<MediaPlayer>& player : std::as_const(controller.m_players))
        controller.applyPreviewAudioOutput(*player);
    if (controller.audioOverride)
        controller.applyPreviewAudioOutput(*controller.audioOverride);
}

void VideoEditorController::applyPreviewAudioOutput(MediaPlayer& player) const
{
    if (player.audioOutputDeviceID() != m_effectivePreviewAudioOutputUID)
        player.setAudioOutputDeviceID(m_effectivePreviewAudioOutputUID);
}
