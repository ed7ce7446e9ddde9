#include "FuzzTarget.h"

#include "base/Clock.h"
#include "base/UserFacingError.h"
#include "library/CreationStore.h"

#include <QDir>
#include <QUrl>

// The creation library's index, read when the store is made, then one creation saved again as an
// edit saves it (the store re-reads what it writes).
VT_FUZZ_TARGET(creations)
{
    const QString root = FuzzTarget::freshFolder(QStringLiteral("creations"));
    FuzzTarget::writeFile(QDir(root).filePath(QStringLiteral("projects-v1.json")), data);
    static const FakeClock clock;
    CreationStore store(QUrl::fromLocalFile(root), clock);
    if (store.readOnly() || store.projects().isEmpty())
        return;
    try {
        store.save(store.projects().constFirst());
    } catch (const UserFacingError&) {
    }
}
