#include "inspector/ProjectStyleEditorState.h"

#include <algorithm>
#include <cmath>

ProjectStyleEditorState::ProjectStyleEditorState(EditorBinding<VideoDesign> design, ProfileID profileID,
                                                 LookGalleryRun::LoadFrame loadFrame, std::function<void()> dismiss,
                                                 UserDefaults* defaults, UuidSource* uuids, QObject* parent)
    : QObject(parent)
    , m_design(std::move(design))
    , m_profileID(std::move(profileID))
    , m_loadFrame(std::move(loadFrame))
    , m_dismiss(std::move(dismiss))
    , m_defaults(defaults)
    , m_uuids(uuids)
    , m_saved(CreatorStylePreset::saved(this->defaults()))
{
}

void ProjectStyleEditorState::setPage(const QString& page)
{
    if (page == m_page || !pages().contains(page))
        return;
    m_page = page;
    emit changed();
}

bool ProjectStyleEditorState::enabled() const
{
    return m_design.value().projectStyle(profileID()).has_value();
}

VideoProjectStyle ProjectStyleEditorState::style() const
{
    return CaptionStyles::projectStyleChoice(m_design.value(), profileID()).value_or(VideoProjectStyle());
}

std::optional<QString> ProjectStyleEditorState::selectedStyleName() const
{
    if (!enabled())
        return std::nullopt;
    return style().name;
}

void ProjectStyleEditorState::write(const VideoDesign& design)
{
    m_design.setValue(design);
    emit changed();
}

void ProjectStyleEditorState::chooseTextStyle(const VideoProjectStyle& style)
{
    VideoDesign design = m_design.value();
    CaptionStyles::toggleProjectStyle(design, style, profileID());
    write(design);
}

void ProjectStyleEditorState::setTextStyleApplied(bool applied)
{
    VideoDesign design = m_design.value();
    const std::optional<QString> profile = profileID();
    if (applied && !CaptionStyles::projectStyleChoice(design, profile))
        CaptionStyles::setProjectStyle(design, VideoProjectStyle(), profile);
    else
        CaptionStyles::setProjectStyleEnabled(design, applied, profile);
    write(design);
}

void ProjectStyleEditorState::saveStyle()
{
    if (!canSave())
        return;
    const VideoProjectStyle current = style();
    const CreatorStylePreset preset = CreatorStylePreset::save(current, look(), defaults(), m_uuids ? *m_uuids : UuidSource::system());
    QList<CreatorStylePreset> stored = CreatorStylePreset::saved(defaults());
    const auto isNew = [&](const CreatorStylePreset& each) { return each.id == preset.id; };
    if (std::none_of(stored.cbegin(), stored.cend(), isNew)) {
        // The list could not be stored: show it as it would have been.
        const QString name = current.name.trimmed();
        stored.removeIf([&](const CreatorStylePreset& each) { return each.style.name == name; });
        stored.append(preset);
    }
    m_saved = stored;
    m_savedNotice = true;
    emit changed();
}

void ProjectStyleEditorState::applyPreset(const CreatorStylePreset& preset)
{
    VideoDesign design = m_design.value();
    CaptionStyles::setProjectStyle(design, preset.style, profileID());
    write(design);
    design = m_design.value();
    design.look = preset.look;
    write(design);
}

EditorBinding<VideoLookSettings> ProjectStyleEditorState::lookBinding()
{
    return {[this] { return look(); },
            [this](const VideoLookSettings& next) {
                VideoDesign design = m_design.value();
                design.look = next;
                write(design);
            }};
}

void ProjectStyleEditorState::setLookEnabled(bool enabled)
{
    VideoLookSettings next = look();
    next.enabled = enabled;
    lookBinding().setValue(next);
}

void ProjectStyleEditorState::setLookAmount(double amount)
{
    VideoLookSettings next = look();
    next.amount = amount;
    lookBinding().setValue(next);
}

QString ProjectStyleEditorState::intensityText(double amount)
{
    return QString::number(static_cast<long long>(std::trunc(amount * 100))) + QStringLiteral("%");
}

EditorBinding<VideoVisualEffects> ProjectStyleEditorState::masterVideoEffects()
{
    return {[this] { return m_design.value().masterVideoEffects; },
            [this](const VideoVisualEffects& next) {
                VideoDesign design = m_design.value();
                design.masterVideoEffects = next;
                write(design);
            }};
}

EditorBinding<VideoAudioEffects> ProjectStyleEditorState::masterAudioEffects()
{
    return {[this] { return m_design.value().masterAudioEffects; },
            [this](const VideoAudioEffects& next) {
                VideoDesign design = m_design.value();
                design.masterAudioEffects = next;
                write(design);
            }};
}

void ProjectStyleEditorState::done()
{
    if (m_dismiss)
        m_dismiss();
}
