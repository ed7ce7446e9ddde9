#include "FuzzTarget.h"

#include "base/Clock.h"
#include "base/UserFacingError.h"
#include "planner/ContentStore.h"

#include <QDir>
#include <QUrl>

// The content plan file, read when the store is made, then one post saved again as the planner
// saves an edit.
VT_FUZZ_TARGET(content_plan)
{
    const QString folder = FuzzTarget::freshFolder(QStringLiteral("content-plan"));
    const QString path = QDir(folder).filePath(QStringLiteral("content-plan-v1.json"));
    FuzzTarget::writeFile(path, data);
    static const FakeClock clock;
    ContentStore store(QUrl::fromLocalFile(path), clock);
    if (store.readOnly())
        return;
    for (const ContentPost& post : store.posts())
        store.isOfferChecked(post);
    try {
        if (!store.posts().isEmpty())
            store.savePost(store.posts().constFirst());
        else if (!store.campaigns().isEmpty())
            store.saveCampaign(store.campaigns().constFirst());
    } catch (const UserFacingError&) {
    }
}
