/*
 * Fills the views' set of callables from either the process-wide fonts or one given service, so
 * the views needn't know which they use.
 */
#include "assets/CreatorFontSource.h"

#include "assets/GraphicFontService.h"
#include "assets/GraphicFonts.h"

CreatorFontSource CreatorFontSource::shared()
{
    return {&GraphicFonts::registerBundled, &GraphicFonts::names, &GraphicFonts::importedNames,
            [](const QUrl& source) { return GraphicFonts::importLocal(source); }, &GraphicFonts::notifier()};
}

CreatorFontSource CreatorFontSource::of(GraphicFontService& service)
{
    // The lambdas hold a reference, so copies of the source too depend on the service staying
    // alive.
    return {[&service] { service.registerBundled(); }, [&service] { return service.names(); },
            [&service] { return service.importedNames(); },
            [&service](const QUrl& source) { return service.importLocal(source, std::nullopt); },
            &service.notifier()};
}
