/*
 * Backs the font library panel: it keeps the imported names, the sample text and the last import
 * message, and emits changed() when a view should read them again. The imported names are a copy
 * taken by appear() and after each import run, so imports made elsewhere show only after one of
 * these. The selection stays behind the binding and the category switch in the user defaults; both
 * are read on demand.
 */
#include "assets/CreatorFontLibraryState.h"

#include "base/UserFacingError.h"
#include "assets/CreatorFontCategory.h"
#include "base/UserDefaultsNotifier.h"

#include <QDir>
#include <QFileInfo>

#include <exception>

const QList<CreatorFontLibraryState::Card>& CreatorFontLibraryState::starter()
{
    // The names repeat CreatorFontCategories::starterNames() in the same order; a change to one
    // list has to be made in the other.
    static const QList<Card> cards{
        {QStringLiteral("Anton-Regular"), QStringLiteral("Bold headlines"),
         QStringLiteral("Releases, hooks and big announcements")},
        {QStringLiteral("BebasNeue-Regular"), QStringLiteral("Tall cinematic"),
         QStringLiteral("Track names and compact title cards")},
        {QStringLiteral("DMSans-9ptRegular_Regular"), QStringLiteral("Clean captions"),
         QStringLiteral("Supporting lines and readable captions")},
    };
    return cards;
}

CreatorFontLibraryState::CreatorFontLibraryState(EditorBinding<QString> selection, CreatorFontSource source,
                                                 QObject* parent)
    : QObject(parent), m_selection(std::move(selection)), m_source(std::move(source))
{
    // No switch value is stored, so passing the signal on is enough: importedEnabled() reads the
    // default afresh. With `this` as context the connection ends with the object.
    connect(&UserDefaultsNotifier::shared(), &UserDefaultsNotifier::changed, this, [this](const QString& key) {
        if (key == CreatorFontCategories::key(CreatorFontCategory::imported))
            emit changed();
    });
}

bool CreatorFontLibraryState::importedEnabled() const
{
    return CreatorFontCategories::isEnabled(CreatorFontCategory::imported);
}

void CreatorFontLibraryState::appear()
{
    if (m_source.registerBundled)
        m_source.registerBundled();
    m_imported = m_source.importedNames();
    emit changed();
}

QList<CreatorFontLibraryState::Card> CreatorFontLibraryState::importedCards() const
{
    QList<Card> cards;
    for (const QString& name : m_imported)
        cards.append({name, name, importedDetail});
    return cards;
}

void CreatorFontLibraryState::setSample(const QString& sample)
{
    if (sample == m_sample)
        return;
    m_sample = sample;
    emit changed();
}

QString CreatorFontLibraryState::preview() const
{
    // Only an empty sample is replaced; one made of spaces is drawn as typed.
    return m_sample.isEmpty() ? emptySample : m_sample;
}

void CreatorFontLibraryState::choose(const QString& name)
{
    m_selection.setValue(name);
    emit changed();
}

void CreatorFontLibraryState::importFiles(const QList<QUrl>& files)
{
    // Returns before the message is touched, so the result of the previous run stays visible.
    if (files.isEmpty())
        return;
    int added = 0;
    QStringList failures;
    for (const QUrl& file : files) {
        const QString name = file.fileName();
        // Each file has its own try, so files added before a failure stay added and later ones
        // still get their turn. UserFacingError is caught first so that its message() is shown
        // rather than what().
        try {
            m_source.importLocal(file);
            ++added;
        } catch (const UserFacingError& error) {
            failures.append(name + QStringLiteral(": ") + error.message());
        } catch (const std::exception& error) {
            failures.append(name + QStringLiteral(": ") + QString::fromLocal8Bit(error.what()));
        }
    }
    // Read again even when some files failed, since others may have been added. Three files with
    // one failure give "2 font files added. " and then the failed file's name and reason.
    m_imported = m_source.importedNames();
    m_message = QString::number(added) + QStringLiteral(" font files added. ") + failures.join(QLatin1Char('\n'));
    emit changed();
}

QString CreatorFontLibraryState::accessibleName(const Card& card)
{
    return QStringLiteral("Use ") + card.label + QStringLiteral(", ") + card.name;
}

std::optional<QUrl> CreatorFontLibraryState::licensesFolder(const QString& resources)
{
    // An empty path would make QDir look in the working directory.
    if (resources.isEmpty())
        return std::nullopt;
    const QFileInfo folder(QDir(resources).filePath(QStringLiteral("CreatorFonts")));
    if (!folder.isDir())
        return std::nullopt;
    return QUrl::fromLocalFile(folder.absoluteFilePath());
}
