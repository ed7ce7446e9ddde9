#include "ui/AccessibleLabel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

// Pickers named in code, once the application labels them, say their title beside their value;
// a picker that has a label keeps it, and one without a name gets none.
TEST(AccessibleLabel, EveryNamedPickerIsLabelledByItsNameWhenItShows)
{
    labelEveryNamedPicker();
    labelEveryNamedPicker(); // once per application

    auto window = std::make_unique<QWidget>();
    auto* row = new QHBoxLayout(window.get());
    auto* named = new QComboBox(window.get());
    named->setAccessibleName(QStringLiteral("Preview mode"));
    named->addItem(QStringLiteral("Multi-format"));
    auto* titled = new QComboBox(window.get());
    titled->setAccessibleName(QStringLiteral("Blend mode"));
    auto* title = new QLabel(QStringLiteral("Blend"), window.get());
    title->setBuddy(titled);
    auto* unnamed = new QComboBox(window.get());
    for (QWidget* widget : {static_cast<QWidget*>(named), static_cast<QWidget*>(title), static_cast<QWidget*>(titled),
                            static_cast<QWidget*>(unnamed)})
        row->addWidget(widget);

    auto* later = new QComboBox(window.get());
    later->setAccessibleName(QStringLiteral("Visible format"));
    later->hide();
    row->addWidget(later);
    window->show();

    EXPECT_EQ(accessibleLabel(named), "Preview mode");
    EXPECT_EQ(accessibleLabel(titled), "Blend");
    EXPECT_EQ(accessibleLabel(unnamed), "");
    EXPECT_EQ(accessibleLabel(later), "") << "not shown yet";
    later->show();
    EXPECT_EQ(accessibleLabel(later), "Visible format");
    EXPECT_EQ(named->currentText(), "Multi-format");
}
