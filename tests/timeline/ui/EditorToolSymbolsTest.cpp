/*
 * Asks for the icon of each editor tool's symbol and expects one that isn't null.
 */
#include "timeline/EditorTool.h"

#include "ui/SymbolIcons.h"

#include <gtest/gtest.h>

TEST(EditorToolSymbolsTest, EveryToolHasItsIcon)
{
    for (const EditorTool tool : allCases<EditorTool>())
        EXPECT_FALSE(SymbolIcons::icon(symbol(tool), 16).isNull()) << symbol(tool).toStdString();
}
