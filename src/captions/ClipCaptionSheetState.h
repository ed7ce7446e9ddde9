#pragma once

#include "captions/CaptionCue.h"
#include "captions/ClipCaptionGenerator.h"
#include "captions/ClipCaptionSource.h"

#include "model/CaptionStyle.h"
#include "model/VideoTitleTrack.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

class UserDefaults;

// The auto-caption sheet without widgets: the clip, destination, style, phrase length and language
// choices, the generation with its progress and failure, the phrases under review and the three
// ways out (add the phrases, add a caption by hand, import SRT). GUI thread only.
class ClipCaptionSheetState : public QObject {
    Q_OBJECT
public:
    // Adds the phrases (timeline seconds) with the word timings (timeline seconds, one word each) to
    // the track, or to a new caption track without one. Throws a UserFacingError with the sentence
    // to show; returning means they were added.
    using Apply = std::function<void(const QList<CaptionCue>& phrases, const ClipCaptionSource& source,
                                     CaptionStyle style, const QList<CaptionCue>& words,
                                     const std::optional<QString>& trackID)>;

    struct Inputs {
        std::optional<ClipCaptionSource> source; // none: the sheet only explains how to pick a clip
        QString directory;                       // where prepared audio is cached
        QList<VideoTitleTrack> tracks;           // destinations besides a new caption track
        Apply apply;
        std::function<void()> addManual;
        std::function<void()> importSRT;
        std::function<void()> close; // takes the sheet away
    };

    struct PhraseLength {
        QString title;
        int words;
    };

    static const QString styleKey; // "creator.captionStyle"
    static const QString checking; // the phase from the press until the first progress sentence
    static const QString newTrackNote;
    static const QString existingTrackNote;
    static const QString phraseNote;
    static const QString speechNote;
    static const QString noLanguagesNote;
    static const QString unavailableNote;
    static const QString noSourceHint;
    static const QString reviewNote;
    static const QString lockNote;

    // Without a generator, this computer's speech model; without defaults, the standard ones.
    explicit ClipCaptionSheetState(Inputs inputs, std::shared_ptr<ClipCaptionGenerator> generator = nullptr,
                                   UserDefaults* defaults = nullptr, QObject* parent = nullptr);
    // Stops a running generation.
    ~ClipCaptionSheetState() override;

    const std::optional<ClipCaptionSource>& source() const { return m_inputs.source; }
    const QString& directory() const { return m_inputs.directory; }
    const QList<VideoTitleTrack>& tracks() const { return m_inputs.tracks; }
    // Local transcription can run on this computer.
    bool available() const { return m_available; }

    const QStringList& locales() const { return m_locales; }
    bool loading() const { return m_loading; }
    const QString& locale() const { return m_locale; }
    void setLocale(const QString& locale);
    const QString& destinationTrack() const { return m_destinationTrack; }
    void setDestinationTrack(const QString& trackID);
    CaptionStyle style() const { return m_style; }
    // Remembered in the user defaults at once.
    void setStyle(CaptionStyle style);
    int wordsPerCaption() const { return m_wordsPerCaption; }
    // Regroups the words of the last generation; refused while corrected or generating.
    void setWordsPerCaption(int words);

    const QList<CaptionCue>& cues() const { return m_cues; }
    const QList<CaptionCue>& words() const { return m_words; }
    const QString& phase() const { return m_phase; }
    const std::optional<QString>& error() const { return m_error; }
    bool corrected() const { return m_corrected; }
    // A generation runs.
    bool generating() const { return m_stop.has_value(); }

    // What the controls show and allow.
    static const QList<PhraseLength>& phraseLengths();
    QString headerButtonTitle() const;
    QString destinationNote() const;
    // "Only this trimmed clip · " and the clip's seconds on the timeline; empty without a source.
    QString clipLength() const;
    QString generateTitle() const;
    bool phraseLengthEnabled() const { return !m_corrected && !generating(); }
    bool languageEnabled() const { return !generating() && !m_locales.isEmpty(); }
    bool generateEnabled() const { return m_inputs.source && !generating() && !m_locales.isEmpty(); }
    bool addEnabled() const { return !generating(); }
    // The name of a language identifier in the default locale, else the identifier itself.
    static QString languageName(const QString& identifier);

    // Loads the offered languages (again); keeps `locale` when offered, else takes the first.
    void loadLanguages();
    // Starts a generation for the source, stopping one that runs.
    void generate();
    // Stops and clears the running generation, which then shows nothing.
    void cancel();
    // The header button: cancels, then closes.
    void done();
    // Writes a phrase's text and marks the phrases corrected.
    void setPhraseText(qsizetype row, const QString& text);
    // Hands the phrases to `apply`; closes on success, shows the failure otherwise.
    void addCaptions();
    // The footer buttons: close, then add a caption by hand or import a SubRip file.
    void addManually();
    void importCaptions();

signals:
    void changed();
    // The phrases were replaced as a whole.
    void cuesChanged();
    // One phrase's text was edited.
    void phraseChanged(qsizetype row);

private:
    static QCoro::Task<> runLanguages(QPointer<ClipCaptionSheetState> self, quint64 run,
                                      std::shared_ptr<ClipCaptionGenerator> generator);
    static QCoro::Task<> runGeneration(QPointer<ClipCaptionSheetState> self, quint64 run,
                                       std::shared_ptr<ClipCaptionGenerator> generator, ClipCaptionSource source,
                                       QString locale, QString directory, std::stop_token stop);
    void stopGeneration();
    void close();

    Inputs m_inputs;
    std::shared_ptr<ClipCaptionGenerator> m_generator;
    UserDefaults& m_defaults;
    bool m_available = false;

    QStringList m_locales;
    QString m_locale = QStringLiteral("en_US");
    int m_wordsPerCaption = 4;
    CaptionStyle m_style = CaptionStyle::clean;
    QList<CaptionCue> m_cues;
    QList<CaptionCue> m_words;
    QString m_phase;
    std::optional<QString> m_error;
    bool m_loading = true;
    bool m_corrected = false;
    QString m_destinationTrack;

    std::optional<std::stop_source> m_stop; // the running generation's stop switch
    quint64 m_generationRun = 0;
    quint64 m_languageRun = 0;
};
