#pragma once

#include "inspector/LookGalleryRun.h"

#include "model/CaptionStyles.h"
#include "model/CreatorStylePreset.h"
#include "model/VideoDesign.h"
#include "model/VideoProjectStyle.h"

#include "base/EditorBinding.h"
#include "base/UserDefaults.h"
#include "base/UuidSource.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The timeline style panel's state: the current output's timeline text style, the project look,
// the master chains and the presets saved on this computer. Every project change is a whole-design
// write through the binding; the output is read from the getter at each use, so the panel follows
// the editor. `saved`, `savedNotice` and `page` live as long as this object.
class ProjectStyleEditorState final : public QObject {
    Q_OBJECT
public:
    using ProfileID = std::function<std::optional<QString>()>;

    static inline const QString textStylesPage = QStringLiteral("Text Styles");
    static inline const QString videoLooksPage = QStringLiteral("Video Looks");
    static inline const QString masterFXPage = QStringLiteral("Master FX");
    static QStringList pages() { return {textStylesPage, videoLooksPage, masterFXPage}; }

    // `saved` is read now. Without `defaults` the standard user defaults of the moment are used,
    // without `uuids` the system's; given ones must outlive the state.
    ProjectStyleEditorState(EditorBinding<VideoDesign> design, ProfileID profileID, LookGalleryRun::LoadFrame loadFrame,
                            std::function<void()> dismiss, UserDefaults* defaults = nullptr,
                            UuidSource* uuids = nullptr, QObject* parent = nullptr);

    VideoDesign design() const { return m_design.value(); }
    std::optional<QString> profileID() const { return m_profileID ? m_profileID() : std::nullopt; }
    const LookGalleryRun::LoadFrame& loadFrame() const { return m_loadFrame; }

    const QList<CreatorStylePreset>& saved() const { return m_saved; }
    bool savedNotice() const { return m_savedNotice; }
    const QString& page() const { return m_page; }
    // One of pages(); anything else is ignored.
    void setPage(const QString& page);

    // A style is stored for the output's destination and not switched off there.
    bool enabled() const;
    // The style stored for the output's destination, switched on or not, else the default style.
    VideoProjectStyle style() const;
    // The name the text style gallery marks: the current style's while enabled.
    std::optional<QString> selectedStyleName() const;

    // A field of the current style. Writing re-reads the style, stores it for the output's
    // destinations (which switches it on there) and hides the saved notice.
    template <typename T>
    EditorBinding<T> value(T VideoProjectStyle::*key)
    {
        return {[this, key] { return style().*key; },
                [this, key](const T& next) {
                    VideoProjectStyle edited = style();
                    edited.*key = next;
                    VideoDesign design = m_design.value();
                    CaptionStyles::setProjectStyle(design, edited, profileID());
                    m_design.setValue(design);
                    m_savedNotice = false;
                    emit changed();
                }};
    }

    // A gallery click: off when it is the style in force, else applied.
    void chooseTextStyle(const VideoProjectStyle& style);
    // "Apply timeline text style": on stores the default style when none is stored, else switches
    // the stored one on; off keeps it stored.
    void setTextStyleApplied(bool applied);

    // The presets row shows on the text and look pages.
    bool showsPresets() const { return m_page != masterFXPage; }
    bool canSave() const { return enabled(); }
    // "Save my style": saved under the trimmed name to the list stored at this moment; `saved`
    // becomes that list. The project is left alone.
    void saveStyle();
    // The preset's style for the output, then its look: two writes.
    void applyPreset(const CreatorStylePreset& preset);

    VideoLookSettings look() const { return m_design.value().look; }
    EditorBinding<VideoLookSettings> lookBinding();
    void setLookEnabled(bool enabled);
    void setLookAmount(double amount);
    // The amount as a whole percentage, truncated: "99%" at 0.999.
    static QString intensityText(double amount);

    EditorBinding<VideoVisualEffects> masterVideoEffects();
    EditorBinding<VideoAudioEffects> masterAudioEffects();

    // "Done": closes the panel.
    void done();

signals:
    // The project was written here or the panel's own state changed.
    void changed();

private:
    void write(const VideoDesign& design);
    UserDefaults& defaults() const { return m_defaults ? *m_defaults : UserDefaults::standard(); }

    EditorBinding<VideoDesign> m_design;
    ProfileID m_profileID;
    LookGalleryRun::LoadFrame m_loadFrame;
    std::function<void()> m_dismiss;
    UserDefaults* m_defaults;
    UuidSource* m_uuids;
    QList<CreatorStylePreset> m_saved;
    bool m_savedNotice = false;
    QString m_page = textStylesPage;
};
