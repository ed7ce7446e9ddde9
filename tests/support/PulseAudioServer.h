#pragma once

// A private PulseAudio server with two silent outputs, "one" and "two", for tests of sound
// output. It must start before the process first asks QtMultimedia for devices: the test process
// is pointed at it through PULSE_SERVER. Without the pulseaudio program it does not start.

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <chrono>
#include <memory>

class PulseAudioServer {
public:
    // `modules` are further module lines to load, e.g. "module-sine-source source_name=microphone"
    // for an input that plays a tone.
    explicit PulseAudioServer(const QStringList& modules = {})
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        if (program.isEmpty() || !m_runtime.isValid())
            return;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        environment.insert(QStringLiteral("HOME"), m_runtime.path());
        environment.remove(QStringLiteral("PULSE_SERVER"));
        m_server.setProcessEnvironment(environment);
        m_server.setProcessChannelMode(QProcess::MergedChannels);
        QStringList arguments{QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
                              QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--disable-shm=yes"),
                              QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=one"),
                              QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=two")};
        for (const QString& module : modules)
            arguments << QStringLiteral("-L") << module;
        arguments << QStringLiteral("-L") << QStringLiteral("module-native-protocol-unix auth-anonymous=1");
        m_server.start(program, arguments);
        if (!m_server.waitForStarted(5000))
            return;
        m_address = QStringLiteral("unix:") + QDir(m_runtime.path()).filePath(QStringLiteral("pulse/native"));
        // Ready once pactl gets an answer; at most 10 s.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline && m_server.state() == QProcess::Running) {
            if (!pactl({QStringLiteral("info")}).isEmpty()) {
                m_running = true;
                qputenv("PULSE_SERVER", m_address.toUtf8());
                return;
            }
            QThread::msleep(50);
        }
    }

    ~PulseAudioServer()
    {
        if (m_server.state() == QProcess::NotRunning)
            return;
        m_server.terminate();
        if (!m_server.waitForFinished(5000)) {
            m_server.kill();
            m_server.waitForFinished(5000);
        }
    }

    bool isRunning() const { return m_running; }

    // pactl's output for the arguments; empty when it fails.
    QString pactl(const QStringList& arguments) const
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PULSE_SERVER"), m_address);
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral("pactl"), arguments);
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished(5000);
            return {};
        }
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            return {};
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    // The names of the outputs that the playback streams play on, one per stream.
    QStringList streamSinks() const
    {
        QMap<QString, QString> names; // index → name
        for (const QString& line : pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sinks")})
                                       .split(u'\n', Qt::SkipEmptyParts)) {
            const QStringList fields = line.split(u'\t');
            if (fields.size() > 1)
                names.insert(fields[0], fields[1]);
        }
        QStringList sinks;
        for (const QString& line :
             pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")})
                 .split(u'\n', Qt::SkipEmptyParts)) {
            const QStringList fields = line.split(u'\t');
            if (fields.size() > 1)
                sinks.append(names.value(fields[1], fields[1]));
        }
        return sinks;
    }

private:
    QTemporaryDir m_runtime;
    QProcess m_server;
    QString m_address;
    bool m_running = false;
};
