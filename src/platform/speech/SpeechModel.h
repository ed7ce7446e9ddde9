#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The installed recognition model: an English acoustic model, language model and dictionary from
// the system's package. Models are never downloaded.
namespace SpeechModel {

inline const QString defaultDirectory = QStringLiteral("/usr/share/pocketsphinx/model/en-us");
inline const QString acousticModelName = QStringLiteral("en-us");
inline const QString languageModelName = QStringLiteral("en-us.lm.bin");
inline const QString dictionaryName = QStringLiteral("cmudict-en-us.dict");

// The folder the model is read from; a process-wide setting, defaultDirectory unless changed.
QString directory();
void setDirectory(const QString& directory);

// True when the acoustic model, the language model and the dictionary are all in directory().
bool isAvailable();

// {"en_US"} when available, otherwise empty.
QStringList supportedLocales();

// "en_US" for any available locale whose language is English ("en", "en_GB", "en-AU"…);
// nothing otherwise.
std::optional<QString> supportedLocale(const QString& equivalentTo);

} // namespace SpeechModel
