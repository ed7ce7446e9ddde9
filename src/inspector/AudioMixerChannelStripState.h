#pragma once

#include "base/EditorBinding.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

// One mixer strip's behaviour over a track's bindings: the fader and knob drafts held while they
// are dragged, the writes on release, the reset and the two switches, and the texts the strip
// shows. changed() follows every change of what the strip shows; refresh() reads the bindings again.
class AudioMixerChannelStripState final : public QObject {
    Q_OBJECT
public:
    struct Bindings {
        EditorBinding<double> gain;
        EditorBinding<double> pan;
        EditorBinding<bool> muted;
        EditorBinding<bool> solo;
    };

    // A mark of the dB scale: its value and its text.
    struct ScaleMark {
        double decibels = 0;
        QString text;
        bool operator==(const ScaleMark&) const = default;
    };

    AudioMixerChannelStripState(QString name, Bindings bindings, QObject* parent = nullptr);

    const QString& name() const { return m_name; }
    const std::optional<double>& draftDB() const { return m_draftDB; }
    const std::optional<double>& draftPan() const { return m_draftPan; }
    // The draft when set, else the bound value (the gain in dB).
    double db() const;
    double shownPan() const;
    bool muted() const { return m_bindings.muted.value(); }
    bool solo() const { return m_bindings.solo.value(); }
    QString decibelReadout() const { return decibelText(db()); }
    QString panReadout() const { return panText(shownPan()); }

    // The fader: a preview moves the draft only; a commit writes the gain once and drops the draft.
    void previewDB(double decibels);
    void commitDB(double decibels);
    // The knob, the same way for the pan.
    void previewPan(double pan);
    void commitPan(double pan);
    // Gain 1, then pan 0, and both drafts dropped.
    void reset();
    void toggleMuted();
    void toggleSolo();

    void refresh() { emit changed(); }

    // "Center" below 0.005 in magnitude, else "L" or "R" and the magnitude × 100 without decimals.
    static QString panText(double pan);
    // "−∞ dB" at or below -60, else "%+.1f dB".
    static QString decibelText(double decibels);
    // The scale's marks from the top: the maximum, 0, -12, -24, -36, -48, -60.
    static const QList<ScaleMark>& scaleMarks();
    // The centre of a mark on a scale of the given height: 7 below the top to 7 above the bottom,
    // linear in dB.
    static double markY(double decibels, double height);
    static constexpr double markX = 14;

signals:
    void changed();

private:
    QString m_name;
    Bindings m_bindings;
    std::optional<double> m_draftDB;
    std::optional<double> m_draftPan;
};
